/*
 * Reads a sub-window's start arguments in order: marker, id, JSON. Without a usable id parse stops
 * there; bad JSON only sets the problem text, so the id stays valid and the arguments remain an
 * empty object.
 */
#include "app/core/utils/sub_window_arguments.h"

#include "platform/json_parse.h"

namespace tandrel {

bool SubWindowArguments::isSubWindow(const QStringList& args) {
    return !args.isEmpty() && args.first() == QLatin1String("multi_window");
}

QString SubWindowArguments::text(const Json& launchArguments, const char* key) {
    const auto found = launchArguments.find(key);
    // A value of another type, such as the number 5, gives an empty text and is not converted.
    return found != launchArguments.end() && found->is_string() ? toQt(found->get<std::string>())
                                                                : QString();
}

SubWindowArguments SubWindowArguments::parse(const QStringList& args) {
    SubWindowArguments result;
    if (args.size() > 1) {
        bool number = false;
        result.windowId = args.at(1).toLongLong(&number);
        // Both tests are needed: "abc" is no number, while "-3" is one but not a possible id. The
        // id goes back to 0 so that hasWindowId is false.
        if (!number || result.windowId <= 0) {
            result.windowId = 0;
            result.problem = QStringLiteral("the window id \"%1\" is not a number above 0")
                                 .arg(args.at(1).left(40));
            return result;
        }
    } else {
        result.problem = QStringLiteral("no window id");
        return result;
    }
    if (args.size() > 2 && !args.at(2).isEmpty()) {
        Json parsed = parseJson(args.at(2).toStdString());
        if (!parsed.is_discarded() && parsed.is_object()) {
            result.arguments = std::move(parsed);
        } else {
            result.problem = parsed.is_discarded()
                                 ? QStringLiteral("the launch arguments are not JSON")
                                 : QStringLiteral("the launch arguments are not a JSON object");
        }
    }
    return result;
}

}  // namespace tandrel
