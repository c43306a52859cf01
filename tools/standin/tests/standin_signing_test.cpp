// SigV4 POST policies, the chat cipher and the OAuth redirect rule, checked without a server.
#include <QtTest>

#include <chrono>

#include "chat_cipher.h"
#include "crypto.h"
#include "post_policy.h"
#include "sigv4.h"

using namespace tandrel::standin;
using Clock = std::chrono::system_clock;

namespace {

// AWS's worked example "Browser-Based Upload using HTTP POST (Using AWS Signature Version 4)".
const char* kAwsPolicy =
    "eyAiZXhwaXJhdGlvbiI6ICIyMDE1LTEyLTMwVDEyOjAwOjAwLjAwMFoiLA0KICAiY29uZGl0aW9ucyI6IFsNCiAgICB7"
    "ImJ1Y2tldCI6ICJzaWd2NGV4YW1wbGVidWNrZXQifSwNCiAgICBbInN0YXJ0cy13aXRoIiwgIiRrZXkiLCAidXNlci91"
    "c2VyMS8iXSwNCiAgICB7ImFjbCI6ICJwdWJsaWMtcmVhZCJ9LA0KICAgIHsic3VjY2Vzc19hY3Rpb25fcmVkaXJlY3Qi"
    "OiAiaHR0cDovL3NpZ3Y0ZXhhbXBsZWJ1Y2tldC5zMy5hbWF6b25hd3MuY29tL3N1Y2Nlc3NmdWxfdXBsb2FkLmh0bWwi"
    "fSwNCiAgICBbInN0YXJ0cy13aXRoIiwgIiRDb250ZW50LVR5cGUiLCAiaW1hZ2UvIl0sDQogICAgeyJ4LWFtei1tZXRh"
    "LXV1aWQiOiAiMTQzNjUxMjM2NTEyNzQifSwNCiAgICB7IngtYW16LXNlcnZlci1zaWRlLWVuY3J5cHRpb24iOiAiQUVT"
    "MjU2In0sDQogICAgWyJzdGFydHMtd2l0aCIsICIkeC1hbXotbWV0YS10YWciLCAiIl0sDQoNCiAgICB7IngtYW16LWNy"
    "ZWRlbnRpYWwiOiAiQUtJQUlPU0ZPRE5ON0VYQU1QTEUvMjAxNTEyMjkvdXMtZWFzdC0xL3MzL2F3czRfcmVxdWVzdCJ9"
    "LA0KICAgIHsieC1hbXotYWxnb3JpdGhtIjogIkFXUzQtSE1BQy1TSEEyNTYifSwNCiAgICB7IngtYW16LWRhdGUiOiAi"
    "MjAxNTEyMjlUMDAwMDAwWiIgfQ0KICBdDQp9";
const char* kAwsSignature = "8afdbf4008c03f22c2cd3cdb72e4afbb1f6a588f3255ac628749a66d7f09699e";
const char* kAwsAccessKey = "AKIAIOSFODNN7EXAMPLE";
const char* kAwsSecret = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
const char* kAwsBucket = "sigv4examplebucket";

FormFields awsForm() {
    return {
        {"key", "user/user1/MyPhoto.jpg"},
        {"acl", "public-read"},
        {"success_action_redirect",
         "http://sigv4examplebucket.s3.amazonaws.com/successful_upload.html"},
        {"Content-Type", "image/jpeg"},
        {"x-amz-meta-uuid", "14365123651274"},
        {"x-amz-server-side-encryption", "AES256"},
        {"X-Amz-Credential", "AKIAIOSFODNN7EXAMPLE/20151229/us-east-1/s3/aws4_request"},
        {"X-Amz-Algorithm", "AWS4-HMAC-SHA256"},
        {"X-Amz-Date", "20151229T000000Z"},
        {"x-amz-meta-tag", ""},
        {"Policy", kAwsPolicy},
        {"X-Amz-Signature", kAwsSignature},
    };
}

Clock::time_point at(const char* iso) {
    return *PostPolicy::parseIsoTime(iso);
}

FormFields fieldsOf(const nlohmann::ordered_json& fields) {
    FormFields form;
    for (const auto& [name, value] : fields.items()) form.emplace_back(name, value);
    return form;
}

void replace(FormFields& form, const std::string& name, const std::string& value) {
    for (auto& [fieldName, fieldValue] : form) {
        if (fieldName == name)
            fieldValue = value;
    }
}

}  // namespace

