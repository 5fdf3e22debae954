// Firms for the firm file and exchange tests: the room fixture's firm of
// firm type 1 ("Duzav") with its floor and a second one of 32 x 32 cells,
// texture rows "OAK" and "TILE", a plain item (type 5), a lamp (type 7, the
// lamps' class), a lift door (class 16), an item set "PAIR" of two plain
// members, a pool on the second floor, and a user folder in a temporary folder that is also the
// working folder.
#pragma once

#include "RoomFixture.h"

#include "support/TempDir.h"

#include "en/UserFolder.h"
#include "firms/FirmFile.h"
#include "grounds/Pool.h"
#include "items/ItemLights.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "tables/FirmDefTables.h"
#include "tables/TextureRes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace firm_file_test {

namespace fs = std::filesystem;

inline std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FirmFileFixture : public room_test::RoomFixture
{
public:
    TempDir dir;
    std::unique_ptr<ScopedChdir> cwd;
    FirmTypeRes firm_types;
    std::vector<TextureRow> textures;
    Floor* floor2 = nullptr;
    int32_t plain = 0, lamp = 0, lift_door = 0;

    void SetUp() override
    {
        RoomFixture::SetUp();
        cwd = std::make_unique<ScopedChdir>(dir.path());
        std::snprintf(user_folder, sizeof user_folder, "%s\\", dir.path().c_str());
        fs::create_directories(dir.path() + "/SAVE");
        firm_types.reserve_cleared(2);
        firm_types.count = 2;
        for (int32_t n = 1; n <= 2; ++n) {
            firm_types.row(n)->head.number = static_cast<uint16_t>(n);
            std::strcpy(firm_types.row(n)->head.name, n == 1 ? "Duzav" : "AB");
        }
        firm_res.firm_type = &firm_types;
        textures.assign(2, TextureRow{});
        for (int32_t i = 0; i < 2; ++i) {
            textures[i].head.number = static_cast<uint16_t>(i + 1);
            std::strcpy(textures[i].head.name, i == 0 ? "OAK" : "TILE");
        }
        texture_res.records = reinterpret_cast<uint8_t*>(textures.data());
        texture_res.count = 2;
        std::snprintf(firm->name, sizeof firm->name, "Inn");
        type(5, 5, 'F');
        plain = def(5, 32, 32);
        type(7, 25, 'F');
        lamp = def(7, 32, 32);
        type(9, 16, 'F');
        lift_door = def(9, 32, 32);
        auto& set = *reinterpret_cast<ItemSetRow*>(item_set_res.append(nullptr, 0, 0));
        std::snprintf(set.head.name, sizeof set.head.name, "PAIR");
        set.width = 2, set.height = 1, set.member_count = 2;
        set.members[0].def = plain, set.members[1].def = plain;
        set.members[1].x = 1;
        floor2 = second_floor(*firm);
        firm->add_floor(floor->number);
        firm->add_floor(floor2->number);
    }
    void TearDown() override
    {
        FirmFile::free_kb_for_tests = -1;
        LayoutFile::free_kb_for_tests = -1;
        firm_file_library.clear();
        item_set_res.loaded = 1;
        item_set_res.unload();
        texture_res.records = nullptr;
        texture_res.count = 0;
        firm_res.firm_type = nullptr;
        firm_types.loaded = 1;
        firm_types.unload();
        RoomFixture::TearDown();
        user_folder[0] = 0;
        cwd.reset();
    }

    Floor* second_floor(Firm& owner)
    {
        Floor* f = floor_list.get(add_test_floor(new Floor()));
        f->firm = owner.number;
        f->level = 3;
        set_test_floor_grid(*f, 32, 32);
        return f;
    }
    // A firm of the same firm type with two bare floors of the same size.
    Firm& twin()
    {
        Firm& f = *firm_list.get(firm_list.append(new Firm()));
        f.firm_row = 1;
        f.state = Firm::state_open;
        f.group = group->number;
        f.add_floor(second_floor(f)->number);
        f.add_floor(second_floor(f)->number);
        return f;
    }
    Layout& firm_layout(int32_t room_kind, int32_t w, int32_t h, const char* name)
    {
        Layout& l = *layout_list.get(firm->new_layout(room_kind));
        l.width = w, l.height = h;
        l.set_name(name);
        return l;
    }
    // Placed on the floor through its checks; the new item.
    Item& put_on(Floor& f, int32_t d, int32_t x, int32_t y, int quarters = 0)
    {
        Item& t = templ(d, x, y, x, y, quarters);
        t.floor = f.number;
        f.grid_point_to_world(x + 0.5f, y + 0.5f, t.position.x, t.position.y);
        return *item_array.get(f.place_item(t, false));
    }
    // The whole fit-out a round trip must carry.
    void fit_out()
    {
        floor->floor_texture = 1;
        floor->ceiling_texture = 2;
        floor2->wall_top_texture = 2;
        put_on(*floor, plain, 2, 2);
        put_on(*floor, plain, 4, 2, 1);
        Item& l = put_on(*floor2, lamp, 6, 6);
        if (auto* light = dynamic_cast<ItemLight*>(&l)) {
            light->set_brightness(0.5f);
            light->set_radius(120.0f);
        }
        ItemSet s;
        s.init(1);
        s.set_floor_all(floor->number);
        for (int32_t i = 0; i < 2; ++i) {
            const int32_t n = item_array.add_item(plain);
            item_array.get(n)->floor = floor->number;
            s.set_item(i, n);
        }
        s.set_rect(10, 10, 11, 10);
        floor->add_item_set(s);
        for (int32_t i = 0; i < 2; ++i)
            item_array.remove_item(s.items[i]);
        // A pool off the 8-cell grid on the second floor: three tiles of two kinds.
        Pool& p = *pool_sys.get(floor2->get_or_create_pool());
        p.move_to(4, 0);
        p.add_tiles(2, 1, 4, 8, 11, 15);
        p.add_tiles(3, 200, 12, 16, 27, 23);
        Layout& guest_layout = firm_layout(guest, 4, 4, "Suite");
        room(guest_layout, 16, 16);
        firm_layout(bar, 4, 4, "Bar");
    }
    std::string user_file(const std::string& name) const
    {
        return dir.path() + "/SAVE/FIRM/" + name;
    }
};

} // namespace firm_file_test
