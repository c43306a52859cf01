#include <QTest>

#include "platform/text/sensitive_finder.h"

using tandrel::ReadWord;
using tandrel::SensitiveFinder;
using tandrel::TextReading;
using Kind = tandrel::SensitiveFinder::Kind;

Q_DECLARE_METATYPE(tandrel::SensitiveFinder::Kind)

namespace {

// One line of words, each 10 pixels wide per character, one apart.
TextReading line(const QString& text) {
    TextReading reading;
    int x = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        ReadWord read;
        read.text = word;
        read.box = QRect(x, 0, 10 * static_cast<int>(word.size()), 14);
        reading.words << read;
        x += read.box.width() + 10;
    }
    return reading;
}

}  // namespace

class SensitiveFinderTest : public QObject {
    Q_OBJECT
  private slots:
    void finds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ownWords");
        QTest::addColumn<int>("count");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("found");
        QTest::addColumn<int>("words");
        const QStringList none;
        QTest::newRow("e-mail") << "Contact: jane.doe+work@example.co.uk today" << none << 1
                                << Kind::Email << "jane.doe+work@example.co.uk" << 1;
        QTest::newRow("card in groups") << "Card 4111 1111 1111 1111 exp 12/27" << none << 1
                                        << Kind::CardNumber << "4111 1111 1111 1111" << 4;
        QTest::newRow("card in one") << "paid with 5555555555554444." << none << 1
                                     << Kind::CardNumber << "5555555555554444" << 1;
        QTest::newRow("card beside a year")
            << "4012 8888 8888 1881 2027" << none << 1 << Kind::CardNumber
            << "4012 8888 8888 1881" << 4;
        QTest::newRow("IBAN in groups") << "IBAN DE89 3704 0044 0532 0130 00 BIC COBADEFF"
                                        << none << 1 << Kind::Iban
                                        << "DE89 3704 0044 0532 0130 00" << 6;
        QTest::newRow("GitHub token")
            << "export GITHUB_TOKEN=ghp_16C7e42F292c6912E7710c838347Ae178B4a" << none << 1
            << Kind::Key << "ghp_16C7e42F292c6912E7710c838347Ae178B4a" << 1;
        QTest::newRow("AWS key") << "aws_access_key_id = AKIAIOSFODNN7EXAMPLE" << none << 1
                                 << Kind::Key << "AKIAIOSFODNN7EXAMPLE" << 1;
        QTest::newRow("Slack token") << "xoxb-2048-1234567890-AbCdEfGh" << none << 1 << Kind::Key
                                     << "xoxb-2048-1234567890-AbCdEfGh" << 1;
        QTest::newRow("Stripe key") << "sk_live_4eC39HqLyjWDarjtT1zdp7dc" << none << 1
                                    << Kind::Key << "sk_live_4eC39HqLyjWDarjtT1zdp7dc" << 1;
        QTest::newRow("key read with a gap") << "API key: sk_live_ 4eC39HqLyjWDarjtT1zdp7dc" << none
                                             << 1 << Kind::Key
                                             << "sk_live_ 4eC39HqLyjWDarjtT1zdp7dc" << 2;
        QTest::newRow("random token") << "Authorization: Bearer q8Zr2Lw9XkT4vN7bP1sYd6Hj3Fm0Ca"
                                      << none << 1 << Kind::Key
                                      << "q8Zr2Lw9XkT4vN7bP1sYd6Hj3Fm0Ca" << 1;
        QTest::newRow("IPv4") << "Listening on 192.168.10.254:8080" << none << 1
                              << Kind::IpAddress << "192.168.10.254" << 1;
        QTest::newRow("IPv6") << "peer fe80::1ff:fe23:4567:890a up" << none << 1
                              << Kind::IpAddress << "fe80::1ff:fe23:4567:890a" << 1;
        QTest::newRow("own word") << "Ticket from ACME Widgets Ltd" << QStringList{"acme widgets"}
                                  << 1 << Kind::OwnWord << "ACME Widgets" << 2;
        // Ordinary numbers and words are no finding.
        QTest::newRow("order number") << "Order 4111111111111112 shipped" << none << 0
                                      << Kind::CardNumber << "" << 0;
        QTest::newRow("phone") << "Call +49 30 1234 5678 or 555-0100" << none << 0
                               << Kind::CardNumber << "" << 0;
        QTest::newRow("amount and date") << "Total 1,234.56 EUR on 2026-12-18 at 10:42:07"
                                         << none << 0 << Kind::CardNumber << "" << 0;
        QTest::newRow("version, not an address") << "Qt 6.4.2 and 300.1.2.3" << none << 0
                                                 << Kind::IpAddress << "" << 0;
        QTest::newRow("identifiers") << "void QAbstractItemModelTester::checkRowCount2()" << none
                                     << 0 << Kind::Key << "" << 0;
        QTest::newRow("path") << "/usr/share/tesseract-ocr/5/tessdata/eng.traineddata" << none
                              << 0 << Kind::Key << "" << 0;
        QTest::newRow("IBAN with a wrong check") << "DE88 3704 0044 0532 0130 00" << none << 0
                                                 << Kind::Iban << "" << 0;
    }
    void finds() {
        QFETCH(QString, text);
        QFETCH(QStringList, ownWords);
        QFETCH(int, count);
        QFETCH(Kind, kind);
        QFETCH(QString, found);
        QFETCH(int, words);
        const QList<SensitiveFinder::Finding> findings = SensitiveFinder(ownWords).find(line(text));
        QCOMPARE(findings.size(), count);
        if (count == 0) {
            return;
        }
        QCOMPARE(findings.first().kind, kind);
        QCOMPARE(findings.first().text, found);
        QCOMPARE(findings.first().boxes.size(), words);
    }

    void checks_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("luhn");
        QTest::addColumn<bool>("iban");
        QTest::newRow("Visa test number") << "4111111111111111" << true << false;
        QTest::newRow("one digit off") << "4111111111111121" << false << false;
        QTest::newRow("zeros") << "0000000000000000" << false << false;
        QTest::newRow("German IBAN") << "DE89370400440532013000" << false << true;
        QTest::newRow("British IBAN") << "GB82WEST12345698765432" << false << true;
        QTest::newRow("IBAN, two digits swapped") << "GB82WEST12345698765423" << false << false;
    }
    void checks() {
        QFETCH(QString, value);
        QFETCH(bool, luhn);
        QFETCH(bool, iban);
        QCOMPARE(SensitiveFinder::passesLuhn(value), luhn);
        QCOMPARE(SensitiveFinder::passesIbanCheck(value), iban);
    }

    // Findings keep reading order over lines, and the summary counts them by kind.
    void summary() {
        TextReading reading = line("a@b.io and c@d.org");
        TextReading second = line("key AKIAIOSFODNN7EXAMPLE");
        for (ReadWord word : second.words) {
            word.line = 1;
            word.box.translate(0, 20);
            reading.words << word;
        }
        const auto findings = SensitiveFinder().find(reading);
        QCOMPARE(findings.size(), 3);
        QCOMPARE(findings.at(2).boxes.first().top(), 20);
        QCOMPARE(SensitiveFinder::summary(findings), QString("2 e-mail addresses and 1 key or token"));
    }
};

QTEST_GUILESS_MAIN(SensitiveFinderTest)
#include "tst_sensitive_finder.moc"
