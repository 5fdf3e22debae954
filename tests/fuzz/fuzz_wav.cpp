// WAV samples as the sound table loads them: the input, whole and cut short,
// as an entry of a sound archive, played through the effect player on
// OpenAL Soft's null output, and parsed on its own.
#include "FuzzSupport.h"

#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"
#include "ensound/WavImage.h"

#include "en/UserFolder.h"
#include "ilib/ArchiveBytes.h"

#include <cstdlib>
#include <string>

namespace {

// Turns the input into three archive entries, describes each with a fixed-width text row built
// here, and loads those rows into the sound table so that the effect player can play them by name.
// The raw input is also parsed directly, without archive or table.
std::string row(const char* name, const char* file)
{
    std::string r = name;
    r.resize(48, ' ');
    std::string archive = "FUZZ.RES";
    archive.resize(16, ' ');
    std::string entry = file;
    entry.resize(48, ' ');
    // Fields sit at fixed columns: name at 0, archive at 48, entry at 64, these numbers from 112,
    // the next group at 130 and the letters at 158. A changed width shifts all that follows.
    r += archive + entry + " 1  1.00";
    r.resize(130, ' ');
    r += "  100.00 5000.00   1.00";
    r.resize(158, ' ');
    r += "NN";
    r.resize(SoundTable::row_text_size, ' ');
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    // Runs once per process; the driver variable has to be set before sound3d.init.
    static const bool opened = [] {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        no_sound = 0;
        sound3d.init();
        sound_fx.init();
        sound_fx.set_volume(100.0f);
        return sound3d.on();
    }();
    (void)opened;
    const std::string whole(reinterpret_cast<const char*>(data), size);
    // For 100 bytes, HALF keeps 50 and SHORT 92; at 8 bytes or fewer SHORT is empty.
    fuzz::put("RESOURCE/FUZZ.RES",
              archive_bytes::reslx({{"WHOLE", whole},
                                    {"HALF", whole.substr(0, size / 2)},
                                    {"SHORT", whole.substr(0, size > 8 ? size - 8 : 0)}}));
    const std::string rows[] = {row("whole", "WHOLE"), row("half", "HALF"), row("short", "SHORT")};
    // These pointers borrow from rows, which must stay alive through load_rows.
    const char* texts[] = {rows[0].data(), rows[1].data(), rows[2].data()};
    const int32_t sizes[] = {int32_t(rows[0].size()), int32_t(rows[1].size()),
                             int32_t(rows[2].size())};
    fuzz::guarded([&] {
        sound_table.load_rows(texts, sizes, 3);
        for (const char* name : {"whole", "half", "short"})
            sound_fx.play(name);
        sound_fx.update();
        sound_fx.stop_all();
        sound_table.free();
        WavImage wav;
        wav.parse(data, uint32_t(size));
    });
    return 0;
}
