// Multipart uploads through the HTTP client's own upload path: the body as it goes on the wire,
// a scripted peer that answers, stalls or drops the connection, abort, and TLS against the
// stand-in's storage.
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/network/form_upload_reply.h"
#include "app/network/http_client.h"
#include "app/network/multipart_form_body.h"
#include "await_task.h"
#include "local_http_server.h"
#include "scripted_peer.h"
#include "standin_process.h"

using namespace tandrel;
using tandrel::test::StandinProcess;
using tandrel::testing::awaitTask;
using tandrel::testing::exceptionOf;
using tandrel::testing::LocalHttpServer;

namespace {

constexpr qint64 kKiB = 1024;
// Both units are qint64, so sizes built from them are computed in 64 bits, as file sizes and byte
// counts are; 32 * kMiB is 33554432.
constexpr qint64 kMiB = 1024 * kKiB;

using tandrel::testing::ScriptedPeer;
using Act = ScriptedPeer::Conduct::Act;

// A 204 has no body and this one announces no length, so the client must treat the answer as
// complete at the blank line instead of waiting for more bytes.
const QByteArray k204 = "HTTP/1.1 204 No Content\r\n\r\n";

// Makes contents whose errors show. The values run through 0 to 252 and repeat after 253 bytes,
// which fits no power-of-two buffer: losing one 64 KiB block shifts the pattern by 9, since 65536
// % 253 is 9. Zero bytes are included, so code that treats the data as text would be caught.
QByteArray contentsOfSize(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) {
        bytes[i] = char(i * 7 % 253);
    }
    return bytes;
}

// Returns the path, or an empty string if the file could not be opened or fully written. The QFile
// is closed when the function returns, so the contents are flushed before the caller reads them.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& contents) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        return {};
    }
    return path;
}

HttpFormData formWithFile(const QString& path) {
    HttpFormData form;
    form.fields = {{QStringLiteral("key"), QStringLiteral("uploads/x.bin")}};
    // The empty third member leaves the file name to be taken from the path, as the expected text
    // in bodyIsTheFormOnTheWire shows for a.png.
    form.files = {{QStringLiteral("file"), path, QString(), "application/octet-stream"}};
    return form;
}

// Reads the body in the given piece sizes, then in pieces of 1 MiB. A read error ends the loop
// early and returns what was read so far; the caller tells the two endings apart by atEnd().
QByteArray readAllOf(MultipartFormBody& body, std::initializer_list<qint64> pieces) {
    QByteArray out;
    auto piece = pieces.begin();
    while (!body.atEnd()) {
        const qint64 size = piece != pieces.end() ? *piece++ : 1 << 20;
        QByteArray buffer(size, Qt::Uninitialized);
        const qint64 got = body.read(buffer.data(), size);
        if (got < 0) {
            return out;
        }
        // A read may return fewer bytes than asked for, and the rest of the buffer is
        // uninitialized, so only the first part is kept.
        out += buffer.left(got);
    }
    return out;
}

// One scripted exchange and what must come of it. The conducts apply to successive connections;
// with a single one, a second connection meets the same conduct again, as in the row that is
// dropped each time.
struct PeerCase {
    const char* name;
    std::vector<ScriptedPeer::Conduct> conducts;
    qint64 fileSize;
    std::optional<HttpFailure::Kind> failure;  // nullopt: the answer comes back as success
    int status;                                // of the answer; 0 when there is none
    QByteArray body;                           // of the answer
    // How many connections the peer must have seen: 2 means the client tried once more, 1 that it
    // did not.
    size_t connections;
    bool wholeBodyLast;  // the last connection received every byte announced
    int receiveTimeoutMs = 60000;
    // Zero means no limit on sending, so rows that leave it out can only fail on time through the
    // receive limit.
    int sendTimeoutMs = 0;
};