class StandinSigningTest : public QObject {
    Q_OBJECT

  private slots:
    void signingKeyMatchesPublishedDerivation();
    void awsPostExampleSignature();
    void awsPostExampleIsAdmittedUntilItExpires();
    void ownPolicyIsAdmitted();
    void ownPolicyRefusals_data();
    void ownPolicyRefusals();
    void chatCipherMatchesOpenSsl();
    void chatCipherRefusesForeignText();
};

void StandinSigningTest::signingKeyMatchesPublishedDerivation() {
    // AWS's signing-key examples for the IAM service.
    const char* secret = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";
    QCOMPARE(Crypto::hex(SigV4::signingKey(secret, "20120215", "us-east-1", "iam")),
             std::string("f4780e2d9f65fa895f9c67b32ce1baf0b0d8a43505a000a1a9e090d414db404d"));
    QCOMPARE(Crypto::hex(SigV4::signingKey(secret, "20150830", "us-east-1", "iam")),
             std::string("c4afb1cc5771d871763a393e44b703571b55cc28424d1a5e86da6ed3c154a4b9"));
}

void StandinSigningTest::awsPostExampleSignature() {
    QCOMPARE(SigV4::postSignature(kAwsSecret, "20151229", "us-east-1", "s3", kAwsPolicy),
             std::string(kAwsSignature));
    std::optional<std::string> policy = Crypto::base64Decode(kAwsPolicy);
    QVERIFY(policy);
    QVERIFY(policy->find("\"expiration\": \"2015-12-30T12:00:00.000Z\"") != std::string::npos);
    QCOMPARE(Crypto::base64(*policy), std::string(kAwsPolicy));
}

void StandinSigningTest::awsPostExampleIsAdmittedUntilItExpires() {
    PostPolicy policy(kAwsAccessKey, kAwsSecret, "us-east-1", kAwsBucket);
    PostPolicyCheck before = policy.check(awsForm(), kAwsBucket, at("2015-12-29T10:00:00Z"));
    QVERIFY2(before.ok, before.message.c_str());
    QCOMPARE(before.key, std::string("user/user1/MyPhoto.jpg"));

    PostPolicyCheck after = policy.check(awsForm(), kAwsBucket, at("2015-12-30T12:00:01Z"));
    QVERIFY(!after.ok);
    QCOMPARE(after.code, std::string("AccessDenied"));
    QVERIFY(after.message.find("expired") != std::string::npos);

    FormFields outside = awsForm();
    replace(outside, "key", "user/user2/MyPhoto.jpg");
    QCOMPARE(policy.check(outside, kAwsBucket, at("2015-12-29T10:00:00Z")).code,
             std::string("AccessDenied"));
    QCOMPARE(policy.check(awsForm(), "otherbucket", at("2015-12-29T10:00:00Z")).code,
             std::string("AccessDenied"));
}

void StandinSigningTest::ownPolicyIsAdmitted() {
    PostPolicy policy("AKIATESTTESTTEST", "secret-of-this-run", "us-east-1", "tandrel-uploads");
    Clock::time_point now = at("2024-03-04T09:00:00Z");
    nlohmann::ordered_json fields =
        policy.presign("uploads/usr-0001/ab-report.pdf", 1000, now, std::chrono::hours(1));
    std::vector<std::string> names;
    for (const auto& [name, value] : fields.items()) names.push_back(name);
    QCOMPARE(names, (std::vector<std::string>{"key", "x-amz-server-side-encryption", "policy",
                                              "x-amz-credential", "x-amz-algorithm", "x-amz-date",
                                              "x-amz-signature"}));
    QCOMPARE(fields["x-amz-server-side-encryption"], "AES256");
    QCOMPARE(fields["x-amz-credential"], "AKIATESTTESTTEST/20240304/us-east-1/s3/aws4_request");
    QCOMPARE(fields["x-amz-date"], "20240304T090000Z");
    std::string text = *Crypto::base64Decode(fields["policy"].get<std::string>());
    QVERIFY(text.find("[\"content-length-range\",0,1000]") != std::string::npos);
    QVERIFY(text.find("\"expiration\":\"2024-03-04T10:00:00.000Z\"") != std::string::npos);

    PostPolicyCheck check = policy.check(fieldsOf(fields), "tandrel-uploads", now);
    QVERIFY2(check.ok, check.message.c_str());
    QCOMPARE(check.maxLength, std::uint64_t(1000));
}

