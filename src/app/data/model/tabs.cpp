/*
 * Gives the tabs their stored words and their fixed order.
 */
#include "app/data/model/tabs.h"

namespace tandrel {

QString tabKey(TABS tab) {
    switch (tab) {
        case TABS::UPLOAD:
            return QStringLiteral("UPLOAD");
        case TABS::CAPTURE:
            return QStringLiteral("CAPTURE");
        case TABS::RECORD:
            return QStringLiteral("RECORD");
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it yields a null
    // QString.
    return {};
}

const QList<TABS>& allTabs() {
    static const QList<TABS> tabs{TABS::UPLOAD, TABS::CAPTURE, TABS::RECORD};
    return tabs;
}

}  // namespace tandrel
