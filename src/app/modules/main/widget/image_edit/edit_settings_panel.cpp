/*
 * Shows caller-described rows as pairs of label and control, and reports changes through the
 * callbacks in those rows. setRows decides between two paths: the same keys in the same order only
 * refresh the values, anything else deletes and recreates the widgets. rows_, labels_ and
 * controls_ run in parallel, one index for each row, and a control's handler finds its row by that
 * index. Values coming from the caller are pushed with signals blocked, so they are not reported
 * back as the member's changes.
 */
#include "app/modules/main/widget/image_edit/edit_settings_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

#include "app/modules/main/widget/image_edit/hue_slider.h"
#include "app/modules/main/widget/image_edit/toggle_switch.h"

namespace tandrel {

EditSettingsPanel::Row EditSettingsPanel::Row::slider(QString key, QString label, double minimum,
                                                      double maximum, double value,
                                                      std::function<void(double)> onValue) {
    Row row;
    row.key = std::move(key);
    row.label = std::move(label);
    row.kind = Kind::Slider;
    row.minimum = minimum;
    row.maximum = maximum;
    row.value = value;
    row.onValue = std::move(onValue);
    return row;
}

EditSettingsPanel::Row EditSettingsPanel::Row::hue(QString key, QString label, QColor color,
                                                   std::function<void(double)> onHue) {
    Row row;
    row.key = std::move(key);
    row.label = std::move(label);
    row.kind = Kind::Hue;
    row.maximum = HueSlider::kMaxHue;
    // A hue row carries a colour instead of a number; the control works out the thumb's place from
    // it in updateValues.
    row.color = color;
    row.onValue = std::move(onHue);
    return row;
}

EditSettingsPanel::Row EditSettingsPanel::Row::toggle(QString key, QString label, bool on,
                                                      std::function<void(bool)> onToggle) {
    Row row;
    row.key = std::move(key);
    row.label = std::move(label);
    row.kind = Kind::Switch;
    row.on = on;
    row.onToggle = std::move(onToggle);
    return row;
}

EditSettingsPanel::EditSettingsPanel(QWidget* parent)
    : QWidget(parent), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(18, 12, 18, 12);
    grid_->setHorizontalSpacing(14);
    grid_->setVerticalSpacing(8);
    grid_->setColumnStretch(0, 1);
    grid_->setColumnStretch(1, 3);
    setStyleSheet(QStringLiteral(
        "QLabel { color: white; font-size: 13px; }"
        "QSlider::groove:horizontal { height: 4px; background: #52555E; border-radius: 2px; }"
        "QSlider::sub-page:horizontal { background: #2D72CB; border-radius: 2px; }"
        "QSlider::handle:horizontal { background: white; width: 16px; height: 16px;"
        " margin: -6px 0; border-radius: 8px; }"));
    hide();
}

QStringList EditSettingsPanel::rowKeys() const {
    QStringList keys;
    for (const Row& row : rows_) {
        keys << row.key;
    }
    return keys;
}

QStringList EditSettingsPanel::rowLabels() const {
    QStringList labels;
    for (const Row& row : rows_) {
        labels << row.label;
    }
    return labels;
}

// If two rows share a key the first one wins; an unknown key gives null.
QWidget* EditSettingsPanel::controlOf(const QString& key) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].key == key) {
            return controls_[i];
        }
    }
    return nullptr;
}

void EditSettingsPanel::setRows(std::vector<Row> rows) {
    QStringList keys;
    for (const Row& row : rows) {
        keys << row.key;
    }
    // The comparison must come before rows_ is replaced, because rowKeys reads it. Order counts:
    // "a", "b" after "b", "a" is a rebuild. On a match the existing widgets stay, so a key must
    // stand for the same kind, label and range each time; updateValues casts the control by the
    // new row's kind.
    const bool sameRows = keys == rowKeys();
    rows_ = std::move(rows);
    if (sameRows) {
        updateValues();
    } else {
        rebuild();
    }
    setVisible(!rows_.empty());
}

// The control is returned without a parent and gets one when rebuild puts it in the grid. `index`
// must be the row's place in rows_, since the handlers keep it.
QWidget* EditSettingsPanel::makeControl(int index) {
    const Row& row = rows_[index];
    switch (row.kind) {
        case Row::Kind::Slider: {
            auto* slider = new QSlider(Qt::Horizontal);
            // Tab and the arrow keys reach it; a click leaves the focus where a text is typed.
            slider->setFocusPolicy(Qt::TabFocus);
            slider->setCursor(Qt::PointingHandCursor);
            // The range is set before the signal is connected. A slider starts at 0, so a range of
            // 2 to 25 moves it to 2 at once, and a connected handler would report that as a
            // choice.
            slider->setRange(static_cast<int>(std::lround(row.minimum)),
                             static_cast<int>(std::lround(row.maximum)));
            // The handler looks the row up when the signal arrives, so it calls the callback from
            // the latest setRows even if the control was made for an earlier one.
            connect(slider, &QSlider::valueChanged, this, [this, index](int value) {
                if (rows_[index].onValue) {
                    rows_[index].onValue(value);
                }
            });
            return slider;
        }
        case Row::Kind::Hue: {
            auto* hue = new HueSlider;
            connect(hue, &HueSlider::valueChanged, this, [this, index](double value) {
                if (rows_[index].onValue) {
                    rows_[index].onValue(value);
                }
            });
            return hue;
        }
        case Row::Kind::Switch: {
            auto* toggle = new ToggleSwitch;
            connect(toggle, &ToggleSwitch::toggled, this, [this, index](bool on) {
                if (rows_[index].onToggle) {
                    rows_[index].onToggle(on);
                }
            });
            return toggle;
        }
    }
    return nullptr;
}

// Deletes the old widgets at once, which also takes them out of the grid, so the new ones can
// start again at row 0. A row's callback must therefore not lead to setRows with other keys, as
// that would delete the control still emitting.
void EditSettingsPanel::rebuild() {
    for (QWidget* widget : labels_) {
        delete widget;
    }
    for (QWidget* widget : controls_) {
        delete widget;
    }
    labels_.clear();
    controls_.clear();
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        auto* label = new QLabel(rows_[i].label);
        QWidget* control = makeControl(i);
        control->setAccessibleName(rows_[i].label);
        label->setBuddy(control);
        grid_->addWidget(label, i, 0);
        grid_->addWidget(control, i, 1,
                         rows_[i].kind == Row::Kind::Switch ? Qt::AlignLeft : Qt::Alignment());
        labels_.push_back(label);
        controls_.push_back(control);
    }
    // The new controls still hold their defaults here; the first fill uses the same quiet path as
    // a later refresh.
    updateValues();
    adjustSize();
}

void EditSettingsPanel::updateValues() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        // Without the blocker, setting a value would run the row's callback and write it back to
        // its source.
        QSignalBlocker quiet(controls_[i]);
        switch (row.kind) {
            case Row::Kind::Slider:
                // QSlider holds whole numbers: a value of 7.6 is shown as 8, and the caller's own
                // 7.6 stays until the slider is moved.
                static_cast<QSlider*>(controls_[i])
                    ->setValue(static_cast<int>(std::lround(row.value)));
                break;
            case Row::Kind::Hue:
                static_cast<HueSlider*>(controls_[i])->setColor(row.color);
                break;
            case Row::Kind::Switch:
                static_cast<ToggleSwitch*>(controls_[i])->setChecked(row.on);
                break;
        }
    }
}

void EditSettingsPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

}  // namespace tandrel
