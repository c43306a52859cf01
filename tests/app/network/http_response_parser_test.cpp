/*
 * Feeds raw bytes to the HTTP response parser and checks the status, headers, body and end state
 * it reports. Each table row runs twice through parse, once in one piece and once byte by byte,
 * and both runs must agree. Whether the peer closes the connection is part of the input, because a
 * close completes some answers and breaks others. Well-formed and malformed answers have a table
 * each, and two further tests cover header order and a close before the final answer.
 */
#include <QtTest>

#include "app/network/http_response_parser.h"

using namespace tandrel;

namespace {

// A copy of the parser's end state that outlives the parser. parse fills it by position, so the
// order of the members must match its return statement.
struct Parsed {
    bool complete = false;
    bool failed = false;
    bool started = false;
    int status = 0;
    QByteArray body;
    HttpHeaders headers;
};

// The whole input at once, or one byte at a time: an answer must not depend on how the
// connection cut it up.
Parsed parse(const QByteArray& input, bool close, bool byteByByte) {
    HttpResponseParser parser;
    QByteArray body;
    if (byteByByte) {
        for (char c : input) {
            // The view points at the loop's own copy of the byte, which is gone after this round,
            // so the parser has to copy whatever it keeps.
            parser.feed(QByteArrayView(&c, 1));
            // takeBody hands over only what was decoded since the last call, so the pieces are
            // joined here.
            body += parser.takeBody();
        }
    } else {
        parser.feed(input);
    }
    if (close) {
        parser.closed();
    }
    // For input fed in one piece this is the only call that fetches the body.
    body += parser.takeBody();
    return {parser.complete(), parser.failed(), parser.started(), parser.statusCode(), body,
            parser.headers()};
}

}  // namespace

