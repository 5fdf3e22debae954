#include "grounds/PoolTileRes.h"

#include "grounds/PathwayTileRes.h"
#include "grounds/TileBitmap.h"
#include "ilib/Filemem.h"
#include "ilib/Text400.h"
#include "tables/SaveBlock.h"

#include <cstring>
#include <string>

PoolTileRes pool_tile_res;

void PoolTileRes::unload()
{
    ArchiveRecordTable::unload();
    cells_.clear();
}

uint8_t PoolTileRes::kind_of_colour(uint32_t rgb)
{
    switch (rgb) {
    case 0x0000FF:
        return 1;
    case 0x00FF00:
        return 2;
    case 0xFFFF00:
        return 3;
    case 0xFF0000:
        return 4;
    default:
        return 0;
    }
}

void PoolTileRes::parse_row(Filemem& member, PoolTileRecord& r)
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
    r.cells_width = r.cells_height = side;
    r.cells = 0;
    if (cells_.size() <= r.head.head.number)
        cells_.resize(r.head.head.number + 1u, nullptr);
    cells_[r.head.head.number] = map;
}

bool PoolTileRes::io_row(File& file, PoolTileRecord& r, bool writing)
{
    if (writing) {
        PoolTileRecord image = r;
        image.cells = 0;
        image.head.archive_path = 0;
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_array(file, cells(r.head.head.number), side * side, 1);
    }
    // The pools read 64 cells of every bitmap they use.
    if (!SaveBlock::read_exact(file, &r, sizeof r) || r.cells_width != side ||
        r.cells_height != side)
        return false;
    r.cells = 0;
    void* m = nullptr;
    if (!SaveBlock::read_array(*this, file, &m, side * side, 1) || !m)
        return false;
    if (cells_.size() <= r.head.head.number)
        cells_.resize(r.head.head.number + 1u, nullptr);
    cells_[r.head.head.number] = static_cast<uint8_t*>(m);
    return true;
}

int32_t PoolTileRes::find_bitmap(const char* code) const
{
    Text400 name;
    name.clear();
    name.append("ITEM\\");
    name.append(code ? code : "");
    name.append(".BMP");
    return find(name.text);
}

const uint8_t* PoolTileRes::cells(int32_t n) const
{
    return n >= 1 && n <= count && static_cast<size_t>(n) < cells_.size()
               ? cells_[static_cast<size_t>(n)]
               : nullptr;
}

int32_t PoolTileRes::model_number(int32_t kind, int32_t shape, int32_t variant)
{
    if (kind == 1)
        return 1;
    if (kind == 6)
        return 0;
    // Kinds 2 to 5 share the pathways' catalogue.
    return kind >= 2 && kind <= 5 ? PathwayTileRes::tile_model(kind, shape, variant) : 0;
}

int32_t PoolTileRes::corner_model_number(int32_t corner_kind)
{
    return corner_kind >= 1 && corner_kind <= 5 ? 18 + corner_kind : 0;
}
