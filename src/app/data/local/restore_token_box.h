#pragma once

#include "screenrecorder/portal_recorder_channel.h"

namespace tandrel {

class StorageBox;

// The desktop portal's screen-cast restore token in the storage box, under the member who
// recorded: another member signed in on this box never starts a recording without the dialog.
// The newest token replaces the one before; signing out erases it with the box.
class RestoreTokenBox : public RestoreTokenStore {
  public:
    static constexpr const char* kKey = "screen_cast_restore_token";

    explicit RestoreTokenBox(StorageBox& box);
    QString restoreToken() const override;
    void setRestoreToken(const QString& token) override;

  private:
    StorageBox& box_;
};

}  // namespace tandrel
