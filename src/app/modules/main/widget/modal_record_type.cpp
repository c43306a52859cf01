/*
 * Fills a drop-down with the record types on offer and reports the user's pick by its text. The
 * separator is an entry with empty text, which is how the other methods tell it from a type.
 */
#include "app/modules/main/widget/modal_record_type.h"

#include <QSignalBlocker>

#include "app/core/utils/app_images.h"
#include "app/data/model/recorder.h"

namespace tandrel {

ModalRecordType::ModalRecordType(QWidget* parent) : QComboBox(parent) {
    setAccessibleName(QStringLiteral("Record type"));
    setPlaceholderText(QStringLiteral("Select record type"));
    setIconSize(QSize(20, 20));
    setMinimumHeight(40);
    const QStringList icons{QStringLiteral(":/images/ic_fullscreen.png"),
                            QStringLiteral(":/images/ic_window.png"),
                            QStringLiteral(":/images/ic_crop.png")};
    const QList<RECORDER> offered = offeredRecorders();
    for (int i = 0; i < offered.size(); ++i) {
        // Icons are paired with types by position; value() tolerates more types than icons, where
        // at() would not.
        addItem(AppImages::icon(icons.value(i)), RECORDER_EXTENSION(offered[i]));
    }
    if (count() > 1) {
        // Shifts the later entries by one: the second type sits at index 2, so an index here is
        // not an index into the offered types.
        insertSeparator(1);
    }
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString text = itemText(index);
        if (!text.isEmpty()) {
            emit typeChosen(text);
        }
    });
}

QStringList ModalRecordType::offeredTexts() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i) {
        if (!itemText(i).isEmpty()) {
            texts << itemText(i);
        }
    }
    return texts;
}

void ModalRecordType::showType(const QString& text) {
    const QSignalBlocker quiet(this);
    // A text that is not listed gives -1 from findText and also clears the selection.
    setCurrentIndex(text.isEmpty() ? -1 : findText(text));
}

}  // namespace tandrel
