#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libavutil/time.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QString>

// Every FFmpeg function the program calls. Calls go through FfmpegApi so that no binary of ours
// links the libraries: they are opened when the first recording or probe needs them.
#define TANDREL_FFMPEG_FUNCTIONS(X)                                                               \
    X(av_buffer_create) X(av_buffer_ref) X(av_channel_layout_default) X(av_dict_free) X(av_dict_set) \
    X(av_dict_set_int) X(av_find_input_format)                                                   \
    X(av_frame_alloc) X(av_frame_free) X(av_frame_get_buffer) X(av_frame_make_writable)          \
    X(av_get_pix_fmt_name) X(av_gettime_relative) X(av_image_fill_arrays)                        \
    X(av_image_get_buffer_size) X(av_interleaved_write_frame) X(av_log_set_level)                \
    X(av_opt_set_int) X(av_packet_alloc) X(av_packet_free) X(av_packet_rescale_ts)               \
    X(av_packet_unref) X(av_read_frame) X(av_rescale_q_rnd) X(av_strerror) X(av_write_trailer)    \
    X(avcodec_alloc_context3) X(avcodec_find_encoder_by_name) X(avcodec_free_context)            \
    X(avcodec_get_name) X(avcodec_open2) X(avcodec_parameters_copy)                              \
    X(avcodec_parameters_from_context)                                                           \
    X(avcodec_receive_packet) X(avcodec_send_frame) X(avdevice_register_all)                     \
    X(avformat_alloc_output_context2) X(avformat_close_input) X(avformat_find_stream_info)       \
    X(avformat_free_context) X(avformat_new_stream) X(avformat_open_input)                       \
    X(avformat_write_header) X(avio_closep) X(avio_open) X(sws_alloc_context) X(sws_freeContext)  \
    X(sws_init_context) X(sws_scale_frame) X(swr_alloc_set_opts2) X(swr_convert) X(swr_free)     \
    X(swr_get_delay) X(swr_init) X(swr_set_compensation) X(avcodec_find_encoder)                 \
    X(av_find_best_stream) X(avcodec_find_decoder) X(avcodec_parameters_to_context)             \
    X(avcodec_send_packet) X(avcodec_receive_frame) X(av_seek_frame) \
    X(av_packet_clone) X(av_packet_copy_props) X(av_new_packet) X(av_rescale_q) X(av_frame_unref) \
    X(av_audio_fifo_alloc) X(av_audio_fifo_free) X(av_audio_fifo_write) X(av_audio_fifo_read)   \
    X(av_audio_fifo_size) X(av_channel_layout_copy) X(sws_getContext) X(sws_scale) X(av_frame_move_ref)

namespace tandrel {

struct FfmpegApi {
#define TANDREL_FFMPEG_SLOT(name) decltype(&::name) name = nullptr;
    TANDREL_FFMPEG_FUNCTIONS(TANDREL_FFMPEG_SLOT)
#undef TANDREL_FFMPEG_SLOT
};

// Opens the libraries on the first call (from any thread). Null when they cannot be opened;
// `error`, when given, then says why.
const FfmpegApi* loadFfmpeg(QString* error = nullptr);

// The opened libraries. Throws std::runtime_error when they cannot be opened, so code that
// must report that in its own words calls loadFfmpeg() first.
const FfmpegApi& ffmpeg();

// The text of an FFmpeg error code.
QString ffmpegErrorText(int error);

}  // namespace tandrel
