/*
 * Turns a PipeWire screen stream, which delivers pictures irregularly, into packets at a fixed
 * rate. The constructor starts a loop thread, connects the stream and waits for the first picture.
 * On the loop thread, onFormat() records the stream's size and format, onPicture() copies the
 * newest buffer into latest_, and onEnded() notes why the stream is over. The recording's thread
 * calls read(), which paces itself by the monotonic clock and takes over latest_ when it is fresh.
 * mutex_ guards what the two threads share, while the loop lock guards the PipeWire objects;
 * close() takes them down in a fixed order.
 */
#include "pipewire_source.h"

#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <linux/dma-buf.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "libload/pipewire_api.h"
#include "monotonic_clock.h"
#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

namespace {

constexpr auto kFirstPictureWait = std::chrono::seconds(10);
// How far read() may lag behind its frame grid, in microseconds, before it gives up catching up.
constexpr int64_t kCatchUpUs = 1000000;

// The stream formats we take (byte order in memory) and FFmpeg's names for them.
struct FormatPair {
    spa_video_format spa;
    AVPixelFormat av;
};
constexpr FormatPair kFormats[] = {
    {SPA_VIDEO_FORMAT_BGRx, AV_PIX_FMT_BGR0}, {SPA_VIDEO_FORMAT_BGRA, AV_PIX_FMT_BGRA},
    {SPA_VIDEO_FORMAT_RGBx, AV_PIX_FMT_RGB0}, {SPA_VIDEO_FORMAT_RGBA, AV_PIX_FMT_RGBA},
    {SPA_VIDEO_FORMAT_xBGR, AV_PIX_FMT_0BGR}, {SPA_VIDEO_FORMAT_ABGR, AV_PIX_FMT_ABGR},
    {SPA_VIDEO_FORMAT_xRGB, AV_PIX_FMT_0RGB}, {SPA_VIDEO_FORMAT_ARGB, AV_PIX_FMT_ARGB},
};

// Gives AV_PIX_FMT_NONE for a format outside the table, which makes onPicture() skip the stream's
// pictures.
AVPixelFormat avFormatOf(uint32_t spa) {
    for (const FormatPair& pair : kFormats) {
        if (pair.spa == spa) {
            return pair.av;
        }
    }
    return AV_PIX_FMT_NONE;
}

// A DMA-BUF plane the stream did not map: mapped for reading while it is copied.
class DmaBufMapping {
  public:
    // On a failed mmap data_ stays null, so data() tells the caller and the destructor has nothing
    // to undo.
    DmaBufMapping(int fd, size_t size) : fd_(fd), size_(size) {
        void* data = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        if (data == MAP_FAILED) {
            return;
        }
        data_ = static_cast<const uint8_t*>(data);
        // CPU reads of a DMA-BUF must be bracketed by a start and an end sync, or the caches may
        // show stale pixels; the destructor sends the matching end before unmapping.
        sync(DMA_BUF_SYNC_START);
    }
    ~DmaBufMapping() {
        if (data_) {
            sync(DMA_BUF_SYNC_END);
            munmap(const_cast<uint8_t*>(data_), size_);
        }
    }
    const uint8_t* data() const { return data_; }

  private:
    void sync(uint64_t flags) {
        dma_buf_sync sync{flags | DMA_BUF_SYNC_READ};
        ioctl(fd_, DMA_BUF_IOCTL_SYNC, &sync);
    }
    int fd_;
    size_t size_;
    const uint8_t* data_ = nullptr;
};

}  // namespace

