#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <vector>

class QPainter;
class QTextLayout;

namespace tandrel {

// A paragraph of plain and emphasised spans wrapped to a width, at most `maxLines` lines, the
// last one cut with an ellipsis when the text goes on.
class SpanText {
  public:
    struct Span {
        QString text;
        bool emphasised = false;
    };

    SpanText(std::vector<Span> spans, const QFont& font, const QColor& plain,
             const QColor& emphasis, int maxLines);

    int height(int width) const;
    void paint(QPainter& painter, const QPointF& topLeft, int width) const;

  private:
    // Lays the text out into at most maxLines lines; answers whether text was left over.
    bool layOut(QTextLayout& layout, const QString& text, int width) const;
    void applyFormats(QTextLayout& layout, qsizetype length) const;

    std::vector<Span> spans_;
    QString text_;
    QFont font_;
    QColor plain_;
    QColor emphasis_;
    int maxLines_;
};

}  // namespace tandrel
