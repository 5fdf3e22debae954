// The ground grid of a world sector: a lattice of (rows + 1) x (columns + 1)
// points one cell apart, each with a height, a vertex colour, a blend value,
// a scene sector and one to four ground textures, read from the sector's
// ".gri" member (one or two textures a point) or ".gr2" member (up to four
// layers with per-corner weights). Each plane of a grid file is run-length
// coded; the readers refuse a grid whose size is not the token script's or
// whose planes do not decode to exactly one byte a point, and read texture
// and scene-sector numbers outside their tables as 0.
//
// SectorGround is the part of a sector that outlives one activation (the
// texture table, the texture index grid); GridLoad holds the temporaries of
// one activation (the point records, the two height grids, the patches).
#pragma once

#include "en3d/Math3D.h"
#include "ilib/Plasma.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Filemem;
class ResArchive;
class SceneSector;
class WorldSector;

#pragma pack(push, 1)
// One grid point; its first 16 bytes are the point's bytes of a ".gri".
struct GridCell
{
    uint8_t patch; // 0: non-zero when the cell to (r + 1, c + 1) is ground
    uint8_t red;   // 1
    uint8_t green; // 2
    uint8_t blue;  // 3
    uint8_t blend; // 4: of the second texture
    uint8_t unused_5[2];
    int16_t height;   // 7
    int16_t scene;    // 9: 1-based into the file's scene-sector names; 0 the default
    int16_t texture1; // 11: 1-based into the texture names; 0 none
    int16_t texture2; // 13
    uint8_t unused_15;
    char texture1_name[33]; // filled by the reader
    char texture2_name[33];
};
static_assert(sizeof(GridCell) == 82);

// One point of a ".gr2": 32 bytes.
struct LayeredGridCell
{
    uint8_t patch;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t blend;
    uint8_t unused_5[2];
    int16_t height;
    int16_t scene;
    int16_t textures[4];   // 11: layers 1 to 4; a 0 ends the list
    uint8_t weights[3][4]; // 19: layer 2 (stored 255 - weight), 3 and 4, per corner
    uint8_t unused_31;

    int layer_count() const;
    // The share 0..255 of a texture at corner k (0..3: (r, c), (r, c + 1),
    // (r + 1, c), (r + 1, c + 1)).
    int32_t layer_weight(int16_t texture, int corner) const;
};
static_assert(sizeof(LayeredGridCell) == 32);
#pragma pack(pop)

// A cell whose patch flag is set.
struct GridPatch
{
    Box3 box;
    int16_t row = 0;
    int16_t column = 0;
    SceneSector* scene = nullptr; // none when its name was not found
};

// What the ground needs to know of its sector.
struct GroundSceneSector
{
    SceneSector* scene = nullptr;
    const char* name = ""; // at most 32 characters
};

struct GroundSite
{
    const char* world_name = "";
    const char* sector_name = "";
    WorldSector* owner = nullptr; // owns the ground planes built or read
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    float box_min_x = 0.0f; // the sector box's minimum corner
    float box_min_y = 0.0f;
    int32_t cell_size = 128; // the world's block size
    int16_t rows = 0;        // the grid size of the token script
    int16_t columns = 0;
    // The sector's scene sectors in its order; position i + 1 is entry i.
    std::vector<GroundSceneSector> scene_sectors;

    // The first of that name, without regard to case; none when absent.
    SceneSector* find_scene_sector(const char* name) const;
    // 1-based position searched from the last; 0 when absent.
    int32_t position_of(const SceneSector* scene) const;
};

// The temporaries of one activation's ground.
struct GridLoad
{
    int16_t rows = 0;
    int16_t columns = 0;
    uint8_t layered = 0;
    Plasma heights;
    Plasma blends;
    std::vector<GridCell> cells; // (rows + 1) x (columns + 1), row by row
    std::vector<LayeredGridCell> layered_cells;
    std::vector<GridPatch> patches;

    // Empty records and zero grids of the site's size.
    void prepare(int16_t grid_rows, int16_t grid_columns, bool layered_grid);
    void free();
    GridCell& cell(int r, int c)
    {
        return cells[std::size_t(r) * std::size_t(columns + 1) + std::size_t(c)];
    }
    const GridCell& cell(int r, int c) const
    {
        return cells[std::size_t(r) * std::size_t(columns + 1) + std::size_t(c)];
    }
    LayeredGridCell& layered_cell(int r, int c)
    {
        return layered_cells[std::size_t(r) * std::size_t(columns + 1) + std::size_t(c)];
    }
    const LayeredGridCell& layered_cell(int r, int c) const
    {
        return layered_cells[std::size_t(r) * std::size_t(columns + 1) + std::size_t(c)];
    }
};

struct GroundTextureName
{
    char name[33] = {};
};

class SectorGround
{
public:
    int32_t texture_repeat = 1;
    std::vector<GroundTextureName> textures; // numbered from 1 in the grid files
    // (index_rows + 1) x (index_columns + 1): the 0-based first texture of
    // every patch point, -1 where it has a second texture; 0 elsewhere.
    std::vector<int16_t> texture_index;
    int16_t index_rows = -1;
    int16_t index_columns = -1;

    GridLoad load; // the current activation's; empty between activations

    // ---- the readers: 1 read; 0 refused (logged), the load left without patches
    int read_grid(Filemem& file, const GroundSite& site, GridLoad& out);
    int read_layered_grid(Filemem& file, const GroundSite& site, GridLoad& out);
    // Only the texture repeat, when the terrain comes from the plane cache.
    int read_grid_header(Filemem& file);
    int read_layered_grid_header() { return 1; }

    // The ground of one activation: reads the plane cache when it is newer
    // than the archive and reads back, else the grid member (".gr2" before
    // ".gri"), and builds the terrain planes into the site's scene
    // sectors, writing the cache. archive_path is the archive's path as
    // opened. 1 when the sector has ground planes or none were asked for.
    int load_ground(ResArchive& archive, const char* archive_path, const GroundSite& site);
    // After the token script's create pass: the temporaries go.
    void end_load() { load.free(); }
    // With the sector: everything.
    void release();

    // The first texture's name at a world point (clamped to the grid);
    // empty where the point blends two textures or has none.
    const char* ground_texture_at(const GroundSite& site, float x, float y) const;
};
