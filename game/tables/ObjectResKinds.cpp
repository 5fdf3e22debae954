/*
 * Gives each kind of table its source and cache paths and its way of turning a source into
 * records: database rows, archive members parsed as text, lines of an SQL dump, or archive members
 * read as binary. Each load_source starts from an emptied buffer and hands one row or member at a
 * time to the table's parse_source. Before each parse the row, line or member name goes into
 * info_name, so that an error report can show where it happened. Text tables can also take records
 * from a tree of loose archives, and archive tables remember which archive their records came
 * from.
 */
#include "tables/ObjectResKinds.h"

#include "tables/SaveBlock.h"

#include "ilib/Db.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filemem.h"
#include "ilib/Filetxt.h"
#include "ilib/Gameset.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"
#include "win32/Dir.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

std::string upper(const char* text)
{
    std::string s(text);
    // The cast to unsigned char is needed because toupper is undefined for negative char values
    // other than EOF.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void set_info_name(ObjectRes& table, const char* name)
{
    // Names are cut to 64 characters, and a null name clears the field.
    std::snprintf(table.info_name, sizeof table.info_name, "%s", name ? name : "");
}

} // namespace

// Set kind.

const char* ObjectResSet::source_path()
{
    // The file name does not depend on the table, so the set tables of one folder are all checked
    // for freshness against the same source.
    return table_path(source_, folder(), "std.set", "");
}

const char* ObjectResSet::cache_path()
{
    return table_path(cache_, folder(), table_name(), cache_extension);
}

namespace {

// Parses rows 1..N of a table into records 1..N (or appends them).
void parse_rows(ObjectResSet& table, Db& db, bool appending)
{
    // Negative sizes are treated as 0, so the loop and the string length never see them.
    const int32_t rows = std::max(db.row_count(), 0);
    const size_t width = static_cast<size_t>(std::max(db.row_size(), 0));
    std::string text;
    for (int32_t n = 1; n <= rows; n++) {
        const char* row = db.row(n);
        // A missing row ends the parse, and records already read keep their place.
        if (!row)
            break;
        text.assign(row, width);
        // Short rows are padded with spaces, so parse_source can count on at least min_row_text
        // characters.
        text.resize(std::max(width, static_cast<size_t>(ObjectResSet::min_row_text)), ' ');
        char name[24];
        std::snprintf(name, sizeof name, "row %d", n);
        set_info_name(table, name);
        if (appending) {
            table.append_parsed(text.c_str(), 1, 0);
            continue;
        }
        // Setting count to n is what makes record(n) valid. This path needs a buffer that already
        // holds all rows, cleared, as load_source prepares it.
        table.count = n;
        uint8_t* r = table.record(n);
        reinterpret_cast<RecordHeader*>(r)->number = static_cast<uint16_t>(n);
        table.parse_source(text.c_str(), r);
    }
}

} // namespace

void ObjectResSet::load_source()
{
    Db* db = gameset.get_table(upper(table_name()).c_str());
    const int32_t rows = std::max(db->row_count(), 0);
    // Reserving frees the old records and sets count to 0, so a table without rows ends up empty.
    reserve_cleared(rows);
    parse_rows(*this, *db, false);
}

void ObjectResSet::add_db_rows(const void* image, int32_t size)
{
    Db db;
    // An image that cannot be opened adds nothing and raises no error here.
    if (!db.open_memory(image, size, 0))
        return;
    parse_rows(*this, db, true);
    db.free();
}

// Text kind.

const char* ObjectResText::source_path()
{
    return table_path(source_, folder(), table_name(), ".res");
}

const char* ObjectResText::cache_path()
{
    return table_path(cache_, folder(), table_name(), cache_extension);
}

