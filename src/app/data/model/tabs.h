#pragma once

#include <QList>
#include <QString>

namespace tandrel {

// The three file tabs of the main window.
enum class TABS { UPLOAD, CAPTURE, RECORD };

// The tab's word: the key its upload list is kept under in the box, its records' `type`, and
// the `type` of the preview messages that hand a file to it ("UPLOAD", "CAPTURE", "RECORD").
QString tabKey(TABS tab);
// Every tab, in strip order.
const QList<TABS>& allTabs();

}  // namespace tandrel
