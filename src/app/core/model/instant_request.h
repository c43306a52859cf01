#pragma once

#include <QString>
#include <optional>

#include "platform/capture/capture_mode.h"

namespace tandrel {

// One request to the running program, from its command line, its bus interface, a global
// shortcut or the tray: show the window, take a screenshot, or start (or stop) a recording.
struct InstantRequest {
    enum class Action { Show, Capture, Record };

    Action action = Action::Show;
    CaptureMode target = CaptureMode::Screen;  // Record: Screen or Window only
    int delayMs = 0;
    bool copy = false;
    bool upload = false;
    // Capture: the text of what was taken goes to the clipboard instead of a picture.
    bool readText = false;
    // Record a region: the last area of this monitor layout again, without framing one.
    bool sameArea = false;
    // Record: pause the running recording, or resume the paused one, instead.
    bool pause = false;

    static constexpr double kMaxDelaySeconds = 60;

    // "region", "window", "screen", "scroll" (capture) and "screen", "window" (record).
    static std::optional<CaptureMode> captureTarget(const QString& word);
    static std::optional<CaptureMode> recordTarget(const QString& word);
    // A record request from its word: a target, "last-region" or "pause"; false for another.
    static bool readRecordWord(const QString& word, InstantRequest& request);
    // The word of a record request, as readRecordWord reads it.
    QString recordWord() const;
    static QString targetWord(CaptureMode mode);
    // Why the delay is not one, or an empty text.
    static QString delayProblem(double seconds);

    // What a member would type for it: "capture region --copy".
    QString describe() const;
};

}  // namespace tandrel
