/*
 * Has mpv draw video into the widget through a render context that lives from initializeGL() to
 * release(). A new frame asks for an update, Qt calls paintGL(), and mpv renders there; without a
 * ready context the widget is cleared to black.
 */
#include "platform/player/gl_video_surface.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <mpv/render_gl.h>

#include "platform/player/media_player.h"

namespace tandrel {

namespace {

void* glFunction(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

}  // namespace

GlVideoSurface::GlVideoSurface(MediaPlayer* player, QWidget* parent)
    : QOpenGLWidget(parent), player_(player) {}

GlVideoSurface::~GlVideoSurface() {
    // Must run here, while the base class still has the GL context that mpv's cleanup needs.
    release();
}

void GlVideoSurface::initializeGL() {
    if (released_ || context_) {
        return;
    }
    char api[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_opengl_init_params gl{&glFunction, nullptr};
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api},
                                 {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    // Without advanced control mpv needs no update call: a new frame only asks for a paint.
    context_ = std::make_unique<MpvRenderContext>(player_->core().handle(), params, this,
                                                  [this] { update(); });
}

void GlVideoSurface::paintGL() {
    const qreal ratio = devicePixelRatioF();
    if (!isReady()) {
        QOpenGLContext::currentContext()->functions()->glClearColor(0, 0, 0, 1);
        QOpenGLContext::currentContext()->functions()->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // The framebuffer is measured in device pixels: a 640x360 widget at ratio 1.5 gives 960x540.
    mpv_opengl_fbo fbo{int(defaultFramebufferObject()), int(width() * ratio),
                       int(height() * ratio), 0};
    int flip = 1;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                 {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    // Stays true after one success, so a later failed render doesn't stop frame() from grabbing.
    drawn_ = context_->render(params) >= 0 || drawn_;
}

QImage GlVideoSurface::frame() {
    return drawn_ && isReady() ? grabFramebuffer() : QImage();
}

void GlVideoSurface::release() {
    // Set before the early return, so a surface released before its first show never creates a
    // context later.
    released_ = true;
    if (!context_) {
        return;
    }
    // mpv frees its textures: its GL context must be current.
    makeCurrent();
    context_.reset();
    doneCurrent();
    drawn_ = false;
    update();
}

}  // namespace tandrel

