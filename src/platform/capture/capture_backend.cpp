/*
 * Picks the capture layer from an environment variable, or from Qt's platform name if that is
 * unset or unrecognised.
 */
#include "platform/capture/capture_backend.h"

#include <QGuiApplication>
#include <QtDebug>

#include "platform/capture/portal_capture_layer.h"
#include "platform/capture/x11_capture_layer.h"

namespace tandrel {

CaptureBackend captureBackend() {
    // Trimming and lowercasing let " X11 " match; a value of only spaces counts as unset and gives
    // no warning.
    const QString chosen = qEnvironmentVariable("TANDREL_CAPTURE_BACKEND").trimmed().toLower();
    if (chosen == "x11") {
        return CaptureBackend::X11;
    }
    if (chosen == "portal") {
        return CaptureBackend::Portal;
    }
    if (!chosen.isEmpty()) {
        qWarning("TANDREL_CAPTURE_BACKEND=%s is neither x11 nor portal; choosing by the session",
                 qPrintable(chosen));
    }
    // Qt knows its platform name only once the QGuiApplication exists, so call this after creating
    // it.
    return QGuiApplication::platformName() == QLatin1String("wayland") ? CaptureBackend::Portal
                                                                       : CaptureBackend::X11;
}

std::shared_ptr<CaptureLayer> makeCaptureLayer() {
    if (captureBackend() == CaptureBackend::Portal) {
        return std::make_shared<PortalCaptureLayer>();
    }
    return std::make_shared<X11CaptureLayer>();
}

}  // namespace tandrel
