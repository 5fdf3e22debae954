/*
 * Records frames to a video file through the Windows Media Format runtime, which is loaded only
 * when a capture starts. start creates the writer, gives it the profile read from disk, then sets
 * up the inputs and one sample buffer. Each add_frame sends that same buffer with a new time, and
 * stop finishes the file and releases everything. The writer, the sample and the frame memory
 * depend on the loaded module, so it is freed last.
 */
#include "ensound/VideoCap.h"

#include "en/GameSys.h"
#include "en3d/Sys3D.h"
#include "ilib/ErrorHandler.h"
#include "win32/FileIo.h"
#include "win32/Path.h"
#include "window/TextConvert.h"

#include <cstring>
#include <string>
#include <vector>

VideoCap video_cap;

namespace {

constexpr const char* profile_file = "320x240.prx";
constexpr int32_t max_side = 4096;

// The profile's UTF-16 text with a terminator; empty when it cannot be read.
std::u16string read_profile()
{
    plat::FileHandle f = plat::file_open(profile_file);
    if (f == plat::invalid_file)
        return {};
    const uint32_t size = plat::file_size(f);
    // Checked before anything is allocated for it (an unreadable size is 0xFFFFFFFF).
    if (size == 0 || size >= (1u << 20)) {
        plat::file_close(f);
        return {};
    }
    // Two extra zero bytes end the text: 6 bytes read become 4 units, the last one zero. With an
    // odd size, the last byte is paired with a zero.
    std::vector<uint8_t> bytes(static_cast<size_t>(size) + 2, 0);
    uint32_t done = 0;
    const bool read = plat::file_read(f, bytes.data(), size, &done) && done == size;
    plat::file_close(f);
    if (!read)
        return {};
    std::u16string text(bytes.size() / 2, u'\0');
    // Each unit is put together low byte first, so the result does not depend on the machine's
    // byte order.
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return text;
}

} // namespace

// Maps an engine format to the matching media subtype. Formats outside the list give subtype_none,
// which makes set_up refuse the capture.
uint32_t VideoCap::subtype_of(int engine_format)
{
    switch (engine_format) {
    case 2:
        return wm::subtype_rgb555;
    case 3:
        return wm::subtype_rgb565;
    case 5:
        return wm::subtype_rgb24;
    case 7:
    case 11:
        return wm::subtype_rgb32;
    default:
        return wm::subtype_none;
    }
}

void VideoCap::start(const char* file, int32_t, int engine_format, int32_t width, int32_t height)
{
    stop();
    if (!game_sys.video_capture_available())
        return;
    module = plat::load_module("wmvcore.dll");
    // The entry points are looked up by name, so the program itself starts without the runtime
    // installed.
    auto create_writer =
        module ? reinterpret_cast<wm::CreateWriter>(plat::module_proc(module, "WMCreateWriter"))
               : nullptr;
    auto create_manager = module ? reinterpret_cast<wm::CreateProfileManager>(
                                       plat::module_proc(module, "WMCreateProfileManager"))
                                 : nullptr;
    if (!create_writer || !create_manager) {
        error_handler.error_box("Windows Media Format 9 Series Runtime not installed");
        if (module)
            plat::free_module(module);
        module = nullptr;
        return;
    }
    wm::ProfileManager* manager = nullptr;
    // The order matters: the profile must be on the writer before set_up, because it determines
    // which inputs the writer has. The first failure skips the remaining steps.
    if (create_writer(nullptr, &writer) != wm::ok || !writer ||
        create_manager(&manager) != wm::ok || !manager || !set_up_profile(manager) ||
        !set_up(file, engine_format, width, height)) {
        // Set-up can fail at different depths, so each object is released only if it exists. The
        // module goes after them, since their code lives in it.
        if (manager)
            manager->release();
        if (sample)
            sample->release();
        sample = nullptr;
        frame_data = nullptr;
        if (writer)
            writer->release();
        writer = nullptr;
        plat::free_module(module);
        module = nullptr;
        return;
    }
    manager->release();
    capturing = 1;
}

bool VideoCap::set_up_profile(wm::ProfileManager* manager)
{
    const std::u16string text = read_profile();
    if (text.empty())
        return false;
    wm::Profile* profile = nullptr;
    if (manager->load_profile_by_data(text.c_str(), &profile) != wm::ok || !profile)
        return false;
    const bool set = writer->set_profile(profile) == wm::ok;
    // Released whether or not the writer accepted it.
    profile->release();
    return set;
}

