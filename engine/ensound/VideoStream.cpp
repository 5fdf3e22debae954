/*
 * Plays the video and sound of one media file by pulling samples from a synchronous reader. open
 * binds the runtime, picks the first usable video stream and, if the caller gave a source, the
 * first audio stream, and settles an uncompressed format for each. update then works out how far
 * to read, and read_sample sends each sample either into the texture or onto the sound source. A
 * failed open undoes its own partial work, since close acts only on an opened stream. The reader,
 * the picture and the stamps of the last samples read are shared by all these steps.
 */
#include "ensound/VideoStream.h"

#include "ensound/Sound3d.h"

#include "en/GameSys.h"
#include "en3d/Sys3D.h"
#include "en3d/TextureMgr.h"
#include "ilib/ErrorHandler.h"
#include "win32/Clock.h"
#include "win32/Path.h"
#include "window/TextConvert.h"

#include <algorithm>
#include <cstring>
#include <string>

VideoStream video_stream;

namespace {

constexpr const char* runtime_missing_text =
    "Windows Media Format 9 Series Runtime is not installed on your machine - you will not be "
    "able to hear background and environmental music in the game.";
constexpr const char* runtime_error_text =
    "Error in Windows Media Format 9 Series Runtime - you will not be able to hear background "
    "and environmental music in the game.";

// Textures must be square on such devices.
constexpr uint32_t texture_caps_square_only = 0x20;
// A picture side the texture may take.
constexpr int32_t max_picture_side = 4096;

// The smallest power of two not below v, and 1 for v of 1 or less: 320 gives 512, 256 stays 256.
// take_video limits v to 4096 first, so the doubling cannot overflow.
int32_t next_power_of_two(int32_t v)
{
    int32_t p = 1;
    while (p < v)
        p *= 2;
    return p;
}

} // namespace

// Ticks are unsigned and compared only by subtraction, so elapsed times stay right when the
// counter wraps past 32 bits.
uint32_t VideoStream::now()
{
    return clock ? clock() : plat::get_tick_count();
}

void VideoStream::pause_ms(uint32_t ms)
{
    if (sleep)
        sleep(ms);
    else
        plat::sleep_ms(ms);
}

void VideoStream::open(const char* name, SoundSource** slot)
{
    close();
    last_video_ms = last_audio_ms = 0;
    frame_read = 0;
    bool ok = true;
    // The reader takes a wide path, so the resolved name is converted from UTF-8. A null name
    // becomes an empty one.
    const std::u16string wide = plat::utf8_to_utf16(plat::resolve_path(name ? name : "").c_str());

    wm::CreateSyncReader create = reader_factory;
    // A set reader_factory skips the availability test and the module loading altogether.
    if (!create) {
        if (!game_sys.video_capture_available()) {
            ok = false;
        } else if (runtime_missing) {
            ok = false;
        } else {
            if (!runtime_module)
                runtime_module = plat::load_module(runtime_name);
            create = runtime_module ? reinterpret_cast<wm::CreateSyncReader>(
                                          plat::module_proc(runtime_module, "WMCreateSyncReader"))
                                    : nullptr;
            // Reached when the module or its entry point is not found. The flag is static, so the
            // message box shows once and later opens fail without one.
            if (!create) {
                runtime_missing = true;
                error_handler.error_box("%s", runtime_missing_text);
                ok = false;
            }
        }
    }
    if (ok) {
        if (create(nullptr, 0, &reader) != wm::ok || !reader) {
            reader = nullptr;
            error_handler.error_box("%s", runtime_error_text);
            ok = false;
        }
    }
    if (ok && reader->open(wide.c_str()) < 0)
        ok = false; // a missing file is silent

    video_stream = audio_stream = 0;
    width = height = 0;
    channels = bits = 0;
    rate = 0;
    if (ok) {
        uint32_t count = 0;
        if (reader->stream_count(&count) < 0)
            ok = false;
        // Streams that cannot be described are passed over, but a chosen stream that take_video or
        // take_audio refuses ends the loop and fails the whole open. Audio is ignored when the
        // caller gave no source.
        for (uint32_t i = 0; ok && i < count; ++i) {
            uint16_t number = 0;
            uint32_t major = 0;
            if (reader->stream_info(i, &number, &major) < 0)
                continue;
            if (major == wm::major_video && video_stream == 0)
                ok = take_video(number);
            else if (major == wm::major_audio && slot && *slot && audio_stream == 0)
                ok = take_audio(number, slot);
        }
    }
    // Start 0 and duration 0 select the whole file from its beginning.
    if (ok && reader->set_range(0, 0) < 0)
        ok = false;
    // close would return at once here because opened is still 0, so everything taken so far is
    // given back by hand, including a picture whose create failed.
    if (!ok) {
        sound_slot = nullptr;
        if (picture)
            texture_mgr.release(picture);
        picture = nullptr;
        if (reader)
            reader->release();
        reader = nullptr;
        video_stream = audio_stream = 0;
    }
    // opened has to be set before the next test, because has_sound_source gives false while it is
    // 0.
    opened = ok ? 1 : 0;
    if (opened && has_sound_source())
        prime_sound();
}

