/*
 * Ties each FFmpeg object to a unique_ptr whose deleter calls the matching free function through
 * ffmpeg(), so early returns and exceptions release it too. A null handle never reaches its
 * deleter.
 */
#pragma once

// Owning handles for the FFmpeg objects the trim and the GIF export use.

#include "libload/ffmpeg_api.h"

#include <memory>

namespace tandrel::media {

// Closes the input as well as freeing the context. FFmpeg takes the pointer's address and nulls
// it, which changes only this parameter and not the unique_ptr.
struct InputDeleter {
    void operator()(AVFormatContext* context) const { ffmpeg().avformat_close_input(&context); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* context) const { ffmpeg().avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { ffmpeg().av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { ffmpeg().av_packet_free(&packet); }
};
// This free function takes the pointer itself, not its address.
struct SwsDeleter {
    void operator()(SwsContext* context) const { ffmpeg().sws_freeContext(context); }
};
struct SwrDeleter {
    void operator()(SwrContext* context) const { ffmpeg().swr_free(&context); }
};
struct FifoDeleter {
    void operator()(AVAudioFifo* fifo) const { ffmpeg().av_audio_fifo_free(fifo); }
};

using InputPtr = std::unique_ptr<AVFormatContext, InputDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using SwsPtr = std::unique_ptr<SwsContext, SwsDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;
using FifoPtr = std::unique_ptr<AVAudioFifo, FifoDeleter>;

}  // namespace tandrel::media
