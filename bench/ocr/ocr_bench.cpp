// Renders screenshots whose text is known (dialogs, a terminal, a code editor, a web form; Qt's
// default font and the desktop's fonts; 96 and 144 dpi; light and dark), reads them with the
// warm engine and with the tesseract command line at its defaults, and prints
// "<our errors> <cli errors> <characters> <our ms> <cli ms> <planted> <found> <false> <pictures>".
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/text/sensitive_finder.h"
#include "platform/text/text_engine.h"
#include "platform/text/text_languages.h"

using tandrel::SensitiveFinder;
using tandrel::TextEngine;

namespace {

struct Scene {
    QString name;
    QStringList lines;
    bool mono = false;
    QStringList planted;  // what the finder must find, as written
};

struct Picture {
    QImage image;
    QString truth;
    QStringList planted;
};

QList<Scene> scenes() {
    return {
        {"dialog",
         {"Could not save the document", "The disk is full. Free some space and try again.",
          "Details: error 28 while writing report-2026.odt", "Contact support@example.com"},
         false,
         {"support@example.com"}},
        {"terminal",
         {"user@host:~/project$ git push origin main", "Enumerating objects: 15, done.",
          "remote: Resolving deltas: 100% (7/7)", "export GITHUB_TOKEN=ghp_16C7e42F292c6912E7710c838347Ae178B4a",
          "Listening on port 8080"},
         true,
         {"ghp_16C7e42F292c6912E7710c838347Ae178B4a"}},
        {"code",
         {"def connect(client, retries=3):", "    key = \"AKIAIOSFODNN7EXAMPLE\"",
          "    for attempt in range(retries):", "        if client.open(timeout=30):",
          "            return True", "    return False"},
         true,
         {"AKIAIOSFODNN7EXAMPLE"}},
        {"form",
         {"Billing details", "Full name: Jane Doe", "E-mail: jane.doe@mail.example.org",
          "Card number: 4111 1111 1111 1111", "Expiry: 12/29  Security code: 123",
          "Order total: 149.90 EUR"},
         false,
         {"jane.doe@mail.example.org", "4111 1111 1111 1111"}},
        {"settings",
         {"Account", "Signed in as ops-team@example.net", "API key: sk_live_4eC39HqLyjWDarjtT1zdp7dc",
          "Backup card: 5555 5555 5555 4444", "Last sign-in: 18 December 2026 at 06:42"},
         false,
         {"ops-team@example.net", "sk_live_4eC39HqLyjWDarjtT1zdp7dc", "5555 5555 5555 4444"}},
    };
}

Picture render(const Scene& scene, const QString& family, double dpiScale, bool dark) {
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    if (scene.mono) {
        font = QFont(QStringLiteral("DejaVu Sans Mono"));
    }
    // 10 points at 96 dpi is 13 pixels; 144 dpi draws it half again as large.
    font.setPixelSize(qRound(13 * dpiScale));
    font.setHintingPreference(QFont::PreferFullHinting);
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& line : scene.lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    const int margin = qRound(16 * dpiScale);
    QImage image(width + 2 * margin,
                 static_cast<int>(scene.lines.size()) * metrics.lineSpacing() + 2 * margin,
                 QImage::Format_RGB32);
    image.fill(dark ? QColor(0x1e, 0x1f, 0x22) : QColor(0xf6, 0xf5, 0xf4));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(dark ? QColor(0xdc, 0xdc, 0xdc) : QColor(0x24, 0x24, 0x24));
    int y = margin + metrics.ascent();
    for (const QString& line : scene.lines) {
        painter.drawText(margin, y, line);
        y += metrics.lineSpacing();
    }
    return {image, scene.lines.join('\n'), scene.planted};
}

// Layout aside: any run of blanks counts as one space.
QString normal(const QString& text) { return text.simplified(); }

int distance(const QString& a, const QString& b) {
    std::vector<int> row(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

QString bare(QString text) {
    text.remove(' ');
    text.remove('-');
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QList<Picture> pictures;
    const QStringList families{QString(), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
    for (const Scene& scene : scenes()) {
        for (const QString& family : families) {
            if (scene.mono && !family.isEmpty()) {
                continue;  // one monospace face
            }
            for (const double scale : {1.0, 1.5}) {
                for (const bool dark : {false, true}) {
                    pictures << render(scene, family, scale, dark);
                }
            }
        }
    }
    QTemporaryDir folder;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        pictures[i].image.save(folder.filePath(QStringLiteral("%1.png").arg(i)));
    }

    TextEngine engine;
    const auto warm = engine.read(pictures.first().image, QStringLiteral("eng"));
    if (!warm.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(warm.error));
        return 1;
    }
    long ourErrors = 0;
    long cliErrors = 0;
    long characters = 0;
    int planted = 0;
    int found = 0;
    int falseFindings = 0;
    QElapsedTimer clock;
    qint64 ourMs = 0;
    qint64 cliMs = 0;
    const SensitiveFinder finder;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const Picture& picture = pictures.at(i);
        clock.start();
        const auto reading = engine.read(picture.image, QStringLiteral("eng"));
        ourMs += clock.elapsed();
        const QString truth = normal(picture.truth);
        characters += truth.size();
        const int ours = distance(normal(reading.text()), truth);
        ourErrors += ours;

        QProcess cli;
        clock.start();
        cli.start(QStringLiteral("tesseract"),
                  {folder.filePath(QStringLiteral("%1.png").arg(i)), QStringLiteral("stdout")});
        cli.waitForFinished(-1);
        cliMs += clock.elapsed();
        const int theirs = distance(normal(QString::fromUtf8(cli.readAllStandardOutput())), truth);
        cliErrors += theirs;

        const auto findings = finder.find(reading);
        planted += static_cast<int>(picture.planted.size());
        for (const QString& wanted : picture.planted) {
            const bool hit = std::any_of(findings.begin(), findings.end(), [&](const auto& f) {
                return bare(f.text).contains(bare(wanted));
            });
            found += hit ? 1 : 0;
            if (!hit && qEnvironmentVariableIsSet("OCR_BENCH_VERBOSE")) {
                std::fprintf(stderr, "picture %lld: missed %s\n", static_cast<long long>(i),
                             qPrintable(wanted));
            }
        }
        for (const auto& finding : findings) {
            falseFindings += std::none_of(picture.planted.begin(), picture.planted.end(),
                                          [&](const QString& wanted) {
                                              return bare(finding.text).contains(bare(wanted));
                                          }) ? 1 : 0;
        }
        if (qEnvironmentVariableIsSet("OCR_BENCH_VERBOSE") && (ours > 0 || theirs > 0)) {
            std::fprintf(stderr, "picture %lld: ours %d, cli %d\n--- ours:\n%s\n--- truth:\n%s\n",
                         static_cast<long long>(i), ours, theirs, qPrintable(reading.text()),
                         qPrintable(picture.truth));
        }
    }
    std::printf("%ld %ld %ld %lld %lld %d %d %d %lld\n", ourErrors, cliErrors, characters,
                static_cast<long long>(ourMs), static_cast<long long>(cliMs), planted, found,
                falseFindings, static_cast<long long>(pictures.size()));
    return 0;
}
