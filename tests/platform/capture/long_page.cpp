/*
 * Draws the scrolling content and both bands into stored images, then puts pictures together from
 * them on request. view() cuts a slice of the content and full() lays out all of it, so the same
 * row has the same pixels in both. The caret is drawn only onto the picture being returned, which
 * leaves the stored content free of it.
 */
#include "long_page.h"

#include <QPainter>

#include <algorithm>

namespace tandrel::test {

namespace {

constexpr int kCaretX = 40;
constexpr int kCaretY = 90;  // in the content
constexpr int kCaretHeight = 18;

// Blue carries the low byte of the row, so neighbouring rows always differ. Rows 256 apart share
// their blue and are told apart by the mixed red and green. The unsigned product wraps around by
// design of the type.
QRgb rowColour(int y, int variant) {
    const quint32 mixed = quint32(y + 1 + variant * 7919) * 2654435761u;
    return qRgb(int(mixed >> 24), int((mixed >> 16) & 0xff), int(y & 0xff));
}

}  // namespace

LongPage::LongPage(int width, int viewHeight, int contentHeight, bool bands)
    : width_(width), viewHeight_(viewHeight), contentHeight_(contentHeight), bands_(bands) {
    renderContent();
    headerRows_ = QImage(width_, kHeader, QImage::Format_RGB32);
    headerRows_.fill(qRgb(30, 60, 120));
    footerRows_ = QImage(width_, kFooter, QImage::Format_RGB32);
    footerRows_.fill(qRgb(90, 90, 90));
    QPainter header(&headerRows_);
    header.fillRect(12, 12, 120, 24, Qt::white);
    QPainter footer(&footerRows_);
    footer.fillRect(width_ - 100, 8, 80, 20, Qt::yellow);
}

void LongPage::renderContent() {
    content_ = QImage(width_, contentHeight_, QImage::Format_RGB32);
    for (int y = 0; y < contentHeight_; ++y) {
        auto* row = reinterpret_cast<QRgb*>(content_.scanLine(y));
        const QRgb colour = rowColour(y, variant_);
        std::fill(row, row + width_, colour);
        // A stripe of text-like marks, different on every line.
        for (int x = 80 + (y * 7) % 50; x < width_ - 20; x += 37 + (y % 5)) {
            row[x] = qRgb(0, 0, 0);
        }
    }
}

// Changes red and green through the variant; blue and the black marks depend on the row alone and
// stay put.
void LongPage::change() {
    ++variant_;
    renderContent();
}

// Content shorter than the space between the bands gives 0, so such a page doesn't scroll.
int LongPage::maxOffset() const {
    const int shown = viewHeight_ - header() - footer();
    return std::max(0, contentHeight_ - shown);
}

// Content row contentTop lies at image row originY, and caret rows above that or below the image
// are skipped. At offset 100 the caret's rows 90 to 107 leave only the last 8, drawn from row 0.
// The columns are not checked, so the page must be at least 42 pixels wide.
void LongPage::drawCaret(QImage& image, int contentTop, int originY) const {
    for (int y = kCaretY; y < kCaretY + kCaretHeight; ++y) {
        const int at = originY + y - contentTop;
        if (at < originY || at >= image.height() || y >= contentHeight_) {
            continue;
        }
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(at));
        row[kCaretX] = qRgb(0, 0, 0);
        row[kCaretX + 1] = qRgb(0, 0, 0);
    }
}

QImage LongPage::view(int offset, bool caret) const {
    offset = std::clamp(offset, 0, maxOffset());
    QImage image(width_, viewHeight_, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int shown = std::min(viewHeight_ - header() - footer(), contentHeight_ - offset);
    painter.drawImage(QPoint(0, header()), content_, QRect(0, offset, width_, shown));
    if (bands_) {
        painter.drawImage(QPoint(0, 0), headerRows_);
        painter.drawImage(QPoint(0, viewHeight_ - kFooter), footerRows_);
    }
    painter.end();
    if (caret) {
        // Drawing on a cut-out of the scrolling part keeps the caret from running over the header
        // or footer.
        QImage part = image.copy(0, header(), width_, shown);
        drawCaret(part, offset, 0);
        QPainter over(&image);
        over.drawImage(QPoint(0, header()), part);
    }
    return image;
}

QImage LongPage::full(bool caret) const {
    QImage image(width_, header() + contentHeight_ + footer(), QImage::Format_RGB32);
    QPainter painter(&image);
    if (bands_) {
        painter.drawImage(QPoint(0, 0), headerRows_);
    }
    painter.drawImage(QPoint(0, header()), content_);
    if (bands_) {
        painter.drawImage(QPoint(0, header() + contentHeight_), footerRows_);
    }
    painter.end();
    if (caret) {
        drawCaret(image, 0, header());
    }
    return image;
}

}  // namespace tandrel::test