// The C callbacks PipeWire calls on the loop thread; self is the PipeWireSource passed when the
// listeners were added.
struct PipeWireSource::Callbacks {
    static void stateChanged(void* self, pw_stream_state, pw_stream_state state,
                             const char* error) {
        if (state == PW_STREAM_STATE_ERROR) {
            static_cast<PipeWireSource*>(self)->onEnded(
                QStringLiteral("the screen stream failed: %1").arg(QString::fromUtf8(error)));
        } else if (state == PW_STREAM_STATE_UNCONNECTED) {
            static_cast<PipeWireSource*>(self)->onEnded(QStringLiteral("the screen stream ended"));
        }
    }
    static void paramChanged(void* self, uint32_t id, const spa_pod* param) {
        // A null param means the format was cleared; the last known one then stays in place until
        // a new one is announced.
        if (id == SPA_PARAM_Format && param) {
            static_cast<PipeWireSource*>(self)->onFormat(param);
        }
    }
    static void process(void* self) { static_cast<PipeWireSource*>(self)->onPicture(); }
    // The cast's node leaving the graph ends it (the stream itself only pauses then).
    static void globalRemoved(void* self, uint32_t id) {
        auto* source = static_cast<PipeWireSource*>(self);
        // The registry reports each object that leaves the graph, so other nodes' ids have to be
        // filtered out.
        if (id == source->nodeId_) {
            source->onEnded(QStringLiteral("the desktop stopped sharing the screen"));
        }
    }

    static pw_registry_events registryEvents() {
        pw_registry_events events{};
        events.version = PW_VERSION_REGISTRY_EVENTS;
        events.global_remove = &globalRemoved;
        return events;
    }

    static pw_stream_events events() {
        pw_stream_events events{};
        events.version = PW_VERSION_STREAM_EVENTS;
        events.state_changed = &stateChanged;
        events.param_changed = &paramChanged;
        events.process = &process;
        return events;
    }
};

// Tries a real connection and drops it again. The loop is never run, because getting a core
// already shows that the daemon's socket accepted the connection.
bool PipeWireSource::daemonRunning() {
    if (loadPipeWire() == nullptr) {
        return false;
    }
    pw_main_loop* loop = pipeWire().pw_main_loop_new(nullptr);
    if (!loop) {
        return false;
    }
    pw_context* context =
        pipeWire().pw_context_new(pipeWire().pw_main_loop_get_loop(loop), nullptr, 0);
    pw_core* core = context ? pipeWire().pw_context_connect(context, nullptr, 0) : nullptr;
    const bool running = core != nullptr;
    if (core) {
        pipeWire().pw_core_disconnect(core);
    }
    if (context) {
        pipeWire().pw_context_destroy(context);
    }
    pipeWire().pw_main_loop_destroy(loop);
    return running;
}

// A constructor that throws gets no destructor call, so each failure after this point has to
// release what was built so far through close().
PipeWireSource::PipeWireSource(int fd, quint32 nodeId, int framesPerSecond)
    : framesPerSecond_(framesPerSecond), nodeId_(nodeId) {
    QString missing;
    if (loadPipeWire(&missing) == nullptr) {
        ::close(fd);
        throw RecorderError(recorder_error::kPipeWireUnavailable, missing);
    }
    loop_ = pipeWire().pw_thread_loop_new("tandrel-screen", nullptr);
    context_ =
        loop_ ? pipeWire().pw_context_new(pipeWire().pw_thread_loop_get_loop(loop_), nullptr, 0)
              : nullptr;
    // PipeWire has not been given fd yet, so this branch still closes it by hand. Once
    // pw_context_connect_fd() is called, PipeWire owns it and closes it, even when connecting
    // fails.
    if (!context_ || pipeWire().pw_thread_loop_start(loop_) < 0) {
        ::close(fd);
        close();
        throw RecorderError(recorder_error::kPipeWireUnavailable, "cannot start PipeWire");
    }
    // The loop thread is already running, so PipeWire objects may only be touched under its lock.
    pipeWire().pw_thread_loop_lock(loop_);
    core_ = pipeWire().pw_context_connect_fd(context_, fd, nullptr, 0);
    if (!core_) {
        pipeWire().pw_thread_loop_unlock(loop_);
        close();
        throw RecorderError(recorder_error::kPipeWireUnavailable,
                            "cannot reach PipeWire through the portal's remote");
    }
    try {
        connectStream(nodeId);
    } catch (const RecorderError&) {
        // The lock must be given up before close(), which stops the loop thread; that thread needs
        // the lock to finish.
        pipeWire().pw_thread_loop_unlock(loop_);
        close();
        throw;
    }
    pipeWire().pw_thread_loop_unlock(loop_);

    // The wait starts only after the loop lock is released, since the loop thread needs that lock
    // to deliver the format and the first picture. A picture that arrived before this line is not
    // missed, because the predicate is checked first.
    std::unique_lock lock(mutex_);
    const bool answered =
        changed_.wait_for(lock, kFirstPictureWait, [this] { return !latest_.empty() || ended_; });
    // An ended stream counts as a failure even if a picture came before the end.
    if (!answered || ended_) {
        const QString reason = ended_ ? endReason_ : QStringLiteral("no picture came from the screen stream");
        // Holding mutex_ into close() could deadlock: close() waits for the loop lock, which the
        // loop thread holds while a callback waits for mutex_.
        lock.unlock();
        close();
        throw RecorderError(ended_ ? recorder_error::kStreamEnded : recorder_error::kRecordingFailed,
                            reason);
    }
}

