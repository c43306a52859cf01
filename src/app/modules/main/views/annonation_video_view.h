#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QVariant>
#include <functional>

#include "app/modules/main/views/image_edit_view.h"

namespace tandrel {

// The frame annotation editor: the image editor's tools on a transparent layer that covers the
// whole area, drawn over the paused frame of a recording when it was opened on one. The check
// button saves the layer alone as "Annonations-<ms>.png" beside the recording (or in the
// documents folder when there is none) and finishes with that path; Esc or the back control
// leave with nothing written.
class AnnonationVideoView : public ImageEditView {
    Q_OBJECT
  public:
    explicit AnnonationVideoView(QString path, QImage frame = {}, QWidget* parent = nullptr);

    // The route's page: arguments are the recording path (text), or a map with "path" and the
    // paused "frame".
    static std::function<QWidget*(const QVariant&)> page();
    static QVariant routeArguments(const QString& path, const QImage& frame);

    const QImage& frame() const { return frame_; }
    QCoro::Task<> save();

  protected:
    void onCheck() override;
    void layoutBody() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Esc leaves, unless a text is being edited (there it ends the editing).
    bool leaveOnEscape(QKeyEvent* event);
    QString targetPath() const;

    QImage frame_;
    QWidget* backdrop_;
};

}  // namespace tandrel
