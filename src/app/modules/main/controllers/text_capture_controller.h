#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>

#include "platform/capture/capture_mode.h"
#include "platform/text/sensitive_finder.h"
#include "platform/text/text_reading.h"

namespace tandrel {

// Text from the screen: the words of an area the member frames (or of a picture) go to the
// clipboard as plain text. The one entry point for the tray, a shortcut, the command line, the
// bus and the preview; it also reads pictures and finds what should be hidden for the editor
// and the check before sharing. Needs no sign-in: nothing leaves the machine.
class TextCaptureController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reading READ isReading NOTIFY readingChanged)
  public:
    explicit TextCaptureController(QObject* parent = nullptr);

    // The program's one.
    static TextCaptureController& instance();

    // Lets the member frame an area (or takes the window or screen), reads it and copies the
    // text. Answers at once: empty when under way, else why not (a capture or a reading is
    // already running), for the caller to tell. The outcome is told as a notice.
    QString copyTextFromScreen(CaptureMode mode = CaptureMode::Region, int delayMs = 0);
    // Reads a picture and copies its text; the same answers.
    QString copyTextOf(const QImage& picture);
    // Reads a picture in the member's language, off the interface thread.
    QCoro::Task<TextReading> read(QImage picture);
    // The findings of a reading with the member's own words.
    QList<SensitiveFinder::Finding> findSensitive(const TextReading& reading) const;

    bool isReading() const { return reading_; }
    // Stops the reading under way (Esc): nothing is copied.
    void cancel();

  signals:
    void readingChanged(bool reading);
    // The text that went to the clipboard.
    void copied(const QString& text);
    // A reading ended without text: the reason told to the member ("No text found").
    void nothingCopied(const QString& reason);

  private:
    QCoro::Task<> runFromScreen(CaptureMode mode, int delayMs);
    QCoro::Task<> runCopy(QImage picture);
    void setReading(bool reading);
    QString busyReason() const;

    bool reading_ = false;
    bool capturing_ = false;
};

}  // namespace tandrel
