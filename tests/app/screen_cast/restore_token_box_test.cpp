// The portal's restore token in the storage box: kept under the member who recorded, replaced
// by the newest, never handed to another member, gone with the box's erase at sign-out.
#include <QTemporaryDir>
#include <QtTest>

#include "app/data/local/restore_token_box.h"
#include "platform/storage_box.h"

using namespace tandrel;

namespace {

void signIn(StorageBox& box, const Json& user) {
    box.write(QStringLiteral("user"), user);
}

}  // namespace

class RestoreTokenBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void keepsTheNewestTokenPerMember();
    void nothingIsKeptWithoutAMember();
};

void RestoreTokenBoxTest::keepsTheNewestTokenPerMember() {
    QTemporaryDir dir;
    StorageBox box(QStringLiteral("Tandrel.test"), dir.path());
    RestoreTokenBox tokens(box);
    signIn(box, Json{{"id", 7}, {"email", "a@tandrel.test"}});
    QCOMPARE(tokens.restoreToken(), QString());
    tokens.setRestoreToken("first");
    tokens.setRestoreToken("second");
    QCOMPARE(tokens.restoreToken(), QString("second"));
    QVERIFY(box.flush());

    // Read back from the file by a box of its own.
    StorageBox reopened(QStringLiteral("Tandrel.test"), dir.path());
    reopened.load();
    QCOMPARE(RestoreTokenBox(reopened).restoreToken(), QString("second"));

    // Another member on the same box does not get it, and their token replaces it.
    signIn(box, Json{{"id", 8}});
    QCOMPARE(tokens.restoreToken(), QString());
    tokens.setRestoreToken("theirs");
    signIn(box, Json{{"id", 7}});
    QCOMPARE(tokens.restoreToken(), QString());

    box.erase();
    QCOMPARE(tokens.restoreToken(), QString());
}

void RestoreTokenBoxTest::nothingIsKeptWithoutAMember() {
    QTemporaryDir dir;
    StorageBox box(QStringLiteral("Tandrel.test"), dir.path());
    RestoreTokenBox tokens(box);
    tokens.setRestoreToken("orphan");
    QVERIFY(!box.hasData(QString::fromLatin1(RestoreTokenBox::kKey)));
    QCOMPARE(tokens.restoreToken(), QString());
}

QTEST_GUILESS_MAIN(RestoreTokenBoxTest)
#include "restore_token_box_test.moc"