void ObjectResText::add_archive_members(const char* path)
{
    Reslx archive;
    if (!archive.open(path, 1, 0))
        error_handler.fatal("Error opening file %s.", path);
    const int32_t members = archive.count;
    // Grows once for all members, so the buffer does not move inside the loop: 10 records and 3
    // members give a capacity of 13.
    grow(count + members);
    for (int32_t j = 1; j <= members; j++) {
        const uint8_t* data = archive.read_entry(j);
        const int32_t size = archive.size_of(j);
        Filetxt text;
        // A member that cannot be read is parsed as empty text, not skipped.
        text.open_memory(data ? data : reinterpret_cast<const uint8_t*>(""), data ? size : 0);
        set_info_name(*this, archive.get_entry(j)->name);
        count++;
        uint8_t* r = record(count);
        // The space added by grow is not cleared, so each record is zeroed before it is numbered
        // and parsed.
        std::memset(r, 0, static_cast<size_t>(record_size()));
        reinterpret_cast<RecordHeader*>(r)->number = static_cast<uint16_t>(count);
        parse_source(text, r);
    }
    archive.close();
}

void ObjectResText::load_source()
{
    free_buffer();
    // The main archive may be absent; its records come before the loose ones and so get the lower
    // numbers.
    if (Misc::file_exists(source_path()))
        add_archive_members(source_path());
    if (const char* loose = loose_folder())
        scan_loose(loose);
}

std::vector<std::string> list_folder(const std::string& folder, const char* pattern, bool folders)
{
    std::vector<std::string> names;
    plat::FindData data;
    // Folder and pattern are joined as they are, so folder must end with a separator.
    plat::FindHandle h = plat::find_first_file((folder + pattern).c_str(), &data);
    if (!h)
        return names;
    do {
        const bool is_dir = (data.attributes & plat::file_attribute_directory) != 0;
        // Besides picking files or folders, this drops "." and "..", without which the recursive
        // scans would never end.
        if (is_dir != folders || !std::strcmp(data.name, ".") || !std::strcmp(data.name, ".."))
            continue;
        names.emplace_back(data.name);
    } while (plat::find_next_file(h, &data));
    plat::find_close(h);
    return names;
}

void ObjectResText::scan_loose(const char* folder)
{
    const std::string base(folder);
    // Files of a folder are added before those of its subfolders, which fixes the order of the
    // record numbers. Each file is itself an archive with members.
    for (const std::string& name : list_folder(base, loose_pattern(), false))
        add_archive_members((base + name).c_str());
    for (const std::string& name : list_folder(base, "*", true))
        scan_loose((base + name + "\\").c_str());
}

// Walks the same tree as scan_loose and stops at the first stale file. cache_time must point to a
// plat::FileTime.
bool ObjectResText::loose_fresh_in(const char* folder, const void* cache_time)
{
    const auto& cache = *static_cast<const plat::FileTime*>(cache_time);
    const std::string base(folder);
    for (const std::string& name : list_folder(base, loose_pattern(), false)) {
        plat::FileTime t{};
        // A file is stale only when strictly newer than the cache; one whose time cannot be read
        // also counts as stale.
        if (!plat::file_last_write_time((base + name).c_str(), &t) ||
            plat::compare_file_time(t, cache) > 0)
            return false;
    }
    for (const std::string& name : list_folder(base, "*", true))
        if (!loose_fresh_in((base + name + "\\").c_str(), cache_time))
            return false;
    return true;
}

bool ObjectResText::loose_files_fresh()
{
    const char* loose = loose_folder();
    // A table without a loose folder has nothing to compare and counts as fresh.
    if (!loose)
        return true;
    plat::FileTime cache{};
    if (!plat::file_last_write_time(cache_path(), &cache))
        return false;
    return loose_fresh_in(loose, &cache);
}

// SQL kind.

const char* ObjectResSql::source_path()
{
    // Named after the archive while the cache is named after the table, so tables with the same
    // archive name and folder share one source.
    return table_path(source_, folder(), archive_name(), ".res");
}

const char* ObjectResSql::cache_path()
{
    return table_path(cache_, folder(), table_name(), cache_extension);
}

