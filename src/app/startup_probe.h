#pragma once

#include <QObject>

class QWidget;

namespace tandrel {

// Benchmark aid, active only when TANDREL_BENCH_STARTUP is set: prints "first-paint" when the
// window paints for the first time (after "first-screen NAME" when the window's first screen is
// named), then, after the given idle time, "idle-rss-kib N" and quits.
class StartupProbe : public QObject {
    Q_OBJECT
public:
    static void attachIfRequested(QWidget* window, const QString& firstScreen = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StartupProbe(QWidget* window, const QString& firstScreen);
    QWidget* window_;
    QString firstScreen_;
    bool painted_ = false;
};

}  // namespace tandrel
