// The rules of sharing that hold without the service: the chat cipher, the shape of a chat
// message, how conversations are named and addressed, and what a file is attached as.
#include <QProcess>
#include <QtTest>

#include "app/core/utils/chat_cipher.h"
#include "app/core/values/attachment_type.h"
#include "app/modules/channel/controllers/chat_message_builder.h"
#include "app/modules/channel/controllers/conversation_rules.h"
#include "app/modules/channel/widget/share_button.h"

using namespace tandrel;

namespace {

// Collects the keys in iteration order, so comparing the result with a list checks both which keys
// exist and the order they come in. messageShape depends on this: its expected list starts with
// is_share before attachments_attributes, which sorted keys would not give.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

}  // namespace

// Qt Test calls each private slot as a test. A slot named with the suffix _data fills a table
// first, and the slot without the suffix then runs once per row. QFETCH and QTEST look columns up
// by name, so a column renamed in one place must be renamed in the other. A failed check ends only
// the current row.
class ShareRulesTest : public QObject {
    Q_OBJECT

  private slots:
    // Expected texts come from `openssl enc -aes-256-cbc -K <key> -iv <vector> -base64`.
    void cipherKnownAnswers_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("expected");
        const QString key = QStringLiteral("tandrel-chat-key18");
        // Padding adds at least one byte, so even empty text encrypts to a full 16-byte block,
        // which is 24 characters in base64.
        QTest::newRow("empty text, one padding block") << key << QString() << "3uIuFQGO3doYvQb1cs1PvQ==";
        QTest::newRow("short text") << key << "hello" << "b/pGy5nZohvb7FfbetwEAQ==";
        // Sixteen bytes of text fill a block exactly, so a whole block of padding follows: 32
        // bytes, or 44 base64 characters. Dropping that extra block would break decryption by a
        // standard padding-aware reader.
        QTest::newRow("exactly one block")
            << key << "0123456789abcdef" << "gFjOVVrcIQvT18iwwOIi1AfEPZldFjWuW3DzOzg+o3o=";
        // Pins how key and text are turned into bytes. The text is 23 characters but 29 bytes in
        // UTF-8, so another encoding would change the ciphertext even where the padded length
        // stays the same.
        QTest::newRow("non-ASCII key and text")
            << QStringLiteral("Zürich-Schlüssel!!") << QStringLiteral("{\"message\":\"Grüße, 世界\"}")
            << "mDz9QRWcKU93ZRDW0fL/s6PPruVVh9bqUS709Jf3YXY=";
    }
    void cipherKnownAnswers() {
        QFETCH(QString, key);
        QFETCH(QString, plain);
        QFETCH(QString, expected);
        QCOMPARE(ChatCipher(key).encrypt(plain), expected);
    }

    void cipherRefusesKeysOfAnotherLength_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("18 characters") << "tandrel-chat-key18" << true;
        // Shows that the length rule counts characters, not bytes: each ü takes two bytes in
        // UTF-8, so these 18 characters make 20 bytes and must still be accepted.
        QTest::newRow("18 characters, 20 bytes") << QStringLiteral("Zürich-Schlüssel!!") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("17 characters") << "tandrel-chat-key1" << false;
        QTest::newRow("32 characters") << "0123456789abcdef0123456789abcdef" << false;
    }
    void cipherRefusesKeysOfAnotherLength() {
        QFETCH(QString, key);
        QFETCH(bool, accepted);
        // An empty problem text means the key is usable. The same row is then tried on the
        // constructor, so the two ways of checking a key cannot drift apart.
        QCOMPARE(ChatCipher::keyProblem(key).isEmpty(), accepted);
        bool threw = false;
        try {
            ChatCipher cipher(key);
        } catch (const std::invalid_argument&) {
            threw = true;
        }
        QCOMPARE(threw, !accepted);
    }

    // The application refuses to start with a key no other chat client could share.
    void startRefusesWrongCipherKey() {
        QProcess app;
        // Starts from the inherited environment because the process gets exactly the set it is
        // handed; with only the two variables below it would lose settings such as library search
        // paths.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TANDREL_CHAT_CIPHER_KEY"), QStringLiteral("too-short"));
        // The offscreen platform lets the application start on machines without a display, so the
        // exit comes from the key check and not from a missing screen.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(TANDREL_APP_BIN), {});
        // False here means the process did not start or was still running after 30 seconds, as it
        // would be if the bad key were accepted.
        QVERIFY(app.waitForFinished(30000));
        // The exit code means something only after a normal exit, so a crash is ruled out before
        // the code is compared.
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 2);
        const QString error = QString::fromUtf8(app.readAllStandardError());
        QVERIFY2(error.contains(QStringLiteral("TANDREL_CHAT_CIPHER_KEY")) &&
                     error.contains(QStringLiteral("18 characters")),
                 qPrintable(error));
    }

    void attachmentTypes_data() {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("type");
        QTest::newRow("pdf") << "scan.pdf" << "docs";
        QTest::newRow("doc") << "notes.doc" << "docs";
        QTest::newRow("mp4") << "clip.mp4" << "video";
        QTest::newRow("mov") << "clip.mov" << "video";
        // Extensions are matched case-sensitively: PDF in capitals is not pdf and falls through to
        // image, the type given to whatever is not recognised.
        QTest::newRow("upper-case PDF") << "report.PDF" << "image";
        QTest::newRow("upper-case MOV") << "clip.MOV" << "image";
        QTest::newRow("docx") << "notes.docx" << "image";
        QTest::newRow("png") << "shot.png" << "image";
        QTest::newRow("no dot") << "archive" << "image";
        // Only the part after the last dot decides, so archive.tar.doc is judged by doc and tar
        // plays no role.
        QTest::newRow("last dot counts") << "archive.tar.doc" << "docs";
        QTest::newRow("full path") << "/home/m/tandrel/recorder/recorder-1.mp4" << "video";
    }
    void attachmentTypes() {
        QFETCH(QString, filename);
        QFETCH(QString, type);
        QCOMPARE(AttachmentType::of(filename), type);
    }

    void conversationIds_data() {
        QTest::addColumn<QString>("channelId");
        QTest::addColumn<QString>("conversationId");
        QTest::newRow("direct chat") << "single-abc" << "abc";
        QTest::newRow("group") << "group-xyz" << "xyz";
        QTest::newRow("seeded direct chat") << "single-usr-0002" << "usr-0002";
        QTest::newRow("seeded group") << "group-grp-0001" << "grp-0001";
        // The single- marker wins over group- and is found inside the id as well: the result is
        // minded, where stripping the leading group- would have left single-minded.
        QTest::newRow("group whose id mentions single") << "group-single-minded" << "minded";
        // Without either marker the channel id is returned whole, hyphen included.
        QTest::newRow("neither marker") << "channel-7" << "channel-7";
    }
    void conversationIds() {
        QFETCH(QString, channelId);
        QFETCH(QString, conversationId);
        QCOMPARE(ConversationRules::conversationId(channelId), conversationId);
    }

    void conversationNamesAndAvatars_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("initials");
        // For a group, the name comes from channel_name and the avatar from the channel's own
        // custom object. The target_user is there to prove that it is ignored.
        QTest::newRow("group") << R"({"id":"group-g1","channel_name":"Design","custom":{"avatar":"http://a/g.png","color_label":"#FF0000","initial_name":"DE","target_user":{"name":"Nobody"}}})"
                               << "Design" << "http://a/g.png" << "#FF0000" << "DE";
        // For a direct chat everything comes from target_user, with colour and initials one level
        // deeper in its custom object. The channel's own name and avatar are decoys here.
        QTest::newRow("direct chat") << R"({"id":"single-u1","channel_name":"x","custom":{"avatar":"ignored","target_user":{"name":"Anna Berg","profileUrl":"http://a/u.png","custom":{"color_label":"#00FF00","initial_name":"AB"}}}})"
                                     << "Anna Berg" << "http://a/u.png" << "#00FF00" << "AB";
        QTest::newRow("direct chat without details") << R"({"id":"single-u2","channel_name":"x"})"
                                                     << "" << "" << "" << "";
        // A target_user that is present but null must give empty texts just like a missing one,
        // without throwing.
        QTest::newRow("direct chat with null user") << R"({"id":"single-u3","channel_name":"x","custom":{"target_user":null}})"
                                                    << "" << "" << "" << "";
    }
    void conversationNamesAndAvatars() {
        QFETCH(QString, json);
        const Channel channel = Channel::fromJson(Json::parse(toStd(json)));
        QTEST(ConversationRules::name(channel), "name");
        const auto avatar = ConversationRules::avatar(channel);
        QTEST(avatar.imageUrl, "image");
        QTEST(avatar.colorLabel, "color");
        QTEST(avatar.initials, "initials");
    }

    // The chat's other clients read the keys in this order and match the code to the address.
    void messageShape_data() {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("attachmentType");
        QTest::addColumn<QString>("storedName");
        // A docs attachment is the one case where the message type differs from the attachment
        // type: the message says file, the attachment says docs.
        QTest::newRow("document") << "report.pdf" << "file" << "docs" << "1700000000123.pdf";
        QTest::newRow("video") << "clip.mp4" << "video" << "video" << "1700000000123.mp4";
        QTest::newRow("upper-case extension") << "clip.MOV" << "image" << "image" << "1700000000123.MOV";
        // With no dot in the name, the whole name serves as the extension, so archive is stored as
        // 1700000000123.archive.
        QTest::newRow("no dot") << "archive" << "image" << "image" << "1700000000123.archive";
    }
    void messageShape() {
        QFETCH(QString, filename);
        QFETCH(QString, type);
        QFETCH(QString, attachmentType);
        QFETCH(QString, storedName);
        const QString uuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        const QString token = QStringLiteral("1700000000123");
        // The stored record carries an extra custom field that must not be sent; the comparison of
        // the user object at the end would show it.
        const Json stored = Json::parse(R"({"id":"usr-1","name":"Member","email":"m@t.test",
            "custom":{"phone":"+1","status":"here","availability":"online","extra":1},
            "eTag":"e1","updated":"2024"})");
        const ChatMessageBuilder builder(SenderUser::fromStoredUser(stored), QStringLiteral("hi"),
                                         QStringLiteral("https://api.tandrel.test"));
        // Token and uuid are passed in, not generated inside build, so the code, address and
        // stored name can be compared exactly.
        const Json message = builder.build(filename, QStringLiteral("k-1"), token, uuid).toJson();

        std::vector<std::string> expected = {"is_share", "attachments_attributes", "temptoken",
                                             "text", "type", "image", "video", "user"};
        // The file key exists only for documents and comes last, while image and video are always
        // present and hold null when they do not apply.
        if (type == QLatin1String("file")) {
            expected.push_back("file");
        }
        QCOMPARE(keysOf(message), expected);
        QCOMPARE(message["is_share"], Json(true));
        QCOMPARE(message["temptoken"], Json(toStd(token)));
        QCOMPARE(message["text"], Json("hi"));
        QCOMPARE(message["type"], Json(toStd(type)));
        // The code joins uuid and token with a hyphen, and the same code ends the download address
        // and appears in the attachment entry. The two must agree for a reader to match them.
        const QString code = uuid + QLatin1Char('-') + token;
        const Json address = toStd(QStringLiteral("https://api.tandrel.test/api/v3/attachments/") + code);
        QCOMPARE(message["image"], type == QLatin1String("image") ? address : Json(nullptr));
        QCOMPARE(message["video"], type == QLatin1String("video") ? address : Json(nullptr));
        if (type == QLatin1String("file")) {
            // The extra parentheses keep the commas inside the braces from being read as further
            // macro arguments.
            QCOMPARE(message["file"], (Json{{"name", toStd(filename)}, {"url", address}}));
        }
        QCOMPARE(message["attachments_attributes"].size(), std::size_t(1));
        const Json& attachment = message["attachments_attributes"][0];
        QCOMPARE(keysOf(attachment), (std::vector<std::string>{"file_id", "filename", "attachment_type",
                                                                "display_name", "code"}));
        QCOMPARE(attachment["file_id"], Json("k-1"));
        QCOMPARE(attachment["filename"], Json(toStd(storedName)));
        QCOMPARE(attachment["attachment_type"], Json(toStd(attachmentType)));
        QCOMPARE(attachment["display_name"], Json(toStd(filename)));
        QCOMPARE(attachment["code"], Json(toStd(code)));
        // Comparing the serialised text also fixes the key order of the user object, which is
        // alphabetical, unlike that of the message around it.
        QCOMPARE(message["user"].dump(),
                 std::string(R"({"custom":{"availability":"online","phone":"+1","status":"here"},)"
                             R"("eTag":"e1","email":"m@t.test","id":"usr-1","name":"Member","updated":"2024"})"));
    }

    void senderFromStoredUser_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("sent");
        // A missing custom object is left out of the result altogether, whereas missing plain
        // fields such as eTag are sent as null.
        QTest::newRow("no custom object") << R"({"id":"u","name":"N","email":"e"})"
                                          << R"({"eTag":null,"email":"e","id":"u","name":"N","updated":null})";
        // Values of the wrong type are replaced by null and not converted, so the id 7 does not
        // become the text 7; a custom that is not an object is dropped.
        QTest::newRow("custom of wrong type, values of wrong type")
            << R"({"custom":"x","id":7,"name":null,"email":["e"]})"
            << R"({"eTag":null,"email":null,"id":null,"name":null,"updated":null})";
        QTest::newRow("nothing stored") << "null"
                                        << R"({"eTag":null,"email":null,"id":null,"name":null,"updated":null})";
    }
    void senderFromStoredUser() {
        QFETCH(QString, stored);
        QFETCH(QString, sent);
        QCOMPARE(toQt(SenderUser::fromStoredUser(Json::parse(toStd(stored))).toJson().dump()), sent);
    }

    void messageTokensAreFreshMilliseconds() {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString token = ChatMessageBuilder::currentTimeToken();
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        // Both bounds are inclusive because all three clock readings may fall in the same
        // millisecond. A token that is not a number converts to 0 and fails the lower bound.
        QVERIFY(token.toLongLong() >= before && token.toLongLong() <= after);
        const QString uuid = ChatMessageBuilder::newUuid();
        // 32 hex digits and four hyphens make 36 characters, which rules out the braces QUuid adds
        // by default.
        QCOMPARE(uuid.size(), 36);
        // Index 14 is the first digit of the third group, where a UUID holds its version; 4 means
        // randomly generated.
        QCOMPARE(uuid.at(14), QLatin1Char('4'));
        QCOMPARE(uuid, uuid.toLower());
    }

    void projectChipTexts_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("all three") << "Backlog" << "Fix login" << "Site / Backlog / Fix login";
        // An empty part disappears together with its separator, so the text never shows two
        // slashes in a row or a trailing one.
        QTest::newRow("no section yet") << "" << "Fix login" << "Site / Fix login";
        QTest::newRow("no title") << "Backlog" << "" << "Site / Backlog";
        QTest::newRow("project only") << "" << "" << "Site";
    }
    void projectChipTexts() {
        QFETCH(QString, section);
        QFETCH(QString, title);
        QTEST(ShareButton::projectChipText(QStringLiteral("Site"), section, title), "text");
    }
};

QTEST_MAIN(ShareRulesTest)
#include "share_rules_test.moc"
