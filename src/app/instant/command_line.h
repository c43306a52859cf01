#pragma once

#include <QString>
#include <QStringList>

#include "app/core/model/instant_request.h"

namespace tandrel {

// The program's command line:
//   tandrel                                   show the window
//   tandrel capture region|window|screen [--delay SECONDS] [--copy] [--upload]
//   tandrel record screen|window
//   tandrel --hidden                          start in the tray, the window hidden
//   tandrel --version | --help
class CommandLine {
  public:
    // The exit code of a command line that cannot be carried out.
    static constexpr int kUsageError = 2;

    enum class Outcome { Run, Help, Version, Error };

    struct Result {
        Outcome outcome = Outcome::Run;
        InstantRequest request;
        // Help: the help text; Version: the version line; Error: what is wrong.
        QString text;
        // Run: start in the tray with the window hidden (the session's autostart entry, and
        // the bus activation); a running program is left as it is.
        bool hidden = false;
    };

    // arguments: as the program got them, its own name first.
    static Result parse(const QStringList& arguments);
};

}  // namespace tandrel
