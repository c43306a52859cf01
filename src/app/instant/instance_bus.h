#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "app/core/model/instant_request.h"

namespace tandrel {

class InstanceBusObject;

// The running program on the session bus: it owns the well-known name and serves the
// interface of InstanceBusObject, through which a second start, a desktop's shortcut settings
// or a script make their requests (README, "D-Bus interface").
class InstanceBus : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* kService = "app.tandrel.Desktop";
    static constexpr const char* kPath = "/app/tandrel/Desktop";
    static constexpr const char* kInterface = "app.tandrel.Desktop1";

    enum class Claim { Owned, TakenByAnother, NoBus };

    // handler: carries a request out, or answers why it is refused (an empty text accepts).
    explicit InstanceBus(std::function<QString(const InstantRequest&)> handler,
                         QObject* parent = nullptr);
    ~InstanceBus() override;

    // Serves the interface and takes the name; another owner means another running program.
    Claim claim();
    // Why the last claim found no bus.
    QString problem() const { return problem_; }

  private:
    InstanceBusObject* object_;
    bool registered_ = false;
    bool owned_ = false;
    QString problem_;
};

}  // namespace tandrel
