/*
 * Turns firm definitions, firm types and footprint bitmaps into packed rows, either from their
 * sources or from a binary cache. Parsing keeps only the codes that name other records, in vectors
 * indexed by record number; the link step later swaps them for record numbers, so the tables they
 * name must have their records by then. Variable-length parts and masks lie in pool blocks reached
 * through those side vectors, not through the rows, whose pointer slots are written to caches as
 * 0. Each io_row handles both directions, so what it writes and what it reads must keep the same
 * order and sizes.
 */
#include "tables/FirmDefTables.h"

#include "floors/FloorTables.h"
#include "ilib/Degrees.h"
#include "items/ItemTables.h"
#include "rooms/RoomTables.h"
#include "tables/SaveBlock.h"
#include "tables/TextureRes.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Filemem.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <cstring>
#include <type_traits>

FirmRes firm_res;

namespace {

// The block belongs to the table's pool, so callers keep the pointer and never free it. Zeroing
// matters: code slots that nothing fills, and links not yet resolved, must read as 0.
template <class T> T* pooled_array(ObjectRes& table, int32_t n)
{
    void* where = nullptr;
    auto* p = static_cast<T*>(table.alloc_block(&where, n * static_cast<int32_t>(sizeof(T))));
    std::memset(static_cast<void*>(p), 0, sizeof(T) * static_cast<size_t>(n));
    return p;
}

uint32_t read_le32(const uint8_t* p)
{
    // Built byte by byte, so p needs no alignment. The top byte is widened to unsigned first,
    // because shifting a value of 0x80 or more by 24 would overflow an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

// ---- "firmtype"

void FirmTypeRes::unload()
{
    RecordTable::unload();
    words_.clear();
}

// Columns are fixed: name at 0, three numbers at 32, 35 and 38, style digits at 41 to 43, room
// word at 44, then 18 weights of three characters, the last starting at 103.
void FirmTypeRes::parse_row(const char* row, FirmTypeRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    Misc::field_copy(r.code, row, 32);
    r.setup_value = static_cast<uint32_t>(misc.field_to_int(row + 32, 3));
    r.second = static_cast<uint32_t>(misc.field_to_int(row + 35, 3));
    r.reference = static_cast<uint32_t>(misc.field_to_int(row + 38, 3));
    // Each digit column sets its own bit, so "010" gives 0x2 and "011" gives 0x6.
    r.style_flags =
        (row[41] == '1' ? 0x1u : 0) | (row[42] == '1' ? 0x2u : 0) | (row[43] == '1' ? 0x4u : 0);
    r.weight_sum = 0;
    for (int i = 0; i < FirmTypeRow::categories; ++i) {
        r.weights[i] = static_cast<uint32_t>(misc.field_to_int(row + 52 + 3 * i, 3));
        r.weight_sum += r.weights[i];
    }
    // The room word waits in words_ until link_row2 looks it up; the row's own slot stays 0.
    r.room_code = 0;
    words_of(words_, r.head.number) = row_word(row + 44, 8);
}

void FirmTypeRes::link_row2(FirmTypeRow& r)
{
    // A missing word and "DEFAULT" in any letter case both mean room 0 and skip the lookup.
    const char* code = words_of(words_, r.head.number);
    r.room = !code || Misc::compare_nocase(code, "DEFAULT") == 0
                 ? 0
                 : static_cast<uint16_t>(room_res.find(code));
}

bool FirmTypeRes::io_row(File& file, FirmTypeRow& r, bool writing)
{
    return io_without_slots(file, r, writing);
}

const char* FirmTypeRes::style_suffix(uint32_t style_flags)
{
    // The order decides when several bits are set: 0x6 gives "_Mod". Flags with neither 0x2 nor
    // 0x4, 0 included, fall through to "_Com".
    if (style_flags & 0x2)
        return "_Mod";
    if (style_flags & 0x4)
        return "_Cla";
    return "_Com";
}

// ---- "firmbitmap"

void FirmBitmapRes::unload()
{
    ArchiveRecordTable::unload();
    masks_.clear();
}

// Reads the whole member into memory, checks its headers and lengths, then reduces each three-byte
// pixel to one mask byte.
void FirmBitmapRes::parse_row(Filemem& member, FirmBitmapRow& r)
{
    const int32_t size = member.size();
    std::vector<uint8_t> bytes(static_cast<size_t>(size > 0 ? size : 0));
    member.seek(0, 0);
    // A bitmap starts with a 14-byte file header and a 40-byte info header, so the fields below
    // need at least 54 bytes.
    if (size < 54 || !member.read(bytes.data(), size))
        report("The firm bitmap is shorter than its headers.");
    const uint8_t* info = bytes.data() + 14;
    // Offset 10 of the file header tells where the pixels start; they need not follow the headers
    // directly.
    const uint32_t data_at = read_le32(bytes.data() + 10);
    const auto width = static_cast<int32_t>(read_le32(info + 4));
    const auto height = static_cast<int32_t>(read_le32(info + 8));
    const uint16_t bits = static_cast<uint16_t>(info[14] | (info[15] << 8));
    if (bits != 24)
        report("The firm bitmap is not in 24bits format");
    if (read_le32(info + 16) != 0)
        report("The firm bitmap must be in uncompressed format.");
    // A top-down bitmap (negative height) or an empty one has no footprint
    // rows to read; the mask lives in one 16-bit block.
    if (width <= 0 || height <= 0)
        report("The firm bitmap must have a positive width and height.");
    // The product is taken in 64 bits so that huge sides can't wrap. Passing this limit also means
    // width * height fits the 16-bit size field and the int products below.
    if (int64_t(width) * height > max_pixels)
        report("The firm bitmap exceeds %d pixels.", max_pixels);
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes
    // 16.
    const int64_t row_size = (int64_t(width) * 3 + 3) / 4 * 4;
    // The pixel start must lie inside the member, and every row, the last one included, must be
    // there with its padding.
    if (data_at > uint32_t(size) || int64_t(size) - data_at < row_size * height)
        report("The firm bitmap is shorter than its pixel rows.");
    r.width = static_cast<uint16_t>(width);
    r.height = static_cast<uint16_t>(height);
    r.size = static_cast<uint16_t>(width * height);
    r.mask = 0;
    uint8_t* mask = pooled_array<uint8_t>(*this, width * height);
    // Rows keep the file's order. With a positive height a bitmap is stored bottom-up, so mask row
    // 0 is the bottom line of the picture.
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* line = bytes.data() + data_at + y * row_size;
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = line + 3 * x;
            // Only pure white counts; a pixel of FE FF FF gives 0.
            mask[y * width + x] = p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF ? 1 : 0;
        }
    }
    words_of(masks_, r.head.head.number) = mask;
}

