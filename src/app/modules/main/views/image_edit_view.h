#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>
#include <vector>

#include "app/modules/main/widget/image_edit/canvas_tools.h"
#include "app/modules/main/widget/image_edit/edit_settings_panel.h"
#include "platform/canvas/canvas_settings.h"

class QLabel;

namespace tandrel {

class BusyIndicator;
class CanvasView;
class DrawingCanvas;
class EditToolButton;
class SensitiveTextTool;
class ShapeMenuButton;

// The annotation editor of a screenshot: free-hand, eraser, text, shapes, a highlighter,
// redaction (solid box, pixelation) and numbered steps over the picture, with undo, redo and
// deletion; Copy (Ctrl+C) and Save as take the picture as drawn. The check button renders the drawing over the screenshot at its
// own pixel size into "Screenshot-<ms>.png" beside it, removes the old file and finishes with
// the new path; the back control finishes with no path.
class ImageEditView : public QWidget {
    Q_OBJECT
  public:
    // Colour 0xFFF44336, outline, width 5, round ends.
    static const ShapePaint kDefaultShapePaint;
    // The editor's canvas set-up, shared by the other screens that draw with it.
    static CanvasSettings canvasSettings();

    explicit ImageEditView(QString imagePath, QWidget* parent = nullptr);
    ~ImageEditView() override;

    const QString& imagePath() const { return imagePath_; }
    DrawingCanvas* canvas() const { return canvas_; }
    CanvasView* canvasView() const { return canvasView_; }
    // The decoded screenshot; null until loaded, and for good when it cannot be read.
    const QImage& backgroundImage() const { return backgroundImage_; }
    bool isBusy() const { return busy_; }
    EditSettingsPanel* settingsPanel() const { return panel_; }
    SensitiveTextTool* sensitiveText() const { return sensitive_; }

    void selectShape(ShapeType shape);
    // The tool, or none when it is the current one.
    void toggleMarkTool(MarkTool tool);
    // The picture as drawn, at the screenshot's own size; null until loaded.
    QImage renderPicture();
    // Puts the picture as drawn on the clipboard; true once it is there.
    QCoro::Task<bool> copyPicture();
    void saveAs();
    void setShapeFactoryPaint(const ShapePaint& paint);
    void removeSelectedDrawable();
    void setTextColor(const QColor& color);
    void setTextFontSize(double size);
    void setFreeStyleColor(const QColor& color);
    void setFreeStyleStrokeWidth(double width);
    void addText();
    void toggleFreeStyleErase();
    void toggleFreeStyleDraw();
    void undo();
    void redo();
    QCoro::Task<> renderAndDisplayImage();
    QCoro::Task<> initBackground();
    void onFocus();

  signals:
    // The editor is done: the new file's path, or empty when left without saving.
    void finished(const QString& resultPath);
    void backgroundLoaded(bool loaded);
    void copied(bool done);

  protected:
    // The editor as a drawing on a fully transparent layer over the whole area under the bar:
    // nothing is loaded, and the check button runs onCheck().
    struct TransparentLayer {};
    ImageEditView(QString path, TransparentLayer, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void onCheck();
    virtual void layoutBody();
    QWidget* body() const { return body_; }
    void setBusy(bool busy);

  private:
    void build();
    QWidget* buildTopBar();
    void refresh();
    void failSave(const QString& reason);
    QString targetPath() const;
    std::vector<EditSettingsPanel::Row> panelRows();
    std::vector<EditSettingsPanel::Row> markRows();
    EditToolButton* addMarkTool(MarkTool tool, const QString& icon, const QString& name);

    QString imagePath_;
    DrawingCanvas* canvas_;
    CanvasTools tools_;
    QImage backgroundImage_;
    bool layer_ = false;
    bool busy_ = false;
    bool copying_ = false;

    QWidget* body_ = nullptr;
    CanvasView* canvasView_ = nullptr;
    EditSettingsPanel* panel_ = nullptr;
    QLabel* unreadable_ = nullptr;
    BusyIndicator* busyIndicator_ = nullptr;
    QWidget* toolRow_ = nullptr;
    EditToolButton* back_ = nullptr;
    EditToolButton* eraser_ = nullptr;
    EditToolButton* freeHand_ = nullptr;
    EditToolButton* text_ = nullptr;
    ShapeMenuButton* shape_ = nullptr;
    std::vector<std::pair<MarkTool, EditToolButton*>> markTools_;
    EditToolButton* copy_ = nullptr;
    EditToolButton* saveAs_ = nullptr;
    SensitiveTextTool* sensitive_ = nullptr;
    EditToolButton* delete_ = nullptr;
    EditToolButton* flip_ = nullptr;
    EditToolButton* redo_ = nullptr;
    EditToolButton* undo_ = nullptr;
    EditToolButton* check_ = nullptr;
};

}  // namespace tandrel