// Reads one value up to its comma or closing parenthesis and leaves cursor just past that
// delimiter. From 12,'IT\'S, OK') the first call gives 12 and the second gives IT'S, OK, because
// delimiters inside quotes are plain text. If the text ends first, it returns false with cursor on
// the terminator.
bool ObjectResSql::scan_value(const char*& cursor, std::string& out)
{
    out.clear();
    const char* p = cursor;
    bool quoted = false;
    for (; *p; p++) {
        const char c = *p;
        if (quoted) {
            // An escape is tested before the quote, so \' does not close the string. A backslash
            // at the very end of the text is kept as a character.
            if (c == '\\' && p[1]) {
                out += *++p;
            } else if (c == '\'' && p[1] == '\'') {
                // Two quotes in a row stand for one quote inside the string.
                out += '\'';
                p++;
            } else if (c == '\'') {
                quoted = false;
            } else {
                out += c;
            }
            continue;
        }
        if (c == '\'') {
            quoted = true;
        } else if (c == ',' || c == ')') {
            cursor = p + 1;
            return true;
        } else {
            // Characters outside quotes are kept as they are, including spaces.
            out += c;
        }
    }
    cursor = p;
    return false;
}

bool ObjectResSql::row_terminated(const char* row)
{
    // Scanning starts after the first parenthesis; a line without one is not a row.
    const char* p = std::strchr(row, '(');
    if (!p)
        return false;
    p++;
    std::string value;
    // Values are scanned and thrown away until one ends with a parenthesis: (1,2) passes, while
    // (1,2 and (1, fail.
    while (*p) {
        if (!scan_value(p, value))
            return false;
        if (p[-1] == ')') // the delimiter that ended the value
            return true;
    }
    return false;
}

const char* ObjectResSql::read_value(const char*& cursor)
{
    if (!scan_value(cursor, value_))
        report("Unterminated value row.");
    // The text lives in value_ and is replaced by the next call, so a caller that needs it longer
    // must copy it.
    return value_.c_str();
}

void ObjectResSql::add_dump_rows(const char* text, int32_t size)
{
    std::string_view rest(text, static_cast<size_t>(std::max(size, 0)));
    // Everything from the first 0x1A byte on is ignored.
    if (size_t end = rest.find('\x1a'); end != std::string_view::npos)
        rest = rest.substr(0, end);
    bool in_values = false;
    std::string line;
    int32_t line_number = 0;
    while (!rest.empty()) {
        const size_t cut = rest.find_first_of("\r\n");
        line.assign(rest.substr(0, cut));
        if (cut == std::string_view::npos) {
            rest = {};
        } else {
            // One line end: CR LF, CR or LF.
            const size_t skip =
                rest[cut] == '\r' && cut + 1 < rest.size() && rest[cut + 1] == '\n' ? 2 : 1;
            // CR LF must count as one line end; taken as two, it would produce an empty line that
            // is then reported as an unterminated row.
            rest.remove_prefix(cut + skip);
        }
        line_number++;
        // Names compare without regard to case: the dump is read upper-cased.
        for (char& c : line)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!in_values) {
            // The first INSERT INTO line only switches the state, so rows are read from the next
            // line on.
            in_values = line.find("INSERT INTO") != std::string::npos;
            continue;
        }
        // Ends the whole dump, not just the current statement.
        if (line.find("UNLOCK TABLES") != std::string::npos)
            return;
        // Later INSERT INTO lines within the dump are skipped too, and reading goes on with the
        // lines after them.
        if (line.find("INSERT INTO") != std::string::npos)
            continue;
        char name[24];
        std::snprintf(name, sizeof name, "line %d", line_number);
        set_info_name(*this, name);
        // The row is checked before a record is added for it.
        if (!row_terminated(line.c_str()))
            report("Unterminated value row.");
        uint8_t* r = append_row(line.c_str(), 0, 0);
        parse_source(line.c_str(), r);
    }
}

