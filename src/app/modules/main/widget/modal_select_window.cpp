/*
 * Lists the windows that can be recorded and reports the user's pick as a whole window record.
 * windows_ mirrors the entries one to one, so the chosen index leads straight back to its window;
 * showWindows replaces both together.
 */
#include "app/modules/main/widget/modal_select_window.h"

#include <QListView>
#include <QSignalBlocker>

namespace tandrel {

ModalSelectWindow::ModalSelectWindow(QWidget* parent) : QComboBox(parent) {
    setAccessibleName(QStringLiteral("Window to record"));
    setPlaceholderText(QStringLiteral("Select Window"));
    setFixedWidth(kWidth);
    setMinimumHeight(40);
    // Long titles wrap onto a second line in the list rather than widening it.
    if (auto* list = qobject_cast<QListView*>(view())) {
        list->setWordWrap(true);
        list->setTextElideMode(Qt::ElideRight);
    }
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < windows_.size()) {
            emit windowChosen(windows_.at(index));
        }
    });
}

QString ModalSelectWindow::entryText(const WindowsActive& window) {
    return window.appName + QStringLiteral(": ") + window.title;
}

void ModalSelectWindow::showWindows(const QList<WindowsActive>& windows,
                                    const WindowsActive& selected) {
    const QSignalBlocker quiet(this);
    // The entries are rebuilt only if the windows differ, so repeated calls with the same list
    // leave them alone and just set the selection.
    if (windows != windows_) {
        windows_ = windows;
        clear();
        for (const WindowsActive& window : windows_) {
            addItem(entryText(window));
            setItemData(count() - 1, entryText(window), Qt::ToolTipRole);
        }
    }
    // For a window not in the list indexOf gives -1, which selects nothing and brings back the
    // placeholder.
    setCurrentIndex(windows_.indexOf(selected));
}

}  // namespace tandrel
