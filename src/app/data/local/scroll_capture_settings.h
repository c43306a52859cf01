#pragma once

namespace tandrel {

class StorageBox;

// How tall a scrolling capture may grow, kept in the box under "scrollCapture" as
// {"maxHeight": 20000}. A missing, unreadable or out-of-range entry means the default.
class ScrollCaptureSettings {
  public:
    static constexpr const char* kBoxKey = "scrollCapture";
    static constexpr int kDefaultMaxHeight = 20000;
    static constexpr int kMinMaxHeight = 1000;
    static constexpr int kMaxMaxHeight = 100000;

    explicit ScrollCaptureSettings(StorageBox& box);

    int maxHeight() const;
    // Kept within kMinMaxHeight … kMaxMaxHeight.
    void setMaxHeight(int pixels);

  private:
    StorageBox& box_;
};

}  // namespace tandrel
