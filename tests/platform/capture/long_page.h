#pragma once

#include <QImage>

namespace tandrel::test {

// A long page whose every row of pixels differs from the others, with a sticky header, a
// fixed footer and a caret, rendered as a window of a given height shows it at a scroll
// offset, or whole. Renders the same pixels every time.
class LongPage {
  public:
    static constexpr int kHeader = 48;
    static constexpr int kFooter = 36;

    // contentHeight: the rows that scroll; header and footer may be switched off.
    LongPage(int width, int viewHeight, int contentHeight, bool bands = true);

    int width() const { return width_; }
    int viewHeight() const { return viewHeight_; }
    int header() const { return bands_ ? kHeader : 0; }
    int footer() const { return bands_ ? kFooter : 0; }
    // The furthest scroll offset.
    int maxOffset() const;

    // What the window shows at the offset (clamped), caret shown or not.
    QImage view(int offset, bool caret) const;
    // Header, all the content, footer.
    QImage full(bool caret) const;
    // Other content from here on (a chat that reloaded, a feed that shuffled).
    void change();

  private:
    void renderContent();
    void drawCaret(QImage& image, int contentTop, int originY) const;

    int width_;
    int viewHeight_;
    int contentHeight_;
    bool bands_;
    int variant_ = 0;
    QImage content_;
    QImage headerRows_;
    QImage footerRows_;
};

}  // namespace tandrel::test
