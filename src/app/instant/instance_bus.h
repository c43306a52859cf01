#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <concepts>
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

    // Carries a request out and answers, once it is under way, with an empty text, or why it
    // is refused.
    using Handler = std::function<QCoro::Task<QString>(InstantRequest)>;

    explicit InstanceBus(Handler handler, QObject* parent = nullptr);
    // A handler that answers at once.
    template <class Answer>
        requires std::is_invocable_r_v<QString, Answer, const InstantRequest&>
    explicit InstanceBus(Answer answer, QObject* parent = nullptr)
        : InstanceBus(Handler([answer](InstantRequest request) -> QCoro::Task<QString> {
                          co_return answer(request);
                      }),
                      parent) {}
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
