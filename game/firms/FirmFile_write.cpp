// The firm file's object, its fresh names, its writer and the library of
// saved firm files.
#include "firms/FirmFile.h"

#include "en/UserFolder.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "grounds/Pool.h"
#include "ilib/Dynarr.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemDef.h"
#include "items/ItemLights.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"
#include "tables/TextureRes.h"
#include "win32/Dir.h"
#include "win32/Path.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

// The one library object of the program. FirmFile::make_name reads it directly to see which
// numbers are in use, so a fresh name depends on what this list holds at that moment.
FirmFileLibrary firm_file_library;

namespace {

constexpr const char* rule67 =
    "-------------------------------------------------------------------";
constexpr const char* rule24 = "------------------------";
constexpr const char* rule23 = "-----------------------";
constexpr const char* floor_rule =
    "----------------------------- Floor ------------------------------ ";
constexpr float two_pi = 6.28318530718f;

// The attribute lets the compiler check each format string against its arguments. It stands on a
// separate declaration because GCC does not accept it after the parameter list of a definition.
void put(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void put(std::string& out, const char* format, ...)
{
    char buf[FirmFile::max_line + 64];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, not what fitted. The cap keeps
    // append inside buf when a line was cut, and a negative error result adds nothing.
    if (n > 0)
        out.append(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
}

// A text written on one line: control characters become spaces.
std::string line_text(const char* s, size_t limit)
{
    // A null text gives an empty string, so callers can pass a record name that was not found
    // without testing it first.
    std::string t;
    for (size_t i = 0; s && s[i] && i < limit; ++i) {
        // Without the unsigned cast, bytes from 128 up would be negative where char is signed,
        // fall below 32 and turn into spaces.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        t.push_back(c < 32 || c == 127 ? ' ' : static_cast<char>(c));
    }
    return t;
}

// 0..3 for the four right angles of a direction relative to the floor,
// -1 otherwise.
int32_t direction_number(float radians)
{
    // A full turn is 256 steps, so a right angle is 64. Rounding to the nearest step absorbs small
    // float errors of up to half a step, about 0.7 degrees.
    const long steps = std::lround(radians / two_pi * 256.0f);
    // The double modulo brings negative angles into 0..255. A quarter turn backwards is -64 steps,
    // becomes 192 and gives direction 3.
    const int32_t s = static_cast<int32_t>(((steps % 256) + 256) % 256);
    return s % 64 == 0 ? s / 64 : -1;
}

// Textures are written by record name rather than by number. Zero, a negative number or a record
// without a name all become the word "default".
std::string texture_code(int32_t t)
{
    const char* n = t > 0 ? texture_res.record_name(t) : nullptr;
    return n && *n ? line_text(n, FirmFile::code_size) : std::string("default");
}

// The floors a firm file visits: the firm's floors, then its outdoor ones.
std::vector<Floor*> floors_of(const Firm& firm)
{
    // Null floors are dropped here, and the section writers rely on that: they dereference every
    // pointer in the list without a test. They also all get the same list, so floors come in the
    // same order in each section.
    std::vector<Floor*> out;
    for (int32_t n = 1; n <= firm.floor_count(); ++n)
        if (Floor* f = firm.get_floor(n))
            out.push_back(f);
    for (int32_t n = 1; n <= firm.outdoor_floor_count(); ++n)
        if (Floor* f = firm.get_outdoor_floor(n))
            out.push_back(f);
    return out;
}

// Starts one floor's part of a section: a rule, the floor number, one labelled value and the rule
// again. The value is a record count for sets, items and rooms, but the pool number for pools.
void section_head(std::string& out, const char* rule, const Floor& f, const char* label,
                  int32_t value)
{
    put(out, "\r\n%s\r\nFloor No = %d \r\n%s = %d \r\n%s\r\n\r\n", rule, f.number, label, value,
        rule);
}

void write_floors(std::string& out, const std::vector<Floor*>& floors)
{
    for (const Floor* f : floors) {
        put(out, "%s\r\nFloor No = %d \r\n", floor_rule, f->number);
        put(out, "Floor Texture = %s\r\n", texture_code(f->floor_texture).c_str());
        put(out, "Ceiling Texture = %s\r\n", texture_code(f->ceiling_texture).c_str());
        put(out, "Inner Wall Texture = %s\r\n", texture_code(f->inner_wall_texture).c_str());
        put(out, "Outer Wall Texture = %s\r\n", texture_code(f->outer_wall_texture).c_str());
        put(out, "Wall Top Texture = %s\r\n", texture_code(f->wall_top_texture).c_str());
    }
}

void write_sets(std::string& out, const std::vector<Floor*>& floors)
{
    for (const Floor* f : floors) {
        section_head(out, rule23, *f, "Set Number", f->item_set_count());
        for (int32_t n = 1; n <= f->item_set_count(); ++n) {
            const ItemSet* s = f->get_item_set(n);
            if (!s)
                continue;
            const char* code = item_set_res.record_name(s->def_number);
            put(out, "--------- Set --------- \r\n");
            put(out, "Set Code = %s\r\n", line_text(code, FirmFile::code_size).c_str());
            put(out, "Set Pos = (%d,%d)\r\n", s->x1, s->y1);
            // The angle is stored relative to the floor's own direction. When it is not a right
            // angle the line is left out altogether, so a set block can have no "Set Dir" line;
            // items and rooms do the same.
            if (const int32_t d = direction_number(s->angle1 - f->direction); d >= 0)
                put(out, "Set Dir = %d\r\n", d);
            out += "\r\n";
        }
    }
}

void write_items(std::string& out, const std::vector<Floor*>& floors)
{
    for (const Floor* f : floors) {
        // The items are gathered before anything is written because the section head comes first
        // and needs their number. Counting only the kept ones makes "Item Number" agree with the
        // blocks that follow.
        std::vector<const Item*> kept;
        for (int32_t n = 1; n <= f->item_count(); ++n)
            if (const Item* it = f->get_item(n); it && it->def())
                if (FirmFile::item_class_saved(it->class_id()))
                    kept.push_back(it);
        section_head(out, rule24, *f, "Item Number", static_cast<int32_t>(kept.size()));
        for (const Item* it : kept) {
            const ItemDef& d = *it->def();
            put(out, "--------- Item --------- \r\n");
            put(out, "Item Set = %d\r\n", it->item_set ? 1 : 0);
            put(out, "Item Code = %s\r\n", line_text(d.head.name, sizeof d.head.name).c_str());
            put(out, "Item Pos = (%d,%d)\r\n", it->rect_x1, it->rect_y1);
            put(out, "Item Z = %f\r\n", static_cast<double>(it->position.z));
            if (const int32_t dir = direction_number(it->angle1 - f->direction); dir >= 0)
                put(out, "Item Dir = %d\r\n", dir);
            const auto* light = dynamic_cast<const ItemLight*>(it);
            // The light lines need both an ItemLight object and a type that the item table calls a
            // light. Since these lines and the direction are optional, "ItemEnd" marks where each
            // item block stops.
            if (light && item_res.is_light_type(d.type_id)) {
                put(out, "ItemLight\r\n");
                put(out, "Item Light Brightness = %f\r\n", static_cast<double>(light->brightness));
                put(out, "Item Light Radius = %f\r\n", static_cast<double>(light->radius));
            }
            out += "ItemEnd\r\n\r\n";
        }
    }
}

void write_rooms(std::string& out, const std::vector<Floor*>& floors)
{
    for (const Floor* f : floors) {
        section_head(out, rule24, *f, "Room Number", f->room_count());
        for (int32_t n = 1; n <= f->room_count(); ++n) {
            const Room* r = f->get_room(n);
            // The layout is looked up by number but written by name. A room whose layout is not in
            // the list is still written, with an empty name.
            const Layout* l = r ? layout_list.get(r->layout) : nullptr;
            if (!r)
                continue;
            const std::string name = l ? l->name_text() : std::string();
            put(out, "--------- Room --------- \r\n");
            put(out, "Layout Name = %s\r\n",
                line_text(name.c_str(), FirmFile::layout_name_size).c_str());
            put(out, "Room Pos = (%d,%d)\r\n", r->x, r->y);
            if (const int32_t d = direction_number(r->direction - f->direction); d >= 0)
                put(out, "Room Dir = %d\r\n", d);
            out += "\r\n";
        }
    }
}

// The tile kind and option of a raster position's base tile; 0,0 empty.
void tile_pair(const Pool& p, int32_t tx, int32_t ty, int32_t& kind, int32_t& option)
{
    const PoolTileModel* t = p.base_at(tx + ty * p.width);
    kind = t ? t->kind : 0;
    option = t ? t->option : 0;
}

void write_pools(std::string& out, const std::vector<Floor*>& floors)
{
    for (const Floor* f : floors) {
        const Pool* p = f->pool ? pool_sys.get(f->pool) : nullptr;
        // A floor without a pool still gets its head, with "Pool Recno = 0", and then no block.
        // That keeps one pool section per floor.
        section_head(out, rule24, *f, "Pool Recno", p ? f->pool : 0);
        if (!p)
            continue;
        put(out, "--------- Pool --------- \r\n");
        put(out, "Pool Width = %d\r\nPool Height = %d\r\n", p->width, p->height);
        put(out, "Pool Loc X1 = %d\r\nPool Loc Y1 = %d\r\n", p->origin_x, p->origin_y);
        put(out, "Pool Format :\r\n");
        // One text line per raster row and one "kind,option" pair per column. Tiles are indexed
        // row by row: with a width of 5, column 2 of row 3 is tile 17. Kind 3 with option 1 prints
        // as "   3,1".
        for (int32_t ty = 0; ty < p->height; ++ty) {
            for (int32_t tx = 0; tx < p->width; ++tx) {
                int32_t kind = 0, option = 0;
                tile_pair(*p, tx, ty, kind, option);
                put(out, "%4d,%d", kind, option);
            }
            out += "\r\n";
        }
    }
}

// Free kilobytes where the file goes, -1 when the question fails.
int64_t free_kb_at(const std::string& folder)
{
    // A value of zero or more stands in for the real free space, and -2 plays a failed query. Any
    // other negative value lets the real disk be asked.
    if (FirmFile::free_kb_for_tests >= 0)
        return FirmFile::free_kb_for_tests;
    if (FirmFile::free_kb_for_tests == -2)
        return -1;
    uint64_t bytes = 0;
    if (!plat::disk_free_bytes(folder.c_str(), &bytes))
        return -1;
    return static_cast<int64_t>(bytes / 1024);
}

bool write_all(const std::string& host, const std::string& bytes)
{
    // Binary mode matters because the text already holds its own "\r\n" endings, which a text mode
    // could translate again.
    std::FILE* f = std::fopen(host.c_str(), "wb");
    if (!f)
        return false;
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool flushed = std::fflush(f) == 0;
    // fclose comes first in the condition so that the file is closed even when writing failed. Its
    // result counts too, since buffered data may fail only at this point.
    return std::fclose(f) == 0 && wrote && flushed;
}

std::string trimmed_folder(const char* text)
{
    std::string f = text ? text : "";
    while (!f.empty() && (f.back() == ' ' || f.back() == '\t'))
        f.pop_back();
    if (!f.empty() && f.back() == '\\')
        f.pop_back();
    return f;
}

} // namespace

// ---- the object

void FirmFile::init()
{
    // Calling this again is harmless: an existing layout file object is kept with its state.
    // make_name and write both call it before they dereference layout_file.
    if (!layout_file) {
        layout_file = std::make_unique<LayoutFile>();
        layout_file->clear();
    }
}

void FirmFile::deinit()
{
    if (layout_file)
        layout_file->destroy();
    layout_file.reset();
}

// Null becomes an empty path, which write refuses. A text longer than the field is cut to fit.
void FirmFile::set_path(const char* text)
{
    std::snprintf(path, sizeof path, "%s", text ? text : "");
}

std::string FirmFile::layout_path() const
{
    std::string p = path;
    const size_t dot = p.rfind('.');
    const size_t sep = p.find_last_of("\\/");
    // A dot counts as the start of an extension only after the last separator. "x\FIRM_001.frm"
    // becomes "x\FIRM_001.lay", while "a.b\FIRM_001" keeps its folder name and just gains ".lay".
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep))
        p.erase(dot);
    return p + ".lay";
}

