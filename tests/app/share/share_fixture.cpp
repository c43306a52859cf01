#include "share_fixture.h"

namespace tandrel::test {

bool ShareFixture::start(QString* error) {
    standin_ = std::make_unique<StandinProcess>();
    if (!standin_->isReady()) {
        *error = standin_->errorString();
        return false;
    }
    return true;
}

std::unique_ptr<AppSession> ShareFixture::newSession() {
    standin_->reset();
    const auto reply = standin_->request(
        "POST", QStringLiteral("//api/v3/sign_in?email=%1&password=%2")
                    .arg(StandinProcess::kDemoEmail, StandinProcess::kDemoPassword));
    const QByteArray token = reply.header("token");
    // A 200 answer without a token header counts as a failed sign-in too.
    if (reply.status != 200 || token.isEmpty()) {
        return nullptr;
    }
    auto session = std::make_unique<AppSession>(standin_->origin());
    if (!AppSession::storeToken(token)) {
        return nullptr;
    }
    StorageBox::open().write(QStringLiteral("user"), reply.json()["message"]["user"]);
    standin_->clearRequestLog();
    return session;
}

std::vector<Json> ShareFixture::requests(const char* method, const QString& pathStart) {
    std::vector<Json> found;
    for (const auto& entry : standin_->requestLog()) {
        if (entry.value("method", "") == method &&
            toQt(entry.value("path", "")).startsWith(pathStart)) {
            found.push_back(entry);
        }
    }
    return found;
}

Json ShareFixture::recorded(const QString& what) {
    const auto reply = standin_->request("GET", QStringLiteral("/__standin/") + what);
    return reply.status == 200 ? reply.json()[toStd(what)] : Json();
}

}  // namespace tandrel::test
