// Bad input from outside, through every reader of it: the box loader, a service answer, the
// stored upload list, a sub-window's start arguments and the request log. Each one either reads
// the input or refuses it cleanly (the box falls back to its backup); none crashes.
#include <QTemporaryDir>
#include <QtTest>

#include "app/core/utils/sub_window_arguments.h"
#include "app/data/model/response/get_workspace_response.h"
#include "app/data/model/upload_list_text.h"
#include "app/network/http_types.h"
#include "app/network/pretty_dio_logger.h"
#include "platform/storage_box.h"

using namespace tandrel;

namespace {

// A complete upload as the list stores it, apart from the optional failure text. Rows that expect
// a record rely on its file name a.png, which the test checks.
const QByteArray kRecord =
    R"({"tempId":"1","files":"/tmp/a.png","filenames":"a.png","keys":"","uploadStatus":"NO_UPLOAD","countUpload":0.0,"isLocal":true,"type":"CAPTURE"})";
// No input row has a top-level key "b", so finding it in the box shows that the backup was loaded.
const QByteArray kBackup = R"({"b":2})";

// nested(2, "1") gives [[1]]. At a depth of 200000, code that recurses once per level risks
// running out of stack.
QByteArray nested(int depth, const QByteArray& inner) {
    return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
}

}  // namespace

class BadInputTest : public QObject {
    Q_OBJECT
  private slots:
    void everyReaderSurvives_data();
    void everyReaderSurvives();
};

void BadInputTest::everyReaderSurvives_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("boxReads");   // the box keeps it rather than its backup
    QTest::addColumn<int>("listRecords");  // records of the upload list, -1 when refused

    // Valid JSON, yet the box falls back to its backup: it wants an object at the top and this is
    // an array.
    QTest::newRow("valid list") << ('[' + kRecord + ']') << false << 1;
    QTest::newRow("valid object") << QByteArray(R"({"a":1})") << true << -1;
    // 40 bytes end the record inside the key "filenames", right after "file.
    QTest::newRow("truncated") << ('[' + kRecord.left(40)) << false << -1;
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe{\x00}", 7) << false << -1;
    QTest::newRow("non-utf8 text") << QByteArray("{\"a\":\"\xc3\x28\xa0\xa1\"}") << false << -1;
    QTest::newRow("deeply nested array") << nested(200000, "1") << false << -1;
    // The top is an object this time, so the box cannot turn it down for its shape; the depth has
    // to be the reason.
    QTest::newRow("deeply nested in object")
        << ("{\"a\":" + nested(200000, "{}") + '}') << false << -1;
    QTest::newRow("unclosed nesting") << QByteArray(300000, '{') << false << -1;
    QTest::newRow("huge value")
        << ("{\"a\":\"" + QByteArray(100 * 1024 * 1024, 'x') + "\"}") << true << -1;
    // 1e999 is beyond the largest double, about 1.8e308.
    QTest::newRow("number out of range")
        << QByteArray(R"([{"tempId":"1","files":"f","filenames":"f","keys":"","uploadStatus":"NO_UPLOAD","countUpload":1e999,"isLocal":true,"type":"UPLOAD"}])")
        << false << -1;
    // The JSON library reads an integer too large for 64 bits as a floating-point number, so the
    // text stays valid and the box keeps it.
    QTest::newRow("integer past 64 bits")
        << QByteArray(R"({"organizations":[{"id":"o","total_members":123456789012345678901234567890}]})")
        << true << -1;
    // The copy is needed because replace() changes the array in place and kRecord is const.
    QTest::newRow("duplicated keys")
        << ("[" + QByteArray(kRecord).replace("\"type\":\"CAPTURE\"", "\"type\":\"CAPTURE\",\"type\":\"UPLOAD\"") + "]")
        << false << 1;
    QTest::newRow("keys in another order")
        << QByteArray(R"([{"type":"CAPTURE","isLocal":true,"countUpload":0,"uploadStatus":"NO_UPLOAD","keys":"","filenames":"a.png","files":"/tmp/a.png","tempId":"1"}])")
        << false << 1;
    QTest::newRow("empty array for an object") << QByteArray(R"([[]])") << false << -1;
    QTest::newRow("object for the list") << kRecord << true << -1;
    QTest::newRow("empty") << QByteArray() << false << -1;
}

// Passes one input through the readers in turn. A failed check ends the row, so the readers after
// it are not tried.
void BadInputTest::everyReaderSurvives() {
    QFETCH(QByteArray, input);
    QFETCH(bool, boxReads);
    QFETCH(int, listRecords);

    // The box file.
    QTemporaryDir folder;
    {
        StorageBox box(QStringLiteral("Tandrel.prod"), folder.path());
        QFile main(box.mainPath());
        QVERIFY(main.open(QIODevice::WriteOnly));
        main.write(input);
        main.close();
        QFile backup(box.backupPath());
        QVERIFY(backup.open(QIODevice::WriteOnly));
        backup.write(kBackup);
        backup.close();
        // Must follow both close() calls, which bring the written bytes to disk.
        box.load();
        QVERIFY(box.contents().is_object());
        if (boxReads) {
            QVERIFY(!box.contents().contains("b"));
        } else {
            QCOMPARE(box.contents(), Json::parse(kBackup.toStdString()));
        }
        // After either outcome the box must still take a new value and save it.
        box.write(QStringLiteral("after"), Json(true));
        QVERIFY(box.flush());
    }

    // A service answer.
    HttpResponse answer;
    answer.statusCode = 200;
    answer.body = input;
    // Outside the try block: data() has to cope with a body that is not JSON without throwing.
    const Json body = answer.data();
    try {
        const auto parsed = GetWorkspaceResponse::fromJson(body);
        // The replace handler substitutes invalid UTF-8, on which a default dump would throw.
        QVERIFY(!parsed.toJson().dump(-1, ' ', false, Json::error_handler_t::replace).empty());
    } catch (const std::invalid_argument&) {
        // Refused as a record of the wrong shape: what the caller expects.
    }

    // The request log prints it.
    int lines = 0;
    PrettyDioLogger logger(true, [&lines](const QString&) { ++lines; });
    HttpRequest request;
    request.method = QStringLiteral("GET");
    request.url = QUrl(QStringLiteral("http://127.0.0.1/api"));
    logger.onResponse(request, answer);
    QVERIFY(lines > 0);

    // The stored upload list.
    const std::string text = input.toStdString();
    // Stays -1 when read() refuses the text, which keeps a refusal apart from an empty list with 0
    // records.
    int records = -1;
    try {
        records = int(UploadListText::read(text).size());
    } catch (const std::invalid_argument&) {
    }
    QCOMPARE(records, listRecords);
    if (records > 0) {
        const auto list = UploadListText::read(text);
        QCOMPARE(list.front().filenames, QStringLiteral("a.png"));
        // Writing the list and reading it again must give the same first record.
        QCOMPARE(UploadListText::read(UploadListText::write(list)).front().toJson(),
                 list.front().toJson());
    }

    // A sub-window's start arguments.
    const auto arguments = SubWindowArguments::parse(
        {QStringLiteral("multi_window"), QStringLiteral("1"), QString::fromUtf8(input)});
    // Holds for every row, even where the input is an array or no JSON at all.
    QVERIFY(arguments.arguments.is_object());
}

// Runs with a core application, so no display is needed.
QTEST_GUILESS_MAIN(BadInputTest)
#include "bad_input_test.moc"
