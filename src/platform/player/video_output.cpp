/*
 * Picks a way to draw video and hosts the widget that does it. A short-lived OpenGL context is
 * made to read the renderer's name, and that name decides between the two surfaces. The
 * constructor builds the chosen one, and readiness, frame grabs and release are passed on to it
 * through the VideoSurface interface. Release is triggered by the player's closing signal and by
 * this widget's destructor, because the render context must go before the player's core.
 */
#include "platform/player/video_output.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QRegularExpression>
#include <QStackedLayout>

#include "platform/player/gl_video_surface.h"
#include "platform/player/media_player.h"
#include "platform/player/software_video_surface.h"

Q_LOGGING_CATEGORY(lcVideoOutput, "tandrel.player")

namespace tandrel {

namespace {

// The OpenGL renderer's name, or empty when no OpenGL context can be made here.
QString openGlRenderer() {
    // Counts as having no OpenGL without a try, which leads to the software renderer.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        return {};
    }
    QOpenGLContext context;
    if (!context.create()) {
        return {};
    }
    QOffscreenSurface surface;
    // Uses the format the context really got, which can differ from the one requested; makeCurrent
    // needs the two to be compatible.
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface)) {
        return {};
    }
    const auto* name = context.functions()->glGetString(GL_RENDERER);
    // Copied while the context lives, since OpenGL owns the text. A null name becomes an empty
    // string, which choose treats as no OpenGL.
    const QString renderer = name ? QString::fromLatin1(reinterpret_cast<const char*>(name)) : QString();
    context.doneCurrent();
    return renderer;
}

VideoOutput::Renderer choose() {
    const QString renderer = openGlRenderer();
    if (renderer.isEmpty()) {
        qCInfo(lcVideoOutput) << "video: software renderer (no OpenGL here)";
        return VideoOutput::Renderer::Software;
    }
    // Matches anywhere in the name and in either case, so "llvmpipe (256 bits)" selects the
    // software renderer.
    static const QRegularExpression onProcessor(QStringLiteral("llvmpipe|softpipe|swrast|software"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (onProcessor.match(renderer).hasMatch()) {
        qCInfo(lcVideoOutput) << "video: software renderer (OpenGL is drawn by the processor:"
                              << renderer << ")";
        return VideoOutput::Renderer::Software;
    }
    qCInfo(lcVideoOutput) << "video: OpenGL renderer on" << renderer;
    return VideoOutput::Renderer::OpenGl;
}

}  // namespace

VideoOutput::Renderer VideoOutput::preferredRenderer() {
    // The probe runs on the first call only. That call needs a running QGuiApplication and its
    // thread, as the offscreen surface does.
    static const Renderer renderer = choose();
    return renderer;
}

VideoOutput::VideoOutput(MediaPlayer* player, QWidget* parent)
    : VideoOutput(player, preferredRenderer(), parent) {}

VideoOutput::VideoOutput(MediaPlayer* player, Renderer renderer, QWidget* parent)
    : QWidget(parent), renderer_(renderer) {
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAccessibleName(QStringLiteral("Video"));

    auto* layout = new QStackedLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* widget = nullptr;
    if (renderer == Renderer::OpenGl) {
        auto* surface = new GlVideoSurface(player, this);
        widget = surface;
        // The same object seen through its other base. The widget tree owns it, so surface_ is
        // never deleted here.
        surface_ = surface;
    } else {
        auto* surface = new SoftwareVideoSurface(player, this);
        widget = surface;
        surface_ = surface;
    }
    layout->addWidget(widget);
    // With both objects on one thread the slot runs inside the emit, before the player's
    // destructor goes on to its core.
    connect(player, &MediaPlayer::closing, this, &VideoOutput::release);
}

VideoOutput::~VideoOutput() {
    // The surface is still alive here: child widgets are deleted later, in the QWidget destructor.
    release();
}

bool VideoOutput::isReady() const {
    return surface_->isReady();
}

QImage VideoOutput::grabFrame() const {
    return surface_->frame();
}

void VideoOutput::release() {
    surface_->release();
}

}  // namespace tandrel
