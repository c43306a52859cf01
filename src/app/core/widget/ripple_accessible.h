#pragma once

#include <QAccessibleWidget>

namespace tandrel {

class Ripple;

// A Ripple as the accessibility bus sees it: a button whose press action taps it.
class RippleAccessible : public QAccessibleWidget {
public:
    explicit RippleAccessible(Ripple* ripple);

    // Makes every Ripple answer with this interface; safe to call more than once.
    static void install();

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};

}  // namespace tandrel
