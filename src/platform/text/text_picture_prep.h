#pragma once

#include <QImage>

namespace tandrel {

// Makes a screenshot easy reading for the recogniser: grey, dark text on a light ground
// everywhere (light-on-dark panels, terminals and dark themes turned over area by area), and
// small screen text scaled up to the size the recogniser reads best. Positions stay
// proportional, so lines and columns keep their layout.
class TextPicturePrep {
  public:
    struct Prepared {
        QImage image;        // Format_Grayscale8
        double scale = 1.0;  // prepared size / original size
    };

    // The most pixels a prepared picture may have: a 4K screen is read at its own size.
    static constexpr qint64 kMostPixels = 24'000'000;

    static Prepared prepare(const QImage& picture);

    // The height of a typical line of text in a grey picture (dark on light), in pixels; 0
    // when no line is found.
    static int typicalLineHeight(const QImage& grey);

  private:
    static QImage darkTextOnLight(const QImage& grey);
};

}  // namespace tandrel