void ObjectResSql::load_source()
{
    free_buffer();
    Reslx archive;
    if (!archive.open(source_path(), 0, 0))
        error_handler.fatal("Error opening file %s.", source_path());
    // Members are looked up by the upper-cased table name, and a number below 1 means there is
    // none.
    const int32_t member = archive.find(upper(table_name()).c_str());
    if (member < 1)
        error_handler.fatal("Cannot find %s in %s.", upper(table_name()).c_str(), source_path());
    const int32_t size = archive.size_of(member);
    const uint8_t* data = archive.read_entry(member);
    if (!data)
        error_handler.fatal("Error reading file %s.", source_path());
    // The dump is copied so that the archive can be closed before the rows are parsed.
    const std::string dump(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
    archive.close();
    add_dump_rows(dump.data(), static_cast<int32_t>(dump.size()));
}

// Archive kind.

const char* ObjectResArchive::source_path()
{
    return table_path(source_, folder(), table_name(), ".res");
}

const char* ObjectResArchive::cache_path()
{
    return table_path(cache_, folder(), table_name(), cache_extension);
}

void ObjectResArchive::load_source()
{
    free_buffer();
    // A missing archive leaves the table empty instead of ending the program. Parse is 0, so load
    // leaves the indexes alone.
    if (Misc::file_exists(source_path()))
        load(source_path(), 0);
}

bool ObjectResArchive::io_header(File& file, bool writing)
{
    // The archive path is the whole header, so after a cache read archive_path is set without
    // opening the archive.
    if (writing)
        return SaveBlock::write_string(file, archive_path);
    return SaveBlock::read_string(file, &archive_path);
}

namespace {

bool has_extension(const char* name, const char* ext)
{
    const size_t n = std::strlen(name), e = std::strlen(ext);
    // The length test comes first, because name + n - e would otherwise point before the start of
    // a short name.
    return n >= e && Misc::compare_nocase(name + n - e, ext) == 0;
}

} // namespace

void ObjectResArchive::load(const char* path, int parse)
{
    Reslx archive;
    if (!archive.open(path, 0, 0))
        error_handler.fatal("Error opening file %s.", path);
    // Interned in the persistent store because archive_path is kept after this call, when the
    // caller's text may be gone.
    archive_path = intern_name2(path);
    std::string folder_part(path);
    const size_t slash = folder_part.find_last_of("\\/");
    folder_part = slash == std::string::npos ? std::string() : folder_part.substr(0, slash + 1);
    const char* ext = member_ext();
    for (int32_t j = 1; j <= archive.count; j++) {
        const char* name = archive.get_entry(j)->name;
        if (!has_extension(name, ext))
            continue;
        Filemem member;
        const uint8_t* data = archive.read_entry(j);
        member.attach_memory(data ? data : reinterpret_cast<const uint8_t*>(""),
                             data ? archive.size_of(j) : 0, 0, 0);
        set_info_name(*this, name);
        uint8_t* r = append_row(member, parse, 0);
        auto* head = reinterpret_cast<ArchiveRecordHeader*>(r);
        // Holds the position in the archive, which counts skipped members too: if only the second
        // member has the right extension, an empty table gets record 1 with member 2.
        head->member = j;
        // Folder and member name together are cut to the 32 characters the name field holds.
        std::snprintf(head->head.name, sizeof head->head.name, "%s%s", folder_part.c_str(), name);
        if (!parse) // a parsed append has read the member already
            parse_source(member, r);
        member.close();
    }
    // Indexes are built once, after the last name is in place, because the names are written only
    // after each append.
    if (parse) {
        rebuild_indexes();
        sort_name_index();
        sort_extra_indexes();
    }
    archive.close();
}

// Gives the record a 1-based position in paths_ instead of a pointer, since record images are
// written whole to the cache. The first path becomes 1, a second one 2, and 0 means no archive.
void ObjectResArchive::after_load_member(uint8_t* record)
{
    auto* head = reinterpret_cast<ArchiveRecordHeader*>(record);
    if (!archive_path) {
        head->archive_path = 0;
        return;
    }
    // Entries are matched by pointer, not by text.
    auto at = std::find(paths_.begin(), paths_.end(), archive_path);
    if (at == paths_.end())
        at = paths_.insert(paths_.end(), archive_path);
    head->archive_path = static_cast<uint32_t>(at - paths_.begin() + 1);
}

const char* ObjectResArchive::record_archive_path(const uint8_t* record) const
{
    const uint32_t n = reinterpret_cast<const ArchiveRecordHeader*>(record)->archive_path;
    // The value 0 and numbers beyond the list give null.
    return n >= 1 && n <= paths_.size() ? paths_[n - 1] : nullptr;
}

void ObjectResArchive::free_records()
{
    // Emptying the list makes path numbers start at 1 again for the next load; archive_path itself
    // is kept.
    paths_.clear();
}
