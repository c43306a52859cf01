/*
 * Measures and draws a paragraph whose spans differ in colour and weight. height() and paint()
 * share layOut(), so both wrap the text and limit its lines in the same way. When text is left
 * over, paint() finds a cutting point in the last allowed line and lays out the shortened text
 * afresh.
 */
#include "app/modules/notif/widget/span_text.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace tandrel {

namespace {
const QString kEllipsis = QStringLiteral("\u2026");
}

SpanText::SpanText(std::vector<Span> spans, const QFont& font, const QColor& plain,
                   const QColor& emphasis, int maxLines)
    : spans_(std::move(spans)), font_(font), plain_(plain), emphasis_(emphasis),
      maxLines_(std::max(1, maxLines)) {
    for (const Span& span : spans_) {
        text_ += span.text;
    }
    // Line breaks in the data would start lines of their own inside the cut.
    text_.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

void SpanText::applyFormats(QTextLayout& layout, qsizetype length) const {
    QList<QTextLayout::FormatRange> formats;
    qsizetype start = 0;
    for (const Span& span : spans_) {
        // The length may be shorter than the spans together: spans of 5 and 10 characters in a
        // text of 8 get ranges of 5 and 3. An added ellipsis takes the format of the span it cuts
        // into.
        const qsizetype spanLength = std::min(span.text.size(), length - start);
        if (spanLength <= 0) {
            break;
        }
        QTextLayout::FormatRange range;
        range.start = int(start);
        range.length = int(spanLength);
        range.format.setForeground(span.emphasised ? emphasis_ : plain_);
        range.format.setFontWeight(span.emphasised ? QFont::DemiBold : font_.weight());
        formats << range;
        start += spanLength;
    }
    layout.setFormats(formats);
}

bool SpanText::layOut(QTextLayout& layout, const QString& text, int width) const {
    layout.setText(text);
    layout.setFont(font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    applyFormats(layout, text.size());
    layout.beginLayout();
    qreal y = 0;
    bool leftOver = false;
    for (int lines = 0;; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // One line more than allowed is asked for, only to learn that text remains; it gets no
        // width or position.
        if (lines == maxLines_) {
            leftOver = true;
            break;
        }
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return leftOver;
}

int SpanText::height(int width) const {
    if (text_.isEmpty()) {
        return 0;
    }
    QTextLayout layout;
    layOut(layout, text_, width);
    return int(std::ceil(layout.boundingRect().height()));
}

void SpanText::paint(QPainter& painter, const QPointF& topLeft, int width) const {
    if (text_.isEmpty()) {
        return;
    }
    QTextLayout layout;
    if (!layOut(layout, text_, width)) {
        layout.draw(&painter, topLeft);
        return;
    }
    // Cut the last line where the ellipsis still fits after it.
    const QTextLine last = layout.lineAt(maxLines_ - 1);
    const qreal ellipsisWidth = QFontMetricsF(font_).horizontalAdvance(kEllipsis);
    // With a width of 200 and an ellipsis of 12, the cut is at the character found at 188.
    int cut = last.xToCursor(std::max<qreal>(0, width - ellipsisWidth), QTextLine::CursorOnCharacter);
    cut = std::max(cut, last.textStart());
    // Spaces before the cut are dropped so that the ellipsis follows the last word directly, but
    // never past the start of the line.
    while (cut > last.textStart() && text_.at(cut - 1).isSpace()) {
        --cut;
    }
    QTextLayout shortened;
    layOut(shortened, text_.left(cut) + kEllipsis, width);
    shortened.draw(&painter, topLeft);
}

}  // namespace tandrel
