#pragma once

#include <QColor>
#include <QObject>
#include <QString>

namespace tandrel {

// Transient messages of the window: the top notice (title, text, background colour, shown for
// three seconds) and the bottom notice with a screen's error text. A NoticeOverlay draws them;
// this class only announces them, so controllers can use it without widgets.
class Notices : public QObject {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 3000;
    static const QColor kRed;       // failures and warnings
    static const QColor kGreen;     // success
    static const QColor kErrorRed;  // the "Error" notice of failed service calls

    static Notices& instance();

    void show(const QString& title, const QString& message, const QColor& background);
    void showBottom(const QString& message);

signals:
    void topNotice(const QString& title, const QString& message, const QColor& background);
    void bottomNotice(const QString& message);
};

}  // namespace tandrel
