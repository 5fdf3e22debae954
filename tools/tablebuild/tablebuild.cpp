// tablebuild: writes the binary caches of the game's definition tables
// from the table sources of an install folder, with the game's own tables:
// the unit animations (level 1), then the game's tables (level 2) and the
// unit animation rows that come with the units, each level built whole, so
// that the caches hold their records linked: codes of other tables as record
// numbers, and the item classes' and types' statistics of their definitions
// and sets. It then reads every cache back as the game does. A source or cache error
// ends it with the game's message and a non-zero exit; so does any error box
// of the tables (a row the game would refuse), after the build is done.
//
//   tablebuild <install folder>
#include "tables/CacheBuild.h"
#include "tables/GameTables.h"
#include "tables/ObjectRes.h"
#include "units/UnitTables.h"

#include "enfx/AnimRes.h"
#include "enfx/PEmiRes.h"
#include "ensound/SoundTable.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Gameset.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* usage = "usage: tablebuild <install folder>\n";

// Error boxes of the tables met on the way; each is said at once.
int boxes = 0;

void count_box(const char* text)
{
    ++boxes;
    std::fprintf(stderr, "tablebuild: %s\n", text);
}

void open_standard_set()
{
    gameset.init();
    const int16_t standard = gameset.find_set("STD");
    if (standard < 1)
        error_handler.fatal("Error opening file %s.", "RESOURCE\\STD.SET");
    gameset.open_set(standard);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::error_code ec;
    std::filesystem::current_path(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "tablebuild: cannot enter %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    // A build step shows no boxes: reports go to standard error.
    setenv("TAVRIN_HEADLESS", "1", 1);
    error_handler.init();
    error_handler.catcher = count_box;
    open_standard_set();
    // Item definitions name their sounds by "SOUND" row; a set without the
    // table gives them none.
    if (gameset.archive.find("SOUND"))
        sound_table.load();
    // Interaction scripts keep the numbers of the particle scripts they name.
    pemi_res.init();

    ObjectRes::create_registry();
    register_unit_animations(1);
    int written = build_level_caches(1);
    // The unit rows keep their animation group's position among the groups
    // of "ANIMATE", as the game's engine start reads them.
    anim_res.init();
    register_game_tables();
    sql_unit_res.open(); // creates the unit animation rows' table
    written += build_level_caches(2, {sql_unit_res.unit_anim});
    ObjectRes::destroy_registry();

    // The game's side: every cache read back.
    ObjectRes::create_registry();
    register_unit_animations(1);
    ObjectRes::load_level(1);
    register_game_tables();
    ObjectRes::load_level(2);
    if (!sql_unit_res.unit_anim || !sql_unit_res.unit_anim->load_bin())
        error_handler.fatal("Error reading the table file %s.", "RESOURCE\\unitanim.bin");
    const int tables = ObjectRes::level_count(1) + ObjectRes::level_count(2);
    ObjectRes::destroy_registry();
    anim_res.free();
    pemi_res.free();
    sound_table.free();
    gameset.free();

    std::printf("tablebuild: %d caches written, %d tables read back\n", written, tables);
    if (boxes > 0) {
        std::fprintf(stderr, "tablebuild: %d errors in the table sources\n", boxes);
        return 1;
    }
    return 0;
}