// Items of these four classes are left out of the file, and write_items leaves them out of its
// count as well.
bool FirmFile::item_class_saved(int32_t class_id)
{
    return class_id != 16 && class_id != 24 && class_id != 45 && class_id != 55;
}

// Builds folder, type prefix, number and extension, taking the lowest free number among the
// library's entries with the same start. It reads the library's list and not the disk, and it
// needs that list sorted by path.
void FirmFile::make_name(const char* folder_text, const char* extension_text, int32_t type)
{
    // One separator between folder and name, however the folder ends.
    const std::string folder = trimmed_folder(folder_text);
    std::string start = folder.empty() ? std::string() : folder + "\\";
    const char* type_name =
        type > 0 && firm_res.firm_type ? firm_res.firm_type->record_name(type) : nullptr;
    if (!type_name)
        type_name = "FIRM";
    int taken = 0;
    // Up to four letters or digits are taken, in capitals, and other characters are skipped. "Toy
    // shop" gives "TOYS".
    for (const char* c = type_name; *c && taken < 4; ++c) {
        char u = *c;
        if (u >= 'a' && u <= 'z')
            u = static_cast<char>(u - 'a' + 'A');
        if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) {
            start += u;
            ++taken;
        }
    }
    // Filling up to five places leaves at least one underscore between prefix and number: "TOYS_",
    // or "TV___" for a two-letter name.
    for (; taken < 5; ++taken)
        start += '_';
    int32_t best = 0;
    for (int32_t n = 1; n <= firm_file_library.count(); ++n) {
        const FirmFile* e = firm_file_library.get(n);
        if (!e || Misc::compare_nocase_n(e->path, start.c_str(), start.size()) != 0)
            continue;
        int32_t v = 0;
        const char* p = e->path + start.size();
        // Stopping after nine digits keeps the value within 32 bits.
        for (int k = 0; *p >= '0' && *p <= '9' && k < 9; ++p, ++k)
            v = v * 10 + (*p - '0');
        // With the entries in order, a jump of more than one means a free number. For 001, 002 and
        // 004, best is 2 when 4 arrives, so the loop ends and the new name gets 003.
        if (v > best + 1)
            break;
        best = std::max(best, v);
    }
    char number[16];
    std::snprintf(number, sizeof number, "%03d", best + 1);
    set_path((start + number + (extension_text ? extension_text : "")).c_str());
    firm_type = type;
    // The layout object must exist before the next line dereferences it to give it the matching
    // ".lay" path.
    init();
    copy_path260(*layout_file, layout_path().c_str());
}

