// Media made at test time with FFmpeg's own encoders: colour-bar WMV (wmv2
// with wmav2 sound) and sound-only WMA, both in ASF, and bare MPEG audio;
// and a decoder that counts a file's pictures and reads their top-left
// colour.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace media_files {

// Components are ints, so colours can be subtracted without wrapping, but bars_picture narrows
// them to bytes: keep them within 0 to 255.
struct Rgb
{
    int r, g, b;
};

// Top row of bars from the left, then the bottom strip.
inline constexpr Rgb bars[8] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};
inline constexpr Rgb strip{16, 16, 180};

// Frame times count in units of 1/fps and sample times in units of 1/rate, so both must be above 0
// for a stream that is written.
struct Options
{
    int width = 320, height = 240, fps = 30;
    int frames = 30;     // 0: no video stream
    int audio_ms = 1000; // 0: no audio stream
    int channels = 2;
    int rate = 44100;
};

namespace detail {

// One stream of the output with its encoder. The fmt pointer is shared between streams and owns
// the stream; the codec is freed separately by the writing function. A null codec means the stream
// was not asked for.
struct Out
{
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
};

// Sends one frame and writes out whatever packets are ready, which may be none or several. A null
// frame tells the encoder that input has ended, so the same loop then empties it.
inline bool write_frames(Out& o, AVFrame* frame, AVPacket* pkt)
{
    if (avcodec_send_frame(o.codec, frame) < 0)
        return false;
    while (avcodec_receive_packet(o.codec, pkt) >= 0) {
        // The muxer may replace the stream's time base when the header is written, so packet times
        // are converted here. With 1/30 in the encoder and 1/1000 in the stream, time 15 becomes
        // 500.
        av_packet_rescale_ts(pkt, o.codec->time_base, o.stream->time_base);
        pkt->stream_index = o.stream->index;
        // This call takes over the packet's reference and leaves pkt blank, so the loop can use it
        // again.
        if (av_interleaved_write_frame(o.fmt, pkt) < 0)
            return false;
    }
    return true;
}

} // namespace detail

// The bars picture as RGB24 rows, top row first.
inline std::vector<uint8_t> bars_picture(int w, int h)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // At 320x240 each bar is 40 pixels wide: x = 39 gives bar 0, x = 40 gives bar 1 and x
            // = 319 gives bar 7. Rows 0 to 159 hold the bars and 160 to 239 the strip.
            const Rgb c = y < h * 2 / 3 ? bars[x * 8 / w] : strip;
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<uint8_t>(c.r);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b);
        }
    return rgb;
}

