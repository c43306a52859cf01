#pragma once

#include <QDialog>
#include <QList>
#include <QRect>

#include "platform/canvas/redact_drawable.h"
#include "platform/text/sensitive_finder.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace tandrel {

// The findings of "Find sensitive text": one row per finding with its kind, its text and a
// check box (all checked at first), the redaction style, and "Redact selected". Keyboard: the
// arrows move, Space checks, Enter redacts, Esc closes.
class SensitiveTextDialog : public QDialog {
    Q_OBJECT
  public:
    SensitiveTextDialog(const QList<SensitiveFinder::Finding>& findings,
                        RedactDrawable::Kind style, QWidget* parent = nullptr);

    // The rectangles of every word of the checked findings.
    QList<QRect> selectedAreas() const;
    RedactDrawable::Kind style() const;
    QListWidget* list() const { return list_; }
    QPushButton* redactButton() const { return redact_; }
    QComboBox* styleBox() const { return style_; }

  private:
    void refresh();

    QList<SensitiveFinder::Finding> findings_;
    QListWidget* list_;
    QComboBox* style_;
    QPushButton* redact_;
};

}  // namespace tandrel