bool FirmBitmapRes::io_row(File& file, FirmBitmapRow& r, bool writing)
{
    if (writing) {
        // The slots are cleared in a copy, so saving a cache leaves the live row as it was.
        FirmBitmapRow image = r;
        image.mask = 0;
        image.head.archive_path = 0;
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_array(file, mask(r.head.head.number), r.size, 1);
    }
    // Two 16-bit sides multiply past an int; the mask the size field names
    // must be the whole of width x height and fit one cache block.
    if (!SaveBlock::read_exact(file, &r, sizeof r) || r.size != int64_t(r.width) * r.height ||
        r.size > max_pixels)
        return false;
    r.mask = 0;
    void* m = nullptr;
    // A null block is accepted only for an empty mask.
    if (!SaveBlock::read_array(*this, file, &m, r.size, 1) || (r.size > 0 && !m))
        return false;
    words_of(masks_, r.head.head.number) = static_cast<uint8_t*>(m);
    return true;
}

const uint8_t* FirmBitmapRes::mask(int32_t n) const
{
    // Record numbers start at 1. The vector's own length is checked as well, since it is filled
    // separately from the row count.
    return n >= 1 && n <= count && static_cast<size_t>(n) < masks_.size()
               ? masks_[static_cast<size_t>(n)]
               : nullptr;
}

// ---- "firm"

void FirmRes::open()
{
    if (loaded)
        return;
    // Rows link their type and bitmap codes through these two tables, so both are opened ahead of
    // any firm rows.
    open_sub(firm_type);
    open_sub(firm_bitmap);
}

