/*
 * Recognises and decodes a sub-window's command line: a marker word, then the window id, then a
 * JSON object of launch arguments.
 */
#include "app/sub_window.h"

#include <QApplication>
#include <cstdio>

#include "platform/json_parse.h"

namespace tandrel {

bool SubWindowArguments::isSubWindow(const QStringList& args) {
    return !args.isEmpty() && args.first() == QLatin1String("multi_window");
}

SubWindowArguments SubWindowArguments::parse(const QStringList& args) {
    SubWindowArguments result;
    if (args.size() > 1) {
        // Text that is not a number gives id 0.
        result.windowId = args.at(1).toLongLong();
    }
    if (args.size() > 2 && !args.at(2).isEmpty()) {
        Json parsed = parseJson(args.at(2).toStdString());
        // Text that fails to parse, or holds something other than an object, such as [1], leaves
        // the default arguments in place.
        if (!parsed.is_discarded() && parsed.is_object()) {
            result.arguments = std::move(parsed);
        }
    }
    return result;
}

// Ignores the arguments and returns 2 as the exit code.
int runSubWindow(const SubWindowArguments& arguments) {
    std::fprintf(stderr, "preview windows are not available in this build\n");
    return 2;
}

}  // namespace tandrel
