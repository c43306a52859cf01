#pragma once

#include <QCoro/QCoroTask>
#include <exception>
#include <optional>

namespace tandrel::testing {

template <class T>
struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <class T>
QCoro::Task<TaskOutcome<T>> captureOutcome(QCoro::Task<T> task) {
    TaskOutcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

// Runs the task to its end in a nested event loop and returns its value or rethrows its
// exception (QCoro::waitFor would wait forever on a task that throws).
template <class T>
T awaitTask(QCoro::Task<T> task) {
    TaskOutcome<T> outcome = QCoro::waitFor(captureOutcome(std::move(task)));
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    return std::move(*outcome.value);
}

// The exception of type E the task ends with, or nullopt when it ends with a value.
template <class E, class T>
std::optional<E> exceptionOf(QCoro::Task<T> task) {
    try {
        awaitTask(std::move(task));
    } catch (const E& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace tandrel::testing