void FirmRes::unload()
{
    drop_sub(firm_type);
    drop_sub(firm_bitmap);
    RecordTable::unload();
    // The parts point into the table's pool and must not outlive its records.
    parts_.clear();
    codes_.clear();
}

FirmRes::~FirmRes()
{
    // The qualified call fixes which unload runs. It has to happen here, while parts_, codes_ and
    // the sub-table pointers still exist; a base destructor would run too late for them.
    FirmRes::unload();
}

// Cached firm rows hold bare record numbers into these four tables. If one of them was rebuilt
// from its source its numbering may have changed, so the firm cache counts only when all four came
// from their caches and its own file is fresh.
bool FirmRes::cache_usable()
{
    return firm_type && firm_type->cache_loaded && firm_bitmap && firm_bitmap->cache_loaded &&
           item_res.cache_loaded && floor_res.cache_loaded && is_bin_fresh();
}

void FirmRes::before_load()
{
    // A load from the cache refills parts_ but not codes_, so codes of an earlier load would
    // otherwise linger.
    parts_.clear();
    codes_.clear();
}

const FirmParts* FirmRes::parts(int32_t n) const
{
    return n >= 1 && n <= count && static_cast<size_t>(n) < parts_.size()
               ? &parts_[static_cast<size_t>(n)]
               : nullptr;
}

void FirmRes::load_user_archive(const char* path)
{
    if (firm_bitmap)
        firm_bitmap->load(path, 1);
}

namespace {

// A count of the source, refused when negative or more than one cache
// block holds.
uint32_t read_count(ObjectRes& table, Filetxt& text, const char* keyword, int32_t element)
{
    table.expect(text, keyword);
    const int32_t n = table.read_int_plain(text);
    // The limit counts elements, not bytes: 32767 / 4 allows 8191 floors, and 32767 / 54 allows
    // 606 lifts.
    const int32_t limit = 32767 / element;
    if (n < 0 || n > limit)
        table.report("%d is not in range between 0 and %d.", n, limit);
    return static_cast<uint32_t>(n);
}

const char* line_after(ObjectRes& table, Filetxt& text, const char* keyword, int n)
{
    table.expect(text, keyword);
    // The text is interned because this buffer ends with the call. n must fit the buffer; callers
    // pass 32 or 255.
    char line[256];
    text.read_line(line, n);
    return ObjectRes::intern_name(line);
}

int32_t int_after(ObjectRes& table, Filetxt& text, const char* keyword)
{
    table.expect(text, keyword);
    return table.read_int_plain(text);
}

float float_after(ObjectRes& table, Filetxt& text, const char* keyword)
{
    table.expect(text, keyword);
    return table.read_float_plain(text);
}

} // namespace