inline bool write(const std::string& path, const Options& o)
{
    AVFormatContext* fmt = nullptr;
    // The format is named, so the extension of the path does not choose the container.
    if (avformat_alloc_output_context2(&fmt, nullptr, "asf", path.c_str()) < 0)
        return false;
    detail::Out video, audio;
    bool good = true;
    if (o.frames > 0) {
        const AVCodec* c = avcodec_find_encoder(AV_CODEC_ID_WMV2);
        video.fmt = fmt;
        video.stream = avformat_new_stream(fmt, nullptr);
        video.codec = avcodec_alloc_context3(c);
        video.codec->width = o.width;
        video.codec->height = o.height;
        video.codec->time_base = {1, o.fps};
        video.codec->pix_fmt = AV_PIX_FMT_YUV420P;
        video.codec->bit_rate = 800000;
        // Has to be set before the encoder is opened: it makes the encoder put its setup data in
        // the codec parameters, where such a container expects it.
        if (fmt->oformat->flags & AVFMT_GLOBALHEADER)
            video.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The parameters are copied only after opening, because opening fills in the setup data
        // that the header needs.
        good = good && avcodec_open2(video.codec, c, nullptr) >= 0 &&
               avcodec_parameters_from_context(video.stream->codecpar, video.codec) >= 0;
        video.stream->time_base = video.codec->time_base;
    }
    if (o.audio_ms > 0) {
        const AVCodec* c = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
        audio.fmt = fmt;
        audio.stream = avformat_new_stream(fmt, nullptr);
        audio.codec = avcodec_alloc_context3(c);
        audio.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio.codec->sample_rate = o.rate;
        av_channel_layout_default(&audio.codec->ch_layout, o.channels);
        audio.codec->bit_rate = 128000;
        audio.codec->time_base = {1, o.rate};
        if (fmt->oformat->flags & AVFMT_GLOBALHEADER)
            audio.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        good = good && avcodec_open2(audio.codec, c, nullptr) >= 0 &&
               avcodec_parameters_from_context(audio.stream->codecpar, audio.codec) >= 0;
        audio.stream->time_base = audio.codec->time_base;
    }
    // The header describes the streams, so it comes after their setup and before the first packet.
    // A failure from here on only clears good, so that the shared cleanup at the end still runs.
    good = good && avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
           avformat_write_header(fmt, nullptr) >= 0;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int next_frame = 0;
    int64_t next_sample = 0;
    const int64_t total_samples = static_cast<int64_t>(o.audio_ms) * o.rate / 1000;
    std::vector<uint8_t> rgb = bars_picture(o.width, o.height);
    SwsContext* sws =
        o.frames > 0 ? sws_getContext(o.width, o.height, AV_PIX_FMT_RGB24, o.width, o.height,
                                      AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr)
                     : nullptr;
    while (good && (next_frame < o.frames || (o.audio_ms > 0 && next_sample < total_samples))) {
        // Picks the stream that is behind in time, comparing next_frame / fps with next_sample /
        // rate by cross-multiplying to avoid rounding. At the start 0 < 0 is false, so sound goes
        // first; with 30 fps and 44100 Hz, frame 1 waits until more than 1470 samples are written.
        // Once one stream is done, the other gets every turn.
        const bool video_first = next_frame < o.frames &&
                                 (o.audio_ms == 0 || next_sample >= total_samples ||
                                  static_cast<int64_t>(next_frame) * o.rate < next_sample * o.fps);
        // The encoder may still hold the previous buffer, so the frame drops its reference and
        // gets a new buffer each round.
        av_frame_unref(frame);
        if (video_first) {
            frame->format = AV_PIX_FMT_YUV420P;
            frame->width = o.width;
            frame->height = o.height;
            av_frame_get_buffer(frame, 0);
            const uint8_t* src[1] = {rgb.data()};
            const int stride[1] = {o.width * 3};
            sws_scale(sws, src, stride, 0, o.height, frame->data, frame->linesize);
            frame->pts = next_frame++;
            good = detail::write_frames(video, frame, pkt);
        } else {
            // Sound goes out in whole encoder frames, so it can run past total_samples: with n =
            // 1024, 44100 samples become 44 frames, or 45056 samples.
            const int n = audio.codec->frame_size > 0 ? audio.codec->frame_size : 1024;
            frame->format = AV_SAMPLE_FMT_FLTP;
            frame->nb_samples = n;
            av_channel_layout_copy(&frame->ch_layout, &audio.codec->ch_layout);
            frame->sample_rate = o.rate;
            av_frame_get_buffer(frame, 0);
            for (int ch = 0; ch < o.channels; ++ch) {
                // The format is planar: each channel has its own data pointer.
                auto* d = reinterpret_cast<float*>(frame->data[ch]);
                for (int i = 0; i < n; ++i)
                    d[i] = 0.3f * static_cast<float>(std::sin((next_sample + i) * 0.05));
            }
            // Past the encoder's own delay, so no stream starts before 0.
            frame->pts = next_sample + audio.codec->initial_padding;
            next_sample += n;
            good = detail::write_frames(audio, frame, pkt);
        }
    }
    // Encoders can hold packets back, so both are drained before the trailer closes the file.
    for (detail::Out* out : {&video, &audio})
        if (out->codec && good)
            good = detail::write_frames(*out, nullptr, pkt);
    if (good)
        good = av_write_trailer(fmt) >= 0;
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&video.codec);
    avcodec_free_context(&audio.codec);
    // Freeing the format context does not close the file, so that comes first. The pointer is null
    // when opening failed.
    if (fmt->pb)
        avio_closep(&fmt->pb);
    avformat_free_context(fmt);
    return good;
}

