#pragma once

#include <QString>
#include <utility>

namespace tandrel {

// What a request to start or stop a capture or a recording was answered: taken, or refused
// with a reason fit to show the member (and to send back over the bus or the command line).
struct ActionAnswer {
    QString refusal;  // empty: accepted

    bool accepted() const { return refusal.isEmpty(); }

    static ActionAnswer accept() { return {}; }
    static ActionAnswer refuse(QString reason) { return {std::move(reason)}; }
};

}  // namespace tandrel
