/*
 * Serves the definition tables through a replaceable pointer, by default as if every table were
 * empty: counts are 0 and look-ups find nothing, even after load_level().
 */
#include "en/services/TableServices.h"

namespace {

class NullTableServices final : public TableServices
{
public:
    void create_registry() override {}
    void register_unit_animations(int) override {}
    void load_level(int) override {}
    void unload() override {}
    int32_t texture_count() override { return 0; }
    // -1 rather than 0 is this interface's value for no record, so compare with -1.
    int32_t texture_kind(int32_t) override { return -1; }
    int32_t room_type_count() override { return 0; }

    int32_t find_unit_animation(const char*) override { return 0; }
    int32_t game_music_count() override { return 0; }
    const GameMusicRecord* game_music_record(int32_t) override { return nullptr; }
};

NullTableServices null_services;
TableServices* installed = &null_services;

} // namespace

TableServices& table_services()
{
    return *installed;
}

void install_table_services(TableServices* services)
{
    installed = services ? services : &null_services;
}
