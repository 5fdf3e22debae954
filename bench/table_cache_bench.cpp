// Loading a level of definition tables from their binary caches against
// building the same tables from their sources (parsing and sorting) — the
// work the caches save at every game start. 77 tables of the four kinds in
// the game's proportions, each with ten times the rows the demo pack gives
// it (at least 10), generated here. Records have the game's sizes (at
// least 48 bytes), and a row holds one 4-byte field per four bytes of
// record, as the game's wide rows do.
#include "tables/CacheBuild.h"
#include "tables/ObjectResKinds.h"
#include "tables/RecordTable.h"
#include "tables/SaveBlock.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/Filemem.h"
#include "ilib/Filetxt.h"
#include "ilib/Gameset.h"
#include "ilib/Misc.h"

#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A record: the header, a value at 35, a code at 39, then 4-byte fields
// from 48 up to the record's size.
constexpr int32_t value_at = 35;
// Eight characters and a terminator take bytes 39 to 47, so the code ends exactly where the fields
// begin.
constexpr int32_t code_at = 39;
constexpr int32_t fields_at = 48;

// Leftover bytes stay unused: a record of 98 bytes has (98 - 48) / 4 = 12 fields and 2 spare
// bytes. The size must be at least 48, which callers ensure with max.
int32_t fields_of(int32_t size)
{
    return (size - fields_at) / 4;
}

// Copies the bytes because offset 35 is not aligned for an int32_t; put does the same for writing.
int32_t value_of(const uint8_t* r)
{
    int32_t v;
    std::memcpy(&v, r + value_at, 4);
    return v;
}

void put(uint8_t* r, int32_t at, int32_t v)
{
    std::memcpy(r + at, &v, 4);
}

// Compares two record numbers by the value in their records. The callback has no table argument,
// so current_table must point to the table being sorted. Two comparisons replace a subtraction
// that could overflow.
int value_compare(const void* a, const void* b)
{
    const auto* t = ObjectRes::current_table;
    const int32_t va = value_of(t->record(*static_cast<const uint16_t*>(a)));
    const int32_t vb = value_of(t->record(*static_cast<const uint16_t*>(b)));
    return (va > vb) - (va < vb);
}

// Here the key is the wanted value itself, not a record number. The order must agree with
// value_compare, or a binary search over the sorted index goes astray.
int value_find(const void* key, const void* number)
{
    const int32_t k = *static_cast<const int32_t*>(key);
    const int32_t v =
        value_of(ObjectRes::current_table->record(*static_cast<const uint16_t*>(number)));
    return (k > v) - (k < v);
}

// The record layer of these tables, with the record size chosen at run time.
template <class Kind> class BenchTable : public Kind
{
public:
    std::string name;
    // Members are initialised in declaration order, so size must stay ahead of fields, which is
    // computed from it. A requested 36 becomes 48 and leaves 0 fields.
    int32_t size;
    int32_t fields;

    BenchTable(std::string n, int32_t record_size)
        : name(std::move(n)), size(std::max(record_size, fields_at)), fields(fields_of(size))
    {}
    // The pointer is good only while name is alive and unchanged.
    const char* table_name() override { return name.c_str(); }
    int32_t record_size() const override { return size; }
    void before_load() override {}
    void free_records() override {}
    int add_indexes() override
    {
        this->add_index(value_compare, value_find);
        return 1;
    }
    // Writes and reads the record as raw bytes of the same length, so the cache has the record's
    // memory layout. A change to the offsets or sizes makes existing cache files unusable.
    bool record_io(File& file, uint8_t* r, bool writing) override
    {
        return writing ? SaveBlock::write(file, r, size) != 0
                       : SaveBlock::read_exact(file, r, size) != 0;
    }
};

// Reads a fixed-width row: name in columns 0 to 31, value in 32 to 37, code in 38 to 45, then six
// columns a field, so field 2 starts at 58. Pack writes the same columns; change both together.
class BenchSet final : public BenchTable<ObjectResSet>
{
public:
    using BenchTable::BenchTable;
    void parse_source(const char* row, uint8_t* r) override
    {
        auto* head = reinterpret_cast<RecordHeader*>(r);
        Misc::field_copy(head->name, row, 32);
        put(r, value_at, misc.field_to_int(row + 32, 6));
        char code[9];
        Misc::field_copy(code, row + 38, 8);
        // Copies all nine bytes of the local array, terminator position included, and stops just
        // before the first field.
        std::memcpy(r + code_at, code, sizeof code);
        for (int32_t i = 0; i < fields; i++)
            put(r, fields_at + 4 * i, misc.field_to_int(row + 46 + 6 * i, 6));
    }
};

