#pragma once

#include <QAccessibleWidget>

class QStackedWidget;

namespace tandrel {

// A stack of pages as the accessibility bus sees it: only the page on show is its child, so
// the rows of pages out of sight are not read out as if they were on screen.
class StackedPagesAccessible : public QAccessibleWidget {
  public:
    explicit StackedPagesAccessible(QStackedWidget* stack);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

  private:
    QWidget* shownPage() const;
};

}  // namespace tandrel