// ---- writing

bool FirmFile::write_text(int32_t firm_number, const char* description_text, std::string& out)
{
    const Firm* firm = firm_list.get(firm_number);
    if (!firm)
        return false;
    // The precision stops the copy at the size of the firm's name field even if no terminator is
    // found there.
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof firm->name), firm->name);
    std::snprintf(description, sizeof description, "%s", description_text ? description_text : "");
    time = static_cast<int64_t>(std::time(nullptr));
    firm_type = firm->type_id();
    const char* code =
        firm_res.firm_type ? firm_res.firm_type->record_name(firm->type_id()) : nullptr;
    const std::vector<Floor*> floors = floors_of(*firm);

    // One allocation for the whole text rather than a copy at every doubling.
    size_t expected = 1024;
    for (const Floor* f : floors)
        expected += 640 + 160 * static_cast<size_t>(f->item_count() + f->item_set_count() +
                                                    f->room_count());
    out.clear();
    out.reserve(expected);
    put(out, "Version %d\r\n%s\r\n", 1, rule67);
    put(out, "Code = %s\r\n", line_text(code, code_size).c_str());
    put(out, "Name = %s\r\n", line_text(name, text_size).c_str());
    put(out, "Description = %s\r\n", line_text(description, text_size).c_str());
    put(out, "%s\r\n\r\n", rule67);
    write_floors(out, floors);
    write_sets(out, floors);
    write_items(out, floors);
    write_rooms(out, floors);
    write_pools(out, floors);
    out += "\r\n";
    return true;
}