PipeWireSource::~PipeWireSource() {
    close();
}

// Makes the stream and its listeners, then offers the formats. The caller holds the loop lock and
// cleans up through close() when this throws.
void PipeWireSource::connectStream(quint32 nodeId) {
    stream_ = pipeWire().pw_stream_new(
        core_, "tandrel-recording",
        pipeWire().pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                     PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    if (!stream_) {
        throw RecorderError(recorder_error::kPipeWireUnavailable, "cannot make a PipeWire stream");
    }
    // PipeWire keeps pointers to the event table and the hook instead of copying them. The table
    // is therefore static, and the hook lives on the heap until close() has destroyed the stream.
    static const pw_stream_events events = Callbacks::events();
    auto* hook = new spa_hook{};
    listener_ = hook;
    pipeWire().pw_stream_add_listener(stream_, hook, &events, this);
    registry_ = pw_core_get_registry(core_, PW_VERSION_REGISTRY, 0);
    if (registry_) {
        static const pw_registry_events registryEvents = Callbacks::registryEvents();
        auto* registryHook = new spa_hook{};
        registryListener_ = registryHook;
        pw_registry_add_listener(registry_, registryHook, &registryEvents, this);
    }

    // The pod is built inside this buffer, so the buffer has to outlive the connect call that
    // reads params.
    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    spa_rectangle size{1920, 1080}, minSize{1, 1}, maxSize{16384, 16384};
    // Pictures faster than the recording's rate would only be copied to be dropped: the
    // producer is asked for at most that many (variable rate, as screen casts are).
    spa_fraction rate{0, 1}, minRate{0, 1}, maxRate{uint32_t(framesPerSecond_), 1};
    spa_fraction maxFrameRate{uint32_t(framesPerSecond_), 1}, lowest{1, 1};
    const spa_pod* params[1];
    // In the format choice the first entry is the preferred value and the rest are the
    // alternatives, preferred one included, hence 9 for eight formats. A format added here also
    // needs its pair in kFormats, or its pictures are skipped.
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
        SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(9, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx,
                               SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA,
                               SPA_VIDEO_FORMAT_xBGR, SPA_VIDEO_FORMAT_ABGR, SPA_VIDEO_FORMAT_xRGB,
                               SPA_VIDEO_FORMAT_ARGB),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&size, &minSize, &maxSize),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&rate, &minRate, &maxRate),
        SPA_FORMAT_VIDEO_maxFramerate,
        SPA_POD_CHOICE_RANGE_Fraction(&maxFrameRate, &lowest, &maxFrameRate)));
    // Without the realtime flag PipeWire calls process on the loop thread, the same one that
    // reports formats, so onPicture() may copy and lock, and staging_ needs no guard. MAP_BUFFERS
    // has shared memory mapped before the pictures arrive.
    const int connected = pipeWire().pw_stream_connect(
        stream_, PW_DIRECTION_INPUT, nodeId,
        pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS), params, 1);
    if (connected < 0) {
        throw RecorderError(recorder_error::kPipeWireUnavailable,
                            "cannot connect to the portal's screen stream");
    }
}

