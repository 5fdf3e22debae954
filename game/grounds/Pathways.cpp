/*
 * Gives pathway tile objects their model item, their world and their saved form, and keeps the
 * list of pathways. A tile number becomes a "path" code, which looks up both the item type and the
 * bitmap. A tile is first initialised with its number and then bound to a pathway, from which it
 * takes floor and room. Saved pathways are checked against path_tile_list, so the tile objects
 * have to be loaded before them.
 */
#include "grounds/Pathways.h"

#include "floors/Floor.h"
#include "grounds/Pathway.h"
#include "grounds/PathwayTileRes.h"
#include "ilib/File.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "savegame/SaveLists.h"
#include "world/WorldSector.h"

PathTileList path_tile_list;
// Globals of one source file are destroyed in reverse order, so this list is cleared while
// path_tile_list still exists.
Pathways pathways;

// ---- tile objects

namespace {

void path_code(char (&code)[16], int32_t n)
{
    tile_model_code(code, "path", n);
}

} // namespace

int32_t PathTileModel::item_type(int32_t n)
{
    char code[16];
    path_code(code, n);
    return item_res.find(code);
}

int32_t PathTileModel::bitmap(int32_t n)
{
    char code[16];
    path_code(code, n);
    return pathway_tile_res.find_bitmap(code);
}

World* PathTileModel::owner_world() const
{
    const Pathway* w = pathways.get(pathway);
    // Each link may be missing: pathway, floor or world sector. Any gap gives a null world.
    const Floor* f = w ? w->floor_of() : nullptr;
    return f && f->world_sector ? f->world_sector->world : nullptr;
}

void PathTileModel::init(int32_t n)
{
    tile_number = static_cast<int16_t>(n);
    direction = 0;
    const int32_t type = item_type(n);
    // A number without an item record still makes a tile object, with item 0.
    item = type ? item_array.add_item(type) : 0;
    kind = 2;
}

void PathTileModel::bind_to_pathway(int32_t p)
{
    const Pathway* w = pathways.get(p);
    if (!w)
        return;
    pathway = static_cast<int16_t>(p);
    bind_items(w->floor, w->room);
}

bool PathTileModel::is_highlighted() const
{
    const Item* it = main_item();
    return it && it->picked_up != 0;
}

void PathTileModel::set_highlight(bool on)
{
    if (Item* it = main_item())
        it->set_highlight(on);
}

int PathTileModel::save(File& file) const
{
    // The object's own bytes are the file format, so changing a member changes the saved record.
    return file.write(this, int32_t(sizeof *this)) ? 1 : 0;
}

int PathTileModel::load(File& file)
{
    // Reading goes into a local object, and this tile is overwritten only after every check, so a
    // refused record leaves it unchanged.
    PathTileModel r;
    if (save_lists::bytes_left(file) < int64_t(sizeof r) || !file.read(&r, int32_t(sizeof r)))
        return 0;
    auto shown_degrees = [](int32_t d) { return d == 0 || d == 90 || d == 180 || d == 270; };
    if (r.kind > 6 || r.shape > 6 || r.variant > 4 || !shown_degrees(r.direction) || r.pathway < 0)
        return 0;
    for (int i = 0; i < 4; ++i)
        if (r.corner_flags[i] > 1 || r.fences[i] > 1)
            return 0;
    *this = r;
    return 1;
}

// ---- the pathway list

Pathways::Pathways() : GroundList(16, 300000) {}

Pathways::~Pathways()
{
    clear();
}

void Pathways::free()
{
    clear();
}

int32_t Pathways::add_pathway(int32_t floor, int32_t layout, int32_t room)
{
    return add_init(floor, layout, room);
}

void Pathways::remove_pathway(int32_t n)
{
    remove(n);
}

int Pathways::load(File& file)
{
    return load_rasters(file, path_tile_list);
}
