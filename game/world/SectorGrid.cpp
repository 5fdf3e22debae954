/*
 * Reads a sector's ground grid into point records, height and blend grids and a list of patches,
 * then hands them to the terrain builder. load_ground drives it: it picks the archive member,
 * tries the plane cache first, and otherwise sizes the GridLoad with prepare before a reader fills
 * it. Both readers go through read_head and read_points and differ in record type and plane count.
 * Helpers report a refusal as a message, or null when all went well, and the reader logs it.
 * Results are gathered in locals and swapped in at the end, so a refused file leaves the texture
 * table and index as they were.
 */
#include "world/SectorGrid.h"

#include "ilib/Filemem.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"
#include "ilib/Rle.h"
#include "world/PlaneCache.h"
#include "world/TerrainPlane.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

constexpr uint8_t rle_escape = 255;
// A stored name may use all 32 bytes and carry no terminator, which is why the buffers hold 33 and
// the last byte is set to 0 by hand.
constexpr int name_bytes = 32;
// Only the first name_bytes of each entry are kept; the rest is read merely to reach the next
// entry.
constexpr int texture_entry_bytes = 64;
// A side longer than this is no sector grid: refusing it keeps a damaged
// script from asking for gigabytes of point records.
constexpr int max_grid_side = 2048;

void log_refused(const GroundSite& site, const char* what)
{
    std::fprintf(stderr, "Ground of sector %s: %s; the sector has no ground\n", site.sector_name,
                 what);
}

void copy_name(char (&out)[33], const char* in)
{
    std::memcpy(out, in, name_bytes);
    out[name_bytes] = 0;
}

// The fields both readers share: header, scene sectors, textures.
struct GridHead
{
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t repeat = 1;
    std::vector<SceneSector*> scenes; // resolved, 0-based
    SceneSector* default_scene = nullptr;
    std::vector<GroundTextureName> textures;
};

int32_t bytes_left(Filemem& file)
{
    return file.size() - file.tell();
}

// Returns null on success, else the reason for the refusal. Each count is checked against the
// bytes left before anything is sized or read from it.
const char* read_head(Filemem& file, const GroundSite& site, GridHead& head)
{
    if (bytes_left(file) < 12) {
        return "the grid header is cut short";
    }
    head.rows = file.read_int();
    head.columns = file.read_int();
    // A stored repeat of 0 or less becomes 1, so users of texture_repeat never meet a zero.
    head.repeat = std::max(file.read_int(), 1);
    if (head.rows != site.rows || head.columns != site.columns) {
        return "the grid's size is not the token script's";
    }
    if (head.rows < 1 || head.columns < 1 || head.rows > max_grid_side ||
        head.columns > max_grid_side) {
        return "the grid's size is out of range";
    }
    if (bytes_left(file) < 4) {
        return "the scene-sector count is missing";
    }
    const int32_t n = file.read_int();
    // The product is taken in 64 bits: a count of 100,000,000 makes 3,200,000,000 bytes, which
    // would wrap in 32 bits and could pass the test. The check also bounds the resize below by the
    // file's real length.
    if (n < 0 || int64_t(n) * name_bytes > bytes_left(file)) {
        return "the scene-sector names run past the end";
    }
    head.scenes.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        char name[33];
        file.read(name, name_bytes);
        name[name_bytes] = 0;
        // A name the sector does not have is stored as null instead of being dropped, because the
        // points refer to this table by position.
        head.scenes[size_t(i)] = site.find_scene_sector(name);
    }
    // Used for points whose scene number is 0. It is looked up in the sector's own list, not in
    // the file's names.
    head.default_scene = site.find_scene_sector("Default scene sector");
    if (bytes_left(file) < 4) {
        return "the texture count is missing";
    }
    const int32_t m = file.read_int();
    if (m < 0 || int64_t(m) * texture_entry_bytes > bytes_left(file)) {
        return "the texture entries run past the end";
    }
    head.textures.resize(size_t(m));
    for (int32_t i = 0; i < m; ++i) {
        char entry[texture_entry_bytes];
        file.read(entry, texture_entry_bytes);
        copy_name(head.textures[size_t(i)].name, entry);
    }
    return nullptr;
}

