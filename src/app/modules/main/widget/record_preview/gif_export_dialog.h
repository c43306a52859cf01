#pragma once

#include <QDialog>

#include "platform/media/gif_exporter.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tandrel {

class MediaJobPanel;

// Makes a GIF of the recording (of the kept part when trimmed): the width and the frame rate
// to choose, then the export's progress with Cancel. The GIF is written beside the recording;
// once it is, Upload GIF hands it on. Closing while it runs cancels the export first.
class GifExportDialog : public QDialog {
    Q_OBJECT
  public:
    // `from` and `to` in microseconds (0 and 0: the whole recording).
    GifExportDialog(QString recording, int videoWidth, qint64 from, qint64 to,
                    QWidget* parent = nullptr);

    GifExporter::Options options() const;
    QComboBox* widthChoice() const { return width_; }
    QComboBox* rateChoice() const { return rate_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* uploadButton() const { return upload_; }
    MediaJobPanel* panel() const { return panel_; }
    // The GIF written, once it is.
    const QString& gifPath() const { return gif_; }

    void startExport();
    void reject() override;

  signals:
    void uploadRequested(const QString& path);

  private:
    void finished(const MediaJobOutcome& outcome);

    QString recording_;
    qint64 from_;
    qint64 to_;
    QComboBox* width_;
    QComboBox* rate_;
    QLabel* result_;
    MediaJobPanel* panel_;
    QPushButton* export_;
    QPushButton* upload_;
    QPushButton* close_;
    QString gif_;
    bool closeWhenDone_ = false;
};

}  // namespace tandrel
