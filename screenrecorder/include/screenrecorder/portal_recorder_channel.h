#pragma once

#include <memory>

#include "screenrecorder/method_channel.h"

namespace tandrel {

class PortalScreenCast;
class ScreenRecorderChannel;

// Where the channel keeps the portal's restore token between recordings (the application
// keeps it per member); the newest token replaces the one before.
class RestoreTokenStore {
  public:
    virtual ~RestoreTokenStore() = default;
    virtual QString restoreToken() const = 0;
    virtual void setRestoreToken(const QString& token) = 0;
};

// The channel "screenrecorder" on Wayland: what to record is chosen in the desktop portal's
// screen-cast dialog (skipped while a kept restore token holds), the frames come from
// PipeWire, and encoding, files, methods and errors are those of ScreenRecorderChannel, plus:
// PORTAL_UNAVAILABLE (no portal, or none with a screen cast or with that kind of source),
// CANCELLED (the member dismissed the dialog), PIPEWIRE_UNAVAILABLE, STREAM_ENDED (the
// stream ended before its first picture).
class PortalRecorderChannel : public MethodChannel {
    Q_OBJECT

  public:
    explicit PortalRecorderChannel(std::shared_ptr<RestoreTokenStore> tokens,
                                   QObject* parent = nullptr);
    ~PortalRecorderChannel() override;

    QCoro::Task<MethodResult> invokeMethod(const QString& method,
                                           const QVariantMap& arguments = {}) override;

    bool isRecording() const;
    // The channel that encodes the stream: its sound signals are this channel's too.
    ScreenRecorderChannel* recorder() const { return recorder_.get(); }

  private:
    QCoro::Task<MethodResult> start(QVariantMap arguments, bool oneWindow);
    QCoro::Task<MethodResult> stop(QString method);

    std::shared_ptr<RestoreTokenStore> tokens_;
    std::unique_ptr<ScreenRecorderChannel> recorder_;
    std::unique_ptr<PortalScreenCast> cast_;
    bool opening_ = false;
};

}  // namespace tandrel
