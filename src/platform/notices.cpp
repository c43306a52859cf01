/*
 * Passes notices on as signals of one shared object, without drawing or storing them.
 */
#include "platform/notices.h"

namespace tandrel {

const QColor Notices::kRed = QColor::fromRgba(0xFFF44336);
const QColor Notices::kGreen = QColor::fromRgba(0xFF4CAF50);
const QColor Notices::kErrorRed = QColor::fromRgba(0xFFEF5350);

Notices& Notices::instance() {
    // Created on first use and never deleted, so it stays valid during static destruction.
    static Notices* notices = new Notices;
    return *notices;
}

void Notices::show(const QString& title, const QString& message, const QColor& background) {
    emit topNotice(title, message, background);
}

void Notices::showBottom(const QString& message) { emit bottomNotice(message); }

}  // namespace tandrel