// Decodes `planes` run-length planes of one byte a point and scatters plane
// i into byte i of every record (stride bytes apart).
const char* read_planes(Filemem& file, int planes, uint8_t* records, int32_t stride, int32_t points)
{
    // One byte more than a plane needs, so that a plane decoding to too much gives a count other
    // than points instead of being cut to a length that looks right.
    std::vector<uint8_t> plane(size_t(points) + 1);
    for (int i = 0; i < planes; ++i) {
        int32_t got = -1;
        // With the bytes in memory the decoder works on them directly and does not move the file,
        // so the position is advanced by what it consumed; the next plane starts there.
        if (file.read_pos) {
            int32_t consumed = 0;
            got = Rle::decode(file.read_pos, bytes_left(file), plane.data(), points + 1, rle_escape,
                              &consumed);
            file.seek(consumed, 1);
        } else {
            got = Rle::read_mem(file, plane.data(), points + 1, rle_escape);
        }
        if (got != points) {
            return "a grid plane does not decode to one byte a point";
        }
        // The planes hold the records turned on their side. With 82-byte GridCells plane 7 lands
        // on bytes 7, 89 and 171, the first height byte of points 0, 1 and 2.
        uint8_t* out = records + i;
        for (int32_t p = 0; p < points; ++p, out += stride) {
            *out = plane[size_t(p)];
        }
    }
    return nullptr;
}

float lowest(float a, float b, float c, float d)
{
    return std::min(std::min(a, b), std::min(c, d));
}

float highest(float a, float b, float c, float d)
{
    return std::max(std::max(a, b), std::max(c, d));
}

// Cleans the layers of one point: a layer with full weight at a corner
// hides the ones below there; a layer hidden at all four corners goes.
void clean_layers(LayeredGridCell& cell)
{
    // Works on w[layer][corner] with plain weights, bottom layer first. A point without layers
    // passes through untouched, and at least one layer survives otherwise, since each corner keeps
    // either a full upper layer or the bottom one.
    int n = cell.layer_count();
    int32_t w[4][4] = {};
    for (int k = 0; k < 4; ++k) {
        w[0][k] = 255;
        if (n >= 2) {
            // Layer 2 is stored as 255 minus its weight, so it is turned round here and back again
            // when written; layers 3 and 4 are stored as they are.
            w[1][k] = 255 - cell.weights[0][k];
        }
        if (n >= 3) {
            w[2][k] = cell.weights[1][k];
        }
        if (n >= 4) {
            w[3][k] = cell.weights[2][k];
        }
        // Searches from the top, so the highest full layer decides. Layer 0 needs no test, as
        // nothing lies below it.
        for (int j = n - 1; j > 0; --j) {
            if (w[j][k] == 255) {
                for (int below = 0; below < j; ++below) {
                    w[below][k] = 0;
                }
                break;
            }
        }
    }
    bool removed = false;
    for (int i = 0; i < n;) {
        // After a removal i stays put, because the next layer has moved into this slot and must be
        // tested too.
        if (w[i][0] || w[i][1] || w[i][2] || w[i][3]) {
            ++i;
            continue;
        }
        for (int j = i; j < 3; ++j) {
            cell.textures[j] = cell.textures[j + 1];
            std::memcpy(w[j], w[j + 1], sizeof w[j]);
        }
        cell.textures[3] = 0;
        std::memset(w[3], 0, sizeof w[3]);
        --n;
        removed = true;
    }
    // Zeroes set at single corners are not written back unless some layer went; the stored weights
    // then stay exactly as read.
    if (!removed) {
        return;
    }
    // Example: two layers with stored weights[0] of 0 at all corners. The second has weight 255
    // everywhere, the first is removed, the second moves to slot 0, and n becomes 1, so weights[0]
    // is written as 255 and the others as 0.
    for (int k = 0; k < 4; ++k) {
        cell.weights[2][k] = uint8_t(n >= 4 ? w[3][k] : 0);
        cell.weights[1][k] = uint8_t(n >= 3 ? w[2][k] : 0);
        cell.weights[0][k] = uint8_t(n >= 2 ? 255 - w[1][k] : 255);
    }
}