// Writes the text file and its layout file as a pair. Each step runs only if the ones before it
// succeeded, and each failure goes through the fail lambda, which records last_error, shows the
// message and returns false.
bool FirmFile::write(int32_t firm_number, const char* description_text)
{
    last_error.clear();
    init();
    const std::string frm = plat::resolve_path(path);
    const std::string lay_name = layout_path();
    const std::string lay = plat::resolve_path(lay_name);
    // The folder is cut from the resolved path, which is searched for forward slashes, while the
    // path field may hold backslashes. A bare file name means the current folder.
    const size_t slash = frm.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : frm.substr(0, slash);
    auto fail = [&](const char* why) {
        last_error = std::string(path) + ": " + why;
        error_handler.error_box("Cannot save the firm file %s: %s", path, why);
        return false;
    };
    if (!firm_list.get(firm_number) || !path[0] || std::strlen(path) >= path_size)
        return fail("no firm or no path");
    plat::create_folder(dir.c_str());
    // A negative answer means the free space is unknown, and the save then goes ahead without this
    // check.
    if (const int64_t free_kb = free_kb_at(dir); free_kb >= 0) {
        uint64_t old_bytes = 0;
        plat::file_size_of(frm.c_str(), &old_bytes);
        const int64_t old_kb = static_cast<int64_t>(old_bytes / 1024);
        // The size of the text file about to be replaced is counted as available, so saving over
        // an existing file needs less free space than a new one.
        if (free_kb + old_kb < min_free_kb)
            return fail("not enough free space");
    }
    std::string text;
    if (!write_text(firm_number, description_text, text))
        return fail("no firm");

    // Both go to temporary names first, so that a failure leaves the old
    // pair (or nothing) behind, never half of a new one.
    const std::string lay_temp_name = lay_name + ".new";
    const std::string frm_temp = frm + ".new";
    copy_path260(*layout_file, lay_temp_name.c_str());
    // The layout writer has its own test value for free space. It borrows this one for a single
    // call and gets its old value back right after, so later layout saves are not affected.
    const int64_t saved_free = LayoutFile::free_kb_for_tests;
    if (free_kb_for_tests >= 0)
        LayoutFile::free_kb_for_tests = free_kb_for_tests;
    const bool lay_ok = layout_file->write(0, firm_number, 0, "Firm Layout");
    LayoutFile::free_kb_for_tests = saved_free;
    const std::string lay_temp = plat::resolve_path(lay_temp_name);
    // The layout object goes back to its final name whatever the result, so the entry never keeps
    // pointing at the temporary file.
    copy_path260(*layout_file, lay_name.c_str());
    bool ok = lay_ok && write_all(frm_temp, text);
    // The layout file is moved into place first and the text file last.
    ok = ok && std::rename(lay_temp.c_str(), lay.c_str()) == 0;
    if (ok && std::rename(frm_temp.c_str(), frm.c_str()) != 0) {
        // A ".lay" without its new ".frm" would pair with the old one.
        std::remove(lay.c_str());
        ok = false;
    }
    // After a successful rename these names no longer exist and the calls do nothing. After a
    // failure they clear away whatever was left.
    std::remove(lay_temp.c_str());
    std::remove(frm_temp.c_str());
    plat::forget_folder_listings();
    if (!ok)
        return fail("a write failed");
    return true;
}

