#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace tandrel {

class HueSlider;

// A HueSlider as the accessibility bus sees it: a slider whose value is the hue in degrees.
class HueSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit HueSliderAccessible(HueSlider* slider);

    // Makes every HueSlider answer with this interface; safe to call more than once.
    static void install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

  private:
    HueSlider* slider() const;
};

}  // namespace tandrel
