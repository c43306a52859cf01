#include "app/bindings/recorder_channel_binding.h"

#include "platform/container.h"
#include "screenrecorder/screen_recorder_channel.h"

namespace tandrel {

void RecorderChannelBinding::dependencies() {
    // Tagged like the data layer: it outlives the routes, so a recording survives navigation.
    Container::instance().lazyPut<MethodChannel>(
        [] { return std::static_pointer_cast<MethodChannel>(std::make_shared<ScreenRecorderChannel>()); },
        /*recreatable=*/true, QString::fromLatin1(ScreenRecorderChannel::kChannelName));
}

std::shared_ptr<MethodChannel> RecorderChannelBinding::channel() {
    return Container::instance().find<MethodChannel>(
        QString::fromLatin1(ScreenRecorderChannel::kChannelName));
}

}  // namespace tandrel