// Reads keyword and value pairs in a fixed order. Pack writes Code, Value, Tag, the numbered
// fields and END in that order, so neither side can be reordered alone.
class BenchText final : public BenchTable<ObjectResText>
{
public:
    using BenchTable::BenchTable;
    const char* folder() override { return "BENCH\\"; }
    void parse_source(Filetxt& text, uint8_t* r) override
    {
        auto* head = reinterpret_cast<RecordHeader*>(r);
        expect(text, "Code");
        read_string(text, head->name, 32);
        expect(text, "Value");
        put(r, value_at, read_int_plain(text));
        expect(text, "Tag");
        char code[9];
        read_string(text, code, 8);
        std::memcpy(r + code_at, code, sizeof code);
        for (int32_t i = 0; i < fields; i++) {
            // The keyword is skipped without a check, so fields are assigned by position and not
            // by their number.
            next_token(text); // the field's keyword
            put(r, fields_at + 4 * i, read_int_plain(text));
        }
        expect(text, "END");
    }
};

// Reads one parenthesised tuple of the dump. Successive read_value calls on the same cursor take
// the values from left to right, so the statements must keep the order of the columns.
class BenchSql final : public BenchTable<ObjectResSql>
{
public:
    using BenchTable::BenchTable;
    const char* archive_name() override { return "sql"; }
    const char* folder() override { return "RESOURCE\\"; }
    void parse_source(const char* row, uint8_t* r) override
    {
        auto* head = reinterpret_cast<RecordHeader*>(r);
        // Steps over the opening parenthesis.
        const char* cursor = row + 1;
        // The precision caps the name at 32 characters, and the size argument guarantees a
        // terminator within the field. The code below is capped at 8 the same way.
        std::snprintf(head->name, sizeof head->name, "%.32s", read_value(cursor));
        put(r, value_at, std::atoi(read_value(cursor)));
        std::snprintf(reinterpret_cast<char*>(r + code_at), 9, "%.8s", read_value(cursor));
        for (int32_t i = 0; i < fields; i++)
            put(r, fields_at + 4 * i, std::atoi(read_value(cursor)));
    }
};

#pragma pack(push, 1)
// Packed, so width follows the header directly, with no padding in between.
struct BenchArchiveRow
{
    ArchiveRecordHeader head;
    int32_t width;
    int32_t height;
};
#pragma pack(pop)

// Takes a record from the start of an archive member. Pack writes 8 bytes of the row number and 64
// filler bytes, and the filler is not read here.
class BenchArchive final : public ArchiveRecordTable<BenchArchiveRow>
{
public:
    std::string name;
    explicit BenchArchive(std::string n) : name(std::move(n)) {}
    const char* member_ext() override { return ".BMP"; }
    const char* table_name() override { return name.c_str(); }
    const char* folder() override { return "BENCH\\"; }
    void parse_row(Filemem& member, BenchArchiveRow& r) override
    {
        // In row 1 the four bytes are all 1, so width becomes 16843009; height gets the same
        // value.
        member.read(&r.width, 4);
        member.read(&r.height, 4);
    }
};

// The 77 tables: kind, record size and demo rows, in load order.
struct Spec
{
    char kind; // s set, t text, q SQL, a archive
    // Record size in bytes before BenchTable raises it to at least 48. Archive tables ignore it,
    // as their record is a fixed struct.
    int size;
    // Rows before scaling; rows_of gives the number really generated.
    int rows;
};
// The position of an entry makes the table's name: the first is BT01. make_tables and Pack both
// derive names this way, so a source and its table meet only if both walk this list in the same
// order.
const Spec specs[] = {
    {'s', 36, 17}, {'s', 36, 2},    {'s', 36, 2},    {'s', 243, 51}, {'s', 55, 0},   {'s', 98, 1},
    {'s', 149, 2}, {'t', 43, 0},    {'t', 87, 0},    {'t', 47, 1},   {'t', 63, 2},   {'t', 61, 12},
    {'s', 298, 3}, {'s', 284, 32},  {'t', 43, 0},    {'s', 41, 0},   {'t', 43, 0},   {'t', 653, 12},
    {'t', 487, 0}, {'t', 179, 2},   {'t', 135, 2},   {'s', 70, 0},   {'s', 97, 1},   {'s', 73, 0},
    {'s', 35, 1},  {'t', 43, 0},    {'t', 382, 3},   {'q', 59, 3},   {'s', 252, 79}, {'s', 127, 58},
    {'s', 84, 23}, {'s', 182, 0},   {'s', 127, 34},  {'s', 120, 0},  {'s', 177, 0},  {'s', 75, 0},
    {'a', 51, 0},  {'a', 51, 0},    {'t', 43, 4},    {'s', 55, 1},   {'t', 43, 1},   {'s', 42, 0},
    {'s', 35, 0},  {'s', 43, 0},    {'s', 43, 0},    {'s', 70, 0},   {'s', 71, 0},   {'s', 49, 0},
    {'s', 49, 23}, {'s', 227, 1},   {'s', 184, 0},   {'t', 40, 0},   {'s', 85, 0},   {'t', 41, 0},
    {'t', 330, 0}, {'t', 238, 0},   {'s', 311, 0},   {'s', 274, 0},  {'s', 59, 2},   {'s', 35, 7},
    {'s', 36, 33}, {'s', 116, 116}, {'s', 238, 424}, {'a', 43, 2},   {'s', 166, 8},  {'a', 53, 1},
    {'s', 56, 4},  {'s', 76, 26},   {'s', 83, 58},   {'s', 49, 58},  {'s', 68, 0},   {'s', 37, 0},
    {'s', 68, 6},  {'s', 68, 0},    {'s', 57, 0},    {'s', 65, 0},   {'s', 79, 0}};
