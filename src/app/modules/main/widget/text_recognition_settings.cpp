/*
 * Builds a form for the stored text settings: the language, the member's own words and the
 * redaction style. One TextSettings opened at the start fills the fields, and each field is
 * connected only after it is filled, so building the form saves nothing. Later edits open the
 * settings again and store just the field that changed. The two combo boxes keep the value to
 * store as item data, apart from the text shown.
 */
#include "app/modules/main/widget/text_recognition_settings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/data/local/text_settings.h"
#include "platform/storage_box.h"
#include "platform/text/text_languages.h"

namespace tandrel {

namespace {

// The buddy makes the & in the text work: with "&Language:", Alt+L moves the focus to the field.
QLabel* buddyLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

TextRecognitionSettings::TextRecognitionSettings(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("textRecognitionSettings"));
    auto* form = new QFormLayout(this);
    form->setContentsMargins(8, 12, 8, 12);
    auto* title = new QLabel(QStringLiteral("Text from the screen"));
    title->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600;"));
    form->addRow(title);
    const TextSettings settings(StorageBox::open());

    language_ = new QComboBox;
    language_->setObjectName(QStringLiteral("textLanguage"));
    language_->setAccessibleName(QStringLiteral("Text language"));
    const QStringList installed = TextLanguages::installed();
    for (const QString& code : installed) {
        language_->addItem(TextLanguages::displayName(code), code);
    }
    // When the stored code is not in the list, findData() gives -1 and the box shows no entry. The
    // stored code stays as it was, since saving is connected further down.
    language_->setCurrentIndex(language_->findData(settings.language()));
    form->addRow(buddyLabel(QStringLiteral("&Language:"), language_), language_);
    if (installed.isEmpty()) {
        auto* missing = new QLabel(
            QStringLiteral("No language data is installed: install the package %1.")
                .arg(TextLanguages::packageFor(QStringLiteral("eng"))));
        missing->setWordWrap(true);
        missing->setAccessibleName(missing->text());
        form->addRow(missing);
    }
    connect(language_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means no entry is current; its data would read as an empty string and be
        // saved as the language.
        if (index >= 0) {
            TextSettings(StorageBox::open()).setLanguage(language_->itemData(index).toString());
        }
    });

    words_ = new QLineEdit(settings.ownWords().join(QStringLiteral(", ")));
    words_->setObjectName(QStringLiteral("ownWords"));
    words_->setAccessibleName(QStringLiteral("Own words to find"));
    words_->setPlaceholderText(QStringLiteral("Names or customers, apart by commas"));
    form->addRow(buddyLabel(QStringLiteral("&Words to find:"), words_), words_);
    // editingFinished waits for Enter or the loss of focus, so a half-typed word is not stored.
    // Empty parts are dropped: "a,,b" gives two words, and a cleared field gives an empty list.
    connect(words_, &QLineEdit::editingFinished, this, [this] {
        TextSettings(StorageBox::open())
            .setOwnWords(words_->text().split(QLatin1Char(','), Qt::SkipEmptyParts));
    });

    style_ = new QComboBox;
    style_->setObjectName(QStringLiteral("redactStyleSetting"));
    style_->setAccessibleName(QStringLiteral("Redact found text with"));
    // The kinds are kept as plain integers, so the lookup below has to cast the stored style the
    // same way to find its entry.
    style_->addItem(QStringLiteral("A box"), static_cast<int>(RedactDrawable::Kind::Box));
    style_->addItem(QStringLiteral("Pixelation"), static_cast<int>(RedactDrawable::Kind::Pixelate));
    style_->setCurrentIndex(style_->findData(static_cast<int>(settings.redactStyle())));
    form->addRow(buddyLabel(QStringLiteral("&Redact with:"), style_), style_);
    connect(style_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // With no entry current the data would read as 0 and be saved as the kind with that
        // number.
        if (index >= 0) {
            TextSettings(StorageBox::open())
                .setRedactStyle(static_cast<RedactDrawable::Kind>(style_->itemData(index).toInt()));
        }
    });
}

}  // namespace tandrel
