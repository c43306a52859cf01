#pragma once

#include <QWidget>

#include "platform/json.h"

namespace tandrel {

// A plain screen naming the file a sub-window was opened for.
class SubWindowFileNote : public QWidget {
    Q_OBJECT
  public:
    SubWindowFileNote(const QString& title, const QString& path, QWidget* parent = nullptr);

    // The text under `key` in the launch arguments, or empty when it is missing or not a text.
    static QString pathIn(const Json& launchArguments, const char* key);
};

}  // namespace tandrel
