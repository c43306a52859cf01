#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QRect>
#include <memory>

#include "app/modules/main/controllers/action_answer.h"

namespace tandrel {

// The area of a region recording: framed by the member on the frozen screens, or the last
// one recorded on this arrangement of monitors (kept in the box), its sides rounded down to
// even numbers for the encoder.
class RecordingAreaChooser {
  public:
    // The area in the screens' physical pixels; an empty rect with `refusal` set when there is
    // none (a cancel leaves it accepted: nothing to tell), or the area is too small.
    static QCoro::Task<QRect> choose(bool sameArea, std::shared_ptr<ActionAnswer> refusal);
    // The monitors now, in physical pixels: the layout the last areas are kept by.
    static QList<QRect> monitorLayout();
    // The area as recorded: even sides, or empty with `refusal` set when too small.
    static QRect recordable(const QRect& area, ActionAnswer& refusal);
};

}  // namespace tandrel