std::string upper(const char* name)
{
    std::string s(name);
    for (char& c : s) {
        // toupper is undefined for negative values, which a plain char above 127 can have, hence
        // the cast.
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

} // namespace

int LayeredGridCell::layer_count() const
{
    // Textures behind the first 0 do not count: {5, 0, 7, 0} has one layer.
    int n = 0;
    while (n < 4 && textures[n] != 0) {
        ++n;
    }
    return n;
}

// Gives 0 for a texture that is not in the list and for a corner outside 0 to 3. If a texture
// occurs twice, the lowest slot answers for it.
int32_t LayeredGridCell::layer_weight(int16_t texture, int corner) const
{
    const int n = layer_count();
    int slot = -1;
    for (int i = 0; i < n; ++i) {
        if (textures[i] == texture) {
            slot = i;
            break;
        }
    }
    if (slot < 0 || corner < 0 || corner > 3) {
        return 0;
    }
    if (n == 1) {
        return 255;
    }
    // weights[0] already is the bottom layer's share against layer 2, so s2 serves slot 0 and 255
    // - s2 serves slot 1. Each higher layer then scales down those beneath it. With three layers,
    // s2 = 155 and w3 = 51, keep3 is 0.8 and the shares are about 124, 80 and 51.
    const float s2 = weights[0][corner];
    const float w3 = weights[1][corner];
    const float w4 = weights[2][corner];
    const float keep3 = 1.0f - w3 / 255.0f;
    const float keep4 = 1.0f - w4 / 255.0f;
    float share = 0.0f;
    if (n == 2) {
        share = slot == 0 ? s2 : 255.0f - s2;
    } else if (n == 3) {
        share = slot == 0 ? keep3 * s2 : slot == 1 ? keep3 * (255.0f - s2) : w3;
    } else {
        share = slot == 0   ? keep3 * s2 * keep4
                : slot == 1 ? keep3 * (255.0f - s2) * keep4
                : slot == 2 ? keep4 * w3
                            : w4;
    }
    // The fraction is cut off, so the shares of one corner can add up to slightly less than 255.
    return int32_t(share);
}

SceneSector* GroundSite::find_scene_sector(const char* name) const
{
    // Entries without a scene are passed over, so a later entry of the same name can still be
    // found.
    for (const GroundSceneSector& s : scene_sectors) {
        if (s.scene && Misc::compare_nocase_n(s.name, name, name_bytes) == 0) {
            return s.scene;
        }
    }
    return nullptr;
}

int32_t GroundSite::position_of(const SceneSector* scene) const
{
    // Counting down makes the last entry win: a scene at entries 0 and 2 gives position 3.
    for (size_t i = scene_sectors.size(); i > 0; --i) {
        if (scene_sectors[i - 1].scene == scene) {
            return int32_t(i);
        }
    }
    return 0;
}

void GridLoad::prepare(int16_t grid_rows, int16_t grid_columns, bool layered_grid)
{
    // Runs before the size test, so a refused size leaves an empty load and not the records of the
    // previous activation.
    free();
    if (grid_rows < 1 || grid_columns < 1 || grid_rows > max_grid_side ||
        grid_columns > max_grid_side) {
        return;
    }
    rows = grid_rows;
    columns = grid_columns;
    layered = layered_grid ? 1 : 0;
    // Points, not cells: a grid of 2 x 3 cells has 3 x 4 = 12 points. Only the vector of the
    // chosen record type is filled, and the reader of the other type refuses the load.
    const size_t points = size_t(rows + 1) * size_t(columns + 1);
    if (layered) {
        layered_cells.assign(points, LayeredGridCell{});
    } else {
        cells.assign(points, GridCell{});
    }
    heights.create(rows, columns, 0);
    blends.create(rows, columns, 0);
}

void GridLoad::free()
{
    rows = columns = 0;
    layered = 0;
    heights.free();
    blends.free();
    // Swapping with a temporary gives the memory back; clear would keep the capacity.
    std::vector<GridCell>().swap(cells);
    std::vector<LayeredGridCell>().swap(layered_cells);
    std::vector<GridPatch>().swap(patches);
}

namespace {

// Both readers after their header: planes, clean-up, patches and the
// texture index grid; nothing of the ground changes unless all is read.
template <typename Cell>
int read_points(Filemem& file, const GroundSite& site, SectorGround& ground, GridLoad& out,
                GridHead& head, std::vector<Cell>& cells, int planes)
{
    // Fits in 32 bits because read_head limits both sides: 2049 x 2049 is 4,198,401.
    const int32_t points = (head.rows + 1) * (head.columns + 1);
    if (out.rows != head.rows || out.columns != head.columns || cells.size() != size_t(points)) {
        log_refused(site, "the point records are not of the grid's size");
        return 0;
    }
    // Decoded into a local, so that out keeps its prepared records when a plane is refused.
    std::vector<Cell> read(size_t(points), Cell{});
    if (const char* why = read_planes(file, planes, reinterpret_cast<uint8_t*>(read.data()),
                                      int32_t(sizeof(Cell)), points)) {
        log_refused(site, why);
        return 0;
    }

    // Points number their entries in 16 bits, so the count is capped first. Cast without the cap,
    // 40000 would become -25536 and in_table would turn every number into 0.
    const int16_t scene_n = int16_t(std::min<size_t>(head.scenes.size(), 32767));
    const int16_t texture_n = int16_t(std::min<size_t>(head.textures.size(), 32767));
    // The records are packed: fields go by value, never by reference.
    auto in_table = [](int16_t number, int16_t count) {
        // Numbers are 1-based, so count itself is valid: with 5 entries 5 stays while 6 and -1
        // become 0. The lookups by number - 1 below rely on this.
        return number < 0 || number > count ? int16_t(0) : number;
    };
    const int rows = head.rows;
    const int columns = head.columns;
    std::vector<GridPatch> patches;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            Cell& cell = read[size_t(r) * size_t(columns + 1) + size_t(c)];
            cell.scene = in_table(cell.scene, scene_n);
            if constexpr (std::is_same_v<Cell, GridCell>) {
                cell.texture1 = in_table(cell.texture1, texture_n);
                cell.texture2 = in_table(cell.texture2, texture_n);
                std::memset(cell.texture1_name, 0, sizeof cell.texture1_name);
                std::memset(cell.texture2_name, 0, sizeof cell.texture2_name);
                if (cell.texture1) {
                    std::memcpy(cell.texture1_name, head.textures[size_t(cell.texture1 - 1)].name,
                                sizeof cell.texture1_name);
                }
                if (cell.texture2) {
                    std::memcpy(cell.texture2_name, head.textures[size_t(cell.texture2 - 1)].name,
                                sizeof cell.texture2_name);
                }
            } else {
                for (int i = 0; i < 4; ++i) {
                    cell.textures[i] = in_table(cell.textures[i], texture_n);
                }
                // Must follow the table check: a number set to 0 there ends the layer list, and
                // the clean-up counts layers by that list.
                clean_layers(cell);
            }
            // The last row and column start no cell.
            if (r == rows || c == columns) {
                // The patch pass below reads heights at r + 1 and c + 1; clearing the flag here
                // keeps it inside the records.
                cell.patch = 0;
            }
        }
    }

    // An index from an earlier read is kept with its own size, and only patch points overwrite it.
    // A new one of zeroes is made just when there is none.
    std::vector<int16_t> index = ground.texture_index;
    int16_t index_rows = ground.index_rows;
    int16_t index_columns = ground.index_columns;
    if (index.empty()) {
        index.assign(size_t(points), 0);
        index_rows = int16_t(rows);
        index_columns = int16_t(columns);
    }
    const float cell_size = float(site.cell_size);
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const Cell& cell = read[size_t(r) * size_t(columns + 1) + size_t(c)];
            out.heights.set(int16_t(r), int16_t(c), cell.height);
            out.blends.set(int16_t(r), int16_t(c), cell.blend);
            if (!cell.patch) {
                continue;
            }
            auto h = [&](int rr, int cc) {
                return float(read[size_t(rr) * size_t(columns + 1) + size_t(cc)].height);
            };
            GridPatch p;
            p.row = int16_t(r);
            p.column = int16_t(c);
            // Scene number 0 takes the default scene; either choice can be null when the sector
            // lacks that name.
            p.scene = cell.scene ? head.scenes[size_t(cell.scene - 1)] : head.default_scene;
            const float h00 = h(r, c), h10 = h(r + 1, c), h01 = h(r, c + 1), h11 = h(r + 1, c + 1);
            // Rows run along x and columns along y. With origin 1000 and cell size 128, row 3
            // spans x from 1384 to 1512. The height range is widened by 1000 both ways: corners
            // from 10 to 40 give -990 to 1040.
            p.box.min = {float(site.origin_x) + float(r) * cell_size,
                         float(site.origin_y) + float(c) * cell_size,
                         lowest(h00, h10, h01, h11) - 1000.0f};
            p.box.max = {float(site.origin_x) + float(r + 1) * cell_size,
                         float(site.origin_y) + float(c + 1) * cell_size,
                         highest(h00, h10, h01, h11) + 1000.0f};
            patches.push_back(p);
            if (r <= index_rows && c <= index_columns) {
                int16_t first = 0;
                bool second = false;
                if constexpr (std::is_same_v<Cell, GridCell>) {
                    first = cell.texture1;
                    second = cell.texture2 != 0;
                } else {
                    first = cell.textures[0];
                    second = cell.textures[1] != 0;
                }
                // The index is 0-based: texture 3 is stored as 2. A point without a texture
                // becomes -1 as well, the same as one with two.
                index[size_t(r) * size_t(index_columns + 1) + size_t(c)] =
                    second ? int16_t(-1) : int16_t(first - 1);
            }
        }
    }

    // Nothing can be refused from here on. The texture table is moved out of head only now, after
    // the last use of its names.
    cells.swap(read);
    out.patches.swap(patches);
    ground.texture_repeat = head.repeat;
    ground.textures = std::move(head.textures);
    ground.texture_index.swap(index);
    ground.index_rows = index_rows;
    ground.index_columns = index_columns;
    return 1;
}

} // namespace

