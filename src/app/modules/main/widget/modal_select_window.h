#pragma once

#include <QComboBox>
#include <QList>

#include "app/data/model/windows_active.h"

namespace tandrel {

// The window picker of window recording: a drop-down 380 wide with the hint "Select Window",
// one entry per window ("appName: title"), showing the selected window.
class ModalSelectWindow : public QComboBox {
    Q_OBJECT
  public:
    static constexpr int kWidth = 380;

    explicit ModalSelectWindow(QWidget* parent = nullptr);

    static QString entryText(const WindowsActive& window);
    // Lists the windows and shows `selected` (none when it is not among them).
    void showWindows(const QList<WindowsActive>& windows, const WindowsActive& selected);

  signals:
    void windowChosen(const WindowsActive& window);

  private:
    QList<WindowsActive> windows_;
};

}  // namespace tandrel
