/*
 * Ties each FFmpeg object to a unique_ptr that frees it with the matching FFmpeg call, so an early
 * return or an exception releases it too.
 */
#pragma once

// Owning handles for the FFmpeg objects the recorder uses.

#include "libload/ffmpeg_api.h"

#include <memory>

namespace tandrel::av {

// For contexts opened for reading: closing also closes the input. The call nulls the pointer it is
// given, here just the parameter's copy.
struct InputContextDeleter {
    void operator()(AVFormatContext* context) const { ffmpeg().avformat_close_input(&context); }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { ffmpeg().avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { ffmpeg().av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { ffmpeg().av_packet_free(&packet); }
};
// Unlike the others, this call takes the pointer itself, not its address.
struct SwsContextDeleter {
    void operator()(SwsContext* context) const { ffmpeg().sws_freeContext(context); }
};

using InputContextPtr = std::unique_ptr<AVFormatContext, InputContextDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using SwsContextPtr = std::unique_ptr<SwsContext, SwsContextDeleter>;

}  // namespace tandrel::av
