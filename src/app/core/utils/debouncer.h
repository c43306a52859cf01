#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace tandrel {

// Runs the last action given once, 500 ms after the last call.
class Debouncer : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 500;

    explicit Debouncer(QObject* parent = nullptr);
    void run(std::function<void()> action);

private:
    QTimer timer_;
    std::function<void()> action_;
};

}  // namespace tandrel
