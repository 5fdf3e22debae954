// A floor's saved form: the 147-byte record (its pointer slots written as 1
// or 0), the cell block, the item, item-set and room lists as Dynarr images
// and the window records; the outdoor kinds add their 8-byte offsets.
#include "floors/Floor.h"
#include "floors/FloorTables.h"

#include "tables/TextureRes.h"

#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "ilib/Mem.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>

namespace {

#pragma pack(push, 1)
struct FloorRecord
{
    int32_t number;              // 0
    int32_t firm;                // 4
    int32_t row;                 // 8
    int32_t level;               // 12
    int32_t width;               // 16
    int32_t height;              // 20
    float position[3];           // 24
    float direction;             // 36
    uint32_t cells;              // 40: slot
    uint32_t items;              // 44: slot
    uint32_t item_sets;          // 48: slot
    uint32_t rooms;              // 52: slot
    uint32_t windows;            // 56: slot
    int32_t window_count;        // 60
    int32_t window_capacity;     // 64
    uint8_t shown;               // 68: run time
    uint8_t sector_lights_dirty; // 69
    int32_t own_item;            // 70
    uint32_t sector;             // 74: run time
    uint32_t ambient_light;      // 78: run time
    uint32_t directional_light;  // 82: run time
    uint32_t reflection;         // 86: run time
    int32_t pool;                // 90
    int32_t pathway;             // 94
    int32_t floor_texture;       // 98
    int32_t ceiling_texture;     // 102
    int32_t inner_wall_texture;  // 106
    int32_t outer_wall_texture;  // 110
    int32_t wall_top_texture;    // 114
    uint8_t highlighted;         // 118: run time
    uint32_t tiles;              // 119: run time
    int32_t tiles_across;        // 123: run time
    int32_t tiles_down;          // 127: run time
    uint32_t world_sector;       // 131: run time
    int32_t reserved[2];         // 135: run time
    uint32_t path_grid;          // 143: run time
};
#pragma pack(pop)
static_assert(sizeof(FloorRecord) == Floor::record_size, "floor records are 147 bytes");
static_assert(offsetof(FloorRecord, shown) == 68 && offsetof(FloorRecord, sector) == 74);
static_assert(offsetof(FloorRecord, floor_texture) == 98 &&
              offsetof(FloorRecord, highlighted) == 118);
static_assert(offsetof(FloorRecord, world_sector) == 131 &&
              offsetof(FloorRecord, path_grid) == 143);

constexpr uint32_t slot(const void* p)
{
    return p ? 1u : 0u;
}

// A texture choice that names no texture of the surface goes back to the
// row's default.
int32_t checked_texture(int32_t n, int32_t surface)
{
    const TextureRow* t = n > 0 ? texture_res.row(n) : nullptr;
    return t && t->surface == surface ? n : 0;
}

// Clears the bits of a cell block that are always 0. Eight cells are 56
// bytes, seven words of one mask: a loaded grid is one pass of words.
void clear_spare_bits(FloorGridCell* cells, size_t n)
{
    static constexpr size_t run = 8 * sizeof(FloorGridCell);
    static_assert(run % sizeof(uint64_t) == 0);
    struct Masks
    {
        uint64_t word[run / sizeof(uint64_t)] = {};
    };
    static constexpr Masks masks = [] {
        Masks m;
        for (size_t i = 0; i < run; ++i) {
            uint64_t keep = 0xFF;
            if (i % sizeof(FloorGridCell) == 5)
                keep = static_cast<uint8_t>(~FloorGridCell::byte5_spare);
            if (i % sizeof(FloorGridCell) == 6)
                keep = static_cast<uint8_t>(~FloorGridCell::byte6_spare);
            m.word[i / 8] |= keep << (8 * (i % 8));
        }
        return m;
    }();
    static_assert(std::endian::native == std::endian::little, "the masks lie in byte order");
    auto* p = reinterpret_cast<uint8_t*>(cells);
    size_t i = 0;
    for (; i + 8 <= n; i += 8, p += run)
        for (size_t k = 0; k < run / sizeof(uint64_t); ++k) {
            uint64_t w = 0;
            std::memcpy(&w, p + 8 * k, sizeof w);
            w &= masks.word[k];
            std::memcpy(p + 8 * k, &w, sizeof w);
        }
    for (; i < n; ++i) {
        cells[i].b[5] &= static_cast<uint8_t>(~FloorGridCell::byte5_spare);
        cells[i].b[6] &= static_cast<uint8_t>(~FloorGridCell::byte6_spare);
    }
}

// A list image whose count the bytes left can hold.
std::unique_ptr<Dynarr> read_list(File& file)
{
    auto list = std::make_unique<Dynarr>(4, Floor::list_grow_step);
    if (!list->load(file))
        return nullptr;
    return list;
}

} // namespace

