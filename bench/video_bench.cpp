// The media runtime through VideoStream on a fake clock, on OpenAL Soft's
// null output and the null device: 60 s of WMA (wmav2, 44.1 kHz stereo)
// and 10 s of a 320 x 240 30 fps WMV played at 30 updates a second (CPU
// time per simulated second), and 640 x 480 frames captured into a
// 320 x 240 WMV (time a frame). The media are made with FFmpeg first.
#include "ensound/Sound3d.h"
#include "ensound/VideoCap.h"
#include "ensound/VideoStream.h"

#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "platform/media/MediaFiles.h"
#include "support/NullSys3D.h"
#include "support/TempDir.h"
#include "win32/Module.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

uint32_t now_ms = 1000;

struct Setup
{
    TempDir dir;
    NullSys3D* device = nullptr;
    SoundSource* source = nullptr;
    std::string song, clip;

    Setup()
    {
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        ::setenv("TAVRIN_HEADLESS", "1", 0);
        plat::set_module_folder(TAVRIN_MEDIA_DIR);
        no_sound = 0;
        sound3d.init();
        source = sound3d.new_source();
        device = new NullSys3D;
        VideoStream::clock = [] { return now_ms; };
        VideoStream::sleep = [](uint32_t) {};
        media_files::Options s;
        s.frames = 0;
        s.audio_ms = 60000;
        song = dir / "SONG.WMA";
        media_files::write(song, s);
        media_files::Options c;
        c.frames = 300;
        c.audio_ms = 10000;
        clip = dir / "CLIP.WMV";
        media_files::write(clip, c);
        std::filesystem::copy_file(TAVRIN_PROFILE_FILE, dir / "320x240.prx");
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

// Plays the file to its end at 30 updates a second; simulated seconds.
double play(const std::string& file)
{
    VideoStream v;
    v.open(file.c_str(), &setup().source);
    if (!v.opened)
        return 0;
    uint32_t t = 0;
    for (int32_t r = v.update(0); r == 1 || r == 2; r = v.update(t)) {
        now_ms += 33;
        t += 33;
    }
    return t / 1000.0;
}

void stream_bench(benchmark::State& state, const std::string& file)
{
    double seconds = 0, cpu_ms = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        seconds += play(file);
        cpu_ms += 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
    }
    if (seconds <= 0) {
        state.SkipWithError("the media runtime did not open the file");
        return;
    }
    state.counters["simulated_s"] = seconds / double(state.iterations());
    state.counters["cpu_ms_per_simulated_s"] = cpu_ms / seconds;
}

void BM_WmaThroughVideoStream(benchmark::State& state)
{
    stream_bench(state, setup().song);
}
BENCHMARK(BM_WmaThroughVideoStream)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WmvThroughVideoStream(benchmark::State& state)
{
    stream_bench(state, setup().clip);
}
BENCHMARK(BM_WmvThroughVideoStream)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Capture640x480Into320x240(benchmark::State& state)
{
    ScopedChdir in(setup().dir.path());
    video_cap.start((setup().dir / "CAP.WMV").c_str(), 30, 7, 640, 480);
    if (!video_cap.active()) {
        state.SkipWithError("no capture");
        return;
    }
    int32_t n = 0;
    for (auto _ : state) {
        uint8_t* p = video_cap.frame_data;
        for (int i = 0; i < 640 * 480 * 4; ++i)
            p[i] = uint8_t(i + n);
        video_cap.add_frame(nullptr, VideoCap::stamp_of(n++));
    }
    video_cap.stop();
}
BENCHMARK(BM_Capture640x480Into320x240)->Unit(benchmark::kMillisecond)->Iterations(150);

} // namespace
