// A table of the grounds' tile bitmaps: one record per BMP member of an
// item archive, named "ITEM\" + model code + ".BMP", whose side x side cell
// kinds live in the table's block pool. Pathway and pool tile bitmaps
// differ only in their side and colours.
#pragma once

#include "grounds/TileBitmap.h"
#include "ilib/Filemem.h"
#include "ilib/Text400.h"
#include "tables/RecordTable.h"
#include "tables/SaveBlock.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// R is a 51-byte record whose set_cells (side) stores the bitmap's size and
// clears its cells word, and whose has_cells (side) checks the size.
template <class R> class TileBitmapTable : public ArchiveRecordTable<R>
{
public:
    TileBitmapTable(int32_t side, tile_bitmap::ColourKind kind_of) : side_(side), kind_of_(kind_of)
    {}

    const char* folder() override { return "ITEM\\"; }
    const char* member_ext() override { return ".BMP"; }
    void before_load() override { cells_.clear(); }
    void unload() override
    {
        ArchiveRecordTable<R>::unload();
        cells_.clear();
    }

    // A refused member ends the build with its reason.
    void parse_row(Filemem& member, R& r) override
    {
        const int32_t size = member.size();
        std::vector<uint8_t> bytes(static_cast<size_t>(size > 0 ? size : 0));
        member.seek(0, 0);
        if (size > 0 && !member.read(bytes.data(), size))
            bytes.clear();
        std::vector<uint8_t> kinds(static_cast<size_t>(side_ * side_), 0);
        std::string error;
        if (!tile_bitmap::decode(bytes.data(), bytes.size(), side_, kind_of_, kinds.data(),
                                 this->info_name, error))
            this->report("%s", error.c_str());
        void* where = nullptr;
        auto* map = static_cast<uint8_t*>(this->alloc_block(&where, side_ * side_));
        std::memcpy(map, kinds.data(), kinds.size());
        r.set_cells(static_cast<int16_t>(side_));
        keep(r, map);
    }

    // The fixed part with its cells word 0, then the cells; a cache of
    // another size is refused.
    bool io_row(File& file, R& r, bool writing) override
    {
        if (writing) {
            R image = r;
            image.set_cells(static_cast<int16_t>(side_));
            image.head.archive_path = 0;
            return SaveBlock::write(file, &image, sizeof image) &&
                   SaveBlock::write_array(file, cells(r.head.head.number), side_ * side_, 1);
        }
        if (!SaveBlock::read_exact(file, &r, sizeof r) || !r.has_cells(static_cast<int16_t>(side_)))
            return false;
        r.set_cells(static_cast<int16_t>(side_));
        void* m = nullptr;
        if (!SaveBlock::read_array(*this, file, &m, side_ * side_, 1) || !m)
            return false;
        keep(r, static_cast<uint8_t*>(m));
        return true;
    }

    // The record of the bitmap of a model code; 0 when none.
    int32_t find_bitmap(const char* code) const
    {
        Text400 name;
        name.clear();
        name.append("ITEM\\");
        name.append(code ? code : "");
        name.append(".BMP");
        return this->find(name.text);
    }

    // Record n's side x side cell kinds, row by row; null for none.
    const uint8_t* cells(int32_t n) const
    {
        return n >= 1 && n <= this->count && static_cast<size_t>(n) < cells_.size()
                   ? cells_[static_cast<size_t>(n)]
                   : nullptr;
    }

private:
    void keep(const R& r, uint8_t* map)
    {
        const size_t n = r.head.head.number;
        if (cells_.size() <= n)
            cells_.resize(n + 1u, nullptr);
        cells_[n] = map;
    }

    int32_t side_;
    tile_bitmap::ColourKind kind_of_;
    std::vector<uint8_t*> cells_; // by record number
};
