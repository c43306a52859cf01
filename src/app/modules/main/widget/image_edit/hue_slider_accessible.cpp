/*
 * Presents a HueSlider to Qt's accessibility layer as a slider with a value that can be read and
 * set. A factory, registered once, builds the interface for that class alone. Reads and writes go
 * straight to the widget, so a change made by an assistive tool takes the same setHue path as a
 * mouse or key.
 */
#include "app/modules/main/widget/image_edit/hue_slider_accessible.h"

#include "app/modules/main/widget/image_edit/hue_slider.h"

namespace tandrel {

namespace {

QAccessibleInterface* hueSliderFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(HueSlider::staticMetaObject.className())) {
        if (auto* slider = qobject_cast<HueSlider*>(object)) {
            return new HueSliderAccessible(slider);
        }
    }
    // Null lets Qt go on to other factories for this object.
    return nullptr;
}

}  // namespace

HueSliderAccessible::HueSliderAccessible(HueSlider* slider)
    : QAccessibleWidget(slider, QAccessible::Slider) {}

void HueSliderAccessible::install() {
    // A static local is initialised once, so each HueSlider constructor can call this without
    // registering the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(hueSliderFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

HueSlider* HueSliderAccessible::slider() const { return static_cast<HueSlider*>(widget()); }

// Qt finds the value methods only through this cast; without it the slider would appear to have no
// value.
void* HueSliderAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString HueSliderAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return QString::number(qRound(slider()->value()));
    }
    return QAccessibleWidget::text(t);
}

QVariant HueSliderAccessible::currentValue() const { return slider()->value(); }

void HueSliderAccessible::setCurrentValue(const QVariant& value) {
    bool ok = false;
    const double hue = value.toDouble(&ok);
    // Input that is not a number, or meant for a disabled slider, is dropped; setHue clamps the
    // rest.
    if (ok && slider()->isEnabled()) {
        slider()->setHue(hue);
    }
}

QVariant HueSliderAccessible::maximumValue() const { return HueSlider::kMaxHue; }

QVariant HueSliderAccessible::minimumValue() const { return 0.0; }

QVariant HueSliderAccessible::minimumStepSize() const { return 1.0; }

}  // namespace tandrel
