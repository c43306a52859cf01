#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

namespace tandrel {

// A checkable button that stands for a tab, as the accessibility bus sees it: a page tab,
// selected while it is the chosen one (not a check box, checked). Its default action, Press,
// chooses it as a click does; Toggle does the same for those who toggle.
class PageTabAccessible : public QAccessibleWidget {
  public:
    explicit PageTabAccessible(QAbstractButton* tab);

    // Makes `tab` a page tab and its strip (the widget it sits in) a page tab list; an
    // interface made for either before is dropped, so the next one asked for is the right one.
    static void mark(QAbstractButton* tab);
    static bool isTab(const QObject* object);
    static bool isTabList(const QObject* object);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

  private:
    QAbstractButton* tab() const;
};

}  // namespace tandrel
