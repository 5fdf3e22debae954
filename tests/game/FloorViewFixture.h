// The floor fixture in a world with a scene: a world of one sector whose
// one scene sector covers everything, the null device, and rows lent to the
// floor table ("floor"), the texture table and the texture sets. The floor
// gets a row of kind 0 whose textures the test names; textures the texture
// manager finds by name are made by the test. Everything display-wide
// (display mode, settings, focus, floor editor) is put back after each test.
#pragma once

#include "FloorFixture.h"

#include "build/FloorEdit.h"
#include "en/GameSettings.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "floors/FloorSector.h"
#include "floors/FloorTables.h"
#include "floors/Lift.h"
#include "flow/Game.h"
#include "support/NullSys3D.h"
#include "tables/TextureRes.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldSector.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace floor_view_test {

// Rows lent to the floor, texture and texture-set tables for one test.
class LentTables
{
public:
    std::vector<FloorRow> rows;
    std::vector<TextureRow> textures;
    std::vector<SetTRow> sets;
    LentTables()
    {
        rows.reserve(8);
        textures.reserve(32);
        sets.reserve(8);
        // No window lists of rows loaded before: the lent rows have none.
        floor_res.before_load();
    }
    ~LentTables()
    {
        floor_res.before_load();
        floor_res.records = nullptr, floor_res.count = 0;
        texture_res.records = nullptr, texture_res.count = 0;
        set_t_res.records = nullptr, set_t_res.count = 0;
    }
    FloorRow& row(int32_t kind)
    {
        FloorRow r{};
        r.head.number = static_cast<uint16_t>(rows.size() + 1);
        r.kind = kind;
        rows.push_back(r);
        floor_res.records = reinterpret_cast<uint8_t*>(rows.data());
        floor_res.count = static_cast<int32_t>(rows.size());
        return rows.back();
    }
    // A texture row of the surface and pixel size with the image name;
    // gloss in hundredths.
    int32_t texture(int32_t surface, int32_t w, int32_t h, const char* name = "", int32_t gloss = 0)
    {
        TextureRow t{};
        t.head.number = static_cast<uint16_t>(textures.size() + 1);
        std::snprintf(t.head.name, sizeof t.head.name, "%s", name);
        std::snprintf(t.code, sizeof t.code, "%s", name);
        t.surface = surface, t.size_x = w, t.size_y = h;
        t.scale = static_cast<float>(gloss) / 100.0f;
        textures.push_back(t);
        texture_res.records = reinterpret_cast<uint8_t*>(textures.data());
        texture_res.count = static_cast<int32_t>(textures.size());
        return t.head.number;
    }
    int32_t set(int32_t ceiling, int32_t wall, int32_t floor)
    {
        SetTRow s{};
        s.head.number = static_cast<uint16_t>(sets.size() + 1);
        s.ceiling_texture = static_cast<int16_t>(ceiling);
        s.wall_texture = static_cast<int16_t>(wall);
        s.floor_texture = static_cast<int16_t>(floor);
        sets.push_back(s);
        set_t_res.records = reinterpret_cast<uint8_t*>(sets.data());
        set_t_res.count = static_cast<int32_t>(sets.size());
        return s.head.number;
    }
};

// The display-wide part, shared with the rooms' display tests: the lent
// rows, the null device, the world with its one scene sector, and what is
// put back after each test.
class FloorViewKit
{
public:
    LentTables lent;
    NullSys3D device;
    World world;
    WorldSector* ws = nullptr;
    SceneSector* outdoor = nullptr; // the world's one scene sector
    GameSettingsRecord saved_settings = game_settings.gs;
    std::vector<Texture*> named; // textures the manager finds by name

    // The world made; the floor gets a row of kind 0 and its tile table.
    void set_up_view(Floor& f)
    {
        ASSERT_TRUE(device.ok());
        world.scene = new Scene();
        world.has_scene = 1;
        world.add_sectors(1);
        ws = world.get_sector(1);
        const Box3 everything{{-100000.0f, -100000.0f, -10000.0f},
                              {100000.0f, 100000.0f, 10000.0f}};
        ws->box = everything;
        outdoor = world.scene->new_sector();
        outdoor->set_box(everything);
        outdoor->pick_box = everything;
        ws->scene_sectors = {outdoor};
        f.row = lent.row(FloorRow::kind_floor).head.number;
        f.build_cell_table();
    }
    // Every floor cleared and the lifts freed, before the floor fixture's own teardown.
    static void clear_floors()
    {
        for (int32_t n = floor_list.count(); n >= 1; --n)
            if (Floor* f = floor_list.get(n))
                f->clear();
        lift_list.free();
    }
    // After the floor fixture's teardown.
    void tear_down_view()
    {
        for (Texture* t : named)
            texture_mgr.release(t);
        ws->scene_sectors.clear();
        delete world.scene;
        world.scene = nullptr;
        world.has_scene = 0;
        game.floor_display_mode = 0;
        game_settings.gs = saved_settings;
        world_view.free_cameras();
        world_view.focus_floor = 0;
        delete view_input.floor_edit;
        view_input.floor_edit = nullptr;
    }