// ---- the library

void FirmFileLibrary::init(const char* folder_text, const char* extension_text)
{
    const std::string f = trimmed_folder(folder_text);
    std::snprintf(folder, sizeof folder, "%s", f.c_str());
    extension = extension_text ? extension_text : "";
    const std::string base = std::string(user_folder) + f;
    plat::create_folder(base.c_str());
    scan();
}

void FirmFileLibrary::scan()
{
    // The list is rebuilt from nothing, so pointers obtained earlier from get are no longer valid
    // after a scan.
    clear();
    const std::string f = folder;
    const std::string base = std::string(user_folder) + (f.empty() ? "" : f + "\\");
    Dynarr files(sizeof(Dynarr::FileEntry), 20);
    files.list_files((base + "*" + extension).c_str(), 1, Dynarr::list_files_only);
    for (int32_t i = 1; i <= files.count(); ++i) {
        const auto* e = static_cast<const Dynarr::FileEntry*>(files.element(i));
        const std::string p = base + e->name;
        if (p.size() > static_cast<size_t>(FirmFile::path_size))
            continue;
        auto entry = std::make_unique<FirmFile>();
        entry->init();
        entry->set_path(p.c_str());
        // An entry needs both headers. A text file whose layout header cannot be read is left out
        // of the list.
        if (!entry->read_header() || !entry->read_layout_header())
            continue;
        // The two halves form a Windows file time, counted in 100-nanosecond ticks from 1601.
        // Dividing by ten million gives seconds, and 11644473600 is the number of seconds from
        // 1601 to 1970, so the result is Unix time, like the value write_text sets.
        const uint64_t t = (static_cast<uint64_t>(e->write_time_high) << 32) | e->write_time_low;
        entry->time = static_cast<int64_t>(t / 10000000ull) - 11644473600ll;
        entries_.push_back(std::move(entry));
    }
    sort();
}

