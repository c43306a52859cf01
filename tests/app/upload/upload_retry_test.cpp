// When an upload is tried again, and how the member reads it: the waits between tries, the
// verdict on each answer, and the texts of a record's state.
#include <QtTest>

#include "app/core/utils/upload_retry_policy.h"
#include "app/modules/main/controllers/upload_outcome.h"
#include "app/modules/main/controllers/upload_record_state.h"
#include "app/network/exceptions/api_exception.h"
#include "app/network/exceptions/network_exception.h"
#include "app/network/exceptions/service_unavailable_exception.h"
#include "app/network/exceptions/timeout_exception.h"
#include "app/network/http_types.h"
#include "platform/connectivity.h"

using namespace tandrel;
using Kind = UploadOutcome::Kind;

// QTest::addColumn and QFETCH carry values through QVariant, which needs these types declared as
// metatypes. Both declarations must stand at global scope, ahead of their first use as columns.
Q_DECLARE_METATYPE(tandrel::UploadOutcome::Kind)
Q_DECLARE_METATYPE(std::exception_ptr)

class UploadRetryTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs after every test function and every data row. The override is held by a shared
    // instance, so without this a row that sets the network to none would leave the next tests
    // offline.
    void cleanup() { Connectivity::instance().setOverride(std::nullopt); }

    // The rows fit a wait of 2000 ms doubled for each further failed try, multiplied by 0.8 plus
    // 0.4 times the jitter, and limited to 300000 ms. Jitter 0.5 therefore leaves the wait as it
    // is, while 0 and 1 shift it by a fifth down or up.
    void waitsDoubleWithJitterUpToTheCap_data() {
        QTest::addColumn<int>("failedTries");
        QTest::addColumn<double>("jitter");
        QTest::addColumn<qint64>("waitMs");
        QTest::newRow("first, no spread") << 1 << 0.5 << qint64(2000);
        QTest::newRow("first, shortest") << 1 << 0.0 << qint64(1600);
        QTest::newRow("first, longest") << 1 << 1.0 << qint64(2400);
        QTest::newRow("third") << 3 << 0.5 << qint64(8000);
        // Six doublings of 2000 give 128000, still below the cap.
        QTest::newRow("seventh") << 7 << 0.5 << qint64(128000);
        // Eight doublings would give 512000, so the cap takes over.
        QTest::newRow("ninth is capped") << 9 << 0.5 << qint64(300000);
        // The cap applies after the spread: if it came first, jitter 1.0 would stretch 300000 to
        // 360000.
        QTest::newRow("capped even at the longest spread") << 12 << 1.0 << qint64(300000);
    }
    void waitsDoubleWithJitterUpToTheCap() {
        QFETCH(int, failedTries);
        QFETCH(double, jitter);
        QFETCH(qint64, waitMs);
        QCOMPARE(UploadRetryPolicy::delayMs(failedTries, jitter), waitMs);
    }

    // The argument counts tries that have already failed. After seven failures an eighth try may
    // start; after eight there is no further one.
    void eightTriesAtMost() {
        QVERIFY(UploadRetryPolicy::mayRetry(7));
        QVERIFY(!UploadRetryPolicy::mayRetry(8));
    }

    void storageAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("reason");
        // The one status in this table that counts as stored, and the one with an empty reason.
        QTest::newRow("204") << 204 << QByteArray() << Kind::stored << "";
        // Other success codes are final failures, because the post is expected to be answered with
        // 204 and nothing else shows that the object was kept.
        QTest::newRow("200 is no proof") << 200 << QByteArray() << Kind::fail << "Storage answered 200";
        // A plain text body is appended to the status after a colon; with an empty body the colon
        // is left out too, as in the 429 row.
        QTest::newRow("503") << 503 << QByteArray("busy") << Kind::retry << "Storage answered 503: busy";
        // From an S3 error document only the Message text reaches the reason; the Code and the
        // markup are dropped.
        QTest::newRow("500 S3 error")
            << 500 << QByteArray("<Error><Code>InternalError</Code><Message>We encountered an internal error</Message></Error>")
            << Kind::retry << "Storage answered 500: We encountered an internal error";
        QTest::newRow("429") << 429 << QByteArray() << Kind::retry << "Storage answered 429";
        QTest::newRow("408") << 408 << QByteArray() << Kind::retry << "Storage answered 408";
        QTest::newRow("403 S3 error")
            << 403 << QByteArray("<?xml version=\"1.0\"?><Error><Code>AccessDenied</Code><Message>Invalid according to Policy</Message></Error>")
            << Kind::fail << "Storage answered 403: Invalid according to Policy";
        QTest::newRow("400 JSON") << 400 << QByteArray(R"({"message":"bad form"})") << Kind::fail
                                  << "Storage answered 400: bad form";
        // The same status in a presign failure gives signedOut. Here it speaks only for the
        // storage form, so the member's session must stay untouched.
        QTest::newRow("401 from storage is no sign-out") << 401 << QByteArray() << Kind::fail
                                                         << "Storage answered 401";
        // Markup that holds no message is not shown raw; the reason falls back to the status
        // alone.
        QTest::newRow("markup without a message") << 413 << QByteArray("<html><body>too big</body></html>")
                                                  << Kind::fail << "Storage answered 413";
        // 300 characters are cut to the first 200 and an ellipsis is added, which keeps a long
        // answer from flooding the record's text.
        QTest::newRow("long text is cut") << 400 << QByteArray(300, 'x') << Kind::fail
                                          << "Storage answered 400: " + QString(200, 'x') + "…";
    }
    void storageAnswers() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Kind, kind);
        QFETCH(QString, reason);
        const UploadOutcome outcome = UploadOutcome::ofStorageAnswer(status, body);
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.reason, reason);
    }

    void presignFailures_data() {
        // An exception_ptr keeps the thrown type, so ofPresignFailure can tell the exception
        // classes apart although the column has a single type.
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("503") << std::make_exception_ptr(ServiceUnavailableException("Service Temporarily Unavailable", 503))
                             << true << Kind::retry << "Service Temporarily Unavailable";
        QTest::newRow("502") << std::make_exception_ptr(ApiException("bad gateway", 502)) << true
                             << Kind::retry << "bad gateway";
        QTest::newRow("429") << std::make_exception_ptr(ApiException("slow down", 429)) << true
                             << Kind::retry << "slow down";
        // Neither a retry nor a plain failure: another try with the same token would be refused
        // again, so this gets a kind of its own.
        QTest::newRow("401") << std::make_exception_ptr(ApiException("Unauthorized", 401)) << true
                             << Kind::signedOut << "Unauthorized";
        QTest::newRow("403") << std::make_exception_ptr(ApiException("Forbidden", 403)) << true
                             << Kind::fail << "Forbidden";
        // Status 0 stands for an unknown status here and is not retried, unlike the 429, 502 and
        // 503 above.
        QTest::newRow("no status known") << std::make_exception_ptr(ApiException("odd", 0)) << true
                                         << Kind::fail << "odd";
        QTest::newRow("connection error online")
            << std::make_exception_ptr(NetworkException("There is no internet connection")) << true
            << Kind::retry << "There is no internet connection";
        // The same exception as in the row before; only the connectivity override differs, and it
        // alone turns retry into offline.
        QTest::newRow("connection error offline")
            << std::make_exception_ptr(NetworkException("There is no internet connection")) << false
            << Kind::offline << "There is no internet connection";
        QTest::newRow("receive timeout")
            << std::make_exception_ptr(TimeoutException("Receive timeout")) << true << Kind::retry
            << "Receive timeout";
        // This row and the next both throw a plain AppException. Only this one passes true as
        // second argument, and it is the one that is retried.
        QTest::newRow("connect timeout")
            << std::make_exception_ptr(AppException("Connection timeout with API server", true))
            << true << Kind::retry << "Connection timeout with API server";
        QTest::newRow("unreadable answer")
            << std::make_exception_ptr(AppException("The service answered with a body that is not a JSON object"))
            << true << Kind::fail << "The service answered with a body that is not a JSON object";
    }
    void presignFailures() {
        QFETCH(std::exception_ptr, failure);
        QFETCH(bool, connected);
        QFETCH(Kind, kind);
        QFETCH(QString, reason);
        // Must be set before the verdict is asked for, since ofPresignFailure takes the network
        // state from the shared instance and not from an argument.
        Connectivity::instance().setOverride(connected ? ConnectivityResult::ethernet
                                                       : ConnectivityResult::none);
        const UploadOutcome outcome = UploadOutcome::ofPresignFailure(failure);
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.reason, reason);
    }

    void storageFailures_data() {
        // Passed as an int and cast back in the test, which spares a metatype declaration for
        // HttpFailure::Kind.
        QTest::addColumn<int>("failureKind");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("dropped connection") << int(HttpFailure::Kind::other) << true << true << Kind::retry;
        QTest::newRow("dropped, network gone") << int(HttpFailure::Kind::other) << false << true << Kind::offline;
        QTest::newRow("send timeout") << int(HttpFailure::Kind::sendTimeout) << true << true << Kind::retry;
        // Same failure and same network as the first row, yet final: another try could not read a
        // file that is gone, so the missing file outweighs the retry.
        QTest::newRow("file gone meanwhile") << int(HttpFailure::Kind::other) << true << false << Kind::fail;
    }
    void storageFailures() {
        QFETCH(int, failureKind);
        QFETCH(bool, connected);
        QFETCH(bool, fileExists);
        QFETCH(Kind, kind);
        Connectivity::instance().setOverride(connected ? ConnectivityResult::wifi
                                                       : ConnectivityResult::none);
        const auto failure = std::make_exception_ptr(
            HttpFailure(HttpFailure::Kind(failureKind), QStringLiteral("Remote host closed")));
        const UploadOutcome outcome = UploadOutcome::ofStorageFailure(failure, fileExists);
        QCOMPARE(outcome.kind, kind);
        // Only the missing file has its reason fixed here; the other rows check the kind alone.
        if (!fileExists) {
            QCOMPARE(outcome.reason, QStringLiteral("File not found"));
        }
    }

    void stateTexts_data() {
        using Phase = UploadRecordState::Phase;
        // The phase travels as an int for the same reason as the failure kind in
        // storageFailures_data.
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        QTest::newRow("waiting") << int(Phase::waiting) << "" << "Waiting";
        QTest::newRow("uploading") << int(Phase::uploading) << "" << "Uploading 42 %";
        QTest::newRow("retrying") << int(Phase::retrying) << "Storage answered 503"
                                  << "Retrying in 8 s: Storage answered 503";
        QTest::newRow("offline") << int(Phase::offline) << "" << "Waiting for the network";
        QTest::newRow("failed") << int(Phase::failed) << "File not found" << "Failed: File not found";
        QTest::newRow("uploaded") << int(Phase::uploaded) << "" << "Uploaded";
    }
    void stateTexts() {
        QFETCH(int, phase);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        UploadRecordState state;
        state.phase = UploadRecordState::Phase(phase);
        // Percent and seconds are set for every row, whatever its phase. The exact comparison thus
        // also shows that a phase leaves out the numbers that do not belong to it, as "Waiting"
        // does.
        state.percent = 42;
        state.retryInSeconds = 8;
        state.reason = reason;
        QCOMPARE(state.text(), text);
    }
};

QTEST_GUILESS_MAIN(UploadRetryTest)
#include "upload_retry_test.moc"
