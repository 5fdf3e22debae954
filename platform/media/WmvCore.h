// The media runtime "wmvcore.dll" (libwmvcore.so beside the program): a
// synchronous reader of WMV/WMA files and a WMV writer, reached through three
// factories looked up by name. The objects are plain interfaces with release
// in place of reference counting; they offer only what the video stream and
// the video capture call. Paths are host paths in UTF-16. Times are in
// 100-nanosecond units. Results: 0 (S_OK) or a negative code.
#pragma once

#include <cstdint>

// The runtime is built with hidden symbols; its interfaces stay visible.
#pragma GCC visibility push(default)

namespace wm {

using Result = int32_t;

constexpr Result ok = 0;
constexpr Result fail = static_cast<Result>(0x80004005u);
constexpr Result invalid_arg = static_cast<Result>(0x80070057u);
constexpr Result no_more_samples = static_cast<Result>(0xC00D0BCFu);

constexpr uint32_t fourcc(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(a) | static_cast<uint32_t>(b) << 8 |
           static_cast<uint32_t>(c) << 16 | static_cast<uint32_t>(d) << 24;
}

// Major types.
constexpr uint32_t major_video = fourcc('v', 'i', 'd', 's');
constexpr uint32_t major_audio = fourcc('a', 'u', 'd', 's');

enum Subtype : uint32_t
{
    subtype_none = 0,
    subtype_rgb555 = 1,
    subtype_rgb565 = 2,
    subtype_rgb24 = 3,
    subtype_rgb32 = 4,
    subtype_pcm = 5,
    subtype_compressed = 6, // what the file holds
};

enum FormatType : uint32_t
{
    format_none = 0,
    format_video_info = 1,
    format_mpeg2_video = 2,
    format_wave_format_ex = 3,
};

struct Rect
{
    int32_t left, top, right, bottom;
};

struct BitmapHeader
{
    int32_t width, height;
    uint16_t planes, bit_count;
    uint32_t compression, image_size;
};

struct VideoInfo
{
    Rect source, target;
    uint32_t bit_rate;
    BitmapHeader bitmap;
};

struct WaveFormat
{
    uint16_t format_tag; // 1 PCM
    uint16_t channels;
    uint32_t samples_per_sec;
    uint32_t avg_bytes_per_sec;
    uint16_t block_align;
    uint16_t bits_per_sample;
};

struct MediaType
{
    uint32_t major;
    uint32_t subtype;
    int32_t fixed_size;
    int32_t temporal_compression;
    uint32_t sample_size;
    uint32_t format_type;
    VideoInfo video;  // format_video_info, format_mpeg2_video
    WaveFormat audio; // format_wave_format_ex
};

class Buffer
{
public:
    virtual Result get_buffer_and_length(uint8_t** data, uint32_t* length) = 0;
    virtual void release() = 0;

protected:
    virtual ~Buffer() = default;
};

class SyncReader
{
public:
    virtual Result open(const char16_t* file) = 0;
    // Streams the reader delivers, numbered from 1.
    virtual Result stream_count(uint32_t* count) = 0;
    virtual Result stream_info(uint32_t index, uint16_t* number, uint32_t* major) = 0;
    virtual Result output_for_stream(uint16_t number, uint32_t* output) = 0;
    virtual Result get_output_type(uint32_t output, MediaType* type) = 0;
    virtual Result get_output_format_count(uint32_t output, uint32_t* count) = 0;
    virtual Result get_output_format(uint32_t output, uint32_t index, MediaType* type) = 0;
    virtual Result set_output_type(uint32_t output, const MediaType& type) = 0;
    // duration 0: to the end.
    virtual Result set_range(uint64_t start, int64_t duration) = 0;
    // stream 0: the next sample of any stream, in presentation order.
    virtual Result get_next_sample(uint16_t stream, Buffer** sample, uint64_t* time,
                                   uint64_t* duration, uint32_t* flags, uint32_t* output,
                                   uint16_t* stream_number) = 0;
    virtual void release() = 0;

protected:
    virtual ~SyncReader() = default;
};

class Profile
{
public:
    virtual void release() = 0;

protected:
    virtual ~Profile() = default;
};

class ProfileManager
{
public:
    // The profile text (UTF-16, terminated).
    virtual Result load_profile_by_data(const char16_t* text, Profile** profile) = 0;
    virtual void release() = 0;

protected:
    virtual ~ProfileManager() = default;
};

class Writer
{
public:
    virtual Result set_profile(Profile* profile) = 0;
    virtual Result set_output_filename(const char16_t* file) = 0;
    virtual Result get_input_count(uint32_t* count) = 0;
    virtual Result get_input_type(uint32_t input, MediaType* type) = 0;
    virtual Result get_input_format_count(uint32_t input, uint32_t* count) = 0;
    virtual Result get_input_format(uint32_t input, uint32_t index, MediaType* type) = 0;
    virtual Result set_input_type(uint32_t input, const MediaType& type) = 0;
    virtual Result begin_writing() = 0;
    virtual Result allocate_sample(uint32_t size, Buffer** sample) = 0;
    virtual Result write_sample(uint32_t input, uint64_t time, uint32_t flags, Buffer* sample) = 0;
    virtual Result end_writing() = 0;
    virtual void release() = 0;

protected:
    virtual ~Writer() = default;
};

// The factories, as looked up by name.
using CreateSyncReader = Result (*)(void* certificate, uint32_t rights, SyncReader** reader);
using CreateWriter = Result (*)(void* certificate, Writer** writer);
using CreateProfileManager = Result (*)(ProfileManager** manager);

} // namespace wm

extern "C" {
wm::Result WMCreateSyncReader(void* certificate, uint32_t rights, wm::SyncReader** reader);
wm::Result WMCreateWriter(void* certificate, wm::Writer** writer);
wm::Result WMCreateProfileManager(wm::ProfileManager** manager);
}

#pragma GCC visibility pop