// Makes the reader deliver the wanted subtype on this output and leaves in type the format really
// in force. A reader already set that way is left alone; otherwise the offered formats are tried,
// and one that cannot be read or set is skipped.
bool VideoStream::negotiate(uint32_t output, uint32_t subtype, wm::MediaType* type)
{
    if (reader->get_output_type(output, type) < 0)
        return false;
    if (type->subtype == subtype)
        return true;
    uint32_t count = 0;
    if (reader->get_output_format_count(output, &count) < 0)
        return false;
    bool matched = false;
    for (uint32_t i = 0; i < count; ++i) {
        wm::MediaType offered{};
        if (reader->get_output_format(output, i, &offered) < 0 || offered.subtype != subtype)
            continue;
        // The last match in the list stays in force.
        if (reader->set_output_type(output, offered) >= 0)
            matched = true;
    }
    if (!matched)
        return false;
    // Read back after setting, as the caller takes sizes and rates from type and needs those of
    // the format now in use.
    return reader->get_output_type(output, type) >= 0 && type->subtype == subtype;
}

// Sets the stream up for RGB565 output and creates the texture. Any false makes open fail and
// clean up, so nothing is released here. Without a 3D device the file does not open, not even for
// its sound.
bool VideoStream::take_video(uint16_t number)
{
    video_stream = number;
    uint32_t output = 0;
    wm::MediaType type{};
    if (reader->output_for_stream(number, &output) < 0 ||
        !negotiate(output, wm::subtype_rgb565, &type))
        return false;
    if (type.format_type != wm::format_video_info && type.format_type != wm::format_mpeg2_video)
        return false;
    width = type.video.target.right - type.video.target.left;
    height = type.video.target.bottom - type.video.target.top;
    // A size the texture cannot take makes the format unusable.
    if (width <= 0 || height <= 0 || width > max_picture_side || height > max_picture_side)
        return false;
    if (!sys3d.device)
        return false;
    int32_t tw = width, th = height;
    const uint32_t caps = sys3d.caps.TextureCaps;
    // The texture may be larger than the frame: 320x240 becomes 512x256 on a power-of-two device
    // and 512x512 if it must also be square. width and height keep the frame's own size, which
    // copy_frame and users of the picture need.
    if (caps & D3DPTEXTURECAPS_POW2) {
        tw = next_power_of_two(tw);
        th = next_power_of_two(th);
    }
    if (caps & texture_caps_square_only)
        tw = th = std::max(tw, th);
    picture = texture_mgr.create_basic();
    if (!picture)
        return false;
    return picture->create(tw, th, 1, 3, D3DPOOL_MANAGED);
}

// Accepts plain PCM only and stores its format for prime_sound and queue_sound. The address of the
// caller's pointer is kept, not the source itself, so that pointer must stay valid until close; it
// is read afresh at each use and may become null.
bool VideoStream::take_audio(uint16_t number, SoundSource** slot)
{
    audio_stream = number;
    uint32_t output = 0;
    wm::MediaType type{};
    if (reader->output_for_stream(number, &output) < 0 ||
        !negotiate(output, wm::subtype_pcm, &type))
        return false;
    if (type.format_type != wm::format_wave_format_ex || type.audio.format_tag != 1)
        return false;
    // The priming and the buffers divide by these.
    const wm::WaveFormat& w = type.audio;
    if (w.channels < 1 || w.channels > 2 || (w.bits_per_sample != 8 && w.bits_per_sample != 16) ||
        w.samples_per_sec == 0)
        return false;
    channels = w.channels;
    rate = w.samples_per_sec;
    bits = w.bits_per_sample;
    sound_slot = slot;
    (*slot)->set_looping(0);
    return true;
}