// Keywords are expected in exactly this order, so the sequence of reads is the file format and
// can't be rearranged. Each count comes before its entries and sizes their pooled array.
void FirmRes::parse_row(Filetxt& text, FirmDefRow& r)
{
    Codes& c = words_of(codes_, r.head.number);
    // The code lists grow by push_back, so a reused record number must start from empty lists or
    // its entries would no longer match the pooled arrays.
    c = Codes{};
    FirmParts& p = words_of(parts_, r.head.number);
    p = FirmParts{};
    // The version number is read to move past it and is not kept.
    int_after(*this, text, "FIRMVERSION");
    expect(text, "Code");
    read_string(text, r.head.name, name_size);
    expect(text, "Type");
    c.type = intern_name(next_token(text));
    p.display_name = intern_name2(line_after(*this, text, "Name", 32));
    r.setup_cost = float_after(*this, text, "SetupCost");
    r.daily_expense = float_after(*this, text, "DailyExpense");
    expect(text, "LandWidth");
    read_u16(text, &r.land_width);
    expect(text, "LandHeight");
    read_u16(text, &r.land_height);
    expect(text, "FirmMap");
    c.bitmap = intern_name(next_token(text));
    c.base = line_after(*this, text, "FirmBase", 255);
    c.top = line_after(*this, text, "FirmTop", 255);

    r.floor_count = read_count(*this, text, "FloorCount", 4);
    // Starts as zeros; link_row2 writes the record numbers once the codes are looked up.
    p.floors = pooled_array<uint32_t>(*this, static_cast<int32_t>(r.floor_count));
    for (uint32_t i = 0; i < r.floor_count; ++i)
        c.floors.push_back(line_after(*this, text, "Floor", 255));

    r.lift_count = read_count(*this, text, "LiftCount", sizeof(FirmLift));
    p.lifts = pooled_array<FirmLift>(*this, static_cast<int32_t>(r.lift_count));
    static const char* const corners[] = {"LiftX1",     "LiftY1",     "LiftX2",     "LiftY2",
                                          "LiftBodyX1", "LiftBodyY1", "LiftBodyX2", "LiftBodyY2"};
    for (uint32_t i = 0; i < r.lift_count; ++i) {
        FirmLift& l = p.lifts[i];
        // The first four keywords fill shaft and the other four fill body: k = 5, "LiftBodyY1",
        // goes to body[1].
        for (int k = 0; k < 8; ++k)
            (k < 4 ? l.shaft[k] : l.body[k - 4]) = int_after(*this, text, corners[k]);
        // The source gives whole degrees; 90 becomes about 1.5708.
        l.angle = static_cast<float>(int_after(*this, text, "LiftDegree")) * radians_per_degree;
        // Both lists get one entry per lift, which lets link_row2 index them with the same i.
        c.lift_bodies.push_back(line_after(*this, text, "LiftBody", 255));
        c.lift_doors.push_back(line_after(*this, text, "LiftDoor", 255));
        expect(text, "LiftStartFloor");
        read_s8(text, &l.first_floor);
        expect(text, "LiftEndFloor");
        read_s8(text, &l.last_floor);
    }

    r.outdoor_count = read_count(*this, text, "OutDoorCount", sizeof(FirmOutDoor));
    p.outdoors = pooled_array<FirmOutDoor>(*this, static_cast<int32_t>(r.outdoor_count));
    for (uint32_t i = 0; i < r.outdoor_count; ++i) {
        c.door_floors.push_back(line_after(*this, text, "OutDoorFloor", 255));
        p.outdoors[i].x = float_after(*this, text, "OutDoorOffsetX");
        p.outdoors[i].y = float_after(*this, text, "OutDoorOffsetY");
    }

    r.entrance_count = read_count(*this, text, "FirmEntranceCount", sizeof(FirmEntrance));
    p.entrances = pooled_array<FirmEntrance>(*this, static_cast<int32_t>(r.entrance_count));
    for (uint32_t i = 0; i < r.entrance_count; ++i) {
        FirmEntrance& e = p.entrances[i];
        c.entrances.push_back(line_after(*this, text, "FirmEntranceCode", 255));
        e.x = float_after(*this, text, "FirmEntranceOffsetX");
        e.y = float_after(*this, text, "FirmEntranceOffsetY");
        e.z = float_after(*this, text, "FirmEntranceOffsetZ");
        e.angle =
            static_cast<float>(int_after(*this, text, "FirmEntranceDegree")) * radians_per_degree;
    }

    r.path_count = read_count(*this, text, "UnitPathPointCount", sizeof(FirmPathPoint));
    p.path = pooled_array<FirmPathPoint>(*this, static_cast<int32_t>(r.path_count));
    // Without path points the text has no "EnterFirmPathIndex" entry to read, so parsing ends here
    // and the index is left untouched.
    if (r.path_count == 0)
        return;
    for (uint32_t i = 0; i < r.path_count; ++i) {
        expect(text, "(");
        p.path[i].x = read_float_plain(text);
        p.path[i].y = read_float_plain(text);
        p.path[i].z = read_float_plain(text);
        expect(text, ")");
    }
    r.enter_path_index = static_cast<uint32_t>(int_after(*this, text, "EnterFirmPathIndex"));
}