static_assert(std::size(specs) == 77);

// The caller owns the tables. The registry is handed plain pointers to them, so they must live on
// while registered.
std::vector<std::unique_ptr<ObjectRes>> make_tables()
{
    std::vector<std::unique_ptr<ObjectRes>> out;
    for (size_t i = 0; i < std::size(specs); i++) {
        char name[24]; // room for any size_t
        std::snprintf(name, sizeof name, "BT%02zu", i + 1);
        const Spec& s = specs[i];
        if (s.kind == 'a')
            out.push_back(std::make_unique<BenchArchive>(name));
        else if (s.kind == 's')
            out.push_back(std::make_unique<BenchSet>(name, s.size));
        else if (s.kind == 't')
            out.push_back(std::make_unique<BenchText>(name, s.size));
        else
            out.push_back(std::make_unique<BenchSql>(name, s.size));
    }
    return out;
}

// Ten times the listed rows, with a floor: 0 and 1 both give 10, and 424 gives 4240.
int rows_of(const Spec& s)
{
    return std::max(10 * s.rows, 10);
}

// Right-aligned decimal text. The width is a minimum, so a longer number would push the following
// columns out of place. The largest here is 46 × 4239 = 194994, which just fits six columns.
std::string number(int v, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%*d", width, v);
    return text;
}

// Writes every source, then every cache through the cache build.
class Pack
{
public:
    // Holds the sources and the caches built from them, so it has to last as long as the
    // benchmarks run.
    TempDir dir;
    std::vector<std::unique_ptr<ObjectRes>> tables;
    size_t rows = 0;