int Floor::save(File& file)
{
    FloorRecord r{};
    r.number = number, r.firm = firm, r.row = row, r.level = level;
    r.width = width, r.height = height;
    r.position[0] = position.x, r.position[1] = position.y, r.position[2] = position.z;
    r.direction = direction;
    r.cells = slot(cells), r.items = slot(items), r.item_sets = slot(item_sets);
    r.rooms = slot(rooms), r.windows = slot(windows);
    r.window_count = window_count, r.window_capacity = window_capacity;
    // The run-time words (shown and highlighted, the scene's sector and
    // lights, the tiles, the world sector, the path grid) go out as 0, as a
    // load leaves them: a loaded floor saves to the bytes it was read from.
    r.sector_lights_dirty = sector_lights_dirty, r.own_item = own_item;
    r.pool = pool, r.pathway = pathway;
    r.floor_texture = floor_texture, r.ceiling_texture = ceiling_texture;
    r.inner_wall_texture = inner_wall_texture, r.outer_wall_texture = outer_wall_texture;
    r.wall_top_texture = wall_top_texture;
    if (!file.write(&r, sizeof r))
        return 0;
    if (cells && !file.write(cells, width * height * static_cast<int32_t>(sizeof(FloorGridCell))))
        return 0;
    for (const Dynarr* list : {items, item_sets, rooms})
        if (list && !list->save(file))
            return 0;
    if (windows &&
        !file.write(windows, window_capacity * static_cast<int32_t>(sizeof(FloorWindow))))
        return 0;
    return 1;
}

int Floor::load(File& file)
{
    // Everything is read and checked first; the floor takes it only when
    // all of it came, so a refused floor keeps nothing of it.
    FloorRecord r{};
    if (!file.read(&r, sizeof r))
        return 0;
    const FloorRow* row_rec = floor_res.row(r.row);
    if (r.width < 0 || r.height < 0 || r.width > max_side || r.height > max_side)
        return 0;
    if (row_rec && row_rec->kind != FloorRow::kind_land &&
        (r.width != row_rec->width || r.height != row_rec->height))
        return 0;
    if (r.cells && (r.width == 0 || r.height == 0))
        return 0;
    const int64_t cell_count = int64_t(r.width) * r.height;
    std::unique_ptr<FloorGridCell[]> new_cells;
    if (r.cells) {
        new_cells.reset(new FloorGridCell[static_cast<size_t>(cell_count)]);
        if (!file.read(new_cells.get(), static_cast<int32_t>(cell_count * 7)))
            return 0;
        clear_spare_bits(new_cells.get(), static_cast<size_t>(cell_count));
    }
    std::unique_ptr<Dynarr> lists[3];
    const uint32_t list_slots[3] = {r.items, r.item_sets, r.rooms};
    for (int i = 0; i < 3; ++i)
        if (list_slots[i] && !(lists[i] = read_list(file)))
            return 0;
    const int64_t window_limit = (cell_count + 7) / 8 * 8;
    if (r.window_count < 0 || r.window_capacity < r.window_count ||
        r.window_capacity > window_limit || (r.windows && r.window_capacity == 0) ||
        (!r.windows && r.window_count > 0))
        return 0;
    FloorWindow* new_windows = nullptr;
    if (r.windows) {
        new_windows = static_cast<FloorWindow*>(
            MEM_GET(static_cast<size_t>(r.window_capacity) * sizeof(FloorWindow)));
        if (!file.read(new_windows,
                       r.window_capacity * static_cast<int32_t>(sizeof(FloorWindow)))) {
            MEM_DEL(new_windows);
            return 0;
        }
    }

    free_grid();
    free_lists();
    free_windows();
    free_path_grid();
    free_cell_table();
    number = r.number, firm = r.firm, row = r.row, level = r.level;
    width = r.width, height = r.height;
    position = {r.position[0], r.position[1], r.position[2]};
    direction = r.direction;
    cells = new_cells.release();
    items = lists[0].release();
    item_sets = lists[1].release();
    rooms = lists[2].release();
    ++room_changes;
    windows = new_windows;
    window_count = r.window_count;
    window_capacity = r.window_capacity;
    sector_lights_dirty = r.sector_lights_dirty;
    own_item = r.own_item;
    pool = r.pool;
    pathway = r.pathway;
    floor_texture = checked_texture(r.floor_texture, 0);
    ceiling_texture = checked_texture(r.ceiling_texture, 4);
    inner_wall_texture = checked_texture(r.inner_wall_texture, 1);
    outer_wall_texture = r.outer_wall_texture;
    wall_top_texture = r.wall_top_texture;
    // Run-time words mean nothing in a file.
    shown = highlighted = 0;
    sector = nullptr;
    ambient_light = directional_light = nullptr;
    reflection_texture = nullptr;
    tiles = nullptr;
    tiles_across = tiles_down = 0;
    world_sector = nullptr;
    reserved_words[0] = reserved_words[1] = 0;
    path_grid = nullptr;
    refresh_all_cell_flags();
    build_cell_table();
    create_path_grid();
    return 1;
}

int OutdoorFloor::save(File& file)
{
    if (!Floor::save(file))
        return 0;
    float block[2] = {offset_x, offset_y};
    return file.write(block, sizeof block) ? 1 : 0;
}

int OutdoorFloor::load(File& file)
{
    if (!Floor::load(file))
        return 0;
    float block[2] = {};
    if (!file.read(block, sizeof block))
        return 0;
    offset_x = block[0];
    offset_y = block[1];
    return 1;
}