// In a conduct, the number after the act is how much of the body is read first, with -1 for the
// whole; a further size and time make the peer pause. The slow second try pauses 800 ms after 1
// MiB, longer than its 300 ms receive limit, and must still succeed. The chunked answer joins 9
// bytes "<SlowDown" and 3 bytes "/>" plus line feed into the expected body. Bodies of 32 MiB are
// meant to outgrow the socket buffers, so sending really stalls.
std::vector<PeerCase> peerCases() {
    return {
        {"204 after the body",
         {{Act::answer, -1, k204}},
         300 * kKiB,
         std::nullopt,
         204,
         {},
         1,
         true},
        {"503 after the body, chunked",
         {{Act::answer, -1,
           "HTTP/1.1 503 Slow Down\r\nTransfer-Encoding: chunked\r\n\r\n9\r\n<SlowDown\r\n3\r\n/>"
           "\n\r\n0\r\n\r\n"}},
         300 * kKiB,
         HttpFailure::Kind::badResponse,
         503,
         "<SlowDown/>\n",
         1,
         true},
        // Without the early answer the client would wait to send until the limit.
        {"answer before the body is read",
         {{Act::answer, 0,
           "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 14\r\n\r\nEntityTooLarge"}},
         32 * kMiB,
         HttpFailure::Kind::badResponse,
         413,
         "EntityTooLarge",
         1,
         false,
         60000,
         10000},
        {"not an HTTP answer",
         {{Act::answer, -1, "SSH-2.0-OpenSSH_9.2\r\n\r\n"}},
         1000,
         HttpFailure::Kind::other,
         0,
         {},
         1,
         true},
        // One more try on a new connection, as QNetworkAccessManager makes; then the failure.
        {"dropped mid-body each time",
         {{Act::drop, 64 * kKiB}},
         1 * kMiB,
         HttpFailure::Kind::other,
         0,
         {},
         2,
         false},
        {"dropped before the body, then 204",
         {{Act::drop, 0}, {Act::answer, -1, k204}},
         1 * kMiB,
         std::nullopt,
         204,
         {},
         2,
         true},
        // The first connection is lost in the answer phase: the body going out again is the send
        // phase, which has no limit here, not the wait for an answer.
        {"dropped after the body, slow second try",
         {{Act::drop, -1}, {Act::answer, -1, k204, 1 * kMiB, 800}},
         32 * kMiB,
         std::nullopt,
         204,
         {},
         2,
         true,
         300},
        {"mute after the body",
         {{Act::stayMute}},
         1000,
         HttpFailure::Kind::receiveTimeout,
         0,
         {},
         1,
         true,
         300},
        {"stops reading mid-body",
         {{Act::stopReading, 256 * kKiB}},
         32 * kMiB,
         HttpFailure::Kind::sendTimeout,
         0,
         {},
         1,
         false,
         60000,
         300},
    };
}

}  // namespace

class FormUploadTest : public QObject {
    Q_OBJECT
  private slots:
    void bodyIsTheFormOnTheWire() {
        QTemporaryDir dir;
        const QByteArray image = contentsOfSize(70000);
        HttpFormData form;
        // A fixed boundary lets the expected bytes be written out in full; without one the body
        // makes up its own, as generatedBoundariesDiffer checks.
        form.boundary = "b0undary";
        form.fields = {{"key", "uploads/a b"}, {"policy", "p=="}};
        // The first file takes its name from the path. The second gives its own name, with a quote
        // and a line break that must be escaped, and is empty, so its part consists of headers and
        // line ends only.
        form.files = {
            {"file", writeFile(dir, "a.png", image), QString(), "image/png"},
            {"extra", writeFile(dir, "empty", {}), "say \"hi\"\n.txt", "application/octet-stream"}};
        const QByteArray expected =
            "--b0undary\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\nuploads/a b\r\n"
            "--b0undary\r\nContent-Disposition: form-data; name=\"policy\"\r\n\r\np==\r\n"
            "--b0undary\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\n"
            "Content-Type: image/png\r\n\r\n" +
            image +
            "\r\n--b0undary\r\nContent-Disposition: form-data; name=\"extra\"; "
            "filename=\"say %22hi%22%0A.txt\"\r\nContent-Type: application/octet-stream\r\n\r\n"
            "\r\n--b0undary--\r\n";

        MultipartFormBody body(form);
        QCOMPARE(body.contentType(), "multipart/form-data; boundary=\"b0undary\"");
        // The size is asked for before anything is read, as a sender needs it for the announced
        // length. It has to match the bytes that follow exactly.
        QCOMPARE(body.size(), expected.size());
        // The small pieces end inside a boundary and inside headers, and the larger ones run
        // across parts. Together they cover 69790 bytes, less than the 70000 of the image alone,
        // so the default piece size reads the rest.
        QCOMPARE(readAllOf(body, {1, 7, 150, 4096, 65536}), expected);
        // A body that has been read to its end must give the same bytes again, which sending it
        // over a second connection depends on.
        body.rewind();
        QCOMPARE(readAllOf(body, {}), expected);
        QVERIFY(body.errorString().isEmpty());
    }