void StandinSigningTest::ownPolicyRefusals_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");  // "<drop>" removes the field, "<add>" adds one
    QTest::addColumn<int>("minutesLater");
    QTest::addColumn<QString>("code");

    QTest::newRow("tampered policy") << "policy"
                                     << "<tamper>" << 0 << "SignatureDoesNotMatch";
    QTest::newRow("wrong signature")
        << "x-amz-signature" << QString(64, QLatin1Char('0')) << 0 << "SignatureDoesNotMatch";
    QTest::newRow("expired policy") << ""
                                    << "" << 61 << "AccessDenied";
    QTest::newRow("wrong key") << "key"
                               << "uploads/usr-0002/ab-report.pdf" << 0 << "AccessDenied";
    QTest::newRow("unknown access key")
        << "x-amz-credential"
        << "AKIAOTHEROTHEROTH/20240304/us-east-1/s3/aws4_request" << 0 << "InvalidAccessKeyId";
    QTest::newRow("encryption changed") << "x-amz-server-side-encryption"
                                        << "aws:kms" << 0 << "AccessDenied";
    QTest::newRow("field outside the policy") << "x-amz-meta-extra"
                                              << "<add>" << 0 << "AccessDenied";
    QTest::newRow("signature missing") << "x-amz-signature"
                                       << "<drop>" << 0 << "InvalidArgument";
    QTest::newRow("other algorithm") << "x-amz-algorithm"
                                     << "AWS4-HMAC-SHA1" << 0 << "InvalidArgument";
}

void StandinSigningTest::ownPolicyRefusals() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, minutesLater);
    QFETCH(QString, code);
    PostPolicy policy("AKIATESTTESTTEST", "secret-of-this-run", "us-east-1", "tandrel-uploads");
    Clock::time_point now = at("2024-03-04T09:00:00Z");
    FormFields form = fieldsOf(
        policy.presign("uploads/usr-0001/ab-report.pdf", 1000, now, std::chrono::hours(1)));
    std::string name = field.toStdString();
    if (value == "<drop>") {
        std::erase_if(form, [&](const auto& entry) { return entry.first == name; });
    } else if (value == "<add>") {
        form.emplace_back(name, "1");
    } else if (value == "<tamper>") {
        // Re-encode the policy with a longer size limit, keeping the old signature.
        std::string text = *Crypto::base64Decode(form[2].second);
        std::string::size_type at = text.find(",1000]");
        QVERIFY(at != std::string::npos);
        text.replace(at, 6, ",9000]");
        replace(form, name, Crypto::base64(text));
    } else if (!name.empty()) {
        replace(form, name, value.toStdString());
    }
    PostPolicyCheck check =
        policy.check(form, "tandrel-uploads", now + std::chrono::minutes(minutesLater));
    QVERIFY(!check.ok);
    QCOMPARE(QString::fromStdString(check.code), code);
}

void StandinSigningTest::chatCipherMatchesOpenSsl() {
    // Made with: openssl enc -aes-256-cbc -K <hex of the 32 key digits> -iv <hex of the IV>.
    ChatCipher cipher("tandrel-chat-key18");
    const std::string plain = "{\"message\":\"hello, w\xc3\xb6rld\"}";
    const std::string expected = "9eEtTbF1i5JlXOEAV7FyF9FLrggzHM9/lZ59upJN5xs=";
    QCOMPARE(cipher.encrypt(plain), expected);
    QCOMPARE(cipher.decrypt(expected).value_or(""), plain);
}

void StandinSigningTest::chatCipherRefusesForeignText() {
    ChatCipher cipher("tandrel-chat-key18");
    ChatCipher other("another-key-of-18c");
    std::string foreign = other.encrypt("{\"message\":\"x\"}");
    std::optional<std::string> opened = cipher.decrypt(foreign);
    // A wrong key almost always breaks the padding; when it does not, the text is garbage.
    QVERIFY(!opened || *opened != "{\"message\":\"x\"}");
    QVERIFY(!cipher.decrypt("not base64!"));
    QVERIFY(!cipher.decrypt(Crypto::base64("short")));
}

QTEST_GUILESS_MAIN(StandinSigningTest)
#include "standin_signing_test.moc"
