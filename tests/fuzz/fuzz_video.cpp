// Media files as the video stream plays them: the input, whole and cut to
// half, opened through the media runtime with a picture and a sound source
// and played to its end on a fake clock; the input as a capture profile; and
// the input as a photo's fact sheet.
#include "FuzzSupport.h"

#include "ensound/Photos.h"
#include "ensound/Sound3d.h"
#include "ensound/VideoStream.h"

#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "support/NullSys3D.h"
#include "win32/Module.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

uint32_t now_ms = 1000;

void play(const char* file, SoundSource** slot)
{
    VideoStream v;
    v.open(file, slot);
    for (int i = 0; i < 400 && v.opened; ++i) {
        now_ms += 40;
        const int32_t r = v.update(uint32_t(i) * 40u);
        if (r == 0 || r == 3 || r == 4)
            break;
    }
    v.seek(100);
    v.update(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static NullSys3D* device = nullptr;
    static SoundSource* source = nullptr;
    static wm::ProfileManager* profiles = nullptr;
    static const bool ready = [] {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        plat::set_module_folder(TAVRIN_MEDIA_DIR);
        no_sound = 0;
        sound3d.init();
        source = sound3d.new_source();
        device = new NullSys3D;
        VideoStream::clock = [] { return now_ms; };
        VideoStream::sleep = [](uint32_t) {};
        if (plat::ModuleHandle m = plat::load_module("wmvcore.dll"))
            if (auto make = reinterpret_cast<wm::CreateProfileManager>(
                    plat::module_proc(m, "WMCreateProfileManager")))
                make(&profiles);
        return game_sys.video_capture_available();
    }();
    if (!ready || !device)
        std::abort(); // the runtime must be there to be fuzzed
    static const bool folder = std::filesystem::create_directories(fuzz::root_dir() + "/P");
    (void)folder;
    fuzz::put("CLIP.WMV", data, size);
    fuzz::put("HALF.WMV", data, size / 2);
    fuzz::put("P/PHOTO001.TXT", data, size);
    fuzz::guarded([&] {
        play("CLIP.WMV", &source);
        play("HALF.WMV", &source);
        SoundSource* none = nullptr;
        play("HALF.WMV", &none);
        if (profiles) {
            std::u16string text(size / 2, u'\0');
            for (size_t i = 0; i < text.size(); ++i)
                text[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
            wm::Profile* p = nullptr;
            if (profiles->load_profile_by_data(text.c_str(), &p) == wm::ok && p)
                p->release();
        }
        PhotoSheet sheet;
        sheet.path = "P\\PHOTO001";
        sheet.read();
    });
    return 0;
}