    // The form names no boundary, so each body makes one. Two bodies of the same form must differ,
    // and 70 characters is the most the multipart format allows.
    void generatedBoundariesDiffer() {
        HttpFormData form;
        form.fields = {{"key", "k"}};
        const MultipartFormBody first(form);
        const MultipartFormBody second(form);
        QVERIFY(!first.boundary().isEmpty());
        QVERIFY(first.boundary().size() <= 70);
        QVERIFY(first.boundary() != second.boundary());
    }

    // Quotes, carriage returns and line feeds become %22, %0D and %0A, and other characters go out
    // as UTF-8.
    void headerParametersCannotEndTheirLine_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("quoted");
        QTest::newRow("plain") << "shot.png" << QByteArray("\"shot.png\"");
        QTest::newRow("quote") << "say \"hi\"" << QByteArray("\"say %22hi%22\"");
        // Left as it is, the text after the line break would become a header line of its own
        // inside the part. Escaped, it stays part of the quoted value.
        QTest::newRow("line break")
            << "a\r\nContent-Type: text/html" << QByteArray("\"a%0D%0AContent-Type: text/html\"");
        QTest::newRow("UTF-8") << QString::fromUtf8("été.png")
                               << QByteArray("\"\xc3\xa9t\xc3\xa9.png\"");
    }
    void headerParametersCannotEndTheirLine() {
        QFETCH(QString, value);
        QFETCH(QByteArray, quoted);
        QCOMPARE(MultipartFormBody::quotedParameter(value), quoted);
    }

    // The file has 100 KiB when the body is built. One row cuts it to 10 KiB, which makes the
    // announced length impossible to reach; the other grows it to 300 KiB, where the extra bytes
    // must be left out.
    void fileChangingWhileReadKeepsTheAnnouncedLength_data() {
        QTest::addColumn<qint64>("newSize");
        QTest::addColumn<bool>("readable");
        QTest::newRow("shrinks") << qint64(10 * kKiB) << false;
        QTest::newRow("grows") << qint64(300 * kKiB) << true;
    }
    void fileChangingWhileReadKeepsTheAnnouncedLength() {
        QFETCH(qint64, newSize);
        QFETCH(bool, readable);
        QTemporaryDir dir;
        const QByteArray contents = contentsOfSize(100 * kKiB);
        const QString path = writeFile(dir, "moving.bin", contents);
        MultipartFormBody body(formWithFile(path));
        const qint64 announced = body.size();
        // The resize comes after the length was taken, as when another program writes to the file
        // during an upload. The size reported afterwards must not follow the file.
        QVERIFY(QFile::resize(path, newSize));
        QCOMPARE(body.size(), announced);
        const QByteArray sent = readAllOf(body, {});
        // On the shrunk file reading stops with an error, so the body never reaches its end. That
        // is how a sender can tell a short file from a finished one.
        QCOMPARE(body.atEnd(), readable);
        if (readable) {
            QCOMPARE(sent.size(), announced);
            QVERIFY(sent.contains(contents));
        } else {
            QVERIFY2(body.errorString().contains("moving.bin"), qPrintable(body.errorString()));
        }
    }

    // The column holds only the index of the case. The test function builds the same list again
    // and picks its row, so PeerCase need not be a type that Qt Test can store.
    void peerAnswersAndFailures_data() {
        QTest::addColumn<int>("row");
        const auto cases = peerCases();
        for (int row = 0; row < int(cases.size()); ++row) {
            QTest::newRow(cases[row].name) << row;
        }
    }
    void peerAnswersAndFailures() {
        QFETCH(int, row);
        const PeerCase spec = peerCases()[row];
        ScriptedPeer peer(spec.conducts);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "upload.bin", contentsOfSize(spec.fileSize));
        HttpClient client;
        client.setReceiveTimeout(spec.receiveTimeoutMs);
        HttpRequest request = client.makeRequest("POST", peer.url().toString(), Json::object());
        // Set on the request, while the receive limit is set on the client, so a row can limit one
        // phase without the other.
        request.sendTimeoutMs = spec.sendTimeoutMs;
        request.formData = formWithFile(path);
        qint64 lastSent = 0;
        qint64 lastTotal = 0;
        // Keeps only the latest report, which is compared with the peer's own count once the call
        // is over.
        request.onSendProgress = [&](qint64 sent, qint64 total) {
            lastSent = sent;
            lastTotal = total;
        };

        // After the call exactly one of these two is set, and the checks below rely on that when
        // they take the answer from one or the other.
        std::optional<HttpResponse> response;
        std::optional<HttpFailure> failure;
        try {
            response = awaitTask(client.send(request));
        } catch (const HttpFailure& caught) {
            failure = caught;
        }
        QCOMPARE(failure ? std::optional(failure->kind()) : std::nullopt, spec.failure);
        // A bad response carries the server's answer inside the failure, so it is checked like a
        // success. The other kinds have no answer to show, only a message.
        if (failure && failure->kind() != HttpFailure::Kind::badResponse) {
            QVERIFY(!failure->response());
            QVERIFY(!failure->message().isEmpty());
        } else {
            const HttpResponse& answer = response ? *response : *failure->response();
            QCOMPARE(answer.statusCode, spec.status);
            QCOMPARE(answer.body, spec.body);
            QCOMPARE(answer.url, peer.url());
        }
        QCOMPARE(peer.seen().size(), spec.connections);
        QVERIFY(peer.seen().front().head.startsWith(
            "POST /storage/bucket HTTP/1.1\r\nHost: 127.0.0.1:" +
            QByteArray::number(peer.url().port()) + "\r\n"));
        const auto& last = peer.seen().back();
        // The peer compares the bytes it received with the length it was told to expect, so this
        // covers the last connection and not the ones dropped before it.
        QCOMPARE(last.received == last.expected, spec.wholeBodyLast);
        if (spec.wholeBodyLast) {
            QVERIFY(last.tail.endsWith("--\r\n"));
            // The final report must reach its total, and the total must be the length of one body.
            // After a retry, bytes sent on the lost connection therefore must not be counted in.
            QCOMPARE(lastSent, lastTotal);
            QCOMPARE(lastTotal, last.expected);
        }
    }

    void connectionFailures_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("kind");
        QTest::newRow("nobody listening")
            << QStringLiteral("http://127.0.0.1:%1/x").arg(LocalHttpServer::closedPort())
            << int(HttpFailure::Kind::other);
        // The client has to report an address scheme it cannot upload to as an ordinary failure,
        // not leave the call pending.
        QTest::newRow("unknown scheme")
            << QStringLiteral("ftp://127.0.0.1/x") << int(HttpFailure::Kind::other);
        // The port is left as %1, because the silent server that will own it is opened only in the
        // test function. The TCP connection succeeds and only the handshake hangs, which still has
        // to count as connecting.
        QTest::newRow("TLS handshake never answered")
            << QStringLiteral("https://127.0.0.1:%1/x") << int(HttpFailure::Kind::connectTimeout);
    }
    void connectionFailures() {
        QFETCH(QString, address);
        QFETCH(int, kind);
        // Accepts connections and says nothing.
        QTcpServer silent;
        // Port 0 lets the system choose a free port, so parallel runs do not collide.
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        if (address.contains("%1")) {
            address = address.arg(silent.serverPort());
        }
        QTemporaryDir dir;
        HttpClient client;
        // Short enough to keep the handshake row quick; the other two rows fail without waiting
        // for it.
        client.setConnectTimeout(300);
        HttpRequest request = client.makeRequest("POST", address, Json::object());
        request.formData = formWithFile(writeFile(dir, "a.bin", "abc"));
        const auto failure = exceptionOf<HttpFailure>(client.send(request));
        QVERIFY(failure);
        QCOMPARE(int(failure->kind()), kind);
    }

    void plainHttpGoesToAnHttpProxyWithTheFullAddress() {
        // The scripted peer plays the proxy: it records the request head and answers itself, so
        // nothing is forwarded.
        ScriptedPeer proxy({{Act::answer, -1, k204}});
        const QNetworkProxy original = QNetworkProxy::applicationProxy();
        // The application proxy is shared by the whole process, and a failing check returns early.
        // The guard restores it on either way out, so later tests do not go through a proxy that
        // is gone.
        const auto restore = qScopeGuard([&] { QNetworkProxy::setApplicationProxy(original); });
        // The password contains a colon on purpose. Basic credentials are split at the first
        // colon, so "user:s:cret" is encoded as it stands.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(
            QNetworkProxy::HttpProxy, "127.0.0.1", quint16(proxy.url().port()), "user", "s:cret"));
        QTemporaryDir dir;
        HttpClient client;
        // Names under .invalid are reserved and never resolve, so a 204 can only have come through
        // the proxy.
        HttpRequest request = client.makeRequest(
            "POST", QStringLiteral("http://storage.invalid:8080/bucket?acl=x"), Json::object());
        request.formData = formWithFile(writeFile(dir, "a.bin", "abc"));
        QCOMPARE(awaitTask(client.send(request)).statusCode, 204);
        QCOMPARE(proxy.seen().size(), size_t(1));
        const QByteArray head = proxy.seen().front().head;
        QVERIFY2(head.startsWith("POST http://storage.invalid:8080/bucket?acl=x HTTP/1.1\r\n"),
                 head.constData());
        // The Host header names the storage server and its port, not the proxy that the connection
        // goes to.
        QVERIFY(head.contains("\r\nHost: storage.invalid:8080\r\n"));
        QVERIFY(head.contains("\r\nProxy-Authorization: Basic " +
                              QByteArray("user:s:cret").toBase64() + "\r\n"));
    }

    void fileShrinkingMidUploadIsNotSentShort() {
        // The peer pauses early, so most of the file is still to be read when it shrinks.
        ScriptedPeer peer({{Act::answer, -1, k204, 512 * kKiB, 500}});
        QTemporaryDir dir;
        const QString path = writeFile(dir, "report.bin", contentsOfSize(32 * kMiB));
        HttpClient client;
        HttpRequest request = client.makeRequest("POST", peer.url().toString(), Json::object());
        request.formData = formWithFile(path);
        bool shrunk = false;
        request.onSendProgress = [&](qint64, qint64) {
            if (!shrunk) {
                // The flag takes the result of the resize, so a failed attempt is repeated at the
                // next report, and the check on shrunk shows that the file really was cut from 32
                // MiB to 1 MiB while it was being sent.
                shrunk = QFile::resize(path, 1 * kMiB);
            }
        };
        const auto failure = exceptionOf<HttpFailure>(client.send(request));
        QVERIFY(shrunk);
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::other);
        QVERIFY2(failure->message().contains("report.bin"), qPrintable(failure->message()));
        // The peer notices the closed connection only when the event loop runs, so the check is
        // repeated until it holds or times out.
        QTRY_VERIFY(peer.seen().front().closed);
        // The connection must end below the announced length. Padding the body or ending it as if
        // complete would let the server store a damaged file.
        QVERIFY(peer.seen().front().received < peer.seen().front().expected);
    }

    void abortOrDeletionMidBodyEndsTheConnection_data() {
        QTest::addColumn<bool>("abort");
        QTest::newRow("abort") << true;
        QTest::newRow("deleted while sending") << false;
    }
    // The peer stops reading after 256 KiB of a 32 MiB body, so the upload is certain to be
    // unfinished when it is ended. The reply is created directly here, because the test needs the
    // object itself to abort or delete it.
    void abortOrDeletionMidBodyEndsTheConnection() {
        QFETCH(bool, abort);
        ScriptedPeer peer({{Act::stopReading, 256 * kKiB}});
        QTemporaryDir dir;
        const QString path = writeFile(dir, "big.bin", contentsOfSize(32 * kMiB));
        auto* reply = new FormUploadReply("POST", peer.url(), {{"X-Name", "value"}},
                                          std::make_unique<MultipartFormBody>(formWithFile(path)));
        QSignalSpy progress(reply, &QNetworkReply::uploadProgress);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // The first progress report shows that the connection is up and the body is on its way;
        // ending the reply earlier would test the connecting phase instead.
        QTRY_VERIFY(!progress.isEmpty());
        if (abort) {
            reply->abort();
            // No event loop runs between abort() and this line, so finished must be emitted inside
            // the call. The second abort below must not emit it again.
            QCOMPARE(finished.count(), 1);
            QVERIFY(reply->isFinished());
            QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
            QVERIFY(!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
            reply->abort();
            QCOMPARE(finished.count(), 1);
        }
        // In the second row this is what ends the upload, with no abort before it, so the
        // destructor itself has to close the connection.
        delete reply;
        // A peer that does not read would not see the end of the connection, so it has to go on
        // reading first.
        peer.resume();
        QTRY_VERIFY(peer.seen().front().closed);
        QVERIFY(peer.seen().front().received < peer.seen().front().expected);
    }

    // Uploads to a separate server process over TLS, first with its certificate authority unknown,
    // then with it trusted, and reads the stored file back.
    void tlsUploadToStorageChecksTheCertificate() {
        StandinProcess standin({QStringLiteral("--tls")});
        QVERIFY2(standin.isReady(), qPrintable(standin.errorString()));
        const QByteArray token = standin.signIn();
        QVERIFY(!token.isEmpty());
        QTemporaryDir dir;
        const QByteArray contents = contentsOfSize(3 * kMiB + 5);
        const QString path = writeFile(dir, "tls.bin", contents);
        HttpClient client;
        // Signs in with the token and asks for a new upload address and form fields on each call,
        // so the refused attempt and the real one do not share a request. The fields are passed on
        // exactly as the server gave them.
        const auto presignedRequest = [&] {
            const auto reply = standin.request("GET", QStringLiteral("/presign?filename=tls.bin"),
                                               {}, {{"Authorization", "Bearer " + token}});
            const auto presigned = reply.json();
            HttpRequest request = client.makeRequest(
                "POST", toQt(presigned.value("url", std::string())), Json::object());
            HttpFormData form;
            for (const auto& [name, value] : presigned["fields"].items()) {
                form.fields.emplace_back(toQt(name), toQt(value.get<std::string>()));
            }
            form.files = {{"file", path, QString(), "application/octet-stream"}};
            request.formData = std::move(form);
            return request;
        };

        // Sent before the authority is added, so the handshake must be refused. The failure has to
        // mention SSL, which tells it apart from a server that is merely down.
        HttpRequest untrusted = presignedRequest();
        QCOMPARE(untrusted.url.scheme(), "https");
        const auto failure = exceptionOf<HttpFailure>(client.send(untrusted));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::other);
        QVERIFY2(failure->message().contains("SSL"), qPrintable(failure->message()));

        const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
        // The default TLS configuration belongs to the whole process, so it is put back even if a
        // check below returns early.
        const auto restore =
            qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(original); });
        QSslConfiguration trusting = original;
        // The authority is added to a copy of the current configuration, which keeps the ones
        // already trusted. It must be in place before the next request is sent.
        trusting.addCaCertificates(QSslCertificate::fromPath(standin.caFile()));
        QSslConfiguration::setDefaultConfiguration(trusting);

        HttpRequest request = presignedRequest();
        qint64 lastSent = 0;
        qint64 lastTotal = 0;
        request.onSendProgress = [&](qint64 sent, qint64 total) {
            lastSent = sent;
            lastTotal = total;
        };
        const HttpResponse response = awaitTask(client.send(request));
        QCOMPARE(response.statusCode, 204);
        // The total counts the whole form, with boundaries, fields and part headers, so it is
        // larger than the file itself.
        QVERIFY(lastTotal > contents.size());
        QCOMPARE(lastSent, lastTotal);
        QString key;
        // The storage key was chosen by the server and is known only from the form, so it is
        // looked up there to build the address of the stored file.
        for (const auto& [name, value] : request.formData->fields) {
            if (name == "key") {
                key = value;
            }
        }
        const auto stored = standin.request("GET", "/storage/tandrel-uploads/" + key);
        QCOMPARE(stored.status, 200);
        // Compares the bytes as stored. The size of 3 MiB plus 5 is no multiple of a usual block
        // size, so a lost last piece would show.
        QVERIFY(stored.body == contents);
    }
};

QTEST_GUILESS_MAIN(FormUploadTest)
#include "form_upload_test.moc"
