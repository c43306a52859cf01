#pragma once

#include <QByteArray>
#include <memory>

#include "app_session.h"
#include "standin_process.h"

namespace tandrel::test {

// A stand-in service back at its seed state and a signed-in main window session against it:
// the token in the keyring and the signed-in user in the storage box.
class ShareFixture {
  public:
    bool start(QString* error);
    // A fresh seed state and a new session; null when sign-in failed.
    std::unique_ptr<AppSession> newSession();

    StandinProcess& standin() { return *standin_; }
    // Every logged request of `method` whose path starts with `pathStart`.
    std::vector<Json> requests(const char* method, const QString& pathStart);
    // What the stand-in's test controls list under `what` ("messages", "tasks").
    Json recorded(const QString& what);

  private:
    std::unique_ptr<StandinProcess> standin_;
};

}  // namespace tandrel::test
