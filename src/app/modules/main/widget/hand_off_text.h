#pragma once

#include <QString>

#include "platform/call_outcome.h"

namespace tandrel {

// What a preview tells the member when the main window did not take its file, or could not
// remove it: where the file is now, and why.
class HandOffText {
  public:
    // `thing` names the file for the member ("file", "recording"); empty when it was handled.
    static QString notTaken(CallOutcome outcome, const QString& thing, const QString& path);
    static QString notDeleted(const QString& thing, const QString& path, const QString& reason);
};

}  // namespace tandrel
