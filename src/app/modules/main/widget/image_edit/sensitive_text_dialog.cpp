/*
 * Lists the findings as checkable lines, and gives the member's choice back through selectedAreas
 * and style, to be read once the dialog is accepted. It changes no picture itself. Row n of the
 * list stands for entry n of findings_, which is how checks become areas. The redact button is
 * enabled only while at least one line is checked.
 */
#include "app/modules/main/widget/image_edit/sensitive_text_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandrel {

SensitiveTextDialog::SensitiveTextDialog(const QList<SensitiveFinder::Finding>& findings,
                                         RedactDrawable::Kind style, QWidget* parent)
    : QDialog(parent), findings_(findings) {
    setWindowTitle(QStringLiteral("Sensitive text"));
    setObjectName(QStringLiteral("sensitiveTextDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* summary = new QLabel(
        findings.isEmpty()
            ? QStringLiteral("Nothing sensitive was found in this picture.")
            : QStringLiteral("This picture shows %1.").arg(SensitiveFinder::summary(findings)));
    summary->setWordWrap(true);
    layout->addWidget(summary);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("findings"));
    list_->setAccessibleName(QStringLiteral("Findings"));
    list_->setAccessibleDescription(QStringLiteral("Checked findings are redacted; Space checks"));
    // Items are added in the order of findings_ and must stay in it: sorting the list would make
    // selectedAreas return the boxes of other findings.
    for (const SensitiveFinder::Finding& finding : findings) {
        QString kind = SensitiveFinder::kindName(finding.kind);
        // Writes to the first character, so the kind's name must not be empty.
        kind[0] = kind[0].toUpper();
        auto* item = new QListWidgetItem(QStringLiteral("%1: %2").arg(kind, finding.text), list_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Each finding starts checked, so pressing the default button straight away redacts them
        // all and the member only unchecks exceptions.
        item->setCheckState(Qt::Checked);
    }
    list_->setCurrentRow(0);
    layout->addWidget(list_, 1);

    auto* form = new QFormLayout;
    style_ = new QComboBox;
    style_->setObjectName(QStringLiteral("redactStyle"));
    style_->setAccessibleName(QStringLiteral("Redaction style"));
    // The enum value travels as item data and style() reads it back, so the visible wording can
    // change freely.
    style_->addItem(QStringLiteral("Box"), static_cast<int>(RedactDrawable::Kind::Box));
    style_->addItem(QStringLiteral("Pixelate"), static_cast<int>(RedactDrawable::Kind::Pixelate));
    // The index follows the order of the two addItem calls, Box at 0 and Pixelate at 1; a style
    // other than Pixelate selects Box.
    style_->setCurrentIndex(style == RedactDrawable::Kind::Pixelate ? 1 : 0);
    auto* styleLabel = new QLabel(QStringLiteral("&Style:"));
    styleLabel->setBuddy(style_);
    form->addRow(styleLabel, style_);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox;
    redact_ = buttons->addButton(QStringLiteral("&Redact selected"), QDialogButtonBox::AcceptRole);
    redact_->setObjectName(QStringLiteral("redactSelected"));
    redact_->setAccessibleName(QStringLiteral("Redact selected"));
    redact_->setDefault(true);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setAccessibleName(QStringLiteral("Close"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after the list is filled, so the initial checks do not call refresh once per item.
    // The single call at the end sets the button's first state.
    connect(list_, &QListWidget::itemChanged, this, &SensitiveTextDialog::refresh);
    list_->setFocus();
    refresh();
}

// With no findings the loop finds nothing checked, so redacting is disabled and the member can
// only close.
void SensitiveTextDialog::refresh() {
    bool any = false;
    for (int row = 0; row < list_->count(); ++row) {
        any = any || list_->item(row)->checkState() == Qt::Checked;
    }
    redact_->setEnabled(any);
}

// Joins the boxes of the checked findings in list order: two checked findings with one and three
// boxes give four areas. Overlapping boxes are not merged, and with nothing checked the list is
// empty.
QList<QRect> SensitiveTextDialog::selectedAreas() const {
    QList<QRect> areas;
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->checkState() == Qt::Checked) {
            areas += findings_.at(row).boxes;
        }
    }
    return areas;
}

RedactDrawable::Kind SensitiveTextDialog::style() const {
    return static_cast<RedactDrawable::Kind>(style_->currentData().toInt());
}

}  // namespace tandrel
