/*
 * Finds the installed Tesseract language data and translates between locales, language codes,
 * display names and package names. dataFolder() picks the folder that installed() and problem()
 * work on. problem() is the gate before a language is loaded: it checks the form of the code, then
 * that its file exists, then that the file's offset table is sound, and returns a message for the
 * first failure or an empty string. Nothing is cached, so data installed while the program runs is
 * found on the next call.
 */
#include "platform/text/text_languages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace tandrel {

namespace {

// Tesseract names languages by ISO 639-2/T (with a few of its own); Qt's locales give 639-1.
const std::pair<QLocale::Language, const char*> kCodes[] = {
    {QLocale::English, "eng"},    {QLocale::German, "deu"},     {QLocale::French, "fra"},
    {QLocale::Spanish, "spa"},    {QLocale::Italian, "ita"},    {QLocale::Portuguese, "por"},
    {QLocale::Dutch, "nld"},      {QLocale::Polish, "pol"},     {QLocale::Czech, "ces"},
    {QLocale::Slovak, "slk"},     {QLocale::Swedish, "swe"},    {QLocale::Danish, "dan"},
    {QLocale::NorwegianBokmal, "nor"}, {QLocale::Finnish, "fin"}, {QLocale::Hungarian, "hun"},
    {QLocale::Romanian, "ron"},   {QLocale::Russian, "rus"},    {QLocale::Ukrainian, "ukr"},
    {QLocale::Bulgarian, "bul"},  {QLocale::Greek, "ell"},      {QLocale::Turkish, "tur"},
    {QLocale::Japanese, "jpn"},   {QLocale::Korean, "kor"},     {QLocale::Arabic, "ara"},
    {QLocale::Hebrew, "heb"},     {QLocale::Hindi, "hin"},      {QLocale::Vietnamese, "vie"},
    {QLocale::Thai, "tha"},       {QLocale::Indonesian, "ind"}, {QLocale::Croatian, "hrv"},
    {QLocale::Serbian, "srp"},    {QLocale::Slovenian, "slv"},  {QLocale::Estonian, "est"},
    {QLocale::Latvian, "lav"},    {QLocale::Lithuanian, "lit"}, {QLocale::Catalan, "cat"},
};

// A traineddata file opens with the number of its parts and a 64-bit offset for each (-1 for
// an absent part); each offset lies past that table and inside the file, in increasing order.
// Tesseract trusts this table, so a cut or garbled file is caught here before it reads it.
bool soundDataFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const qint64 size = file.size();
    const QByteArray head = file.read(4);
    if (head.size() != 4) {
        return false;
    }
    const quint32 parts = qFromLittleEndian<quint32>(head.constData());
    // Also limits the table read below to 512 bytes, whatever number a garbled file begins with.
    constexpr quint32 kMostParts = 64;
    if (parts == 0 || parts > kMostParts) {
        return false;
    }
    // The count takes 4 bytes and each offset 8, so for 2 parts the table ends at 20. In a file of
    // 100 bytes the offsets 20 and 60 pass, while 60 followed by 20 fails.
    const qint64 tableEnd = 4 + 8 * static_cast<qint64>(parts);
    const QByteArray table = file.read(8 * parts);
    if (table.size() != static_cast<int>(8 * parts)) {
        return false;
    }
    // One below the table's end, so that the first part may start directly after the table.
    qint64 last = tableEnd - 1;
    bool any = false;
    for (quint32 i = 0; i < parts; ++i) {
        const qint64 offset = qFromLittleEndian<qint64>(table.constData() + 8 * i);
        // An absent part does not change the last offset, so the order is checked between the
        // present parts.
        if (offset == -1) {
            continue;
        }
        if (offset < tableEnd || offset >= size || offset <= last) {
            return false;
        }
        last = offset;
        any = true;
    }
    // A table in which all parts are absent is refused as well.
    return any;
}

}  // namespace

