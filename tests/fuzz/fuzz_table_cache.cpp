// A binary table cache, whole and cut short, read by tables of each shape
// the game has: plain record images with several sort indexes, archive
// records behind their header block, and records with pooled arrays and
// strings after the image, among them the unit rows with their two strings
// and the dump's unit rows with their animation lists. A refused cache must
// leave the table empty.
#include "FuzzSupport.h"

#include "game/TestTables.h"

#include "tables/TextureRes.h"
#include "units/UnitTables.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

#pragma pack(push, 1)
struct PooledRow
{
    RecordHeader head;
    uint16_t count;      // 35: elements of the array
    uint32_t array_slot; // 37
    uint32_t names_slot; // 41
};
#pragma pack(pop)

// Records whose variable parts follow the image: an array of count int32
// and three strings.
class PooledRes final : public RecordTable<PooledRow, ObjectResSet>
{
public:
    void* arrays[64] = {};
    const char** names[64] = {};

    const char* table_name() override { return "testset"; }
    void parse_row(const char*, PooledRow&) override {}
    bool io_row(File& file, PooledRow& r, bool writing) override
    {
        if (writing || !RecordTable::io_row(file, r, false))
            return false;
        const int slot = r.head.number % 64;
        return SaveBlock::read_array(*this, file, &arrays[slot], r.count, 4) &&
               SaveBlock::read_int_array(*this, file, &names[slot], 3);
    }
};

template <class T> void load(T& table)
{
    fuzz::guarded([&] {
        if (table.load_bin()) {
            for (int32_t n = 1; n <= table.count; n++)
                table.find(table.record_name(n));
        } else if (table.count != 0 || table.records || table.index_count) {
            std::abort(); // a refused cache left records behind
        }
    });
    table.loaded = 1;
    table.unload();
}

void load_all(const std::string& bytes)
{
    fuzz::put("RESOURCE/testset.bin", bytes);
    fuzz::put("DATA/testbitmap.bin", bytes);
    fuzz::put("RESOURCE/texture.bin", bytes);
    {
        TestSetRes set;
        load(set);
    }
    {
        PooledRes pooled;
        load(pooled);
    }
    {
        TestArchiveRes archive;
        load(archive);
    }
    {
        TextureRes texture;
        load(texture);
    }
    fuzz::put("UNIT/unit.bin", bytes);
    fuzz::put("RESOURCE/unit.bin", bytes);
    {
        UnitRes units;
        load(units);
    }
    {
        SqlUnitRes units;
        load(units);
    }
    ObjectRes::persistent_names.free();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static const bool folders = std::filesystem::create_directories(fuzz::root_dir() + "/DATA") &&
                                std::filesystem::create_directories(fuzz::root_dir() + "/UNIT");
    (void)folders;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    load_all(bytes);
    load_all(bytes.substr(0, size / 2));
    return 0;
}
