#include "app/bindings/recorder_channel_binding.h"

#include "app/data/local/restore_token_box.h"
#include "platform/capture/capture_backend.h"
#include "platform/container.h"
#include "platform/storage_box.h"
#include "screenrecorder/portal_recorder_channel.h"
#include "screenrecorder/screen_recorder_channel.h"

namespace tandrel {

namespace {

// The recorder of the layer the screenshots use: X11's, or the portal's on Wayland.
std::shared_ptr<MethodChannel> makeChannel() {
    if (captureBackend() == CaptureBackend::Portal) {
        return std::make_shared<PortalRecorderChannel>(
            std::make_shared<RestoreTokenBox>(StorageBox::open()));
    }
    return std::make_shared<ScreenRecorderChannel>();
}

}  // namespace

void RecorderChannelBinding::dependencies() {
    // Tagged like the data layer: it outlives the routes, so a recording survives navigation.
    Container::instance().lazyPut<MethodChannel>(
        &makeChannel, /*recreatable=*/true, QString::fromLatin1(ScreenRecorderChannel::kChannelName));
}

std::shared_ptr<MethodChannel> RecorderChannelBinding::channel() {
    return Container::instance().find<MethodChannel>(
        QString::fromLatin1(ScreenRecorderChannel::kChannelName));
}

}  // namespace tandrel