QString TextLanguages::dataFolder() {
    QStringList candidates;
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty()) {
        // The variable may name the data folder itself or its parent, so both are tried, ahead of
        // the system folders.
        candidates << prefix << prefix + QStringLiteral("/tessdata");
    }
    candidates << QStringLiteral("/usr/share/tesseract-ocr/5/tessdata")
               << QStringLiteral("/usr/share/tesseract-ocr/4.00/tessdata");
    for (const QString& folder : std::as_const(candidates)) {
        // A folder without any language file is passed over, so an empty one does not hide a later
        // one that has data.
        if (QDir(folder).exists() &&
            !QDir(folder).entryList({QStringLiteral("*.traineddata")}, QDir::Files).isEmpty()) {
            return QDir(folder).absolutePath();
        }
    }
    // With no data found, the variable's folder is still returned, so it can be non-empty and yet
    // hold no languages. Without the variable the result is empty, which callers have to test.
    return prefix.isEmpty() ? QString() : prefix;
}

QStringList TextLanguages::installed() {
    const QString folder = dataFolder();
    if (folder.isEmpty()) {
        return {};
    }
    QStringList codes;
    const auto files =
        QDir(folder).entryInfoList({QStringLiteral("*.traineddata")}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        const QString code = info.completeBaseName();
        // These two hold data for page orientation and for equations, not languages a user could
        // choose.
        if (code != QLatin1String("osd") && code != QLatin1String("equ")) {
            codes << code;
        }
    }
    return codes;
}

QString TextLanguages::codeFor(const QLocale& locale) {
    // Handled apart from kCodes because the script decides here, and that table knows languages
    // alone. Any script other than Traditional gives chi_sim.
    if (locale.language() == QLocale::Chinese) {
        return locale.script() == QLocale::TraditionalChineseScript ? QStringLiteral("chi_tra")
                                                                    : QStringLiteral("chi_sim");
    }
    for (const auto& [language, code] : kCodes) {
        if (language == locale.language()) {
            return QString::fromLatin1(code);
        }
    }
    // Empty means that the locale's language is not in the table; defaultLanguage() then falls
    // back.
    return {};
}

QString TextLanguages::defaultLanguage(const QLocale& locale) {
    const QString code = codeFor(locale);
    if (!code.isEmpty() && installed().contains(code)) {
        return code;
    }
    // Returned without checking that English is installed; if it is not, problem() names the
    // package to install.
    return QStringLiteral("eng");
}

QString TextLanguages::packageFor(const QString& code) {
    // Debian writes underscores as dashes and lower case: chi_sim -> tesseract-ocr-chi-sim.
    return QStringLiteral("tesseract-ocr-") + code.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
}

QString TextLanguages::displayName(const QString& code) {
    if (code == QLatin1String("chi_sim")) {
        return QStringLiteral("Chinese (Simplified)");
    }
    if (code == QLatin1String("chi_tra")) {
        return QStringLiteral("Chinese (Traditional)");
    }
    // Searches the same table in reverse. An unlisted code is returned unchanged, so there is
    // always something to show.
    for (const auto& [language, known] : kCodes) {
        if (code == QLatin1String(known)) {
            return QLocale::languageToString(language);
        }
    }
    return code;
}

QString TextLanguages::problem(const QString& code) {
    // The code becomes part of a file path below, and this form lets no slash or dot into it.
    // "eng" and "chi_sim" pass; "EN" and "../eng" do not.
    static const QRegularExpression kCode(QStringLiteral("^[a-z]{3}(_[a-z]+)?$"));
    if (!kCode.match(code).hasMatch()) {
        return QStringLiteral("'%1' is not a language name.").arg(code);
    }
    const QString folder = dataFolder();
    const QString path = folder + QLatin1Char('/') + code + QStringLiteral(".traineddata");
    // An empty folder is tested as well, since the path would then start at the file system's
    // root.
    if (folder.isEmpty() || !QFileInfo::exists(path)) {
        return QStringLiteral("No data for %1 is installed: install the package %2.")
            .arg(displayName(code), packageFor(code));
    }
    // Comes after the existence test, so missing data and damaged data get different advice.
    if (!soundDataFile(path)) {
        return QStringLiteral("The data for %1 (%2) is damaged: reinstall the package %3.")
            .arg(displayName(code), path, packageFor(code));
    }
    return {};
}

}  // namespace tandrel
