// The media runtime on FFmpeg: the reader demuxes and decodes the first
// video and the first audio stream of a file into bottom-up RGB rows and
// interleaved 16-bit PCM; the writer encodes bottom-up RGB frames as wmv2 in
// ASF. Built as its own shared object, loaded by the program at run time.
#include "media/WmvCore.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

using namespace wm;

// The reader treats a larger picture as 0 by 0 and the writer refuses it. At the limit a 32-bit
// picture takes 4096 * 4096 * 4 = 67108864 bytes, which still fits the 32-bit sample_size.
constexpr int max_side = 4096;
// The unit of the times that the reader hands out and the writer takes: one second is 10000000.
constexpr AVRational hundred_ns{1, 10000000};
// Decoded samples held for one stream while the other catches up.
constexpr size_t max_pending = 512;
// For pictures this limit is met long before the count: a 640 by 480 frame in 24 bits takes 921600
// bytes, so the 73rd pending frame reaches it.
constexpr size_t max_pending_bytes = size_t(64) << 20;

// UTF-16 to UTF-8, for file names and profile text. Null gives an empty string. Looking at text[1]
// stays inside the string, since at worst it is the terminator.
std::string utf8_of(const char16_t* text)
{
    std::string out;
    for (; text && *text; ++text) {
        uint32_t c = *text;
        if (c >= 0xD800 && c < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written below as F0 9F 98
            // 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[1] - 0xDC00);
            ++text;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The shift binds tighter than the or: 0xE9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 =
            // A9.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Bytes per pixel. The 0 for an unknown subtype doubles as the test for a supported one in
// set_output_type and set_input_type, so a format added here needs its case in pixel_format_of
// too.
int bytes_of(uint32_t subtype)
{
    switch (subtype) {
    case subtype_rgb555:
    case subtype_rgb565:
        return 2;
    case subtype_rgb24:
        return 3;
    case subtype_rgb32:
        return 4;
    default:
        return 0;
    }
}

// DIB byte orders: 16-bit words little-endian, 24 and 32 bits blue first.
AVPixelFormat pixel_format_of(uint32_t subtype)
{
    switch (subtype) {
    case subtype_rgb555:
        return AV_PIX_FMT_RGB555LE;
    case subtype_rgb565:
        return AV_PIX_FMT_RGB565LE;
    case subtype_rgb24:
        return AV_PIX_FMT_BGR24;
    case subtype_rgb32:
        return AV_PIX_FMT_BGR0;
    default:
        return AV_PIX_FMT_NONE;
    }
}

// Builds the whole description from subtype and size. Rows are packed with no padding between
// them, as convert_picture and write_sample also assume: 320 by 240 in 24 bits gives a sample_size
// of 230400. The positive height marks a bottom-up picture.
MediaType video_type(uint32_t subtype, int32_t w, int32_t h)
{
    MediaType t{};
    t.major = major_video;
    t.subtype = subtype;
    t.fixed_size = 1;
    t.format_type = format_video_info;
    const int bpp = bytes_of(subtype);
    t.sample_size = static_cast<uint32_t>(w * h * bpp);
    t.video.source = {0, 0, w, h};
    t.video.target = {0, 0, w, h};
    t.video.bit_rate = static_cast<uint32_t>(w * h * bpp * 8 * 30);
    t.video.bitmap = {w, h, 1, static_cast<uint16_t>(bpp * 8), 0, t.sample_size};
    return t;
}

// A sample on the heap, made by the reader for its output and by the writer's allocate_sample for
// the caller to fill. There is no reference count: one release deletes it, and the pointer it gave
// out dies with it.
class MemBuffer final : public Buffer
{
public:
    std::vector<uint8_t> bytes;

    Result get_buffer_and_length(uint8_t** data, uint32_t* length) override
    {
        // Either out pointer may be null. An empty buffer reports a null data pointer, which
        // write_sample refuses.
        if (data)
            *data = bytes.empty() ? nullptr : bytes.data();
        if (length)
            *length = static_cast<uint32_t>(bytes.size());
        return ok;
    }
    void release() override { delete this; }
};

// One converted frame: packed picture rows or interleaved PCM, already in the output type that was
// set when it was decoded.
struct Decoded
{
    // In 100 ns units, counted from the start of the file rather than from the container's own
    // first stamp.
    uint64_t time;
    uint64_t duration;
    std::vector<uint8_t> bytes;
};

// One offered stream with its decoder and its queue of converted samples. pending_bytes must equal
// the sum of the sizes in pending, so whatever pushes, pops or clears the queue adjusts both.
struct Track
{
    int index = -1; // in the container
    // 0 while the stream is not offered; otherwise from 1, and the output index is this less 1.
    uint16_t number = 0;
    AVCodecContext* codec = nullptr;
    std::deque<Decoded> pending;
    size_t pending_bytes = 0;
    // Set once the file is read out and the decoder drained, so that ready_track stops waiting for
    // this track.
    bool ended = false;
};

// Pull-driven: get_next_sample asks ready_track, which calls read_more until each live track has a
// sample; read_more decodes a packet, and receive and convert queue the results. Conversion
// happens at decoding, so an output type applies to pictures decoded after it is set. release
// deletes the reader, and the destructor frees the FFmpeg state.
class Reader final : public SyncReader
{
public:
    ~Reader() override { close(); }

    Result open(const char16_t* file) override
    {
        // Drops the state of an earlier file, so one reader can open several in turn.
        close();
        const std::string path = utf8_of(file);
        // A failed open has already freed the context, so there is nothing to close here; the
        // later failure has to go through close_failed.
        if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0) {
            format_ = nullptr;
            return fail;
        }
        if (avformat_find_stream_info(format_, nullptr) < 0)
            return close_failed();
        // The two streams are picked independently; a negative index means the file has none of
        // that kind.
        const int v = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const int a = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        // Numbers are given without gaps: video 1 and audio 2 when both open, but audio gets 1
        // when it is alone.
        uint16_t next = 1;
        // A stream whose decoder is missing or refuses it is not offered.
        if (v >= 0 && open_codec(video_, v))
            video_.number = next++;
        if (a >= 0 && open_codec(audio_, a))
            audio_.number = next++;
        // A picture size out of range becomes 0 by 0. The stream stays listed, but convert_picture
        // then drops its frames.
        if (video_.number) {
            width_ = video_.codec->width;
            height_ = video_.codec->height;
            if (width_ <= 0 || height_ <= 0 || width_ > max_side || height_ > max_side)
                width_ = height_ = 0;
            video_out_ = video_type(subtype_rgb24, width_, height_);
        }
        if (audio_.number) {
            // Sound comes out as mono or stereo: a six-channel stream is mixed down to 2. An
            // unknown rate is kept as 0, which makes convert_sound refuse the frames.
            const int ch = audio_.codec->ch_layout.nb_channels;
            out_channels_ = ch >= 2 ? 2 : 1;
            out_rate_ = audio_.codec->sample_rate > 0 ? audio_.codec->sample_rate : 0;
            audio_out_ = audio_type();
        }
        return ok;
    }

    // Without an open file this fails but still stores 0.
    Result stream_count(uint32_t* count) override
    {
        if (!count)
            return invalid_arg;
        *count = (video_.number ? 1u : 0u) + (audio_.number ? 1u : 0u);
        return format_ ? ok : fail;
    }

    // index is a position from 0 among the offered streams, while the number handed back counts
    // from 1.
    Result stream_info(uint32_t index, uint16_t* number, uint32_t* major) override
    {
        const Track* t = track_at(index);
        if (!t || !number || !major)
            return invalid_arg;
        *number = t->number;
        *major = t == &video_ ? major_video : major_audio;
        return ok;
    }

    Result output_for_stream(uint16_t number, uint32_t* output) override
    {
        // Number 0 is refused on its own, because it would otherwise match a track that is not
        // offered.
        if (!output || number == 0 || (number != video_.number && number != audio_.number))
            return invalid_arg;
        *output = number - 1u;
        return ok;
    }

    Result get_output_type(uint32_t output, MediaType* type) override
    {
        const Track* t = track_of_output(output);
        if (!t || !type)
            return invalid_arg;
        *type = t == &video_ ? video_out_ : audio_out_;
        return ok;
    }

    Result get_output_format_count(uint32_t output, uint32_t* count) override
    {
        // The 4 must agree with the list in get_output_format.
        const Track* t = track_of_output(output);
        if (!t || !count)
            return invalid_arg;
        *count = t == &video_ ? 4 : 1;
        return ok;
    }

    Result get_output_format(uint32_t output, uint32_t index, MediaType* type) override
    {
        const Track* t = track_of_output(output);
        if (!t || !type)
            return invalid_arg;
        if (t == &audio_) {
            if (index != 0)
                return invalid_arg;
            *type = audio_type();
            return ok;
        }
        static constexpr uint32_t offered[] = {subtype_rgb24, subtype_rgb32, subtype_rgb555,
                                               subtype_rgb565};
        if (index >= 4)
            return invalid_arg;
        *type = video_type(offered[index], width_, height_);
        return ok;
    }

    // Only the subtype is taken from the caller. The rest is rebuilt from the file's own size, so
    // this cannot ask for scaling. Pictures already pending keep the layout they were converted
    // to.
    Result set_output_type(uint32_t output, const MediaType& type) override
    {
        Track* t = track_of_output(output);
        if (!t)
            return invalid_arg;
        if (t == &video_) {
            if (!bytes_of(type.subtype))
                return invalid_arg;
            video_out_ = video_type(type.subtype, width_, height_);
        } else if (type.subtype != subtype_pcm) {
            return invalid_arg;
        }
        return ok;
    }

    // Moves reading to start; the second argument is ignored. The seek goes to a point at or
    // before start, and get_next_sample then drops what comes earlier.
    Result set_range(uint64_t start, int64_t) override
    {
        if (!format_)
            return fail;
        range_start_ = start;
        if (start == 0 && !started_)
            return ok;
        // From 100 ns units to FFmpeg's microseconds: 20000000 becomes 2000000. The container's
        // stamps need not begin at 0, so its start is added, the reverse of what time_of does.
        const int64_t ts = av_rescale_q(static_cast<int64_t>(start), hundred_ns, AV_TIME_BASE_Q);
        if (av_seek_frame(format_, -1, ts + start_offset(), AVSEEK_FLAG_BACKWARD) < 0 &&
            av_seek_frame(format_, -1, ts + start_offset(), AVSEEK_FLAG_ANY) < 0)
            return fail;
        // The decoders still hold reference pictures from the old position, and after a drain they
        // take no packets until flushed. Samples queued from the old position must go as well,
        // together with their byte count.
        for (Track* t : {&video_, &audio_}) {
            if (t->codec)
                avcodec_flush_buffers(t->codec);
            t->pending.clear();
            t->pending_bytes = 0;
            t->ended = false;
        }
        file_ended_ = false;
        return ok;
    }

    // Hands out the next sample of either stream, earliest first; the stream number asked for is
    // ignored, and the one the sample came from is reported. The caller owns the buffer and must
    // release it. Every out pointer but sample may be null.
    Result get_next_sample(uint16_t, Buffer** sample, uint64_t* time, uint64_t* duration,
                           uint32_t* flags, uint32_t* output, uint16_t* stream_number) override
    {
        if (!format_ || !sample)
            return fail;
        *sample = nullptr;
        // From here on set_range seeks even for a start of 0, since the file position has moved.
        started_ = true;
        for (;;) {
            Track* t = ready_track();
            if (!t)
                return no_more_samples;
            Decoded d = std::move(t->pending.front());
            t->pending.pop_front();
            // The size has to be read before the bytes are moved into the buffer below.
            t->pending_bytes -= d.bytes.size();
            // The start of the sample decides: one that begins before the range is dropped even if
            // it lasts into it.
            if (d.time < range_start_)
                continue;
            auto* b = new MemBuffer;
            b->bytes = std::move(d.bytes);
            *sample = b;
            if (time)
                *time = d.time;
            if (duration)
                *duration = d.duration;
            if (flags)
                *flags = 0;
            if (output)
                *output = t->number - 1u;
            if (stream_number)
                *stream_number = t->number;
            return ok;
        }
    }

    void release() override { delete this; }

private:
    AVFormatContext* format_ = nullptr;
    Track video_, audio_;
    // The size fixed at open, to which every picture is scaled even if the stream changes size
    // midway.
    int32_t width_ = 0, height_ = 0;
    MediaType video_out_{}, audio_out_{};
    int out_channels_ = 0, out_rate_ = 0;
    uint64_t range_start_ = 0;
    bool started_ = false;
    // Set when no more packets can be read. The following read_more then marks the tracks as
    // ended.
    bool file_ended_ = false;
    SwsContext* scale_ = nullptr;
    std::vector<uint8_t> scaled_; // the scaler's rows, top first, with room past each
    SwrContext* resample_ = nullptr;
    // What the resampler was made for; a frame that differs makes it anew.
    int resample_format_ = -1;
    int resample_rate_ = 0;
    int resample_channels_ = 0;
    // Allocated by the first read_more and reused for each packet and frame until close.
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;

    // 16-bit PCM at the file's rate. For 44100 Hz stereo a block is 2 * 2 = 4 bytes and a second
    // 176400; sample_size is one block, not the length of the samples handed out.
    MediaType audio_type() const
    {
        MediaType t{};
        t.major = major_audio;
        t.subtype = subtype_pcm;
        t.fixed_size = 1;
        t.format_type = format_wave_format_ex;
        const auto ch = static_cast<uint16_t>(out_channels_);
        t.audio = {1,
                   ch,
                   static_cast<uint32_t>(out_rate_),
                   static_cast<uint32_t>(out_rate_ * ch * 2),
                   static_cast<uint16_t>(ch * 2),
                   16};
        t.sample_size = t.audio.block_align;
        return t;
    }

    // On failure codec is null again and the track keeps number 0, since open only numbers a track
    // when this returns true.
    bool open_codec(Track& t, int index)
    {
        AVStream* s = format_->streams[index];
        const AVCodec* c = avcodec_find_decoder(s->codecpar->codec_id);
        if (!c)
            return false;
        t.codec = avcodec_alloc_context3(c);
        if (!t.codec || avcodec_parameters_to_context(t.codec, s->codecpar) < 0 ||
            avcodec_open2(t.codec, c, nullptr) < 0) {
            avcodec_free_context(&t.codec);
            return false;
        }
        t.index = index;
        return true;
    }

    // The container's first time in microseconds, 0 if unknown. time_of subtracts it and set_range
    // adds it, so the two must keep using the same value.
    int64_t start_offset() const
    {
        return format_->start_time != AV_NOPTS_VALUE ? format_->start_time : 0;
    }

    // By position among the offered streams. The result points at a member, so callers tell video
    // from audio by comparing addresses.
    Track* track_at(uint32_t index)
    {
        Track* list[2];
        uint32_t n = 0;
        if (video_.number)
            list[n++] = &video_;
        if (audio_.number)
            list[n++] = &audio_;
        return index < n ? list[index] : nullptr;
    }

    Track* track_of_output(uint32_t output)
    {
        // The number is tested first because 0 - 1u wraps round: an absent track would otherwise
        // answer to output 0xFFFFFFFF.
        if (video_.number && output == video_.number - 1u)
            return &video_;
        if (audio_.number && output == audio_.number - 1u)
            return &audio_;
        return nullptr;
    }

    // The track whose next sample comes first once every live track has one.
    Track* ready_track()
    {
        // Samples can only be ordered by time once both tracks show their next one, so this reads
        // on while a live track has none.
        for (;;) {
            bool need = false;
            for (Track* t : {&video_, &audio_})
                if (t->number && t->pending.empty() && !t->ended)
                    need = true;
            // If one track has nothing for a long stretch, the other fills up. Waiting then stops
            // and its samples go out, so memory stays bounded at the price of strict order between
            // the streams.
            bool full = false;
            for (Track* t : {&video_, &audio_})
                if (t->pending.size() >= max_pending || t->pending_bytes >= max_pending_bytes)
                    full = true;
            if (!need || full)
                break;
            if (!read_more())
                break;
        }
        // The comparison is strict, so at equal times the picture goes before the sound.
        Track* best = nullptr;
        for (Track* t : {&video_, &audio_})
            if (!t->pending.empty() &&
                (!best || t->pending.front().time < best->pending.front().time))
                best = t;
        return best;
    }

    // One packet decoded, or the decoders drained at the end; false when
    // nothing more can come.
    bool read_more()
    {
        if (!packet_)
            packet_ = av_packet_alloc();
        if (!frame_)
            frame_ = av_frame_alloc();
        if (!packet_ || !frame_)
            return false;
        // The drained frames were queued by the call before this one, so only now is nothing left
        // to come.
        if (file_ended_) {
            for (Track* t : {&video_, &audio_})
                t->ended = true;
            return false;
        }
        const int r = av_read_frame(format_, packet_);
        // Any read error counts as the end of the file, not just a true end.
        if (r < 0) {
            file_ended_ = true;
            for (Track* t : {&video_, &audio_})
                if (t->codec) {
                    // A null packet starts draining: the decoder gives up the frames it held back.
                    // Returning true lets ready_track look at them before the tracks end.
                    avcodec_send_packet(t->codec, nullptr);
                    receive(*t);
                }
            return true;
        }
        for (Track* t : {&video_, &audio_})
            if (t->codec && packet_->stream_index == t->index) {
                // A packet the decoder refuses is skipped and reading goes on. Taking all frames
                // out after each packet keeps the decoder ready to accept the next.
                if (avcodec_send_packet(t->codec, packet_) >= 0)
                    receive(*t);
            }
        // av_read_frame hands over a reference with each packet, including those of streams that
        // are not used, so it is dropped on every path.
        av_packet_unref(packet_);
        return true;
    }

    // A packet may yield no frame, one or several. The loop ends when the decoder wants more
    // input, is drained or fails.
    void receive(Track& t)
    {
        while (avcodec_receive_frame(t.codec, frame_) >= 0) {
            convert(t);
            av_frame_unref(frame_);
        }
    }

    uint64_t time_of(const Track& t) const
    {
        // A frame without any stamp follows on the last pending sample: one at 400000 lasting
        // 400000 puts it at 800000.
        int64_t ts = frame_->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE)
            ts = frame_->pts;
        if (ts == AV_NOPTS_VALUE)
            return t.pending.empty() ? 0 : t.pending.back().time + t.pending.back().duration;
        const AVStream* s = format_->streams[t.index];
        // With a time base of 1/1000 and a container start of 500000 microseconds, stamp 1500
        // becomes 15000000 - 5000000 = 10000000, one second. A result before the start is clamped
        // to 0, as the time is unsigned.
        int64_t out = av_rescale_q(ts, s->time_base, hundred_ns);
        out -= av_rescale_q(start_offset(), AV_TIME_BASE_Q, hundred_ns);
        return out > 0 ? static_cast<uint64_t>(out) : 0;
    }

    // Turns frame_ into a queued sample. A frame that cannot be converted is left out without an
    // error, and reading continues with the next.
    void convert(Track& t)
    {
        Decoded d{};
        d.time = time_of(t);
        const AVStream* s = format_->streams[t.index];
        // Often 0 when the container gives none. Sound then gets its duration from the sample
        // count; a picture keeps 0.
        d.duration = frame_->pkt_duration > 0 ? static_cast<uint64_t>(av_rescale_q(
                                                    frame_->pkt_duration, s->time_base, hundred_ns))
                                              : 0;
        if (&t == &video_) {
            if (!convert_picture(d.bytes))
                return;
        } else if (!convert_sound(d.bytes, d.duration)) {
            return;
        }
        t.pending_bytes += d.bytes.size();
        t.pending.push_back(std::move(d));
    }

    bool convert_picture(std::vector<uint8_t>& out)
    {
        if (width_ == 0 || frame_->width <= 0 || frame_->height <= 0)
            return false;
        const AVPixelFormat to = pixel_format_of(video_out_.subtype);
        // Reuses the context while sizes and formats stay the same and replaces it when they
        // change, which covers both a stream that changes midway and a new output subtype.
        scale_ = sws_getCachedContext(scale_, frame_->width, frame_->height,
                                      static_cast<AVPixelFormat>(frame_->format), width_, height_,
                                      to, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scale_)
            return false;
        const int row = width_ * bytes_of(video_out_.subtype);
        // The scaler writes whole blocks of pixels: for many widths some tens
        // of bytes past a row's end, which in a bottom-up picture is the row
        // before it, and past the buffer's end. It draws into rows with room
        // to spare, copied out bottom-up.
        const int pitch = (row + 63) / 64 * 64 + 64;
        // A row of 966 bytes (322 pixels in 24 bits) gets a pitch of 1024 + 64 = 1088. At least 64
        // spare bytes follow each row, even when its length is a multiple of 64.
        scaled_.assign(static_cast<size_t>(pitch) * static_cast<size_t>(height_), 0);
        uint8_t* dst[4] = {scaled_.data(), nullptr, nullptr, nullptr};
        int stride[4] = {pitch, 0, 0, 0};
        sws_scale(scale_, frame_->data, frame_->linesize, 0, frame_->height, dst, stride);
        out.resize(static_cast<size_t>(row) * static_cast<size_t>(height_));
        // Row y from the top goes to place height - 1 - y, so in a picture 240 high the top row is
        // stored last, at row * 239.
        for (int y = 0; y < height_; ++y)
            std::memcpy(out.data() + static_cast<size_t>(row) * (height_ - 1 - y),
                        scaled_.data() + static_cast<size_t>(pitch) * y, static_cast<size_t>(row));
        return true;
    }

    bool convert_sound(std::vector<uint8_t>& out, uint64_t& duration)
    {
        // The frame's own layout tells how many planes its data has: a frame
        // without one cannot be read, whatever the stream's header said.
        const int channels = frame_->ch_layout.nb_channels;
        if (out_rate_ <= 0 || frame_->nb_samples <= 0 || channels <= 0 || frame_->format < 0)
            return false;
        const int rate = frame_->sample_rate > 0 ? frame_->sample_rate : out_rate_;
        // A damaged stream may change its format, rate or channels midway.
        if (resample_ && (resample_format_ != frame_->format || resample_rate_ != rate ||
                          resample_channels_ != channels))
            swr_free(&resample_);
        // Made at the first frame and again after a change. Its output layout and rate stay those
        // announced by audio_type.
        if (!resample_) {
            AVChannelLayout to{};
            av_channel_layout_default(&to, out_channels_);
            AVChannelLayout from{};
            if (av_channel_layout_copy(&from, &frame_->ch_layout) < 0)
                av_channel_layout_default(&from, channels);
            const int r =
                swr_alloc_set_opts2(&resample_, &to, AV_SAMPLE_FMT_S16, out_rate_, &from,
                                    static_cast<AVSampleFormat>(frame_->format), rate, 0, nullptr);
            // A layout can own memory. The resampler has its own copies by now, so both are
            // released whether or not the set-up worked.
            av_channel_layout_uninit(&from);
            av_channel_layout_uninit(&to);
            if (r < 0 || swr_init(resample_) < 0) {
                swr_free(&resample_);
                return false;
            }
            // Remembered only after a successful init, so the comparison above describes the
            // resampler in use.
            resample_format_ = frame_->format;
            resample_rate_ = rate;
            resample_channels_ = channels;
        }
        // An upper bound that includes samples the resampler still holds from earlier frames; the
        // buffer is cut to the true count afterwards.
        const int room = swr_get_out_samples(resample_, frame_->nb_samples);
        if (room <= 0)
            return false;
        out.resize(static_cast<size_t>(room) * static_cast<size_t>(out_channels_) * 2);
        uint8_t* dst[1] = {out.data()};
        // extended_data rather than data, because planar sound with more than eight channels has
        // more planes than data can list.
        const int n =
            swr_convert(resample_, dst, room, const_cast<const uint8_t**>(frame_->extended_data),
                        frame_->nb_samples);
        if (n <= 0)
            return false;
        out.resize(static_cast<size_t>(n) * static_cast<size_t>(out_channels_) * 2);
        // 1024 samples at 44100 Hz give 232199 units, about 23 ms.
        if (duration == 0)
            duration = static_cast<uint64_t>(n) * 10000000u / static_cast<uint64_t>(out_rate_);
        return true;
    }

    Result close_failed()
    {
        close();
        return fail;
    }

    // Works from any state, as the frees accept null, and leaves the reader as if no file had been
    // opened. open, a failed open and the destructor rely on that.
    void close()
    {
        // The decoder must be freed before the assignment, which overwrites the only pointer to
        // it.
        for (Track* t : {&video_, &audio_}) {
            avcodec_free_context(&t->codec);
            *t = Track{};
        }
        if (format_)
            avformat_close_input(&format_);
        // Unlike the other frees this one does not clear the pointer, so it is done by hand.
        sws_freeContext(scale_);
        scale_ = nullptr;
        swr_free(&resample_);
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        width_ = height_ = 0;
        started_ = file_ended_ = false;
        range_start_ = 0;
    }
};

// ---- the writer

struct ProfileData final : public Profile
{
    // The same values load_profile_by_data falls back on when the text lacks an attribute.
    int32_t width = 320, height = 240;
    int64_t bit_rate = 500000;
    bool video = true;

    void release() override { delete this; }
};

// The value of attribute name="..." (any case) in the text, or fallback.
int64_t attribute(const std::string& text, const char* name, int64_t fallback)
{
    // Only the text is lowered, so name must be given in lower case. The first match counts:
    // biWidth="640" is found as biwidth and gives 640.
    std::string lower = text;
    // The unsigned char matters: std::tolower is undefined for negative values, which the bytes of
    // non-ASCII text would be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string key = std::string(name) + "=\"";
    const size_t at = lower.find(key);
    if (at == std::string::npos)
        return fallback;
    int64_t v = 0;
    size_t i = at + key.size();
    bool any = false;
    // Reading stops once the value reaches 1000000000, so it stays below 10000000000 however many
    // digits follow.
    while (i < lower.size() && lower[i] >= '0' && lower[i] <= '9' && v < 1000000000) {
        v = v * 10 + (lower[i++] - '0');
        any = true;
    }
    // A value that does not begin with a digit counts as missing: "-240" gives the fallback.
    return any ? v : fallback;
}

class ProfileManagerImpl final : public ProfileManager
{
public:
    // Searches the text for a few attributes instead of parsing it as XML. The tag must be in
    // lower case. The caller releases the profile, and may do so once set_profile has copied its
    // values.
    Result load_profile_by_data(const char16_t* text, Profile** profile) override
    {
        if (!text || !profile)
            return invalid_arg;
        *profile = nullptr;
        const std::string t = utf8_of(text);
        if (t.find("<profile") == std::string::npos)
            return fail;
        auto* p = new ProfileData;
        p->width = static_cast<int32_t>(attribute(t, "biwidth", 320));
        p->height = static_cast<int32_t>(attribute(t, "biheight", 240));
        p->bit_rate = attribute(t, "bitrate", 500000);
        // Without this mark the profile has no video, and a writer given it reports no inputs.
        p->video =
            t.find("\"vids\"") != std::string::npos || t.find("\"VIDS\"") != std::string::npos;
        // The encoder wants even sides within the reader's limits.
        if (p->width < 16 || p->width > max_side || p->height < 16 || p->height > max_side ||
            p->width % 2 || p->height % 2 || p->bit_rate <= 0) {
            delete p;
            return fail;
        }
        *profile = p;
        return ok;
    }
    void release() override { delete this; }
};

// Call order: set_profile, set_output_filename, set_input_type if the default does not suit,
// begin_writing, write_sample for each frame, end_writing. writing_ locks the settings in between.
// Only end_writing drains the encoder and writes the trailer; a release before it just closes the
// file.
class WriterImpl final : public Writer
{
public:
    ~WriterImpl() override { close(); }

    Result set_profile(Profile* profile) override
    {
        // The cast is unchecked, so the profile must come from this module's profile manager.
        auto* p = static_cast<ProfileData*>(profile);
        if (!p || writing_)
            return invalid_arg;
        width_ = p->width;
        height_ = p->height;
        bit_rate_ = p->bit_rate;
        has_video_ = p->video;
        // Resets the input to 24-bit bottom-up frames of the profile's size, so set_input_type has
        // to come after set_profile.
        input_ = video_type(subtype_rgb24, width_, height_);
        return ok;
    }

    Result set_output_filename(const char16_t* file) override
    {
        if (!file || writing_)
            return invalid_arg;
        path_ = utf8_of(file);
        return ok;
    }

    Result get_input_count(uint32_t* count) override
    {
        if (!count)
            return invalid_arg;
        *count = has_video_ ? 1 : 0;
        return ok;
    }

    Result get_input_type(uint32_t input, MediaType* type) override
    {
        if (!has_video_ || input != 0 || !type)
            return invalid_arg;
        *type = input_;
        return ok;
    }

    Result get_input_format_count(uint32_t input, uint32_t* count) override
    {
        if (!has_video_ || input != 0 || !count)
            return invalid_arg;
        *count = 4;
        return ok;
    }

    Result get_input_format(uint32_t input, uint32_t index, MediaType* type) override
    {
        // The order differs from the reader's list, so an index does not mean the same format in
        // both.
        static constexpr uint32_t offered[] = {subtype_rgb555, subtype_rgb565, subtype_rgb24,
                                               subtype_rgb32};
        if (!has_video_ || input != 0 || index >= 4 || !type)
            return invalid_arg;
        *type = video_type(offered[index], width_, height_);
        return ok;
    }

    Result set_input_type(uint32_t input, const MediaType& type) override
    {
        if (!has_video_ || input != 0 || writing_ || !bytes_of(type.subtype))
            return invalid_arg;
        // The frame size may differ from the profile's, since write_sample scales it. A negative
        // height is allowed and means top-down rows.
        const BitmapHeader& b = type.video.bitmap;
        if (b.width <= 0 || b.width > max_side || b.height == 0 || b.height > max_side ||
            b.height < -max_side)
            return invalid_arg;
        // Kept whole, unlike the reader's set_output_type: write_sample takes width, height and
        // subtype from it.
        input_ = type;
        return ok;
    }

    Result begin_writing() override
    {
        if (writing_ || path_.empty())
            return fail;
        // The container is ASF whatever extension the path has.
        if (avformat_alloc_output_context2(&format_, nullptr, "asf", path_.c_str()) < 0 || !format_)
            return fail_close();
        if (has_video_) {
            const AVCodec* c = avcodec_find_encoder(AV_CODEC_ID_WMV2);
            if (!c)
                return fail_close();
            stream_ = avformat_new_stream(format_, nullptr);
            codec_ = avcodec_alloc_context3(c);
            if (!stream_ || !codec_)
                return fail_close();
            codec_->width = width_;
            codec_->height = height_;
            // Milliseconds, the unit write_sample stamps frames in. The 30 frames a second below
            // are nominal; the stamps decide the timing.
            codec_->time_base = {1, 1000};
            codec_->framerate = {30, 1};
            codec_->pix_fmt = AV_PIX_FMT_YUV420P;
            codec_->bit_rate = bit_rate_;
            codec_->gop_size = 30;
            // The container wants the codec's set-up data in its header rather than in the
            // packets. The flag only works if set before avcodec_open2.
            if (format_->oformat->flags & AVFMT_GLOBALHEADER)
                codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            if (avcodec_open2(codec_, c, nullptr) < 0 ||
                avcodec_parameters_from_context(stream_->codecpar, codec_) < 0)
                return fail_close();
            // Only a request: avformat_write_header may choose another time base, which is why
            // encode rescales each packet.
            stream_->time_base = {1, 1000};
            frame_ = av_frame_alloc();
            packet_ = av_packet_alloc();
            if (!frame_ || !packet_)
                return fail_close();
            // av_frame_get_buffer sizes the planes from these three fields, so they come first.
            frame_->format = AV_PIX_FMT_YUV420P;
            frame_->width = width_;
            frame_->height = height_;
            if (av_frame_get_buffer(frame_, 0) < 0)
                return fail_close();
        }
        // The file is opened only after the encoder is ready, so a failed encoder set-up does not
        // touch what is on disk.
        if (avio_open(&format_->pb, path_.c_str(), AVIO_FLAG_WRITE) < 0)
            return fail_close();
        if (avformat_write_header(format_, nullptr) < 0)
            return fail_close();
        // Set only once the header is out, so end_writing cannot write a trailer without one.
        // Starting last_pts_ at -1 lets a first frame at time 0 through.
        writing_ = true;
        last_pts_ = -1;
        return ok;
    }

    Result allocate_sample(uint32_t size, Buffer** sample) override
    {
        if (!sample)
            return invalid_arg;
        // Zero filled. The caller releases it after write_sample, which neither keeps nor frees
        // it.
        auto* b = new MemBuffer;
        b->bytes.assign(size, 0);
        *sample = b;
        return ok;
    }

    Result write_sample(uint32_t input, uint64_t time, uint32_t, Buffer* sample) override
    {
        if (!writing_ || !has_video_ || input != 0 || !sample)
            return fail;
        uint8_t* data = nullptr;
        uint32_t length = 0;
        sample->get_buffer_and_length(&data, &length);
        const BitmapHeader& b = input_.video.bitmap;
        const int bpp = bytes_of(input_.subtype);
        const int rows = b.height < 0 ? -b.height : b.height;
        const int row = b.width * bpp;
        // Multiplied in 64 bits. Rows are taken as packed, without padding; a longer buffer is
        // accepted and the excess ignored.
        if (!data || length < static_cast<uint64_t>(row) * static_cast<uint64_t>(rows))
            return invalid_arg;
        // 100 ns units to milliseconds: 333333 gives 33 and 666666 gives 66, but 339999 gives 33
        // again.
        const auto pts = static_cast<int64_t>(time / 10000);
        // The stamps must rise; a frame at a time already written is dropped.
        if (pts <= last_pts_)
            return ok;
        scale_ = sws_getCachedContext(scale_, b.width, rows, pixel_format_of(input_.subtype),
                                      width_, height_, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                      nullptr, nullptr);
        // The encoder may still hold the frame's buffer from the call before; this gives the frame
        // one of its own before it is overwritten.
        if (!scale_ || av_frame_make_writable(frame_) < 0)
            return fail;
        // A positive height is a bottom-up frame: start at its last row.
        const uint8_t* src[4] = {b.height > 0 ? data + static_cast<size_t>(row) * (rows - 1) : data,
                                 nullptr, nullptr, nullptr};
        // The negative stride walks back up the buffer: a bottom-up 320 by 240 frame in 24 bits
        // starts at 960 * 239 = 229440 and steps by -960.
        const int stride[4] = {b.height > 0 ? -row : row, 0, 0, 0};
        sws_scale(scale_, src, stride, 0, rows, frame_->data, frame_->linesize);
        frame_->pts = pts;
        last_pts_ = pts;
        return encode(frame_) ? ok : fail;
    }

    // Closes the file even when draining or the trailer fails, and reports the failure afterwards.
    // Path, profile and input type are kept.
    Result end_writing() override
    {
        if (!writing_)
            return fail;
        bool good = true;
        // A null frame makes the encoder give up the packets it still holds. They must be written
        // before the trailer.
        if (codec_)
            good = encode(nullptr);
        if (av_write_trailer(format_) < 0)
            good = false;
        close();
        return good ? ok : fail;
    }

    void release() override { delete this; }

private:
    int32_t width_ = 320, height_ = 240;
    int64_t bit_rate_ = 500000;
    // False until a profile with video is set, so the input calls refuse before that.
    bool has_video_ = false;
    MediaType input_{};
    std::string path_;
    bool writing_ = false;
    int64_t last_pts_ = -1;
    AVFormatContext* format_ = nullptr;
    AVStream* stream_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scale_ = nullptr;

    // Sends one frame, or null to drain, and writes every packet that comes out; there may be
    // none. Wanting more input and being drained both count as success.
    bool encode(AVFrame* frame)
    {
        if (avcodec_send_frame(codec_, frame) < 0)
            return false;
        for (;;) {
            const int r = avcodec_receive_packet(codec_, packet_);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return false;
            av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            // The muxer takes over the packet's reference and leaves it blank, so packet_ can be
            // filled again on the next turn.
            const int w = av_interleaved_write_frame(format_, packet_);
            av_packet_unref(packet_);
            if (w < 0)
                return false;
        }
    }

    Result fail_close()
    {
        close();
        return fail;
    }

    void close()
    {
        if (format_) {
            // avformat_free_context does not close a file opened with avio_open, so that is done
            // first, while pb can still be reached.
            if (format_->pb)
                avio_closep(&format_->pb);
            avformat_free_context(format_);
            format_ = nullptr;
        }
        // The stream belongs to format_ and went with it; only the pointer is cleared.
        stream_ = nullptr;
        avcodec_free_context(&codec_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        sws_freeContext(scale_);
        scale_ = nullptr;
        writing_ = false;
    }
};

} // namespace

extern "C" {

// Exported under its plain C name so that the program can look it up after loading the library.
// The first two arguments are ignored. On success the caller owns the reader and ends it with
// release.
__attribute__((visibility("default"))) wm::Result WMCreateSyncReader(void*, uint32_t,
                                                                     wm::SyncReader** reader)
{
    if (!reader)
        return wm::invalid_arg;
    *reader = nullptr;
    // Fails at once if the FFmpeg in use was built without the ASF demuxer, rather than at the
    // first open.
    if (!av_find_input_format("asf"))
        return wm::fail;
    *reader = new Reader;
    return wm::ok;
}

__attribute__((visibility("default"))) wm::Result WMCreateWriter(void*, wm::Writer** writer)
{
    if (!writer)
        return wm::invalid_arg;
    *writer = nullptr;
    // Both the ASF muxer and the WMV2 encoder must be present, since begin_writing needs them;
    // FFmpeg builds can leave either out.
    if (!av_guess_format("asf", nullptr, nullptr) || !avcodec_find_encoder(AV_CODEC_ID_WMV2))
        return wm::fail;
    *writer = new WriterImpl;
    return wm::ok;
}

// Needs nothing from FFmpeg, so it fails only on a null pointer. The caller releases the manager.
__attribute__((visibility("default"))) wm::Result
WMCreateProfileManager(wm::ProfileManager** manager)
{
    if (!manager)
        return wm::invalid_arg;
    *manager = new ProfileManagerImpl;
    return wm::ok;
}
}
