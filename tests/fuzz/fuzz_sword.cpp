// The special-word table from a table of the game sets: its words found and
// replaced in texts made of them, the picture codes looked up, and every
// record's sprite named at a few clock times.
#include "FuzzSet.h"

#include "en2d/SWordTable.h"
#include "en3d/TextureMgr.h"
#include "support/NullSys3D.h"

#include <string>

namespace {

void walk(const SWordTable& table)
{
    std::string text = "A text with no word, then ";
    for (int32_t i = 0; i < table.count && i < 64; ++i) {
        text += table.records[i].word;
        text += i % 2 ? " " : "";
    }
    for (bool replace : {false, true}) {
        std::string copy = text;
        table.replace_words(copy.data(), replace);
        for (size_t i = 0; i + 1 < copy.size(); ++i)
            table.record_of(uint32_t(uint8_t(copy[i])) << 8 | uint8_t(copy[i + 1]));
    }
    for (uint32_t code = 0xA100; code <= 0xA140; ++code)
        table.record_of(code);
    for (int32_t i = 0; i < table.count; ++i) {
        const SWordRecord& r = table.records[i];
        if (table.find_by_picture(r.picture) < 1)
            __builtin_trap();
        char name[24];
        for (uint32_t now : {0u, 999u, 4000000000u})
            r.sprite_name(now, name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    // Loading takes the pictures' texture.
    static NullSys3D device;
    fuzz::guarded([&] {
        fuzz::open_standard_set(
            {{"SWORD", std::string(reinterpret_cast<const char*>(data), size)}});
        SWordTable table;
        table.init();
        table.load("SWORD", nullptr);
        walk(table);
        table.destroy();
    });
    gameset.free();
    texture_mgr.free();
    return 0;
}