// Checks the format and size, names the output file, sets the picture type on the video inputs and
// allocates the sample. On failure it leaves the releasing to start.
bool VideoCap::set_up(const char* file, int engine_format, int32_t width, int32_t height)
{
    const uint32_t subtype = subtype_of(engine_format);
    const int32_t bpp = d3d_format_bytes(Sys3D::to_d3d_format(engine_format));
    // The side limit keeps the int32_t products below in range: 4096 x 4096 at 4 bytes is 67108864
    // bytes, and 536870912 when counted in bits.
    if (subtype == wm::subtype_none || bpp <= 0 || width <= 0 || height <= 0 || width > max_side ||
        height > max_side)
        return false;
    const std::u16string wide = plat::utf8_to_utf16(plat::resolve_path(file ? file : "").c_str());
    if (wide.empty() || writer->set_output_filename(wide.c_str()) != wm::ok)
        return false;
    bytes_per_pixel = bpp;
    frame_width = width;
    frame_height = height;
    // Forgets the input of an earlier capture, so that the check after the loop sees only what
    // this profile offers.
    video_input = -1;
    // One packed frame: 320 x 240 at 3 bytes is 230400.
    const auto size = static_cast<uint32_t>(width * bpp * height);

    uint32_t inputs = 0;
    writer->get_input_count(&inputs);
    for (uint32_t i = 0; i < inputs; ++i) {
        wm::MediaType type{};
        if (writer->get_input_type(i, &type) != wm::ok || type.major != wm::major_video)
            continue;
        // With several video inputs all are configured, but frames go to the last.
        video_input = static_cast<int32_t>(i);
        uint32_t formats = 0;
        writer->get_input_format_count(i, &formats);
        bool found = false;
        wm::MediaType chosen{};
        for (uint32_t j = 0; j < formats; ++j) {
            wm::MediaType offered{};
            if (writer->get_input_format(i, j, &offered) == wm::ok && offered.subtype == subtype) {
                chosen = offered; // the last match is the one chosen
                found = true;
            }
        }
        if (!found)
            return false;
        // The offered type supplies the subtype and remaining fields; its dimensions are replaced
        // by those of this capture.
        chosen.sample_size = size;
        chosen.video.source = {0, 0, width, height};
        chosen.video.target = {0, 0, width, height};
        chosen.video.bit_rate = static_cast<uint32_t>(bpp * 8 * width * height);
        chosen.video.bitmap = {width, height, 1, static_cast<uint16_t>(bpp * 8), 0, size};
        if (writer->set_input_type(i, chosen) != wm::ok)
            return false;
    }
    // A profile without a video input records nothing.
    if (video_input < 0)
        return false;
    // Input types must be settled before writing begins. From here on a failure has to end the
    // writing again.
    if (writer->begin_writing() != wm::ok)
        return false;
    uint32_t length = 0;
    if (writer->allocate_sample(size, &sample) != wm::ok || !sample ||
        sample->get_buffer_and_length(&frame_data, &length) != wm::ok || !frame_data ||
        length < size) {
        writer->end_writing();
        return false;
    }
    return true;
}

// Sends one picture to the video input. A null frame, or frame_data itself, means that the caller
// has already drawn in place; otherwise the source must hold a full frame of packed rows.
void VideoCap::add_frame(const void* frame, int32_t time_ms)
{
    if (!capturing || !writer || !frame_data)
        return;
    if (frame && frame != frame_data)
        std::memcpy(frame_data, frame,
                    static_cast<size_t>(frame_width) * static_cast<size_t>(frame_height) *
                        static_cast<size_t>(bytes_per_pixel));
    // The writer counts time in units of 100 ns, so 40 ms becomes 400000. The widening comes
    // before the multiplication, which would overflow 32 bits after about 215 seconds.
    if (video_input != -1)
        writer->write_sample(static_cast<uint32_t>(video_input),
                             static_cast<uint64_t>(static_cast<int64_t>(time_ms)) * 10000u, 0,
                             sample);
}

void VideoCap::stop()
{
    if (!capturing)
        return;
    if (writer) {
        // Ending the writing completes the file, so it precedes the releases.
        writer->end_writing();
        // This points into the sample's memory and must not outlive it.
        frame_data = nullptr;
        if (sample)
            sample->release();
        sample = nullptr;
        writer->release();
        writer = nullptr;
    }
    if (module)
        plat::free_module(module);
    module = nullptr;
}