// MPEG audio layer 2 frames of a sine tone, without a container: frames
// of files of other channel counts may follow each other in one file, as a
// damaged or spliced stream gives them.
inline bool write_mp2(const std::string& path, int channels, int ms)
{
    AVFormatContext* fmt = nullptr;
    if (avformat_alloc_output_context2(&fmt, nullptr, "mp2", path.c_str()) < 0)
        return false;
    detail::Out audio;
    const AVCodec* c = avcodec_find_encoder(AV_CODEC_ID_MP2);
    audio.fmt = fmt;
    audio.stream = avformat_new_stream(fmt, nullptr);
    audio.codec = avcodec_alloc_context3(c);
    audio.codec->sample_fmt = AV_SAMPLE_FMT_S16;
    audio.codec->sample_rate = 44100;
    av_channel_layout_default(&audio.codec->ch_layout, channels);
    audio.codec->bit_rate = 128000;
    audio.codec->time_base = {1, 44100};
    bool good = c && avcodec_open2(audio.codec, c, nullptr) >= 0 &&
                avcodec_parameters_from_context(audio.stream->codecpar, audio.codec) >= 0 &&
                avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
                avformat_write_header(fmt, nullptr) >= 0;
    audio.stream->time_base = audio.codec->time_base;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const int64_t total = int64_t(ms) * 44100 / 1000;
    for (int64_t next = 0; good && next < total;) {
        av_frame_unref(frame);
        // The loop rounds up to whole frames: one second at 1152 samples a frame gives 39 frames,
        // or 44928 samples.
        const int n = audio.codec->frame_size > 0 ? audio.codec->frame_size : 1152;
        frame->format = AV_SAMPLE_FMT_S16;
        frame->nb_samples = n;
        av_channel_layout_copy(&frame->ch_layout, &audio.codec->ch_layout);
        frame->sample_rate = 44100;
        av_frame_get_buffer(frame, 0);
        // This format is interleaved, unlike the planar floats in write: all channels share
        // data[0], and in stereo sample 5 of channel 1 sits at index 11.
        auto* d = reinterpret_cast<int16_t*>(frame->data[0]);
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < channels; ++ch)
                d[i * channels + ch] = static_cast<int16_t>(8000 * std::sin((next + i) * 0.05));
        frame->pts = next;
        next += n;
        good = detail::write_frames(audio, frame, pkt);
    }
    if (good)
        good = detail::write_frames(audio, nullptr, pkt) && av_write_trailer(fmt) >= 0;
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&audio.codec);
    if (fmt->pb)
        avio_closep(&fmt->pb);
    avformat_free_context(fmt);
    return good;
}

// Width and height are those of the last picture. The colours stay 0, 0, 0 when no picture was
// decoded.
struct Decoded
{
    int frames = 0;
    int width = 0, height = 0;
    Rgb first_top_left{}, last_centre{};
};

// Pictures of the first video stream; frames -1 when the file does not open.
inline Decoded decode(const std::string& path)
{
    Decoded out;
    // Also the result when stream information cannot be read or there is no video stream. Past
    // those checks the count starts at 0, so 0 means that no picture came out.
    out.frames = -1;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0)
        return out;
    if (avformat_find_stream_info(fmt, nullptr) < 0) {
        avformat_close_input(&fmt);
        return out;
    }
    const int v = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (v < 0) {
        avformat_close_input(&fmt);
        return out;
    }
    const AVCodec* c = avcodec_find_decoder(fmt->streams[v]->codecpar->codec_id);
    AVCodecContext* codec = avcodec_alloc_context3(c);
    avcodec_parameters_to_context(codec, fmt->streams[v]->codecpar);
    avcodec_open2(codec, c, nullptr);
    out.frames = 0;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    // Collects the pictures that are ready, after each packet and once more at the end, since a
    // packet need not yield exactly one.
    auto take = [&]() {
        while (avcodec_receive_frame(codec, frame) >= 0) {
            out.width = frame->width;
            out.height = frame->height;
            std::vector<uint8_t> rgb(static_cast<size_t>(frame->width) * frame->height * 3);
            // Reuses the scaler while size and format stay the same and replaces it when they
            // change, so a change within the stream is followed.
            sws = sws_getCachedContext(sws, frame->width, frame->height,
                                       static_cast<AVPixelFormat>(frame->format), frame->width,
                                       frame->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr,
                                       nullptr, nullptr);
            uint8_t* dst[1] = {rgb.data()};
            const int stride[1] = {frame->width * 3};
            sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
            auto at = [&](int x, int y) {
                const uint8_t* p = &rgb[(static_cast<size_t>(y) * frame->width + x) * 3];
                return Rgb{p[0], p[1], p[2]};
            };
            // Sampled a little inside the corner, away from the picture's edge; the picture must
            // be at least 5 pixels wide and high.
            if (out.frames == 0)
                out.first_top_left = at(4, 4);
            // Overwritten for each picture, so the last one remains. For the 320x240 bars this is
            // (160, 120), in bar 4: 235, 16, 235 before coding losses.
            out.last_centre = at(frame->width / 2, frame->height / 2);
            ++out.frames;
        }
    };
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == v && avcodec_send_packet(codec, pkt) >= 0)
            take();
        // Each packet read holds a reference, also those of other streams that are skipped, so it
        // is released on every round.
        av_packet_unref(pkt);
    }
    // A null packet ends the input and releases pictures the decoder still holds; without it they
    // would be missing from the count.
    avcodec_send_packet(codec, nullptr);
    take();
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&codec);
    avformat_close_input(&fmt);
    return out;
}

} // namespace media_files