int SectorGround::read_grid(Filemem& file, const GroundSite& site, GridLoad& out)
{
    // Emptied first, so each refusal below leaves the load without patches.
    out.patches.clear();
    GridHead head;
    if (const char* why = read_head(file, site, head)) {
        log_refused(site, why);
        return 0;
    }
    return read_points(file, site, *this, out, head, out.cells, 16);
}

int SectorGround::read_layered_grid(Filemem& file, const GroundSite& site, GridLoad& out)
{
    out.patches.clear();
    if (bytes_left(file) < 10) {
        log_refused(site, "the layered grid header is cut short");
        return 0;
    }
    const uint16_t header_size = file.read_word();
    uint8_t skipped[8];
    file.read(skipped, 8);
    // The stored size counts the 10 bytes already read, so 24 means 14 more to skip, while
    // anything under 10 cannot be true.
    if (header_size < 10 || header_size - 10 > bytes_left(file)) {
        log_refused(site, "the layered grid header size is out of range");
        return 0;
    }
    file.seek(header_size - 10, 1);
    GridHead head;
    if (const char* why = read_head(file, site, head)) {
        log_refused(site, why);
        return 0;
    }
    return read_points(file, site, *this, out, head, out.layered_cells, 32);
}

int SectorGround::read_grid_header(Filemem& file)
{
    // A short file returns 0 and leaves texture_repeat as it was. The two sizes are read only to
    // reach the repeat.
    if (bytes_left(file) < 12) {
        return 0;
    }
    file.read_int();
    file.read_int();
    texture_repeat = std::max(file.read_int(), 1);
    return 1;
}

