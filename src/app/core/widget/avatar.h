#pragma once

#include <QPointer>
#include <QWidget>

class QNetworkReply;
class QPainter;

namespace tandrel {

enum class SIZE { SMALL, MEDIUM };

// A round picture: the image at the address; or the initials on a coloured disc; or the
// default user picture when both are empty.
class Avatar : public QWidget {
    Q_OBJECT
public:
    Avatar(const QString& imageUrl, const QString& colorText, const QString& initials, SIZE size,
           QWidget* parent = nullptr);

    enum class Mode { DefaultPicture, Initials, Image };
    Mode mode() const { return mode_; }
    // Diameter in logical pixels for the mode and size.
    static int diameter(Mode mode, SIZE size);
    static Mode modeFor(const QString& imageUrl, const QString& initials);
    // Draws an avatar into the square `area` (lists draw many without a widget each).
    // `picture` is the loaded image (Image) or null while it loads.
    static void paint(QPainter& painter, const QRect& area, Mode mode, SIZE size,
                      const QPixmap& picture, const QColor& color, const QString& initials);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void loadImage(const QString& url);

    Mode mode_;
    SIZE size_;
    QString initials_;
    QColor color_;
    QPixmap picture_;
};

}  // namespace tandrel