    // A texture the manager gives for the name.
    Texture* named_texture(const char* name)
    {
        TextureBasic* t = texture_mgr.create_basic();
        t->set_name(name);
        named.push_back(t);
        return t;
    }
    static const PlaneVertex1* v1(const Plane& p)
    {
        return static_cast<PlaneVertex1*>(p.vertex_array(1));
    }
    static const PlaneVertex4* v4(const Plane& p)
    {
        return static_cast<PlaneVertex4*>(p.vertex_array(4));
    }
    // Number of quads of a surface of a tile or block; 0 without its mesh.
    template <class Block> static int32_t quads(const Block& t, int n)
    {
        const Plane* p = t.mesh(n);
        return p ? p->vertex_count / 4 : 0;
    }
    // The four corners' (x, y, z, u, v) of quad q of surface n of a tile or block.
    struct Corner
    {
        float x, y, z, u, v;
    };
    template <class Block> static std::array<Corner, 4> quad(const Block& t, int n, int32_t q)
    {
        std::array<Corner, 4> out{};
        const Plane* p = t.mesh(n);
        for (int i = 0; i < 4; ++i) {
            if (p->vertex_format == 4) {
                const PlaneVertex4& v = v4(*p)[q * 4 + i];
                out[static_cast<size_t>(i)] = {v.pos.x, v.pos.y, v.pos.z, v.u, v.v};
            } else {
                const PlaneVertex1& v = v1(*p)[q * 4 + i];
                out[static_cast<size_t>(i)] = {v.pos.x, v.pos.y, v.pos.z, v.u, v.v};
            }
        }
        return out;
    }
    // The heights (bottom, top) of the wall quads of one surface, in order.
    template <class Block> static std::vector<std::pair<float, float>> bands(const Block& t, int n)
    {
        std::vector<std::pair<float, float>> out;
        for (int32_t q = 0; q < quads(t, n); ++q) {
            const auto c = quad(t, n, q);
            out.emplace_back(c[0].z, c[2].z);
        }
        return out;
    }
    FloorEdit& editor(int32_t mode)
    {
        if (!view_input.floor_edit)
            view_input.floor_edit = new FloorEdit();
        view_input.floor_edit->mode = mode;
        return *view_input.floor_edit;
    }
    // The world view's overview camera at that distance: past 2000 the view
    // is far. The cameras go with the test.
    static void view_from(float distance)
    {
        if (!world_view.ready)
            world_view.reset();
        world_view.set_view(WorldView::view_overview);
        CameraView v = world_view.camera(WorldView::view_overview)->target;
        v.distance = distance;
        world_view.camera(WorldView::view_overview)->init_states(v, v);
    }
};

// The definitions the wall faces fall back to: a door 100 high, a window
// open from 40 to 120, a lift door 96 high.
inline void add_fallback_openings(item_test::ItemTables& tables)
{
    tables.add_def("Door_Cla01").box[5] = 100.0f;
    ItemDef& w = tables.add_def("TESTWINDOW");
    w.box[2] = 40.0f, w.box[5] = 120.0f;
    tables.add_def("TESTLIFTDOOR").box[5] = 96.0f;
}

class FloorViewFixture : public floor_test::FloorFixture, public FloorViewKit
{
public:
    void SetUp() override
    {
        FloorFixture::SetUp();
        set_up_view(*floor);
    }
    void TearDown() override
    {
        clear_floors();
        FloorFixture::TearDown();
        tear_down_view();
    }

    FloorRow& floor_row() { return lent.rows[static_cast<size_t>(floor->row - 1)]; }
    // The floor sized anew, its tile table made again.
    void size(int32_t w, int32_t h)
    {
        set_test_floor_grid(*floor, w, h);
        floor->build_cell_table();
    }
    FloorSector& tile(int32_t i = 0, int32_t j = 0) { return *floor->cell_entry(i, j); }
    // Builds the tile with its first cell as the floor's showing sets it.
    FloorSector& build(int32_t i = 0, int32_t j = 0)
    {
        FloorSector& t = tile(i, j);
        t.first_x = Floor::sector_origin(i);
        t.first_y = Floor::sector_origin(j);
        floor->build_sector(&t);
        return t;
    }
    void walls_at(std::initializer_list<std::pair<int32_t, int32_t>> xy)
    {
        for (const auto& [x, y] : xy)
            cell(x, y).set_kind(FloorGridCell::kind_wall);
    }
};

// An actor with an empty mesh lent to an item's or unit's actor slot, for
// the part flags; the slot is emptied again before the object goes.
class LentActor
{
public:
    Actor actor;
    explicit LentActor(Actor*& slot) : slot_(slot)
    {
        actor.main_plane = new Plane(1, 0);
        actor.main_plane->init(0, 0, 0, 0);
        slot_ = &actor;
    }
    ~LentActor()
    {
        if (actor.sector)
            actor.sector->remove_actor(&actor);
        delete actor.main_plane;
        actor.main_plane = nullptr;
        slot_ = nullptr;
    }
    LentActor(const LentActor&) = delete;
    LentActor& operator=(const LentActor&) = delete;
    int32_t part_flag() const { return actor.main_plane->part_values[1]; }

private:
    Actor*& slot_;
};

} // namespace floor_view_test
