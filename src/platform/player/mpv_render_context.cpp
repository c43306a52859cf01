/*
 * Ties a libmpv render context to the life of one object and passes mpv's update callback on to
 * the receiver's thread. The callback holds a raw pointer to the heap-allocated Notify, so the
 * destructor clears the callback and frees the context before the members go. After a failed
 * creation, hasNewFrame answers false and render an error code.
 */
#include "platform/player/mpv_render_context.h"

#include "libload/mpv_api.h"

#include <QMetaObject>

namespace tandrel {

MpvRenderContext::MpvRenderContext(mpv_handle* core, mpv_render_param* params, QObject* receiver,
                                   std::function<void()> onUpdate)
    : notify_(std::make_unique<Notify>(Notify{receiver, std::move(onUpdate)})) {
    if (core == nullptr || mpv().mpv_render_context_create(&context_, core, params) < 0) {
        context_ = nullptr;
        return;
    }
    mpv().mpv_render_context_set_update_callback(
        context_,
        [](void* data) {
            auto* notify = static_cast<Notify*>(data);
            QMetaObject::invokeMethod(notify->receiver, notify->onUpdate,
                                      Qt::QueuedConnection);
        },
        notify_.get());
}

MpvRenderContext::~MpvRenderContext() {
    if (context_ != nullptr) {
        mpv().mpv_render_context_set_update_callback(context_, nullptr, nullptr);
        mpv().mpv_render_context_free(context_);
    }
}

bool MpvRenderContext::hasNewFrame() {
    // The update call also takes in mpv's pending work, so it belongs after every update callback.
    return context_ != nullptr && (mpv().mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME);
}

int MpvRenderContext::render(mpv_render_param* params) {
    return context_ != nullptr ? mpv().mpv_render_context_render(context_, params) : MPV_ERROR_UNINITIALIZED;
}

}  // namespace tandrel