    Pack()
    {
        // In effect for this constructor only; each benchmark enters the folder again for itself.
        const ScopedChdir in(dir.path());
        archive_bytes::Entries set = {
            {"HEADER", archive_bytes::db({{"NAME", 'C', 8, 0}, {"DESC", 'C', 60, 0}},
                                         {std::string("STD") + std::string(65, ' ')})}};
        archive_bytes::Entries dumps;
        for (size_t i = 0; i < std::size(specs); i++) {
            char name[24]; // room for any size_t
            std::snprintf(name, sizeof name, "BT%02zu", i + 1);
            const Spec& s = specs[i];
            const int n = rows_of(s);
            // Applies the same minimum as BenchTable, so the source has exactly as many filler
            // columns as parse_source reads.
            const int filler_fields = fields_of(std::max(s.size, fields_at));
            std::vector<archive_bytes::Field> fields = {
                {"NAME", 'C', 32, 0}, {"VALUE", 'N', 6, 0}, {"CODE", 'C', 8, 0}};
            for (int f = 0; f < filler_fields; f++)
                fields.push_back({"F" + std::to_string(f), 'N', 6, 0});
            rows += size_t(n);
            std::vector<std::string> texts;
            archive_bytes::Entries members;
            std::string dump = "INSERT INTO `t` VALUES\r\n";
            for (int r = 0; r < n; r++) {
                // 7919 is prime and larger than any n here, so the numbers 0 to n - 1 each occur
                // once, in scrambled order, and sorting by name has real work to do. With n = 10
                // they run 0, 9, 8, 7 and so on.
                const std::string row_name = "ROW" + std::to_string((r * 7919) % n) + "_" + name;
                // Values repeat after 1000 rows, so the bigger tables have ties in the value
                // index. Row 33 gets 1023 % 1000 = 23.
                const int value = (r * 31) % 1000;
                if (s.kind == 's') {
                    std::string t = row_name;
                    t.resize(32, ' ');
                    // Value and code bring the row to 46 characters, where the filler columns
                    // begin.
                    t += number(value, 6) + "code    ";
                    for (int f = 0; f < filler_fields; f++)
                        t += number(f * r, 6);
                    texts.push_back(t);
                } else if (s.kind == 't') {
                    std::string m = "Code " + row_name + "\r\nValue " + std::to_string(value) +
                                    "\r\nTag code\r\n";
                    for (int f = 0; f < filler_fields; f++)
                        m += "Field" + std::to_string(f) + " " + std::to_string(f * r) + "\r\n";
                    members.push_back({row_name + ".TXT", m + "END\r\n"});
                } else if (s.kind == 'q') {
                    dump.append("('").append(row_name).append("',");
                    dump.append(std::to_string(value)).append(",'code'");
                    for (int f = 0; f < filler_fields; f++)
                        dump.append(",").append(std::to_string(f * r));
                    dump += "),\r\n";
                } else {
                    members.push_back(
                        {row_name + ".BMP", std::string(8, char(r)) + std::string(64, 'p')});
                }
            }
            // Set and SQL tables share one archive each and are collected until the loop ends; the
            // text and archive kinds get a file of their own.
            if (s.kind == 's')
                set.push_back({name, archive_bytes::db(fields, texts)});
            else if (s.kind == 'q')
                dumps.push_back({name, dump + "UNLOCK TABLES;\r\n"});
            else
                dir.write(std::string("BENCH/") + name + ".res", archive_bytes::reslx(members));
        }
        dir.write("RESOURCE/STD.SET", archive_bytes::resx(set));
        dir.write("RESOURCE/sql.res", archive_bytes::reslx(dumps));

        // The sources are on disk by now, which find_set and the cache build rely on. Any set
        // opened earlier is released first.
        gameset.free();
        gameset.init();
        gameset.open_set(gameset.find_set("STD"));
        tables = make_tables();
        ObjectRes::create_registry();
        // The level given here must match the one passed to build_level_caches, and later to
        // load_level.
        for (auto& t : tables)
            ObjectRes::register_table(t.get(), 2);
        build_level_caches(2);
        // The cache files and the table objects remain; each load iteration makes a registry of
        // its own.
        ObjectRes::destroy_registry();
    }
};

// Built on first use by whichever benchmark runs first, then shared. Both ask for it before their
// timed loop, so generating the files is not measured.
Pack& pack()
{
    static Pack p;
    return p;
}

void BM_LoadCaches(benchmark::State& state)
{
    Pack& p = pack();
    const ScopedChdir in(p.dir.path());
    for (auto _ : state) {
        // Setting up and tearing down the registry is part of the measured time, and lets every
        // iteration load the level anew.
        ObjectRes::create_registry();
        for (auto& t : p.tables)
            ObjectRes::register_table(t.get(), 2);
        ObjectRes::load_level(2);
        benchmark::DoNotOptimize(p.tables.back()->count);
        ObjectRes::destroy_registry();
    }
    state.counters["rows"] = double(p.rows);
}
BENCHMARK(BM_LoadCaches)->Unit(benchmark::kMillisecond);

// Runs the build steps table by table, without a registry. Sorting comes after the records are
// read, linked and indexed, since the comparisons look into the finished records.
void BM_ParseSources(benchmark::State& state)
{
    Pack& p = pack();
    const ScopedChdir in(p.dir.path());
    for (auto _ : state) {
        for (auto& t : p.tables) {
            t->build_from_source();
            t->for_each_link1();
            t->for_each_link2();
            t->rebuild_indexes();
            t->sort_name_index();
            t->sort_extra_indexes();
            // Set by hand, because no load_level call takes part here.
            t->loaded = 1;
        }
        benchmark::DoNotOptimize(p.tables.back()->count);
        // A second loop, so that all tables are in memory together before the first is unloaded.
        for (auto& t : p.tables)
            t->unload();
        // The name stores are shared by the tables, so they are freed once, after the last unload;
        // the next iteration then starts with empty ones.
        ObjectRes::transient_names.free();
        ObjectRes::persistent_names.free();
    }
    state.counters["rows"] = double(p.rows);
}
BENCHMARK(BM_ParseSources)->Unit(benchmark::kMillisecond);

} // namespace
