// The outdoor kinds: an outdoor level of the grounds and the firm's land,
// whose grid comes from its land plot once the firm is placed.
#include "floors/Floor.h"

#include "firms/FirmList.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Pool.h"
#include "items/Item.h"
#include "items/ItemTables.h"
#include "world/World.h"

#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"

#include <algorithm>
#include <vector>

OutdoorFloor::~OutdoorFloor()
{
    OutdoorFloor::clear();
}

void OutdoorFloor::setup(int32_t row_number)
{
    setup_from_row(row_number);
}

void OutdoorFloor::clear()
{
    clear_outdoor();
}

// The rooms and items are removed while the grid, the tile table and both lists still exist; the
// lists themselves go last. Their pointers are nulled because the destructor runs the clear again,
// and a stale one would be deleted twice.
void Floor::clear_outdoor()
{
    set_world_sector(nullptr);
    hide();
    remove_all_rooms();
    remove_all_items();
    free_cell_table();
    free_grid();
    delete items;
    items = nullptr;
    delete rooms;
    rooms = nullptr;
}

int32_t OutdoorFloor::rating()
{
    int64_t sum = 0;
    for (int32_t n = 1; n <= item_count(); ++n)
        if (const Item* it = get_item(n))
            if (const ItemDef* d = it->def())
                sum += d->cost;
    if (const Pool* p = pool_sys.get(pool))
        sum += p->tile_item_costs();
    // Every 20000 of summed cost is worth 7 points, rounded down: 100000 gives 35, and from 285715
    // on the rating stays at 100. The sum is 64-bit so that multiplying by 70 does not overflow 32
    // bits before the clamp.
    return static_cast<int32_t>(std::clamp<int64_t>(sum * 70 / 200000, 0, 100));
}

void OutdoorFloor::item_cell_rect(D3DVECTOR& pos, float angle, float scale, float sx, float sy,
                                  int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2)
{
    // The base rule works out the cells first; the drop then changes only pos, which keeps what
    // the base call left in it when no ground is found.
    Floor::item_cell_rect(pos, angle, scale, sx, sy, x1, y1, x2, y2);
    drop_onto_ground(pos);
}

bool OutdoorFloor::drop_onto_ground(D3DVECTOR& pos) const
{
    World* w = world_array.current;
    Scene* scene = w && w->has_scene ? w->scene : nullptr;
    if (!scene)
        return false;
    const Segment3 down{{pos.x, pos.y, 10000.0f}, {pos.x, pos.y, -10000.0f}};
    Box3 box{};
    box_set(box, down.start);
    box_extend(box, down.end);
    std::vector<SceneSector*> found;
    scene->find_sectors(box, found);
    // The first sector in search order whose plane is hit decides, not the highest of several;
    // without a hit pos stays untouched.
    for (const SceneSector* s : found) {
        float t = 0.0f;
        if (s->plane && s->plane->hit_test(t, down.start, down.end, 1) > 0) {
            segment_point_at(pos, down, t);
            return true;
        }
    }
    return false;
}

void FloorLand::setup(int32_t row_number)
{
    row = row_number;
    make_lists();
}

void FloorLand::on_firm_placed()
{
    const Firm* f = firm_list.get(firm);
    const Place* p = f ? place_list.get(f->place) : nullptr;
    // The land floor covers the whole land.
    const Land* land = p ? p->get_land() : nullptr;
    if (land) {
        set_size(land->width * tile_cells, land->height * tile_cells);
        if (width > 0 && height > 0 && alloc_grid()) {
            const ptrdiff_t n = static_cast<ptrdiff_t>(width) * height;
            for (ptrdiff_t i = 0; i < n; ++i)
                cells[i].set_kind(FloorGridCell::kind_void);
            refresh_all_cell_flags();
            request_minimap_redraw();
        }
    }
    // This stands outside the land test, so the tile table is rebuilt even when no land was found,
    // from whatever size the floor already has.
    build_cell_table();
}
