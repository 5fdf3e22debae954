/*
 * Loads the floor rows from keyword texts or from a binary cache and answers what window items a
 * row has. parse_row leaves the codes it reads as interned text in codes_; link_row2 later turns
 * them into record numbers of the texture, item and floorbitmap tables, so it has to run after the
 * parse and once those tables can be searched. io_row carries the linked row and its window items
 * to and from the cache. Since the packed row has a fixed size, the window list of varying length
 * lives beside it in types_, addressed by the same record number.
 */
#include "floors/FloorTables.h"

#include "items/ItemTables.h"
#include "tables/SaveBlock.h"
#include "tables/TextureRes.h"

#include "ilib/Degrees.h"
#include "ilib/File.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <cstdio>
#include <cstring>
#include <string>

FloorRes floor_res;

void FloorRes::open()
{
    if (loaded)
        return;
    open_sub(floor_bitmap);
}

void FloorRes::unload()
{
    drop_sub(floor_bitmap);
    ObjectResText::unload();
}

FloorRes::~FloorRes()
{
    FloorRes::unload();
}

bool FloorRes::cache_usable()
{
    // Cached rows carry floorbitmap record numbers, so they hold good only while that table came
    // from its own cache too; numbers given out afresh could differ.
    return floor_bitmap && floor_bitmap->cache_loaded && is_bin_fresh();
}

void FloorRes::before_load()
{
    codes_.clear();
    types_.clear();
    has_block_.clear();
}

void FloorRes::load_user_archive(const char* path)
{
    if (floor_bitmap)
        floor_bitmap->load(path, 1);
}

int32_t FloorRes::window_count(int32_t r) const
{
    // types_ is addressed by the record number itself, so record 3 needs at least four entries;
    // count alone does not prove that the list has grown that far.
    if (r < 1 || r > count || static_cast<size_t>(r) >= types_.size())
        return 0;
    return static_cast<int32_t>(types_[static_cast<size_t>(r)].size());
}

int32_t FloorRes::window_item_type(int32_t r, int32_t n) const
{
    // window_count gives 0 for a bad r, so this one test covers both arguments: with 3 items n may
    // be 0 to 2.
    if (n < 0 || n >= window_count(r))
        return 0;
    return types_[static_cast<size_t>(r)][static_cast<size_t>(n)];
}

namespace {

// The rest of the line after the key, at most n characters, without its
// trailing blanks, interned until the links ran.
const char* line_value(Filetxt& text, int n)
{
    char line[256];
    text.read_line(line, n < 255 ? n : 255);
    Misc::trim_right(line);
    return ObjectRes::intern_name(line);
}

const char* line_after(ObjectRes& table, Filetxt& text, const char* key, int n)
{
    table.expect(text, key);
    return line_value(text, n);
}

int32_t int_after(ObjectRes& table, Filetxt& text, const char* key)
{
    table.expect(text, key);
    return table.read_int_plain(text);
}

float degrees_after(ObjectRes& table, Filetxt& text, const char* key)
{
    table.expect(text, key);
    return table.read_float_plain(text) * radians_per_degree;
}

} // namespace

void FloorRes::parse_row(Filetxt& text, FloorRow& r)
{
    // c is held through the whole parse. The later words_of calls go to types_ and has_block_, so
    // codes_ cannot move under it.
    Codes& c = words_of(codes_, r.head.number);
    c = Codes{};
    words_of(types_, r.head.number).clear();
    words_of(has_block_, r.head.number) = 0;
    expect(text, "FLOORVERSION");
    read_int_plain(text);
    expect(text, "Code");
    read_string(text, r.head.name, 32);

    // "FloorType" is optional: without it the token is the bitmap's key.
    const char* t = next_token(text);
    if (Misc::compare_nocase(t, "FloorType") == 0) {
        const char* kind = line_value(text, 32);
        if (Misc::compare_nocase(kind, "FLOOR") == 0)
            r.kind = FloorRow::kind_floor;
        else if (Misc::compare_nocase(kind, "OUTDOOR") == 0)
            r.kind = FloorRow::kind_outdoor;
        else if (Misc::compare_nocase(kind, "LAND") == 0)
            r.kind = FloorRow::kind_land;
        // Here the bitmap's key is still to be read; in the other branch t was that key. Both ways
        // the text then stands at the bitmap's value.
        char key[256];
        read_string(text, key, 255);
    } else {
        r.kind = FloorRow::kind_floor;
    }
    c.bitmap = line_value(text, 64);

    c.textures[0] = line_after(*this, text, "FloorTexture", 64);
    c.textures[1] = line_after(*this, text, "CeilingTexture", 64);
    c.textures[3] = line_after(*this, text, "InnerWallTexture", 64);
    c.textures[4] = line_after(*this, text, "OuterWallTexture", 64);
    // The text gives the wall top last, but its slot is 2, as in texture_names.
    c.textures[2] = line_after(*this, text, "WallTopTexture", 64);
    c.outside = line_after(*this, text, "WallOutsideItem", 32);

    r.width = int_after(*this, text, "Width");
    r.height = int_after(*this, text, "Height");
    r.arrival_x1 = int_after(*this, text, "AddUnitLocX1");
    r.arrival_y1 = int_after(*this, text, "AddUnitLocY1");
    r.arrival_x2 = int_after(*this, text, "AddUnitLocX2");
    r.arrival_y2 = int_after(*this, text, "AddUnitLocY2");

    expect(text, "StairItem");
    c.stair = intern_name(next_token(text));
    r.stair_x1 = int_after(*this, text, "StairX1");
    r.stair_y1 = int_after(*this, text, "StairY1");
    r.stair_x2 = int_after(*this, text, "StairX2");
    r.stair_y2 = int_after(*this, text, "StairY2");
    r.stair_angle = degrees_after(*this, text, "StairDegree");

    // Up to here the keys have a fixed order. From here the lobby door and window groups may come
    // in either order or not at all, and other words are passed over until END.
    for (;;) {
        t = next_token(text);
        if (Misc::compare_nocase(t, "END") == 0)
            break;
        if (Misc::compare_nocase(t, "LobbyDoorItem") == 0) {
            c.lobby_door = intern_name(next_token(text));
            r.lobby_door_x1 = int_after(*this, text, "LobbyDoorX1");
            r.lobby_door_y1 = int_after(*this, text, "LobbyDoorY1");
            r.lobby_door_x2 = int_after(*this, text, "LobbyDoorX2");
            r.lobby_door_y2 = int_after(*this, text, "LobbyDoorY2");
            r.lobby_door_angle = degrees_after(*this, text, "LobbyDoorDegree");
        } else if (Misc::compare_nocase(t, "WindowItemCount") == 0) {
            uint8_t n = 0;
            read_u8(text, &n);
            // Set even for a count of 0, so that the cache can tell an empty list from no list.
            words_of(has_block_, r.head.number) = 1;
            c.windows.clear();
            for (int i = 0; i < n; ++i) {
                char key[32];
                std::snprintf(key, sizeof key, "WindowItem%d", i);
                expect(text, key);
                c.windows.push_back(intern_name(next_token(text)));
            }
            // The same length as c.windows, so window_count is right at once and link_row2 can
            // fill the entries in place.
            words_of(types_, r.head.number).assign(n, 0);
        }
    }
    r.windows = words_of(has_block_, r.head.number);
}

