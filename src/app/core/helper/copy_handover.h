#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include "platform/json.h"

namespace tandrel {

// Copies a picture so that the copy outlives the window it was made in. A preview window is a
// process of its own that soon ends, so it hands the picture to the main window ("onCopy"),
// which puts it on the clipboard and owns it from then on. Without a main window to hear it
// the window puts it there itself.
class CopyHandover {
  public:
    static constexpr const char* kMethod = "onCopy";

    // `png`: the picture as drawn; `file`: a file holding exactly that picture, offered beside
    // it as a link, or empty. Never a file the picture was edited from: a program that prefers
    // the link would paste what the edits hid. False when nothing could be copied.
    static QCoro::Task<bool> copy(QByteArray png, QString file);
    // The main window's side of "onCopy" {"png": a PNG file to read, "path": the picture's
    // file}; false, with `problem` set, when the arguments name no readable PNG.
    static bool receive(const Json& arguments, QString* problem);
    // Puts a file of the main process on the clipboard: a picture as "image/png" beside the
    // file, anything else as the file alone; says "Copied", or why not.
    static bool copyFile(const QString& path);
    // The notice after a copy of `what` ("The screenshot", "The picture").
    static void announce(bool done, const QString& what);
};

}  // namespace tandrel
