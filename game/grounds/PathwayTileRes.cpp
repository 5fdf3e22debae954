#include "grounds/PathwayTileRes.h"

#include "grounds/TileBitmap.h"
#include "ilib/Filemem.h"
#include "ilib/Text400.h"
#include "tables/SaveBlock.h"

#include <cstring>
#include <string>

PathwayTileRes pathway_tile_res;

void PathwayTileRes::unload()
{
    ArchiveRecordTable::unload();
    maps_.clear();
}

uint8_t PathwayTileRes::kind_of_colour(uint32_t rgb)
{
    switch (rgb) {
    case 0x00FF00:
        return 1;
    case 0x0000FF:
        return 2;
    case 0xFFFF00:
        return 3;
    case 0xFF0000:
        return 4;
    case 0xFFFFFF:
        return 5;
    default:
        return 0;
    }
}

void PathwayTileRes::parse_row(Filemem& member, PathwayTileRecord& r)
{
    const int32_t size = member.size();
    std::vector<uint8_t> bytes(static_cast<size_t>(size > 0 ? size : 0));
    member.seek(0, 0);
    if (size > 0 && !member.read(bytes.data(), size))
        bytes.clear();
    uint8_t kinds[side * side] = {};
    std::string error;
    if (!tile_bitmap::decode(bytes.data(), bytes.size(), side, kind_of_colour, kinds, info_name,
                             error))
        report("%s", error.c_str());
    void* where = nullptr;
    auto* map = static_cast<uint8_t*>(alloc_block(&where, side * side));
    std::memcpy(map, kinds, sizeof kinds);
    r.bitmap_width = r.bitmap_height = side;
    r.kind_map = 0;
    if (maps_.size() <= r.head.head.number)
        maps_.resize(r.head.head.number + 1u, nullptr);
    maps_[r.head.head.number] = map;
}

bool PathwayTileRes::io_row(File& file, PathwayTileRecord& r, bool writing)
{
    if (writing) {
        PathwayTileRecord image = r;
        image.kind_map = 0;
        image.head.archive_path = 0;
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_array(file, kind_map(r.head.head.number), side * side, 1);
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r) || r.bitmap_width != side ||
        r.bitmap_height != side)
        return false;
    r.kind_map = 0;
    void* m = nullptr;
    if (!SaveBlock::read_array(*this, file, &m, side * side, 1) || !m)
        return false;
    if (maps_.size() <= r.head.head.number)
        maps_.resize(r.head.head.number + 1u, nullptr);
    maps_[r.head.head.number] = static_cast<uint8_t*>(m);
    return true;
}

int32_t PathwayTileRes::find_bitmap(const char* code) const
{
    Text400 name;
    name.clear();
    name.append("ITEM\\");
    name.append(code ? code : "");
    name.append(".BMP");
    return find(name.text);
}

const uint8_t* PathwayTileRes::kind_map(int32_t n) const
{
    return n >= 1 && n <= count && static_cast<size_t>(n) < maps_.size()
               ? maps_[static_cast<size_t>(n)]
               : nullptr;
}

int32_t PathwayTileRes::tile_model(int32_t kind, int32_t shape, int32_t variant)
{
    if (shape < 1 || shape > 6)
        return 0;
    switch (kind) {
    case 1:
        return 18;
    case 6:
        return 1;
    case 2:
    case 3: {
        static const int32_t m[6] = {2, 4, 6, 7, 14, 18};
        return shape == 4 && kind == 3 ? 8 : m[shape - 1];
    }
    case 4:
    case 5: {
        static const int32_t m[6] = {3, 5, 6, 0, 0, 18};
        if (shape == 4) {
            static const int32_t k4[4] = {9, 11, 12, 13};
            static const int32_t k5[2] = {9, 10};
            if (kind == 4)
                return variant >= 1 && variant <= 4 ? k4[variant - 1] : 0;
            return variant >= 1 && variant <= 2 ? k5[variant - 1] : 0;
        }
        if (shape == 5)
            return variant >= 1 && variant <= 4 ? 13 + variant : 0;
        return m[shape - 1];
    }
    default:
        return 0;
    }
}

int32_t PathwayTileRes::corner_model(int32_t kind, int32_t code)
{
    if (kind == 1)
        return 18;
    return code >= 1 && code <= 5 ? 18 + code : 0;
}