void FirmFileLibrary::clear()
{
    entries_.clear();
}

// make_name looks for gaps in this order, so the list has to be sorted again after each addition.
// Sorting moves the owning pointers and not the objects: pointers from get stay valid, but entry
// numbers can change.
void FirmFileLibrary::sort()
{
    std::stable_sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
        return std::strcmp(a->path, b->path) < 0;
    });
}

// Entry numbers start at 1. Zero, negative numbers and numbers past the end give null, which the
// other methods use as their range check. The library keeps ownership.
FirmFile* FirmFileLibrary::get(int32_t n) const
{
    return n >= 1 && n <= count() ? entries_[static_cast<size_t>(n - 1)].get() : nullptr;
}

// With n of 0 a new entry is made under a fresh name; any other n saves over that entry's files
// under its present path.
bool FirmFileLibrary::save_firm(int32_t firm_number, const char* description_text, int32_t n)
{
    if (n != 0) {
        FirmFile* e = get(n);
        return e && e->write(firm_number, description_text);
    }
    const Firm* firm = firm_list.get(firm_number);
    if (!firm)
        return false;
    auto e = std::make_unique<FirmFile>();
    e->init();
    // The stored extension is also used as the end of the search pattern, so only the part from
    // its first dot goes into the new name.
    const size_t dot = extension.find('.');
    e->make_name((std::string(user_folder) + folder).c_str(),
                 dot == std::string::npos ? "" : extension.c_str() + dot, firm->type_id());
    if (!e->write(firm_number, description_text))
        return false;
    // The entry joins the list only after its files are written, so a failed save leaves the
    // library as it was. After the sort the new entry need not be the last one.
    entries_.push_back(std::move(e));
    sort();
    return true;
}

// Returns 0 when there is no such entry, otherwise whatever build_firm reports.
int FirmFileLibrary::load_into(int32_t firm, int32_t n)
{
    FirmFile* e = get(n);
    return e ? e->build_firm(firm) : 0;
}

void FirmFileLibrary::delete_entry(int32_t n)
{
    FirmFile* e = get(n);
    if (!e)
        return;
    // Both paths come from the entry, so the files have to be removed before erase destroys it.
    // Later entries then move down by one number.
    std::remove(plat::resolve_path(e->layout_path()).c_str());
    std::remove(plat::resolve_path(e->path).c_str());
    plat::forget_folder_listings();
    entries_.erase(entries_.begin() + (n - 1));
}