// Plays a short silent block through the source, then empties and rewinds it so that streaming
// starts from a clean queue. It blocks the caller for the length of the block plus 5 ms.
void VideoStream::prime_sound()
{
    SoundSource* source = *sound_slot;
    SoundBuffer* b = sound3d.new_buffer();
    if (b) {
        static const uint8_t silence[768] = {};
        b->set_data(silence, sizeof silence, channels, static_cast<int32_t>(rate), bits);
        source->queue_buffer(b);
        source->play();
    }
    // Milliseconds the 768 bytes last, in whole numbers: stereo 16-bit at 44100 gives 192 frames
    // and 192000 / 44100 = 4, so the wait is 9 ms.
    const uint32_t d = 384u / channels * 16u / bits * 1000u / rate;
    pause_ms(d + 5);
    source->unqueue_processed(source->processed_count());
    source->stop();
    rearm(source);
    // This buffer was not marked for automatic deletion, so it is deleted here, but only once
    // nothing uses it any more.
    if (b && b->use_count == 0)
        sound3d.delete_buffer(b);
}

void VideoStream::rearm(SoundSource* source)
{
    // A stopped source counts every queued buffer as played, even one queued
    // after the stop: give them back and return it to its initial state.
    if (source->state() != SoundSource::stopped)
        return;
    source->unqueue_processed(source->processed_count());
    source->rewind();
}

void VideoStream::seek(int32_t ms)
{
    if (!opened)
        return;
    // The reader counts in units of 100 ns, 10000 to the millisecond: 1500 ms becomes 15000000.
    // The widening to 64 bits comes before the product, which would overflow 32 bits after about
    // 214 seconds.
    if (reader)
        reader->set_range(static_cast<uint64_t>(static_cast<int64_t>(ms)) * 10000u, 0);
    // Zero means not anchored, so the next update ties the clock to the time its caller passes.
    // The zeroed stamps make it read at least one sample of each stream.
    start_tick = 0;
    last_video_ms = last_audio_ms = 0;
    frame_read = 0;
}

// Does nothing on a stream that is not open, so it may be called repeatedly. The source is stopped
// before its buffers are taken back, because stopping is what makes all of them count as played.
// The loaded runtime module is kept for the next open.
void VideoStream::close()
{
    if (!opened)
        return;
    start_tick = 0;
    if (sound_slot) {
        if (SoundSource* s = *sound_slot) {
            s->stop();
            s->unqueue_processed(s->processed_count());
        }
        sound_slot = nullptr;
    }
    if (picture)
        texture_mgr.release(picture);
    picture = nullptr;
    if (reader)
        reader->release();
    reader = nullptr;
    video_stream = audio_stream = 0;
    opened = 0;
}

int32_t VideoStream::update(uint32_t t)
{
    if (!opened || !reader || (!has_picture() && !has_sound_source()))
        return 0;
    const bool video = has_video_stream();
    const bool audio = has_audio_stream();
    // The caller's t counts only for the first update after an open or a seek when there is sound.
    // Anchored at tick 10000 with t 40, start_tick is 9960, and an update at tick 10100 runs with
    // t = 140 whatever was passed.
    if (audio && start_tick != 0)
        t = now() - start_tick; // the sound's own timeline wins
    if (start_tick == 0)
        start_tick = now() - t;
    // How far sound is read ahead of t: 300 ms at the very start of a video, nothing extra later,
    // and a steady 200 ms when there is no video.
    const uint32_t look = video ? (t == 0 ? 300u : 0u) : 200u;

    // Must come before any new buffer is queued: on a source that ran dry, new buffers would count
    // as played and be thrown away below.
    if (has_sound_source())
        rearm(*sound_slot);
    int32_t n = 0;
    int32_t last = -2;
    // A stamp of 0 counts as nothing read yet. Only the first video sample of an update is copied;
    // the rest are read just to catch up. With the last frame at 40 ms and t at 120, the frame at
    // 80 is copied and the one at 120 only moves the stamp.
    while ((video && (last_video_ms == 0 || last_video_ms < t)) ||
           (audio && (last_audio_ms == 0 || last_audio_ms < t + look))) {
        uint32_t time = 0;
        last = read_sample(t, &time, n == 0);
        if (last == 0)
            break;
        if (last == 1) {
            ++n;
            last_video_ms = time;
            frame_read = 1;
            // A first frame stamped 0 would keep the loop reading for video, so the opening update
            // ends here once 300 ms of sound are queued.
            if (audio && t == 0 && last_audio_ms >= 300)
                break;
        } else if (last == 2) {
            last_audio_ms = time;
            if (!video && time >= t + 200)
                break;
        }
    }

    if (sound_slot && *sound_slot) {
        SoundSource* s = *sound_slot;
        const int32_t done = s->processed_count();
        if (done > 0)
            s->unqueue_processed(done);
        // Starts the source, or restarts it after it ran dry: from t = 100 with a picture, or once
        // sound is read up to 200 ms without one. At the end of the file it is left to fall
        // silent.
        if (s->state() != SoundSource::playing && last != 0 &&
            ((has_picture() && t >= 100) || (!has_picture() && last_audio_ms >= 200)))
            s->play();
    }

    const bool had_frame = frame_read != 0;
    if (last == 0)
        return had_frame ? 4 : 3;
    // Still -2 means the loop had nothing to read; the answer then depends on whether any video
    // sample was read since the open or seek.
    if (last == -2)
        return had_frame ? 2 : 1;
    return last == 1 ? 2 : 1;
}

