/*
 * Gives a page's two loading states a text form and lets a QVariant carry them.
 */
#pragma once

#include <QMetaType>
#include <QString>

namespace tandrel {

enum class PageState { DEFAULT, LOADING };

inline QString toString(PageState state) {
    return state == PageState::LOADING ? QStringLiteral("PageState.LOADING")
                                       : QStringLiteral("PageState.DEFAULT");
}

}  // namespace tandrel

// Must stand outside the namespace, with the qualified name.
Q_DECLARE_METATYPE(tandrel::PageState)
