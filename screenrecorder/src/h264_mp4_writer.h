#pragma once

#include <QString>

#include "av_handles.h"

namespace tandrel {

// A further stream of the file (the sound), added before the file's header is written.
class Mp4ExtraStream {
  public:
    virtual ~Mp4ExtraStream() = default;
    // Throws RecorderError.
    virtual void addStreamTo(AVFormatContext* muxer) = 0;
};

// H.264 (libx264, yuv420p) in a fragmented MP4 file: a fragment of at most a second goes to
// the disk as soon as it is complete, so whatever ends the process, the file holds what was
// recorded until a second before (Mp4Finisher turns it into an ordinary one).
// A keyframe starts every second, so that every fragment can be played on its own.
class H264Mp4Writer {
  public:
    // x264 preset of every recording; the benchmark's ffmpeg reference uses the same one.
    static constexpr char kPreset[] = "ultrafast";

    // Opens the encoder and the file and writes the header; throws RecorderError.
    H264Mp4Writer(const QString& path, int width, int height, int framesPerSecond,
                  Mp4ExtraStream* extra = nullptr);
    ~H264Mp4Writer();

    H264Mp4Writer(const H264Mp4Writer&) = delete;
    H264Mp4Writer& operator=(const H264Mp4Writer&) = delete;

    // Encodes one frame whose pts counts frames; throws RecorderError.
    void write(AVFrame* frame);
    // Writes a packet of the extra stream, its time stamps in that stream's time base;
    // throws RecorderError.
    void writePacket(AVPacket* packet);
    // Drains the encoder and completes the file; throws RecorderError.
    void finish();

    // Lets go of the encoder and the file; the fragments written so far stay.
    void close();

    int framesWritten() const { return framesWritten_; }

  private:
    void openEncoder(int width, int height, int framesPerSecond);
    void openFile(const QString& path, int framesPerSecond, Mp4ExtraStream* extra);
    void drain();

    av::CodecContextPtr encoder_;
    AVFormatContext* muxer_ = nullptr;
    AVStream* stream_ = nullptr;
    av::PacketPtr packet_;
    int framesWritten_ = 0;
};

}  // namespace tandrel
