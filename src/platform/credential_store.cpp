#include "platform/credential_store.h"

#include <QCoro/QCoroSignal>
#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

namespace tandrel {

Q_LOGGING_CATEGORY(lcCredentials, "tandrel.credentials")

namespace {

// False when the store did not answer in time. The job then cleans up after itself whenever it
// ends; otherwise the caller deletes it.
QCoro::Task<bool> runJob(QKeychain::Job* job, std::chrono::milliseconds timeout) {
    job->setAutoDelete(false);
    job->setKey(QString::fromLatin1(CredentialStore::kAccount));
    job->start();
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, timeout);
    if (!finished) {
        job->setAutoDelete(true);
        co_return false;
    }
    co_return true;
}

}  // namespace

CredentialStore& CredentialStore::instance() {
    static CredentialStore* store = new CredentialStore;
    return *store;
}

void CredentialStore::clearCache() {
    cacheValid_ = false;
    cached_.reset();
}

QCoro::Task<std::optional<QString>> CredentialStore::readToken() {
    // Always a copy: QCoro's return_value moves from any lvalue it is handed, which would
    // empty the cache after the first read.
    if (cacheValid_) {
        co_return std::optional<QString>(cached_);
    }
    const quint64 generation = generation_;
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kService));
    std::optional<QString> token;
    const bool answered = co_await runJob(job, timeout_);
    if (!answered) {
        qCWarning(lcCredentials) << "credential store did not answer";
    } else {
        if (job->error() == QKeychain::NoError && !job->textData().isEmpty()) {
            token = job->textData();
        } else if (job->error() != QKeychain::EntryNotFound && job->error() != QKeychain::NoError) {
            qCWarning(lcCredentials) << "credential store unavailable:" << job->errorString();
        }
        job->deleteLater();
    }
    if (generation == generation_) {
        cached_ = token;
        cacheValid_ = true;
        co_return token;
    }
    co_return std::optional<QString>(cached_);
}

QCoro::Task<bool> CredentialStore::writeToken(QString token) {
    const quint64 generation = ++generation_;
    cached_ = token;
    cacheValid_ = true;
    auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kService));
    job->setTextData(token);
    const bool answered = co_await runJob(job, timeout_);
    const bool ok = answered && job->error() == QKeychain::NoError;
    if (!ok) {
        qCWarning(lcCredentials) << "token could not be stored:"
                                 << (answered ? job->errorString() : QStringLiteral("no answer"));
        // Without a store the member is signed out in effect: requests go without the token.
        if (generation == generation_) {
            cached_.reset();
        }
    }
    if (answered) {
        job->deleteLater();
    }
    co_return ok;
}

QCoro::Task<void> CredentialStore::deleteToken() {
    ++generation_;
    cached_.reset();
    cacheValid_ = true;
    auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(kService));
    const bool answered = co_await runJob(job, timeout_);
    if (answered) {
        job->deleteLater();
    } else {
        qCWarning(lcCredentials) << "credential store did not answer the deletion";
    }
}

}  // namespace tandrel