int SectorGround::load_ground(ResArchive& archive, const char* archive_path, const GroundSite& site)
{
    const std::string base = upper(site.sector_name);
    // Member number 0 stands for not found; the layered member wins when the archive has both.
    int32_t member = archive.find((base + ".GR2").c_str());
    const bool layered = member != 0;
    if (!layered) {
        member = archive.find((base + ".GRI").c_str());
    }
    Filemem file;
    if (member) {
        const int32_t size = archive.size_of(member);
        const uint8_t* bytes = archive.read_entry(member);
        // An entry that cannot be read counts as no member, though layered keeps its value for the
        // record type.
        if (!bytes) {
            member = 0;
        } else {
            file.attach_memory(bytes, size, 0, 0);
        }
    }

    const std::string cache = plane_cache::path_for(site.world_name, site.sector_name);
    if (plane_cache::is_fresh(cache.c_str(), archive_path) &&
        plane_cache::read(cache.c_str(), site)) {
        // The planes came from the cache, so no point records are needed; a ".GRI" still supplies
        // its texture repeat, which is why the file is attached before the cache is tried.
        if (member && !layered) {
            read_grid_header(file);
        }
        return 1;
    }

    // Needed even without a member: the terrain is then built from zeroed records with no patches.
    load.prepare(site.rows, site.columns, layered);
    if (member) {
        const int ok = layered ? read_layered_grid(file, site, load) : read_grid(file, site, load);
        // A refused grid ends here, before build_terrain, so no cache is written from it.
        if (!ok) {
            load.patches.clear();
            return 0;
        }
    }
    terrain::build_terrain(site, *this, load, cache.c_str());
    return 1;
}

void SectorGround::release()
{
    load.free();
    std::vector<GroundTextureName>().swap(textures);
    std::vector<int16_t>().swap(texture_index);
    index_rows = index_columns = -1;
    texture_repeat = 1;
}

const char* SectorGround::ground_texture_at(const GroundSite& site, float x, float y) const
{
    if (texture_index.empty() || site.cell_size <= 0) {
        return "";
    }
    // Example: origin 1000, cell size 128 and x = 1400 give 3.125, thus row 3. Positions off the
    // grid take the nearest edge row; index_rows itself is valid, as the index has one row more.
    const int r =
        std::clamp(int((x - float(site.origin_x)) / float(site.cell_size)), 0, int(index_rows));
    const int c =
        std::clamp(int((y - float(site.origin_y)) / float(site.cell_size)), 0, int(index_columns));
    const int16_t i = texture_index[size_t(r) * size_t(index_columns + 1) + size_t(c)];
    // Negative entries are blends or bare points. The upper test matters because the index can
    // outlive the texture table it was made from.
    if (i < 0 || size_t(i) >= textures.size()) {
        return "";
    }
    return textures[size_t(i)].name;
}