class HttpResponseParserTest : public QObject {
    Q_OBJECT
  private slots:
    void answers_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("close");  // the peer closes after the input
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello")
                                << false << true << 200 << QByteArray("hello");
        // The body ends after the two bytes "no". What follows is neither added to it nor treated
        // as an error.
        QTest::newRow("bytes after the length are not the body")
            << QByteArray("HTTP/1.1 403 Forbidden\r\nContent-Length: 2\r\n\r\nnoHTTP/1.1") << false
            << true << 403 << QByteArray("no");
        // Chunk sizes are hexadecimal: 4 covers "busy" and A covers the ten bytes of ", try late".
        // The extension after the semicolon and the trailer after the zero chunk leave no trace in
        // the body.
        QTest::newRow("chunked with extension and trailer")
            << QByteArray(
                   "HTTP/1.1 503 Slow Down\r\nTransfer-Encoding: chunked\r\n\r\n"
                   "4;name=x\r\nbusy\r\nA\r\n, try late\r\n0\r\nX-Trailer: 1\r\n\r\n")
            << false << true << 503 << QByteArray("busy, try late");
        // If the length of 99 counted, the parser would still be waiting for bytes here.
        QTest::newRow("chunked wins over length")
            << QByteArray(
                   "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: "
                   "chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n")
            << false << true << 200 << QByteArray("ok");
        // With neither a length nor chunks only the close can end the body. The next row feeds the
        // same bytes without it and stays incomplete.
        QTest::newRow("body runs to the close") << QByteArray("HTTP/1.0 200 OK\r\n\r\n<xml/>")
                                                << true << true << 200 << QByteArray("<xml/>");
        QTest::newRow("body running to the close is open before it")
            << QByteArray("HTTP/1.0 200 OK\r\n\r\n<xml/>") << false << false << 200
            << QByteArray("<xml/>");
        // There is no length and no close, so the status alone must tell the parser that nothing
        // follows.
        QTest::newRow("204 has no body")
            << QByteArray("HTTP/1.1 204 No Content\r\nETag: \"x\"\r\n\r\n") << false << true << 204
            << QByteArray();
        // The 100 and 102 heads are dropped with their headers, and the status reported is the
        // final 201.
        QTest::newRow("interim answers are passed over")
            << QByteArray(
                   "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\nA: b\r\n\r\n"
                   "HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n")
            << false << true << 201 << QByteArray();
        QTest::newRow("bare line feeds and no reason")
            << QByteArray("HTTP/1.1 200\nContent-Length: 2\n\nok") << false << true << 200
            << QByteArray("ok");
        // The list "2, 2" and the repeated header all say 2, which is accepted. Differing values
        // are in the table of failures.
        QTest::newRow("equal lengths repeated")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2, 2\r\nContent-Length: 2\r\n\r\nok")
            << false << true << 200 << QByteArray("ok");
        // Three of ten bytes have come: they can be taken already, and the answer is neither
        // complete nor failed.
        QTest::newRow("waiting for the rest")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc") << false << false
            << 200 << QByteArray("abc");
    }
    void answers() {
        QFETCH(QByteArray, input);
        QFETCH(bool, close);
        QFETCH(bool, complete);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        for (bool byteByByte : {false, true}) {
            const Parsed parsed = parse(input, close, byteByByte);
            QVERIFY(!parsed.failed);
            QCOMPARE(parsed.complete, complete);
            QCOMPARE(parsed.status, status);
            QCOMPARE(parsed.body, body);
        }
    }

    void headersKeepTheirOrderAndFolds() {
        const Parsed parsed = parse(
            "HTTP/1.1 200 OK\r\nX-A: 1\r\nSet-Cookie: a=1\r\n x=2\r\nSet-Cookie: b=2\r\n"
            "Content-Length: 0\r\n\r\n",
            false, true);
        QVERIFY(parsed.complete);
        // A line starting with a space continues the header before it, so "a=1" and " x=2" join
        // with one space. The repeated Set-Cookie stays two entries, since cookies cannot be
        // merged into one value.
        const HttpHeaders expected = {{"X-A", "1"},
                                      {"Set-Cookie", "a=1 x=2"},
                                      {"Set-Cookie", "b=2"},
                                      {"Content-Length", "0"}};
        QCOMPARE(parsed.headers, expected);
    }

    void malformedAnswersFail_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("close");
        QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n\r\n") << false;
        QTest::newRow("HTTP/2 preface") << QByteArray("HTTP/2 200\r\n\r\n") << false;
        QTest::newRow("status of two digits") << QByteArray("HTTP/1.1 20 OK\r\n\r\n") << false;
        // Three digits, but below 100, so counting digits is not enough.
        QTest::newRow("status 0xx") << QByteArray("HTTP/1.1 099 What\r\n\r\n") << false;
        // Unlike 100 and 102 this one may not be skipped: after a protocol switch the bytes that
        // follow are no longer HTTP/1.1.
        QTest::newRow("switching protocols")
            << QByteArray("HTTP/1.1 101 Switching Protocols\r\n\r\n") << false;
        QTest::newRow("header without colon")
            << QByteArray("HTTP/1.1 200 OK\r\nbroken header\r\n\r\n") << false;
        QTest::newRow("header name with space")
            << QByteArray("HTTP/1.1 200 OK\r\nBad Name: x\r\n\r\n") << false;
        QTest::newRow("fold before any header")
            << QByteArray("HTTP/1.1 200 OK\r\n folded\r\n\r\n") << false;
        QTest::newRow("lengths disagree")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nok")
            << false;
        QTest::newRow("negative length")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n") << false;
        // Twenty nines do not fit into 64 bits, so the conversion must notice the overflow instead
        // of wrapping round to a smaller length.
        QTest::newRow("length past any file")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n")
            << false;
        QTest::newRow("chunk size not hex")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n") << false;
        // A one and sixteen zeros in hexadecimal is 2 to the power of 64, one more than an
        // unsigned 64-bit number can hold.
        QTest::newRow("chunk size too large")
            << QByteArray(
                   "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                   "10000000000000000\r\n")
            << false;
        // After the two bytes "ok" a line end is due, but "ay" follows.
        QTest::newRow("chunk longer than its size")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokay\r\n")
            << false;
        // No line end ever comes, so the parser must give up at some limit instead of buffering
        // for as long as the peer sends.
        QTest::newRow("endless header line")
            << QByteArray("HTTP/1.1 200 OK\r\nX: ") + QByteArray(70 * 1024, 'x') << false;
        // Zeros alone would be a valid size, so it is the length of the line that has to fail.
        QTest::newRow("endless chunk size line")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n") +
                   QByteArray(8 * 1024, '0')
            << false;
        // Without the close this same input merely waits, as the last row of the other table
        // shows.
        QTest::newRow("body cut short by the close")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc") << true;
        QTest::newRow("chunks cut short by the close")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab") << true;
        QTest::newRow("headers cut short by the close")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Le") << true;
    }
    void malformedAnswersFail() {
        QFETCH(QByteArray, input);
        QFETCH(bool, close);
        for (bool byteByByte : {false, true}) {
            const Parsed parsed = parse(input, close, byteByByte);
            QVERIFY(parsed.failed);
            QVERIFY(!parsed.complete);
        }
        // parse does not return the error text, so a parser is run once more by hand.
        HttpResponseParser parser;
        parser.feed(input);
        if (close) {
            parser.closed();
        }
        QVERIFY(!parser.errorString().isEmpty());
        // Nothing more is taken once the parse has failed.
        parser.feed("HTTP/1.1 204 No Content\r\n\r\n");
        QVERIFY(parser.failed());
    }

    void closeBeforeAnyAnswerTellsItWasNotStarted() {
        HttpResponseParser parser;
        parser.closed();
        QVERIFY(parser.failed());
        // started separates a connection that closed without a byte from one that broke off
        // midway; both count as failed.
        QVERIFY(!parser.started());

        HttpResponseParser interim;
        interim.feed("HTTP/1.1 100 Continue\r\n\r\n");
        interim.closed();
        QVERIFY(interim.failed());
        // An interim answer is enough to count as started, although the head of the final answer
        // never came.
        QVERIFY(interim.started());
        QVERIFY(!interim.headComplete());
    }
};

QTEST_GUILESS_MAIN(HttpResponseParserTest)
#include "http_response_parser_test.moc"
