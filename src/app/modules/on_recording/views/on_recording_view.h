#pragma once

#include <QRegion>
#include <QWidget>
#include <memory>

#include "app/modules/main/widget/image_edit/canvas_tools.h"
#include "app/modules/on_recording/widget/drawings_mask.h"

class QLabel;
class QTimer;

namespace tandrel {

class CanvasView;
class DrawingCanvas;
class EditSettingsPanel;
class EditToolButton;
class LevelMeter;
class RecorderController;

// "/on-recording": the main window while it records. First a white countdown, then a slim bar
// with the elapsed time, the stop button, four tools and three actions above a see-through
// canvas to draw on the screen. The cursor tool lets the mouse through to the applications
// beneath until the window gains focus again; losing focus hides the tools but keeps the mouse.
// Stop closes the route with true. Nothing drawn is kept.
class OnRecordingView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kBarHeight = 60;

    explicit OnRecordingView(QWidget* parent = nullptr);
    ~OnRecordingView() override;

    void onCursorPressed();
    void onWindowFocus();
    void onWindowBlur();
    void toggleFreeStyleErase();
    void toggleFreeStyleDraw();
    void addText();
    void setFreeStyleStrokeWidth(double width);
    void setFreeStyleColor(const QColor& color);
    void setTextColor(const QColor& color);
    void removeSelectedDrawable();
    void undo();
    void redo();

    bool isPassThrough() const { return passThrough_; }
    // The drawn parts of the window in window coordinates: what stays on screen where nothing
    // can be see-through.
    QRegion visibleRegion();

    DrawingCanvas* canvas() const { return canvas_; }
    CanvasView* canvasView() const { return canvasView_; }
    QLabel* countdownLabel() const { return countdown_; }
    QLabel* timeLabel() const { return time_; }
    LevelMeter* soundMeter() const { return soundMeter_; }
    EditToolButton* stopButton() const { return stop_; }
    EditToolButton* pauseButton() const { return pause_; }
    EditToolButton* cursorTool() const { return cursor_; }
    EditToolButton* eraserTool() const { return eraser_; }
    EditToolButton* freeHandTool() const { return freeHand_; }
    EditToolButton* textTool() const { return text_; }
    EditToolButton* deleteAction() const { return delete_; }
    EditToolButton* redoAction() const { return redo_; }
    EditToolButton* undoAction() const { return undo_; }
    EditSettingsPanel* settingsPanel() const { return panel_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildTitleStrip();
    QWidget* buildActionStrip();
    void redraw();
    void layoutParts();
    void scheduleShape();
    void applyShape();

    std::shared_ptr<RecorderController> recorder_;
    DrawingCanvas* canvas_;
    CanvasTools tools_;
    DrawingsMask drawings_;
    bool passThrough_ = false;
    bool shownRecording_ = false;
    QPoint lastPointer_;

    QLabel* countdown_ = nullptr;
    QWidget* titleStrip_ = nullptr;
    QWidget* actionStrip_ = nullptr;
    QLabel* time_ = nullptr;
    LevelMeter* soundMeter_ = nullptr;
    EditToolButton* stop_ = nullptr;
    EditToolButton* pause_ = nullptr;
    EditToolButton* cursor_ = nullptr;
    EditToolButton* eraser_ = nullptr;
    EditToolButton* freeHand_ = nullptr;
    EditToolButton* text_ = nullptr;
    EditToolButton* delete_ = nullptr;
    EditToolButton* redo_ = nullptr;
    EditToolButton* undo_ = nullptr;
    CanvasView* canvasView_ = nullptr;
    // Kept apart from the view: during the view's teardown it can no longer be asked for it.
    QWidget* canvasViewport_ = nullptr;
    EditSettingsPanel* panel_ = nullptr;
    QTimer* shapeTimer_ = nullptr;
};

}  // namespace tandrel
