#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <deque>
#include <vector>

#include "av_handles.h"
#include "input_event.h"

namespace tandrel {

// Draws the member's presses into the encoder's yuv420p frames: a ring per press that grows
// and fades over 400 ms, a fading trail behind a drag, and a caption near the bottom for
// shortcuts and special keys (held 1.5 s, repeats merged) or typed text. Straight into the
// frame the encoder takes, touching only the pixels under what is drawn.
class InputOverlay {
  public:
    static constexpr int64_t kRingUs = 400'000;
    static constexpr int64_t kTrailUs = 300'000;
    static constexpr int64_t kCaptionUs = 1'500'000;

    InputOverlay(int width, int height);

    // Events in the order they came, stamped with the recording's clock.
    void add(const InputEvent& event);
    // Draws what shows at frameUs; events later than it wait for a later frame.
    void draw(AVFrame* frame, int64_t frameUs);

    // The caption shown after the events added so far, empty when none.
    QString captionText() const;

  private:
    struct Ring {
        QPoint at;
        int button;
        int64_t startUs;
    };
    struct TrailPoint {
        QPoint at;
        int button;
        int64_t timeUs;
    };
    struct Colour {
        uint8_t y, u, v;
    };
    // The caption rendered once, as premultiplied planes at the frame's resolution.
    struct CaptionPlanes {
        QRect area;  // in the frame, even corner and sides
        std::vector<uint8_t> y, alpha, u, v, chromaAlpha;
    };

    void apply(const InputEvent& event);
    void drawRing(AVFrame* frame, const Ring& ring, int64_t frameUs) const;
    void drawTrail(AVFrame* frame, int64_t frameUs) const;
    void drawCaption(AVFrame* frame);
    void renderCaption();
    static Colour colourOf(int button);
    // Blends `colour` where coverage(x, y) (at pixel centres, 0 to 1) says, inside `box`.
    template <typename Coverage>
    void paint(AVFrame* frame, QRect box, Colour colour, Coverage coverage) const;

    int width_;
    int height_;
    std::deque<InputEvent> pending_;
    std::vector<Ring> rings_;
    std::deque<TrailPoint> trail_;
    QString caption_;
    QString captionBase_;
    bool captionTyping_ = false;
    int captionCount_ = 0;
    int64_t captionUntilUs_ = 0;
    CaptionPlanes captionPlanes_;
    QString renderedCaption_;
};

}  // namespace tandrel
