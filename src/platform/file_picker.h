#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;

namespace tandrel {

// The file picker. It opens in the folder the member last picked from in this run, or else in
// the member's Pictures folder (the home folder when there is none), never in the program's
// working folder.
class FilePicker {
  public:
    // Opens a dialog for one or more existing files matching `filter` and returns it; `onPicked`
    // gets the chosen paths, and is not called when the member cancels.
    static QFileDialog* pickFiles(QWidget* parent, const QString& title, const QString& filter,
                                  std::function<void(const QStringList&)> onPicked);
    static QString startFolder();
    // Forgets the folder last used.
    static void resetForTesting();

  private:
    static QString& lastFolder();
};

}  // namespace tandrel
