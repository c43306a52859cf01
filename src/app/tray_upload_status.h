#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include "app/core/utils/upload_activity.h"

class QSystemTrayIcon;

namespace tandrel {

// Shows the upload queues on the tray: "Uploading 3 of 7 — 42 %" as the tooltip while they
// work, and a red badge on the icon while a record has failed.
class TrayUploadStatus : public QObject {
    Q_OBJECT
  public:
    TrayUploadStatus(QSystemTrayIcon* tray, QIcon icon);

    // The tooltip for these counts; empty when nothing is uploading.
    static QString tooltipFor(const UploadActivity::Counts& counts);
    // The icon with the failure badge in its lower right corner.
    static QIcon badged(const QIcon& icon);

  private:
    void refresh();

    QSystemTrayIcon* tray_;
    QIcon icon_;
    QIcon badgedIcon_;
    bool showingBadge_ = false;
};

}  // namespace tandrel
