// The sound library on OpenAL Soft's null output: 12 channels of 3D sounds
// updated against a moving listener (time and OpenAL calls a frame), a
// 320 x 200 FLC of 300 frames decoded (time a frame), and a 1024 x 768
// picture written as JPEG.
#include "ensound/Flc.h"
#include "ensound/JpegWriter.h"
#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"

#include "en/GameSettings.h"
#include "en/UserFolder.h"
#include "en3d/Camera.h"
#include "en3d/VgaBuf.h"
#include "ilib/ArchiveBytes.h"
#include "support/Bytes.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Frames in one timed iteration. The camera path restarts at frame 0 with each iteration, so
// iterations stay comparable.
constexpr int frames_per_run = 10000;

// Lays out one sound table row by column: name at 0, archive at 48, entry at 64, numbers from 112
// and 130, two flag letters at 158. The resize calls do the placing, so a changed literal can
// shift what follows. Archive and entry must match the file Sound3dChannels writes.
std::string row(const std::string& name)
{
    std::string r = name;
    r.resize(48, ' ');
    r += "BENCH.RES       ";
    std::string entry = "TONE";
    entry.resize(48, ' ');
    r += entry + " 1  1.00";
    r.resize(130, ' ');
    r += "  100.00 5000.00   1.00";
    r.resize(158, ' ');
    r += "YN"; // looping: every channel stays busy
    r.resize(SoundTable::row_text_size, ' ');
    return r;
}

void Sound3dChannels(benchmark::State& state)
{
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    // Declared after dir so that it is destroyed first, while the folder object still exists.
    ScopedChdir in_dir{dir.path()};
    dir.write("RESOURCE/BENCH.RES", archive_bytes::reslx({{"TONE", sound_files::wav(500)}}));
    no_sound = 0;
    game_settings.cfg.sound_fx = 1;
    sound3d.init();
    sound_fx.init();
    sound_fx.set_volume(100.0f);
    const std::string r = row("tone");
    // Points into r, which must stay alive and unchanged through load_rows.
    const char* texts[] = {r.data()};
    const int32_t sizes[] = {int32_t(r.size())};
    sound_table.load_rows(texts, sizes, 1);
    // One sound per channel, spread out by index: channel 4 starts at (200, 40, 0).
    for (int i = 0; i < SoundFx::channel_count; ++i)
        sound_fx.play_index(1, {float(i) * 50.0f, float(i % 3) * 40.0f, 0.0f});
    // The range is far larger than the sound and focus coordinates, which stay within 550.
    sound_fx.range_culling = 1;
    sound_fx.range = 1e6f;
    CameraView view = CameraView::defaults();
    view.distance = 300.0f;
    uint64_t calls = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // Only the difference over the batch is added up, so calls made during setup do not count.
        const uint64_t before = Sound3d::al_calls;
        for (int f = 0; f < frames_per_run; ++f) {
            // A circle of radius 500 at 0.01 radian a frame, about 628 frames a turn; the heading
            // turns five times slower.
            view.focus = {std::sin(f * 0.01f) * 500.0f, std::cos(f * 0.01f) * 500.0f, 20.0f};
            view.heading = f * 0.002f;
            view.pitch = 0.6f;
            sound3d.listener->set_from_camera(view);
            sound_fx.update();
        }
        calls += Sound3d::al_calls - before;
        frames += frames_per_run;
    }
    // A rate is frames per second; kInvert turns it into seconds per frame. 10000 frames in 0.05 s
    // show as 5 microseconds.
    state.counters["s_per_frame"] = benchmark::Counter(
        double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    state.counters["al_calls_per_frame"] = double(calls) / double(frames);
    state.SetItemsProcessed(frames);
    // Taken down in reverse order of setup. The framework may call this function several times, so
    // each call has to end with the library shut down.
    sound_fx.shutdown();
    sound_table.free();
    sound3d.shutdown();
}
BENCHMARK(Sound3dChannels)->Unit(benchmark::kMillisecond);

// 300 frames of 320 x 200: a byte-run frame, then line deltas over it.
std::string make_flc()
{
    using namespace sound_files;
    std::vector<std::string> chunks;
    std::string run;
    for (int y = 0; y < 200; ++y) {
        run += bytes({5});
        for (int k = 0; k < 5; ++k)
            run += bytes({64, (y + k * 40) & 0xFF});
    }
    // In the palette chunk, one packet skips 0 colours and has count 0, which stands for 256,
    // hence the 768 bytes.
    chunks.push_back(flic_frame_chunk(
        {flic_sub_chunk(4, bytes({1, 0, 0, 0}) + std::string(768, 20)), flic_sub_chunk(15, run)}));
    for (int f = 1; f < 300; ++f) {
        std::string delta = bytes({200, 0});
        for (int y = 0; y < 200; ++y) {
            // Four packets a line, each a skip byte and 8 literal words, change 64 pixels. The
            // furthest reach is 15 + 16 + 3 × 24 = 103, well inside the line.
            delta += bytes({4, 0});
            for (int k = 0; k < 4; ++k) {
                delta += bytes({k == 0 ? (f % 16) : 8, 8});
                for (int i = 0; i < 8; ++i)
                    delta += bytes({(f + y + i) & 0xFF, (f * 3 + k) & 0xFF});
            }
        }
        chunks.push_back(flic_frame_chunk({flic_sub_chunk(7, delta)}));
    }
    return flic(320, 200, chunks);
}

void FlcDecode(benchmark::State& state)
{
    const std::string image = make_flc();
    Flc flc;
    if (!flc.open_memory(image.data(), uint32_t(image.size()))) {
        state.SkipWithError("the animation did not open");
        return;
    }
    // Looping lets later iterations ask for frames beyond the 300th without reopening the
    // animation.
    FlicDecoder::set_loop(flc.animation, 1);
    int64_t frames = 0;
    for (auto _ : state) {
        for (int f = 0; f < 300; ++f)
            benchmark::DoNotOptimize(flc.next_frame());
        frames += 300;
    }
    state.counters["s_per_frame"] = benchmark::Counter(
        double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(FlcDecode)->Unit(benchmark::kMillisecond);

void JpegWrite1024x768(benchmark::State& state)
{
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    std::vector<uint8_t> pixels(1024 * 768 * 4);
    // The shifted term makes rows differ: the first byte of row 3 is i = 12288, which gives 0 xor
    // 6 = 6.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t((i * 7) ^ (i >> 11));
    VgaBuf buffer;
    // The buffer borrows the vector's memory. Pitch counts bytes, and 4096 × 768 is exactly the
    // vector's size.
    buffer.bits = pixels.data();
    buffer.pitch = 1024 * 4;
    buffer.width = 1024;
    buffer.height = 768;
    buffer.format = 6; // 32-bit
    buffer.bytes_per_pixel = 4;
    for (auto _ : state)
        benchmark::DoNotOptimize(jpeg_writer.save("BENCH.JPG", &buffer));
}
BENCHMARK(JpegWrite1024x768)->Unit(benchmark::kMillisecond);

} // namespace
