// The start arguments of a sub-window: "multi_window", the window id and a JSON text, each from
// the command line another process wrote.
#include <QStringList>

#include "app/core/utils/sub_window_arguments.h"
#include "fuzz_support.h"

using namespace tandrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    QStringList args{QStringLiteral("multi_window")};
    args << QString::fromUtf8(input.line()) << QString::fromUtf8(input.rest());
    const SubWindowArguments parsed = SubWindowArguments::parse(args);
    if (!parsed.arguments.is_object()) {
        fuzz::fail("the launch arguments are not an object");
    }
    (void)parsed.arguments.dump();
    return 0;
}
