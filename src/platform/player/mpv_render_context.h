#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <mpv/render.h>

namespace tandrel {

// Owns one libmpv render context (software or OpenGL, by its creation parameters). mpv's
// "new frame" callback comes on mpv's thread and reaches `onUpdate` only as a queued call on the
// receiver's thread. Must go before the core it was made for.
class MpvRenderContext {
  public:
    MpvRenderContext(mpv_handle* core, mpv_render_param* params, QObject* receiver,
                     std::function<void()> onUpdate);
    ~MpvRenderContext();
    MpvRenderContext(const MpvRenderContext&) = delete;
    MpvRenderContext& operator=(const MpvRenderContext&) = delete;

    bool isValid() const { return context_ != nullptr; }
    // Whether mpv has a new frame to render since the last call.
    bool hasNewFrame();
    int render(mpv_render_param* params);

  private:
    struct Notify {
        QObject* receiver;
        std::function<void()> onUpdate;
    };
    mpv_render_context* context_ = nullptr;
    std::unique_ptr<Notify> notify_;
};

}  // namespace tandrel
