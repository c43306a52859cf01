/*
 * Cuts a range out of an H.264 recording into a new MP4, copying compressed pictures where it can
 * and encoding again the groups of pictures that can't be cut by copying. A TrimJob checks the
 * streams, finds the picture visible at the start, opens the output and then reads the source
 * again, collecting one group at a time and settling it when the next keyframe arrives. Sound
 * packets go to SoundRecut from the same loop. Output times count from the first picture shown,
 * for picture and sound alike. The result gets its final name only after the job has finished.
 */
#include "platform/media/video_trimmer.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/media/gop_reencoder.h"
#include "platform/media/h264_splice.h"
#include "platform/media/media_input.h"
#include "platform/media/staged_file.h"
#include "platform/media/sound_recut.h"

namespace tandrel {

namespace {

using Group = std::vector<media::PacketPtr>;

// Seeks land this much before the cut: a keyframe's decoding time can be earlier than the time
// it is shown, and the sound decoder settles on the packets before the first kept sample.
constexpr int64_t kSeekMargin = 1000000;  // microseconds
const QString kCannotWrite = QStringLiteral("The trimmed file can't be written");

// The YUVJ formats are the full-range variants of the same planar 8-bit layouts. Others, such as
// 10-bit 4:2:0, fall to the default, and the constructor then refuses the file before opening an
// output.
bool encodable(int format) {
    switch (format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUV422P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUV444P:
    case AV_PIX_FMT_YUVJ444P:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void refuse(const QString& why) {
    throw MediaJobError(
        QStringLiteral("This video can't be trimmed without encoding all of it again: %1").arg(why));
}

// One trim: the input, the output and the group of pictures read since the last keyframe.
class TrimJob {
  public:
    // The order of the steps counts: the bounds need the video stream's time base, findFirstShown
    // needs from_, and openOutput needs firstShown_ for the start of the sound. The control is
    // kept by reference and must outlive the job.
    TrimJob(const QString& source, const QString& tempPath, VideoTrimmer::Range range,
            const MediaJobControl& control)
        : control_(control), input_(MediaInput::open(source)) {
        const int video = ffmpeg().av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1,
                                                       nullptr, 0);
        if (video < 0) {
            throw MediaJobError(QStringLiteral("This file has no picture to trim."));
        }
        video_ = input_->streams[video];
        const AVCodecParameters& picture = *video_->codecpar;
        if (picture.codec_id != AV_CODEC_ID_H264) {
            refuse(QStringLiteral("its picture is %1, not H.264.")
                       .arg(ffmpeg().avcodec_get_name(picture.codec_id)));
        }
        splice_.emplace(picture.extradata, picture.extradata_size);
        if (!splice_->isValid()) {
            refuse(QStringLiteral("its H.264 stream keeps no parameter sets in the file's index."));
        }
        if (!encodable(picture.format)) {
            refuse(QStringLiteral("its pixel format is not one the H.264 encoder takes."));
        }
        const int sound = ffmpeg().av_find_best_stream(input_.get(), AVMEDIA_TYPE_AUDIO, -1,
                                                       video, nullptr, 0);
        sound_ = sound >= 0 ? input_->streams[sound] : nullptr;

        from_ = MediaInput::toStream(range.from, *video_);
        to_ = MediaInput::toStream(range.to, *video_);
        firstShown_ = findFirstShown();
        openOutput(tempPath, range.to);
    }

    void run() {
        seekToStart();
        media::PacketPtr packet(ffmpeg().av_packet_alloc());
        if (!packet) {
            throw MediaJobError(QStringLiteral("Out of memory."));
        }
        const auto write = [this](AVPacket* out) { writePacket(out); };
        bool videoDone = false;
        for (;;) {
            if (control_.cancelled.load()) {
                throw MediaJobCancelled();
            }
            const int result = ffmpeg().av_read_frame(input_.get(), packet.get());
            if (result == AVERROR_EOF) {
                break;
            }
            MediaInput::check(result, QStringLiteral("The recording can't be read"));
            const AVStream* stream = input_->streams[packet->stream_index];
            if (stream == video_ && !videoDone) {
                videoDone = takePicture(*packet);
            } else if (sound_ != nullptr && stream == sound_) {
                soundRecut_->feed(packet.get(), write);
            }
            ffmpeg().av_packet_unref(packet.get());
            // Picture and sound need not reach the end of the cut at the same point in the file,
            // so both must be past it before reading stops.
            if (videoDone && (!soundRecut_ || soundRecut_->isDone())) {
                break;
            }
        }
        // At the end of the file no further keyframe closes the last group, so it is ended here.
        // With videoDone set, that has happened already.
        if (!videoDone) {
            endGroup();
        }
        if (soundRecut_) {
            soundRecut_->finish(write);
        }
        MediaInput::check(ffmpeg().av_write_trailer(output_), kCannotWrite);
        // Read before closing, since avio_closep frees the I/O context and sets pb to null. An
        // earlier write error takes precedence over the result of the close.
        const int error = output_->pb->error;
        const int closed = ffmpeg().avio_closep(&output_->pb);
        MediaInput::check(error < 0 ? error : closed, kCannotWrite);
        control_.report(1.0);
    }

    ~TrimJob() {
        if (output_ != nullptr) {
            if (output_->pb != nullptr) {
                ffmpeg().avio_closep(&output_->pb);
            }
            ffmpeg().avformat_free_context(output_);
        }
    }

  private:
    // The time of the picture shown at the cut's start: the last one at or before it in the
    // group that holds it.
    int64_t findFirstShown() {
        // Packets come in decoding order, so the scan goes on through the group for the largest
        // time not after from_: with pictures at 0, 40 and 80 and from_ at 50, the result is 40.
        // If from_ lies before the first picture, the earliest one is taken.
        seekToStart();
        media::PacketPtr packet(ffmpeg().av_packet_alloc());
        std::optional<int64_t> shown;
        std::optional<int64_t> earliest;
        int keyframes = 0;
        while (ffmpeg().av_read_frame(input_.get(), packet.get()) >= 0) {
            const bool picture = packet->stream_index == video_->index;
            const int64_t pts = packet->pts;
            const bool key = packet->flags & AV_PKT_FLAG_KEY;
            ffmpeg().av_packet_unref(packet.get());
            if (!picture || pts == AV_NOPTS_VALUE) {
                continue;
            }
            // The first keyframe does not end the scan, even when it is past from_: its group then
            // supplies the earliest time. A later keyframe past from_ means the group holding the
            // cut has been read.
            if (key && ++keyframes > 1 && pts > from_) {
                break;
            }
            earliest = std::min(earliest.value_or(pts), pts);
            if (pts <= from_) {
                shown = std::max(shown.value_or(pts), pts);
            }
        }
        if (!earliest) {
            throw MediaJobError(QStringLiteral("The trim starts after the recording's end."));
        }
        return shown.value_or(*earliest);
    }

    void seekToStart() {
        // One second is 90000 ticks in a 1/90000 time base, so a cut at 270000 looks for a
        // keyframe at or before 180000.
        const int64_t at = from_ - MediaInput::toStream(kSeekMargin, *video_);
        // Near the start there is no keyframe before `at`: the first one after it is the first.
        if (ffmpeg().av_seek_frame(input_.get(), video_->index, at, AVSEEK_FLAG_BACKWARD) < 0) {
            MediaInput::check(ffmpeg().av_seek_frame(input_.get(), video_->index, at, 0),
                              QStringLiteral("The recording can't be read"));
        }
    }

    void openOutput(const QString& path, int64_t to) {
        const QByteArray url = "file:" + QFile::encodeName(path);
        MediaInput::check(
            ffmpeg().avformat_alloc_output_context2(&output_, nullptr, "mp4", url.constData()),
            kCannotWrite);
        AVStream* picture = ffmpeg().avformat_new_stream(output_, nullptr);
        if (picture == nullptr) {
            throw MediaJobError(QStringLiteral("Out of memory."));
        }
        MediaInput::check(ffmpeg().avcodec_parameters_copy(picture->codecpar, video_->codecpar),
                          kCannotWrite);
        picture->codecpar->codec_tag = 0;
        picture->time_base = video_->time_base;
        picture->avg_frame_rate = video_->avg_frame_rate;
        outputVideo_ = picture;
        if (sound_ != nullptr) {
            // Sound starts with the first shown picture, not at the requested start, which can
            // fall between two pictures.
            const int64_t start = MediaInput::toMicroseconds(firstShown_, *video_);
            // The last sound packet decodes whole, padding and all: the stream's length says
            // where its sound ends.
            int64_t end = to;
            if (sound_->duration > 0) {
                const int64_t first = sound_->start_time != AV_NOPTS_VALUE ? sound_->start_time : 0;
                end = std::min(end, MediaInput::toMicroseconds(first + sound_->duration, *sound_));
            }
            soundRecut_.emplace(*sound_, output_, start, end);
        }
        MediaInput::check(ffmpeg().avio_open(&output_->pb, url.constData(), AVIO_FLAG_WRITE),
                          kCannotWrite);
        AVDictionary* options = nullptr;
        // Index first, as recordings are written: playable while it downloads.
        ffmpeg().av_dict_set(&options, "movflags", "+faststart", 0);
        const int result = ffmpeg().avformat_write_header(output_, &options);
        ffmpeg().av_dict_free(&options);
        MediaInput::check(result, kCannotWrite);
    }

    // Returns true once no later picture can be kept.
    bool takePicture(const AVPacket& packet) {
        if (packet.pts == AV_NOPTS_VALUE || packet.dts == AV_NOPTS_VALUE) {
            refuse(QStringLiteral("some of its pictures have no time."));
        }
        // A keyframe closes the group before it, which is settled even when this one is past the
        // end. A group whose keyframe is at or after to_ has nothing to keep, since pictures shown
        // before their keyframe are refused below.
        if ((packet.flags & AV_PKT_FLAG_KEY) && !group_.empty()) {
            endGroup();
            if (packet.pts >= to_) {
                return true;
            }
        }
        if (group_.empty() && !(packet.flags & AV_PKT_FLAG_KEY)) {
            return false;  // before the first keyframe after the seek: nothing refers to it
        }
        if (!group_.empty() && packet.pts < group_.front()->pts) {
            // A picture shown before its group's keyframe refers to the group before.
            refuse(QStringLiteral("its groups of pictures are open."));
        }
        group_.emplace_back(ffmpeg().av_packet_clone(&packet));
        if (!group_.back()) {
            throw MediaJobError(QStringLiteral("Out of memory."));
        }
        const int64_t span = std::max<int64_t>(to_ - firstShown_, 1);
        control_.report(std::clamp(double(packet.pts - firstShown_) / double(span), 0.0, 0.99));
        return false;
    }

    void endGroup() {
        // Moved out first so that group_ is empty again whichever way this returns; takePicture
        // relies on that to start the next group.
        Group group = std::move(group_);
        group_.clear();
        size_t kept = 0;
        bool ordered = true;
        for (size_t i = 0; i < group.size(); ++i) {
            const bool keep = group[i]->pts >= firstShown_ && group[i]->pts < to_;
            kept += keep ? 1 : 0;
            if (i > 0 && group[i]->pts < group[i - 1]->pts) {
                ordered = false;
            }
        }
        if (kept == 0) {
            return;
        }
        // Copied as it is when the group's keyframe and the pictures up to the cut's end stay
        // and nothing shown before the end is decoded after it.
        const bool startsAtKey = group.front()->pts >= firstShown_;
        // With to_ at 100, pictures decoded as 0, 40, 80, 120 are copied up to 80. Decoded as 0,
        // 120, 40, 80 they are encoded again, because 40 and 80 may refer to 120. A group whose
        // keyframe is before firstShown_ but which has pictures to keep is encoded again too.
        if (startsAtKey && (kept == group.size() || ordered)) {
            for (media::PacketPtr& packet : group) {
                if (packet->pts >= to_) {
                    break;
                }
                copy(*packet);
            }
            return;
        }
        GopReencoder encoder(*video_, *splice_);
        for (media::PacketPtr& packet : encoder.reencode(group, firstShown_, to_)) {
            place(*packet);
        }
        afterEncoded_ = true;
    }

    void copy(AVPacket& packet) {
        // Just the first keyframe copied after an encoded group needs this; the flag is then
        // cleared and later packets pass unchanged.
        if (afterEncoded_ && (packet.flags & AV_PKT_FLAG_KEY)) {
            // Back to the file's own parameter sets after the encoder's.
            const QByteArray& sets = splice_->parameterSets();
            media::PacketPtr joined(ffmpeg().av_packet_alloc());
            if (!joined || ffmpeg().av_new_packet(joined.get(), int(sets.size()) + packet.size) < 0) {
                throw MediaJobError(QStringLiteral("Out of memory."));
            }
            std::copy(sets.begin(), sets.end(), reinterpret_cast<char*>(joined->data));
            std::copy(packet.data, packet.data + packet.size, joined->data + sets.size());
            ffmpeg().av_packet_copy_props(joined.get(), &packet);
            afterEncoded_ = false;
            place(*joined);
            return;
        }
        place(packet);
    }

    // Moves a packet to the output's timeline: with firstShown_ at 180000, a pts of 183600 becomes
    // 3600. Copied and encoded pictures both pass here, so the encoded ones must arrive with times
    // on the source's timeline.
    void place(AVPacket& packet) {
        packet.pts -= firstShown_;
        packet.dts -= firstShown_;
        packet.pos = -1;
        packet.stream_index = outputVideo_->index;
        writePacket(&packet);
    }

    // The muxer takes over the packet's reference and holds packets back until it can order them
    // by decoding time, so picture and sound may be handed over unevenly.
    void writePacket(AVPacket* packet) {
        MediaInput::check(ffmpeg().av_interleaved_write_frame(output_, packet), kCannotWrite);
    }

    const MediaJobControl& control_;
    media::InputPtr input_;
    AVStream* video_ = nullptr;
    AVStream* sound_ = nullptr;
    std::optional<H264Splice> splice_;
    int64_t from_ = 0;
    int64_t to_ = 0;
    // In the video stream's time base, like from_ and to_; not after from_ unless the pictures
    // found start later.
    int64_t firstShown_ = 0;
    AVFormatContext* output_ = nullptr;
    AVStream* outputVideo_ = nullptr;
    std::optional<SoundRecut> soundRecut_;
    // Packets since the last keyframe, in decoding order; when not empty, front() is that
    // keyframe.
    Group group_;
    bool afterEncoded_ = false;
};

}  // namespace

void VideoTrimmer::trim(const QString& source, const QString& target, Range range,
                        const MediaJobControl& control) {
    if (!range.isValid()) {
        throw MediaJobError(QStringLiteral("The trim's start must come before its end."));
    }
    // Declared outside the job's scope: the job is destroyed, with its output closed, before
    // commit renames the file. After an exception the destructor here removes the partial file.
    StagedFile file(target);
    {
        TrimJob job(source, file.tempPath(), range, control);
        job.run();
    }
    file.commit();
}

MediaJobOutcome VideoTrimmer::trimBeside(const QString& source, Range range,
                                         const MediaJobControl& control) {
    // The name is chosen inside the job too, so a standard exception from any of these steps ends
    // as an outcome instead of reaching the caller.
    return runMediaJob([&] {
        const QString target = StagedFile::freeSibling(source, QStringLiteral("-trimmed"),
                                                        QStringLiteral("mp4"));
        trim(source, target, range, control);
        return target;
    });
}

}  // namespace tandrel