// Runs at the first negotiation and again whenever the stream changes its size or format, then
// answers with the buffers and metadata wanted for it.
void PipeWireSource::onFormat(const spa_pod* param) {
    spa_video_info_raw info{};
    if (spa_format_video_raw_parse(param, &info) < 0) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // The file keeps the first size; later pictures are scaled into it.
        streamWidth_ = int(info.size.width);
        streamHeight_ = int(info.size.height);
        streamFormat_ = avFormatOf(info.format);
        // Set by the first usable size only. A picture is accepted only after that, and the
        // constructor waits for a picture, so width(), height() and pixelFormat() can be read
        // later without the lock.
        if (width_ == 0) {
            width_ = streamWidth_;
            height_ = streamHeight_;
            format_ = streamFormat_;
        }
    }
    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_pod* params[2];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(8, 2, 16), SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd) |
                                 (1 << SPA_DATA_DmaBuf))));
    // Asks for the header metadata in which onPicture() looks for the corrupted flag.
    params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type,
        SPA_POD_Id(SPA_META_Header), SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header))));
    pipeWire().pw_stream_update_params(stream_, params, 2);
}

// Copies the newest buffer out and returns each dequeued buffer to the stream, since the producer
// has only a limited number to fill. An early return added after the dequeue loop would have to
// queue the taken buffer first.
void PipeWireSource::onPicture() {
    // Only the newest waiting picture matters.
    pw_buffer* taken = nullptr;
    while (pw_buffer* next = pipeWire().pw_stream_dequeue_buffer(stream_)) {
        if (taken) {
            pipeWire().pw_stream_queue_buffer(stream_, taken);
        }
        taken = next;
    }
    if (!taken) {
        return;
    }
    spa_buffer* buffer = taken->buffer;
    const auto* header = static_cast<const spa_meta_header*>(
        spa_buffer_find_meta_data(buffer, SPA_META_Header, sizeof(spa_meta_header)));
    const spa_data& plane = buffer->datas[0];
    int width, height;
    AVPixelFormat format;
    {
        std::lock_guard lock(mutex_);
        width = streamWidth_;
        height = streamHeight_;
        // The converter takes one format; a stream that changes it is left out until it
        // changes back.
        format = streamFormat_ == format_ ? format_ : AV_PIX_FMT_NONE;
    }
    // The formats in kFormats all take four bytes a pixel.
    const size_t row = size_t(width) * 4;
    // A buffer can arrive without a new picture, for example with an empty chunk; it is then only
    // handed back.
    const bool usable = buffer->n_datas > 0 && plane.chunk && plane.chunk->size > 0 &&
                        !(header && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED)) &&
                        width > 0 && format != AV_PIX_FMT_NONE;
    if (usable) {
        // Lives until the end of this block, so the sync and the unmapping are done before the
        // buffer goes back to the producer.
        std::optional<DmaBufMapping> mapping;
        const uint8_t* data = static_cast<const uint8_t*>(plane.data);
        if (!data && plane.type == SPA_DATA_DmaBuf) {
            mapping.emplace(int(plane.fd), size_t(plane.maxsize + plane.mapoffset));
            data = mapping->data() ? mapping->data() + plane.mapoffset : nullptr;
        }
        const size_t stride = plane.chunk->stride > 0 ? size_t(plane.chunk->stride) : row;
        // The offset is taken modulo the plane's size, as SPA defines it; the maximum with 1
        // avoids a division by zero for an empty plane.
        const size_t offset = plane.chunk->offset % std::max<uint32_t>(plane.maxsize, 1);
        // The last row needs no padding: 100x50 pixels with a stride of 512 need 512 * 49 + 400 =
        // 25488 bytes, not 25600.
        const bool fits = stride >= row && offset + stride * (height - 1) + row <= plane.maxsize;
        if (data && fits) {
            // The slow copy runs without mutex_, so read() is held up only by the swap below. Rows
            // are packed here, which drops the stride's padding.
            staging_.resize(row * height);
            for (int y = 0; y < height; ++y) {
                std::memcpy(staging_.data() + row * y, data + offset + stride * y, row);
            }
            std::lock_guard lock(mutex_);
            // A picture read() has not fetched yet is replaced, and its memory becomes the next
            // staging buffer.
            staging_.swap(latest_);
            latestWidth_ = width;
            latestHeight_ = height;
            fresh_ = true;
            changed_.notify_all();
        }
    }
    pipeWire().pw_stream_queue_buffer(stream_, taken);
}

