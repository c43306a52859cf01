/*
 * Turns a linear sample level into a bar value from 0 to 100.
 */
#include "app/core/widget/level_meter.h"

#include <algorithm>
#include <cmath>

namespace tandrel {

namespace {

constexpr double kFloorDecibels = -60.0;

}  // namespace

LevelMeter::LevelMeter(const QString& accessibleName, QWidget* parent) : QProgressBar(parent) {
    setAccessibleName(accessibleName);
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
    setMaximumHeight(10);
}

void LevelMeter::showLevel(float level) {
    // Zero has no logarithm, so it takes the floor. A level of 0.1 is -20 dB, which gives 1 - 20 /
    // 60 and shows as 67.
    const double decibels = level > 0 ? 20.0 * std::log10(double(level)) : kFloorDecibels;
    setValue(int(std::lround(std::clamp(1.0 - decibels / kFloorDecibels, 0.0, 1.0) * 100)));
}

}  // namespace tandrel
