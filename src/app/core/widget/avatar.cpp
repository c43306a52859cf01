/*
 * Shows a user as a circle in one of three modes, chosen in the constructor and kept from then on.
 * The mode decides whether the picture or the colour gets filled, and the fixed size. An image
 * arrives later: the network reply stores it and asks for a repaint, and until then only the
 * background disc shows. The drawing is a static function that uses no widget state, so paintEvent
 * just hands it the members.
 */
#include "app/core/widget/avatar.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>

#include "app/core/utils/app_images.h"
#include "app/core/utils/hex_color.h"
#include "app/core/values/app_colors.h"

namespace tandrel {

namespace {
// Made on first use, shared by all avatars and never deleted, so its destructor can't run after
// the application object is gone.
QNetworkAccessManager& imageLoader() {
    static QNetworkAccessManager* manager = new QNetworkAccessManager;
    return *manager;
}
}  // namespace

Avatar::Avatar(const QString& imageUrl, const QString& colorText, const QString& initials, SIZE size,
               QWidget* parent)
    : QWidget(parent), size_(size), initials_(initials) {
    mode_ = modeFor(imageUrl, initials);
    if (mode_ == Mode::Image) {
        loadImage(imageUrl);
    } else if (mode_ == Mode::Initials) {
        color_ = HexColor::parseOr(colorText, AppColors::primary);
    } else {
        picture_ = AppImages::pixmap(QStringLiteral(":/images/icon-default-user.png"));
    }
    // sizeHint() reads mode_ and size_, so the mode must be chosen before this.
    setFixedSize(sizeHint());
    setAccessibleName(initials.isEmpty() ? QStringLiteral("Avatar") : initials);
}

int Avatar::diameter(Mode mode, SIZE size) {
    const bool small = size == SIZE::SMALL;
    switch (mode) {
        case Mode::DefaultPicture:
            return small ? 30 : 44;
        case Mode::Initials:
            return small ? 20 : 42;
        case Mode::Image:
            return small ? 20 : 44;
    }
    return 20;
}

QSize Avatar::sizeHint() const {
    const int side = diameter(mode_, size_);
    return {side, side};
}

void Avatar::loadImage(const QString& url) {
    const QUrl address(url);
    // An address that isn't http or https leaves the mode at Image, so the empty background disc
    // stays; there is no fallback to the initials.
    if (!address.isValid() || !(address.scheme() == "https" || address.scheme() == "http")) {
        return;
    }
    QPointer<Avatar> self(this);
    QNetworkReply* reply = imageLoader().get(QNetworkRequest(address));
    // The reply itself is the context object, so the handler still runs and frees the reply when
    // the avatar has been deleted in the meantime; the guarded pointer tells whether there is a
    // widget left to update.
    connect(reply, &QNetworkReply::finished, reply, [self, reply] {
        reply->deleteLater();
        if (!self || reply->error() != QNetworkReply::NoError) {
            return;
        }
        QPixmap pixmap;
        if (pixmap.loadFromData(reply->readAll())) {
            self->picture_ = pixmap;
            self->update();
        }
    });
}

Avatar::Mode Avatar::modeFor(const QString& imageUrl, const QString& initials) {
    // An image address wins over initials when both are given.
    if (!imageUrl.isEmpty()) {
        return Mode::Image;
    }
    return initials.isEmpty() ? Mode::DefaultPicture : Mode::Initials;
}

void Avatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), mode_, size_, picture_, color_, initials_);
}

void Avatar::paint(QPainter& painter, const QRect& area, Mode mode, SIZE size,
                   const QPixmap& picture, const QColor& color, const QString& initials) {
    // Callers may draw many avatars with one painter, so the clip, font and pen set below are
    // undone by restore().
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half a pixel in from each edge keeps the smoothed rim inside the area: a 44 wide area gets a
    // circle 43 across.
    const QRectF circle = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addEllipse(circle);
    switch (mode) {
        case Mode::DefaultPicture: {
            painter.fillPath(clip, AppColors::avatarBackground);
            // The picture is 22 wide in the medium circle, scaled down with the small one.
            const double side = size == SIZE::SMALL ? 16 : 22;
            // Centres the picture: (44 - 22) / 2 leaves 11 on each side of the medium disc, (30 -
            // 16) / 2 leaves 7 on the small one.
            const QRectF target(area.x() + (area.width() - side) / 2,
                                area.y() + (area.height() - side) / 2, side, side);
            if (!picture.isNull()) {
                painter.drawPixmap(target, picture, picture.rect());
            }
            break;
        }
        case Mode::Initials: {
            painter.fillPath(clip, color);
            QFont font = painter.font();
            font.setPixelSize(size == SIZE::SMALL ? 10 : 18);
            font.setWeight(QFont::DemiBold);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(area, Qt::AlignCenter, initials);
            break;
        }
        case Mode::Image:
            painter.fillPath(clip, AppColors::avatarBackground);
            if (!picture.isNull()) {
                painter.setClipPath(clip);
                // The image is scaled to device pixels so that it stays sharp: at a ratio of 2, a
                // square picture for a 44 wide area is scaled to 88.
                const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
                painter.drawPixmap(area, picture.scaled(area.size() * ratio,
                                                        Qt::KeepAspectRatioByExpanding,
                                                        Qt::SmoothTransformation));
            }
            break;
    }
    painter.restore();
}

}  // namespace tandrel