// Takes the next sample of whichever stream comes first in the file and hands it to copy_frame or
// queue_sound. time_ms is written only for results 1 and 2. With decode false a video sample is
// still consumed and its stamp reported, but the texture keeps its picture.
int32_t VideoStream::read_sample(uint32_t, uint32_t* time_ms, bool decode)
{
    if (!opened || !reader)
        return 0;
    wm::Buffer* sample = nullptr;
    uint64_t time = 0, duration = 0;
    uint32_t flags = 0, output = 0;
    uint16_t number = 0;
    const wm::Result r =
        reader->get_next_sample(0, &sample, &time, &duration, &flags, &output, &number);
    if (r < 0 || r == wm::no_more_samples) {
        if (sample)
            sample->release();
        return 0;
    }
    int32_t result = -1;
    uint8_t* data = nullptr;
    uint32_t length = 0;
    // Stream number 0 stands for no stream chosen, so it must not match an unset video_stream or
    // audio_stream.
    if (number != 0 && number == video_stream) {
        result = 1;
        *time_ms = static_cast<uint32_t>(time / 10000u);
        if (picture && decode && sample && sample->get_buffer_and_length(&data, &length) >= 0)
            copy_frame(data, length);
    } else if (number != 0 && number == audio_stream) {
        result = 2;
        *time_ms = static_cast<uint32_t>(time / 10000u);
        if (has_sound_source() && sample && sample->get_buffer_and_length(&data, &length) >= 0)
            queue_sound(data, length);
    }
    // The sample belongs to this call and its bytes are used up by now, so it is released
    // whichever stream it came from.
    if (sample)
        sample->release();
    return result;
}

void VideoStream::copy_frame(const uint8_t* data, uint32_t length)
{
    const uint64_t row = static_cast<uint64_t>(width) * 2u;
    // A short sample would be read past its end: that frame is skipped.
    if (!data || length == 0 || length < row * static_cast<uint64_t>(height) || !picture->texture)
        return;
    // Only the part that fits both frame and texture is locked and written, in the texture's top
    // left corner. Rows go one at a time because the texture's pitch may be wider than a row of
    // pixels.
    const int32_t w = std::min(width, picture->width);
    const int32_t h = std::min(height, picture->height);
    RECT rect{0, 0, w, h};
    D3DLOCKED_RECT locked{};
    if (picture->texture->LockRect(0, &locked, &rect, D3DLOCK_NOSYSLOCK) < 0 || !locked.pBits)
        return;
    auto* dst = static_cast<uint8_t*>(locked.pBits);
    // The runtime delivers bottom-up rows: the sample's first row is the last.
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(dst + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(locked.Pitch),
                    data + static_cast<size_t>(y) * row, static_cast<size_t>(w) * 2u);
    picture->texture->UnlockRect(0);
}

// Wraps one audio sample in a buffer of its own and queues it. The caller has checked that there
// is a source.
void VideoStream::queue_sound(const uint8_t* data, uint32_t length)
{
    if (!data || length == 0)
        return;
    SoundBuffer* b = sound3d.new_buffer();
    if (!b)
        return;
    // Nobody here keeps the buffer once it is queued, so it has to delete itself after use. If its
    // data cannot be set it never reaches the source and is deleted by hand.
    b->set_auto_delete(1);
    if (!b->set_data(data, static_cast<int32_t>(length), channels, static_cast<int32_t>(rate),
                     bits)) {
        sound3d.delete_buffer(b);
        return;
    }
    (*sound_slot)->queue_buffer(b);
}