void PipeWireSource::onEnded(const QString& reason) {
    std::lock_guard lock(mutex_);
    // The first reason is kept, since one failure can be reported by more than one callback.
    if (!ended_) {
        ended_ = true;
        endReason_ = reason;
    }
    changed_.notify_all();
}

QString PipeWireSource::endReason() const {
    std::lock_guard lock(mutex_);
    return endReason_;
}

// Waits for the next slot of the frame grid and fills the packet with the newest picture, or with
// the last one again. Returns false once the stream has ended.
bool PipeWireSource::read(AVPacket* packet) {
    const int64_t interval = 1000000 / framesPerSecond_;
    const int64_t now = monotonicNowUs();
    // Behind the grid (the encoder was held up) the missed frames follow at once, so the file
    // keeps its rate; only after a long stall does the grid start again from now.
    if (nextFrameUs_ < 0 || now - nextFrameUs_ > kCatchUpUs) {
        nextFrameUs_ = now;
    } else if (nextFrameUs_ > now) {
        std::this_thread::sleep_for(std::chrono::microseconds(nextFrameUs_ - now));
    }
    // The stamp is the planned slot, not the actual wake-up time, so late wake-ups do not make the
    // timestamps jitter.
    const int64_t pts = nextFrameUs_;
    nextFrameUs_ += interval;
    {
        std::lock_guard lock(mutex_);
        if (ended_) {
            return false;
        }
        // The swap hands the old shown_ memory back for reuse. shownId_ moves only here, so an
        // unchanged pictureId() means a repeated picture.
        if (fresh_) {
            shown_.swap(latest_);
            shownWidth_ = latestWidth_;
            shownHeight_ = latestHeight_;
            fresh_ = false;
            ++shownId_;
        }
    }
    // The packet refers to the shown picture, which stays until the next read.
    packet->buf = ffmpeg().av_buffer_create(shown_.data(), int(shown_.size()),
                                            [](void*, uint8_t*) {}, nullptr, AV_BUFFER_FLAG_READONLY);
    if (!packet->buf) {
        throw RecorderError(recorder_error::kRecordingFailed, "out of memory");
    }
    packet->data = shown_.data();
    packet->size = int(shown_.size());
    packet->pts = pts;
    packet->dts = pts;
    return true;
}

// Copes with a partly built source, because each pointer is checked and then cleared. The order
// matters: the proxies and the stream go before the core, the core before the context, and the
// loop last.
void PipeWireSource::close() {
    if (loop_) {
        pipeWire().pw_thread_loop_lock(loop_);
        if (registry_) {
            spa_hook_remove(static_cast<spa_hook*>(registryListener_));
            pipeWire().pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
            registry_ = nullptr;
        }
        if (stream_) {
            pipeWire().pw_stream_destroy(stream_);
            stream_ = nullptr;
        }
        if (core_) {
            pipeWire().pw_core_disconnect(core_);
            core_ = nullptr;
        }
        // Stopping joins the loop thread, so the lock has to be free by now.
        pipeWire().pw_thread_loop_unlock(loop_);
        pipeWire().pw_thread_loop_stop(loop_);
    }
    if (context_) {
        pipeWire().pw_context_destroy(context_);
        context_ = nullptr;
    }
    if (loop_) {
        pipeWire().pw_thread_loop_destroy(loop_);
        loop_ = nullptr;
    }
    // The hooks are linked into PipeWire's listener lists, so they are freed only after the
    // registry hook is removed, the stream destroyed and the thread stopped.
    delete static_cast<spa_hook*>(listener_);
    listener_ = nullptr;
    delete static_cast<spa_hook*>(registryListener_);
    registryListener_ = nullptr;
}

}  // namespace tandrel
