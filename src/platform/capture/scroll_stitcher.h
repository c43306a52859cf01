#pragma once

#include <QImage>
#include <QList>
#include <QVector>

namespace tandrel {

// Joins the grabs of an area scrolled downwards into one tall picture. Each grab is placed at
// the offset where its rows match the bottom of the previous one (row hashes vote, then the
// overlap is compared pixel by pixel, a few stray pixels such as a blinking caret allowed).
// Bands at the top and bottom that stay the same between the first two grabs (a sticky
// header, a fixed footer) are kept once. Needs no display.
class ScrollStitcher {
  public:
    enum class Step {
        Added,      // the grab brought new rows
        Unchanged,  // the grab is the previous one again: the end of the page
        NoMatch,    // no offset fits: the content changed under it; nothing was added
        Full,       // the height limit was reached (what fitted was added)
    };

    explicit ScrollStitcher(int maxHeight);

    // Grabs of one size, scrolled further each time. After NoMatch or Full, no more is added.
    Step add(const QImage& grab);

    int height() const;
    int width() const { return width_; }
    int grabs() const { return grabs_; }
    // How far the last grab moved, in rows (0 before the second grab).
    int lastShift() const { return lastShift_; }
    // The picture in order: header, scrolled rows, footer (header and footer may be empty),
    // in 24-bit RGB but for a first grab alone.
    QList<QImage> stripes() const;
    // The whole picture at once (for small results and tests).
    QImage render() const;

  private:
    using Hashes = QVector<quint64>;
    static Hashes rowHashes(const QImage& image);
    // Pixels that differ between rows [a, a+rows) of one and [b, b+rows) of the other,
    // counting until the limit is passed.
    static qint64 differingPixels(const QImage& one, int a, const QImage& other, int b, int rows,
                                  qint64 limit);
    // The same against rows of what was kept, from the scrolled part's row `keptRow` on.
    qint64 differingFromKept(const QImage& grab, int grabRow, int keptRow, int rows,
                             qint64 limit) const;
    static qint64 tolerance(int width, int rows);
    bool same(const QImage& grab, const Hashes& hashes) const;
    void findBands(const Hashes& next);
    int findShift(const QImage& next, const Hashes& nextHashes) const;
    Step append(const QImage& rows);

    int maxHeight_;
    int width_ = 0;
    int grabs_ = 0;
    int header_ = 0;  // rows
    int footer_ = 0;
    int lastShift_ = 0;
    bool bandsKnown_ = false;
    bool closed_ = false;
    // The first grab until the second shows its bands; afterwards the previous grab's rows
    // are the last of the kept ones, and only their hashes are held.
    QImage first_;
    Hashes previousHashes_;
    QImage headerRows_;
    QImage footerRows_;
    QList<QImage> body_;
    int bodyHeight_ = 0;
};

}  // namespace tandrel