void FloorRes::link_row2(FloorRow& r)
{
    const Codes& c = words_of(codes_, r.head.number);
    auto item = [](const char* code) { return code ? item_res.find(code) : 0; };
    auto texture = [](const char* code) { return code ? texture_res.find(code) : 0; };
    r.bitmap = c.bitmap && floor_bitmap ? floor_bitmap->find(c.bitmap) : 0;
    r.floor_texture = texture(c.textures[0]);
    r.ceiling_texture = texture(c.textures[1]);
    r.wall_top_texture = texture(c.textures[2]);
    r.inner_wall_texture = texture(c.textures[3]);
    r.outer_wall_texture = texture(c.textures[4]);
    r.outside_item = item(c.outside);
    r.stair_item = item(c.stair);
    r.lobby_door_item = item(c.lobby_door);
    std::vector<uint16_t>& types = words_of(types_, r.head.number);
    for (size_t i = 0; i < c.windows.size() && i < types.size(); ++i)
        types[i] = static_cast<uint16_t>(item(c.windows[i]));
}

bool FloorRes::io_row(File& file, FloorRow& r, bool writing)
{
    if (writing) {
        // The name slots are cleared in a copy, so the live row keeps its own.
        FloorRow image = r;
        image.bitmap_name = image.outside_item_name = image.stair_item_name = 0;
        image.lobby_door_name = 0;
        std::memset(image.texture_names, 0, sizeof image.texture_names);
        image.windows = 0;
        if (!SaveBlock::write(file, &image, sizeof image))
            return false;
        // A length of 0 stands for a row with no window block; the reading side stops there.
        if (!words_of(has_block_, r.head.number))
            return SaveBlock::write(file, nullptr, 0) != 0;
        const std::vector<uint16_t>& types = words_of(types_, r.head.number);
        const FloorWindowBlock block{static_cast<uint8_t>(types.size()), 0, 0};
        return SaveBlock::write(file, &block, sizeof block) &&
               SaveBlock::write_array(file, types.data(), static_cast<int32_t>(types.size()), 2);
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    // The window state is cleared first and set only when the whole block was read, so a cache
    // that ends early leaves the row without windows.
    r.windows = 0;
    words_of(has_block_, r.head.number) = 0;
    words_of(types_, r.head.number).clear();
    int16_t stored = 0;
    if (!SaveBlock::read_length(file, &stored))
        return false;
    if (stored == 0)
        return true;
    FloorWindowBlock block{};
    if (stored != sizeof block || !file.read(&block, sizeof block))
        return false;
    int16_t total = 0;
    int16_t n = 0;
    // For three items total is 6 and n is 3. As n must equal an unsigned byte, it cannot be
    // negative when it sizes the vector.
    if (!SaveBlock::read_length(file, &total) || !SaveBlock::read_length(file, &n) ||
        n != block.count || total != n * 2)
        return false;
    std::vector<uint16_t> types(static_cast<size_t>(n));
    if (n > 0 && !file.read(types.data(), total))
        return false;
    words_of(types_, r.head.number) = std::move(types);
    words_of(has_block_, r.head.number) = 1;
    r.windows = 1;
    return true;
}
