/*
 * Collects a width and a frame rate, then has the panel run the export in the background and shows
 * how it ended. startExport() locks the choices, and finished() unlocks them and offers the upload
 * only after a success. Closing during a run is put off: reject() asks the panel to cancel and
 * notes the wish in closeWhenDone_, and finished() then closes the dialog. The dialog uploads
 * nothing itself; it emits the path and closes.
 */
#include "app/modules/main/widget/record_preview/gif_export_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/modules/main/widget/record_preview/media_job_panel.h"
#include "app/modules/main/widget/record_preview/seek_bar.h"

namespace tandrel {

GifExportDialog::GifExportDialog(QString recording, int videoWidth, qint64 from, qint64 to,
                                 QWidget* parent)
    : QDialog(parent), recording_(std::move(recording)), from_(from), to_(to) {
    setWindowTitle(QStringLiteral("Export GIF"));
    setAccessibleName(QStringLiteral("Export GIF"));

    width_ = new QComboBox(this);
    width_->setAccessibleName(QStringLiteral("Width"));
    const QList<int> widths = GifExporter::widthsFor(videoWidth);
    for (int i = 0; i < widths.size(); ++i) {
        // The first entry carries 0 instead of its pixel width, and options() passes that on. With
        // widths 1920 and 1280 the entries hold 0 and 1280, and the second is preselected.
        width_->addItem(i == 0 ? QStringLiteral("Original (%1 px)").arg(widths[i])
                               : QStringLiteral("%1 px").arg(widths[i]),
                        i == 0 ? 0 : widths[i]);
    }
    // Original is rarely what a ticket needs: the largest usual width below it.
    width_->setCurrentIndex(widths.size() > 1 ? 1 : 0);
    rate_ = new QComboBox(this);
    rate_->setAccessibleName(QStringLiteral("Frame rate"));
    for (int rate : GifExporter::ratesOffered()) {
        rate_->addItem(QStringLiteral("%1 frames a second").arg(rate), rate);
    }
    // findData() gives -1 when 15 is not among the rates, which would leave nothing selected and
    // make options() return a rate of 0.
    rate_->setCurrentIndex(rate_->findData(15));

    // Either bound above zero means a part was kept, so a trim that starts at 0 still counts
    // through its end.
    const bool part = from > 0 || to > 0;
    auto* span = new QLabel(
        part ? QStringLiteral("The kept part, %1 to %2; loops forever.")
                   .arg(SeekBar::timeText(from), SeekBar::timeText(to))
             : QStringLiteral("The whole recording; loops forever."),
        this);
    result_ = new QLabel(this);
    result_->setWordWrap(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    result_->hide();
    panel_ = new MediaJobPanel(this);
    panel_->hide();

    export_ = new QPushButton(QStringLiteral("Export"), this);
    export_->setDefault(true);
    upload_ = new QPushButton(QStringLiteral("Upload GIF"), this);
    upload_->hide();
    close_ = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* button : {export_, upload_, close_}) {
        button->setAccessibleName(button->text());
    }

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Width"), width_);
    form->addRow(QStringLiteral("Frame rate"), rate_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(upload_);
    buttons->addWidget(export_);
    buttons->addWidget(close_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(span);
    column->addWidget(panel_);
    column->addWidget(result_);
    column->addLayout(buttons);

    connect(export_, &QPushButton::clicked, this, &GifExportDialog::startExport);
    connect(close_, &QPushButton::clicked, this, &GifExportDialog::reject);
    // gif_ was set by the last successful export; the button is hidden until then and again while
    // a new export runs.
    connect(upload_, &QPushButton::clicked, this, [this] {
        emit uploadRequested(gif_);
        accept();
    });
    connect(panel_, &MediaJobPanel::finished, this, &GifExportDialog::finished);
}

GifExporter::Options GifExportDialog::options() const {
    GifExporter::Options options;
    options.width = width_->currentData().toInt();
    options.framesPerSecond = rate_->currentData().toInt();
    options.from = from_;
    options.to = to_;
    return options;
}

// Can be called again after any ending, since finished() enables the choices once more. A call
// during a run changes nothing.
void GifExportDialog::startExport() {
    if (panel_->isRunning()) {
        return;
    }
    export_->setEnabled(false);
    width_->setEnabled(false);
    rate_->setEnabled(false);
    result_->hide();
    upload_->hide();
    panel_->show();
    // The job runs on another thread, so it gets copies of the path and options and never touches
    // the dialog or its widgets.
    const QString source = recording_;
    const GifExporter::Options chosen = options();
    panel_->start(QStringLiteral("Making the GIF…"), [source, chosen](const MediaJobControl& control) {
        return GifExporter::exportBeside(source, chosen, control);
    });
    // Export has just been disabled, so the keyboard focus moves to the one button that matters
    // during the run.
    panel_->cancelButton()->setFocus();
}

// Close, Escape and the window's close button all arrive here. During a run the dialog stays open
// until the panel reports, because the job may need a moment to notice the cancel.
void GifExportDialog::reject() {
    if (panel_->isRunning()) {
        closeWhenDone_ = true;
        panel_->cancel();
        return;
    }
    QDialog::reject();
}

void GifExportDialog::finished(const MediaJobOutcome& outcome) {
    // The dialog closes however the job ended, even if it was done before the cancel took hold.
    // The base reject() is called directly because the wait is over.
    if (closeWhenDone_) {
        QDialog::reject();
        return;
    }
    export_->setEnabled(true);
    width_->setEnabled(true);
    rate_->setEnabled(true);
    switch (outcome.status) {
    case MediaJobOutcome::Status::Done:
        // The panel stays visible on success with its bar full; the other two endings hide it and
        // leave only the message.
        gif_ = outcome.path;
        result_->setText(QStringLiteral("Saved beside the recording: %1").arg(gif_));
        upload_->show();
        upload_->setFocus();
        break;
    case MediaJobOutcome::Status::Cancelled:
        result_->setText(QStringLiteral("Cancelled: no GIF was written."));
        panel_->hide();
        break;
    case MediaJobOutcome::Status::Failed:
        result_->setText(QStringLiteral("The GIF could not be made: %1").arg(outcome.error));
        panel_->hide();
        break;
    }
    result_->setAccessibleName(result_->text());
    result_->show();
}

}  // namespace tandrel
