#include "platform/credential_store.h"

#include <QCoro/QCoroSignal>
#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

namespace tandrel {

Q_LOGGING_CATEGORY(lcCredentials, "tandrel.credentials")

namespace {

template <class Job>
QCoro::Task<Job*> runJob(Job* job) {
    job->setAutoDelete(false);
    job->setKey(QString::fromLatin1(CredentialStore::kAccount));
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job;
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
    co_await runJob(job);
    std::optional<QString> token;
    if (job->error() == QKeychain::NoError && !job->textData().isEmpty()) {
        token = job->textData();
    } else if (job->error() != QKeychain::EntryNotFound && job->error() != QKeychain::NoError) {
        qCWarning(lcCredentials) << "credential store unavailable:" << job->errorString();
    }
    job->deleteLater();
    if (generation == generation_) {
        cached_ = token;
        cacheValid_ = true;
        co_return token;
    }
    co_return std::optional<QString>(cached_);
}

QCoro::Task<bool> CredentialStore::writeToken(QString token) {
    ++generation_;
    cached_ = token;
    cacheValid_ = true;
    auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kService));
    job->setTextData(token);
    co_await runJob(job);
    const bool ok = job->error() == QKeychain::NoError;
    if (!ok) {
        qCWarning(lcCredentials) << "token could not be stored:" << job->errorString();
        // Without a store the member is signed out in effect: requests go without the token.
        cached_.reset();
    }
    job->deleteLater();
    co_return ok;
}

QCoro::Task<void> CredentialStore::deleteToken() {
    ++generation_;
    cached_.reset();
    cacheValid_ = true;
    auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(kService));
    co_await runJob(job);
    job->deleteLater();
}

}  // namespace tandrel
