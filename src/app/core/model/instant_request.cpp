/*
 * Translates between the words of a request and its fields. captureTarget(), recordTarget() and
 * readRecordWord() turn words into values, while targetWord(), recordWord() and describe() go the
 * other way, so a new target or word has to be added on both sides.
 */
#include "app/core/model/instant_request.h"

#include <cmath>

namespace tandrel {

// Words match exactly and in lower case: "Region" gives nullopt.
std::optional<CaptureMode> InstantRequest::captureTarget(const QString& word) {
    if (word == QLatin1String("region")) return CaptureMode::Region;
    if (word == QLatin1String("window")) return CaptureMode::Window;
    if (word == QLatin1String("screen")) return CaptureMode::Screen;
    if (word == QLatin1String("scroll")) return CaptureMode::Scroll;
    return std::nullopt;
}

// "scroll" is left out: a recording has no such target.
std::optional<CaptureMode> InstantRequest::recordTarget(const QString& word) {
    if (word == QLatin1String("window")) return CaptureMode::Window;
    if (word == QLatin1String("screen")) return CaptureMode::Screen;
    if (word == QLatin1String("region")) return CaptureMode::Region;
    return std::nullopt;
}

bool InstantRequest::readRecordWord(const QString& word, InstantRequest& request) {
    request.action = Action::Record;
    request.sameArea = word == QLatin1String("last-region");
    request.pause = word == QLatin1String("pause");
    if (request.sameArea || request.pause) {
        // A pause request has no area of its own; Screen merely fills the field, and recordWord()
        // checks `pause` before it looks at the target.
        request.target = request.sameArea ? CaptureMode::Region : CaptureMode::Screen;
        return true;
    }
    // An unknown word leaves the target untouched, but the action is already Record by now, so a
    // caller must go by the result and not by the request.
    const std::optional<CaptureMode> target = recordTarget(word);
    if (target) {
        request.target = *target;
    }
    return target.has_value();
}

QString InstantRequest::recordWord() const {
    if (pause) {
        return QStringLiteral("pause");
    }
    return sameArea ? QStringLiteral("last-region") : targetWord(target);
}

QString InstantRequest::targetWord(CaptureMode mode) {
    switch (mode) {
        case CaptureMode::Region:
            return QStringLiteral("region");
        case CaptureMode::Window:
            return QStringLiteral("window");
        case CaptureMode::Scroll:
            return QStringLiteral("scroll");
        case CaptureMode::Screen:
            break;
    }
    return QStringLiteral("screen");
}

QString InstantRequest::delayProblem(double seconds) {
    // NaN compares false with everything and would slip past both range checks, hence isfinite().
    // Both ends, 0 and 60, are accepted.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxDelaySeconds) {
        return QStringLiteral("the delay must be a number of seconds from 0 to %1")
            .arg(kMaxDelaySeconds);
    }
    return {};
}

QString InstantRequest::describe() const {
    switch (action) {
        case Action::Show:
            return QStringLiteral("show");
        case Action::Record:
            return QStringLiteral("record ") + recordWord();
        case Action::Capture:
            break;
    }
    QString text = QStringLiteral("capture ") + targetWord(target);
    if (delayMs > 0) {
        // Milliseconds go back to the seconds a member types: 1500 gives " --delay 1.5".
        text += QStringLiteral(" --delay %1").arg(delayMs / 1000.0);
    }
    if (copy) {
        text += QStringLiteral(" --copy");
    }
    if (upload) {
        text += QStringLiteral(" --upload");
    }
    if (readText) {
        text += QStringLiteral(" --text");
    }
    return text;
}

}  // namespace tandrel
