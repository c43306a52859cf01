/*
 * Tests the credential store against the system keyring, comparing what the store returns with
 * what a separate keyring job reads. The store is one shared instance with an in-memory copy of
 * the token, so the tests clear that copy whenever the next read has to reach the keyring, and
 * each ends by deleting its token. Both the store's tasks and the direct job are waited for by
 * running an event loop.
 */
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QtTest>

#include <qt6keychain/keychain.h>

#include "platform/credential_store.h"
#include "platform/storage_box.h"

using namespace tandrel;

namespace {
template <class T>
T await(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}

// The entry as the keyring itself holds it, read past the store and its in-memory copy.
std::optional<QString> keyringEntry() {
    QKeychain::ReadPasswordJob job(QString::fromLatin1(CredentialStore::kService));
    // The job lives on the stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.setKey(QString::fromLatin1(CredentialStore::kAccount));
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    // Every error gives nullopt, a missing entry as well as a keyring that can't be reached.
    if (job.error() != QKeychain::NoError) {
        return std::nullopt;
    }
    return job.textData();
}
}  // namespace

class CredentialStoreTest : public QObject {
    Q_OBJECT
private slots:
    void tokenRoundTripsThroughTheSystemStore() {
        auto& store = CredentialStore::instance();
        QVERIFY(await(store.writeToken(QStringLiteral("secret-token-1"))));
        // Without this the read below could be answered from memory and would prove nothing about
        // the keyring.
        store.clearCache();
        QCOMPARE(await(store.readToken()), std::optional<QString>(QStringLiteral("secret-token-1")));
        // Reads served from the cache keep serving it.
        QCOMPARE(await(store.readToken()), std::optional<QString>(QStringLiteral("secret-token-1")));
        QCOMPARE(await(store.readToken()), std::optional<QString>(QStringLiteral("secret-token-1")));
        QCOMPARE(keyringEntry(), std::optional<QString>(QStringLiteral("secret-token-1")));
        QCoro::waitFor(store.deleteToken());
        QCOMPARE(keyringEntry(), std::optional<QString>());
        store.clearCache();
        QCOMPARE(await(store.readToken()), std::optional<QString>());
    }

    void eraseOfTheMainBoxDeletesTheToken() {
        QTemporaryDir dir;
        auto& store = CredentialStore::instance();
        QVERIFY(await(store.writeToken(QStringLiteral("secret-token-2"))));
        StorageBox box(QString::fromLatin1(StorageBox::kMainBoxName), dir.path());
        box.load();
        box.write("user", Json::object({{"email", "x"}}));
        QCOMPARE(keyringEntry(), std::optional<QString>(QStringLiteral("secret-token-2")));
        box.erase();
        // erase() returns no task to wait for, yet the store must already answer without a token
        // while the keyring entry may still exist.
        QCOMPARE(await(store.readToken()), std::optional<QString>());
        // The keyring itself loses the entry once the deletion went through.
        QTRY_COMPARE(keyringEntry(), std::optional<QString>());
        store.clearCache();
        QCOMPARE(await(store.readToken()), std::optional<QString>());
        QVERIFY(box.contents().empty());
    }

    // A keyring that never answers (locked, its prompt unseen) must not hold a caller forever.
    void storeThatDoesNotAnswerReadsAsNoToken() {
        auto& store = CredentialStore::instance();
        QVERIFY(await(store.writeToken(QStringLiteral("secret-token-3"))));
        store.setTimeout(std::chrono::milliseconds(0));
        // Restores the timeout even when a failed check returns early; otherwise the shared store
        // would keep zero for later tests.
        const auto restore = qScopeGuard([&store] { store.setTimeout(CredentialStore::kDefaultTimeout); });

        // With the copy gone the read has to ask the keyring, and with no time allowed it ends as
        // no token.
        store.clearCache();
        QCOMPARE(await(store.readToken()), std::optional<QString>());
        QVERIFY(!await(store.writeToken(QStringLiteral("secret-token-4"))));
        QCOMPARE(await(store.readToken()), std::optional<QString>());  // requests go without a token
        QCoro::waitFor(store.deleteToken());
        // The abandoned jobs finish later and clean up after themselves.
        QTest::qWait(500);

        // The guard acts only at the end of the function, but this last deletion already needs the
        // normal time to go through.
        store.setTimeout(CredentialStore::kDefaultTimeout);
        QCoro::waitFor(store.deleteToken());
        store.clearCache();
        QCOMPARE(await(store.readToken()), std::optional<QString>());
    }
};

QTEST_GUILESS_MAIN(CredentialStoreTest)
#include "credential_store_test.moc"