void FirmRes::link_row2(FirmDefRow& r)
{
    const Codes& c = words_of(codes_, r.head.number);
    FirmParts& p = words_of(parts_, r.head.number);
    r.firm_type = c.type && firm_type ? static_cast<uint32_t>(firm_type->find(c.type)) : 0;
    // An unknown type ends the linking: bitmap, models, floors, lifts, doors and entrances stay
    // unresolved. The lookups below report nothing themselves.
    if (r.firm_type == 0) {
        error_handler.error_box("Cannot find firm type_id, invalid type code: %s",
                                c.type ? c.type : "");
        return;
    }
    auto item = [](const char* code) {
        // A code that was never read links to 0 without a lookup.
        return code ? static_cast<uint32_t>(item_res.find(code)) : 0;
    };
    auto floor = [](const char* code) {
        return code ? static_cast<uint32_t>(floor_res.find(code)) : 0;
    };
    r.bitmap = c.bitmap && firm_bitmap ? static_cast<uint32_t>(firm_bitmap->find(c.bitmap)) : 0;
    r.base = item(c.base);
    r.top = item(c.top);
    // The double bound keeps the loop inside both the codes that were read and the pooled array.
    for (size_t i = 0; i < c.floors.size() && i < r.floor_count; ++i)
        p.floors[i] = floor(c.floors[i]);
    for (size_t i = 0; i < c.lift_bodies.size() && i < r.lift_count; ++i) {
        p.lifts[i].body_item = item(c.lift_bodies[i]);
        p.lifts[i].door_item = item(c.lift_doors[i]);
    }
    for (size_t i = 0; i < c.door_floors.size() && i < r.outdoor_count; ++i)
        p.outdoors[i].floor = floor(c.door_floors[i]);
    for (size_t i = 0; i < c.entrances.size() && i < r.entrance_count; ++i)
        p.entrances[i].item = item(c.entrances[i]);
}

bool FirmRes::io_row(File& file, FirmDefRow& r, bool writing)
{
    if (writing) {
        const FirmParts& p = words_of(parts_, r.head.number);
        FirmDefRow image = r;
        // Only the row's own slots need clearing. The code slots inside lifts, doors and entrances
        // are zeroed by pooled_array and not set while parsing or linking.
        image.type_code = image.bitmap_code = image.display_name = image.floor_codes = 0;
        image.floors = image.base_code = image.top_code = image.entrances = image.lifts = 0;
        image.outdoors = image.path = 0;
        // The path goes before the entrances here, unlike in the source text. The read below
        // follows this same order, and a change to one side needs the same change to the other.
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_array(file, p.floors, static_cast<int32_t>(r.floor_count), 4) &&
               SaveBlock::write_array(file, p.lifts, static_cast<int32_t>(r.lift_count),
                                      sizeof(FirmLift)) &&
               SaveBlock::write_array(file, p.outdoors, static_cast<int32_t>(r.outdoor_count),
                                      sizeof(FirmOutDoor)) &&
               SaveBlock::write_array(file, p.path, static_cast<int32_t>(r.path_count),
                                      sizeof(FirmPathPoint)) &&
               SaveBlock::write_array(file, p.entrances, static_cast<int32_t>(r.entrance_count),
                                      sizeof(FirmEntrance)) &&
               SaveBlock::write_string(file, p.display_name);
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    // This must follow the read, because the record number comes from the row just read.
    FirmParts& p = words_of(parts_, r.head.number);
    p = FirmParts{};
    auto array = [&](auto** where, uint32_t n, int32_t size) {
        void* block = nullptr;
        // The count is checked while still unsigned, before it is narrowed to a signed int. A null
        // block passes only when the count is 0.
        if (n > 32767u ||
            !SaveBlock::read_array(*this, file, &block, static_cast<int32_t>(n), size) ||
            (n > 0 && !block))
            return false;
        *where = static_cast<std::remove_reference_t<decltype(**where)>*>(block);
        return true;
    };
    // The chain stops at the first failure and returns false; parts not reached stay null from the
    // reset above.
    return array(&p.floors, r.floor_count, 4) && array(&p.lifts, r.lift_count, sizeof(FirmLift)) &&
           array(&p.outdoors, r.outdoor_count, sizeof(FirmOutDoor)) &&
           array(&p.path, r.path_count, sizeof(FirmPathPoint)) &&
           array(&p.entrances, r.entrance_count, sizeof(FirmEntrance)) &&
           SaveBlock::read_string(file, &p.display_name);
}
