#pragma once

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "frame_source.h"

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_stream;
struct pw_registry;
struct spa_pod;

namespace tandrel {

// Frames of a PipeWire video stream (the desktop portal's screen cast): a pw_stream consumer
// of 32-bit RGB formats over shared memory, or DMA-BUF that can be mapped. PipeWire delivers
// pictures only when the screen changes; read() hands out the newest at a steady rate and
// repeats it while nothing changes, so the file keeps its frame rate and length.
class PipeWireSource : public FrameSource {
  public:
    // Takes over fd (the remote the portal opened) and records the node. Blocks until the
    // first picture; throws RecorderError.
    PipeWireSource(int fd, quint32 nodeId, int framesPerSecond);
    ~PipeWireSource() override;

    PipeWireSource(const PipeWireSource&) = delete;
    PipeWireSource& operator=(const PipeWireSource&) = delete;

    // Whether a PipeWire daemon answers on this session.
    static bool daemonRunning();

    int width() const override { return width_; }
    int height() const override { return height_; }
    AVPixelFormat pixelFormat() const override { return format_; }
    AVRational timeBase() const override { return AVRational{1, 1000000}; }
    bool read(AVPacket* packet) override;
    int64_t pictureId() const override { return shownId_; }
    int pictureWidth() const override { return shownWidth_; }
    int pictureHeight() const override { return shownHeight_; }

    // Why the stream ended, once read() has answered false.
    QString endReason() const;

  private:
    struct Callbacks;

    void connectStream(quint32 nodeId);
    void onFormat(const spa_pod* param);
    void onPicture();
    void onEnded(const QString& reason);
    void close();

    const int framesPerSecond_;
    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_stream* stream_ = nullptr;
    void* listener_ = nullptr;  // spa_hook
    const quint32 nodeId_;
    pw_registry* registry_ = nullptr;
    void* registryListener_ = nullptr;  // spa_hook

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // The file's size and format: the stream's first.
    int width_ = 0;
    int height_ = 0;
    AVPixelFormat format_ = AV_PIX_FMT_NONE;
    // The stream's current ones (a window cast follows its window's size).
    int streamWidth_ = 0;
    int streamHeight_ = 0;
    AVPixelFormat streamFormat_ = AV_PIX_FMT_NONE;
    bool ended_ = false;
    QString endReason_;
    // The stream thread copies into staging_ and swaps it with latest_; read() swaps a fresh
    // latest_ into shown_, which it keeps handing out until a newer picture comes.
    std::vector<uint8_t> staging_;
    std::vector<uint8_t> latest_;
    std::vector<uint8_t> shown_;
    int latestWidth_ = 0;
    int latestHeight_ = 0;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    bool fresh_ = false;
    int64_t shownId_ = 0;  // counts the pictures swapped into shown_
    int64_t nextFrameUs_ = -1;
};

}  // namespace tandrel
