/*
 * Lists the set archives and serves tables from the one that is open. The scan opens each file in
 * turn through the same archive and table members that open_set and get_table use later, so
 * scanning replaces whatever was open. A number from find_set goes to open_set, after which
 * get_table reads from that archive. Each step that changes the archive or its entry buffer clears
 * the table first, because the table's rows may still point into that buffer.
 */
#include "ilib/Gameset.h"

#include "ilib/Dynarr.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <cstdio>
#include <cstring>

Gameset gameset;

namespace {
constexpr const char* set_folder = "RESOURCE\\";
constexpr int name_chars = 8;
constexpr int description_chars = 60;

// The table forgets rows that pointed into an archive buffer.
void forget_table(Db& table)
{
    table.free();
    std::memset(table.header, 0, sizeof table.header);
}
} // namespace

void Gameset::init()
{
    set_open = 0;
    scan_sets();
    ready = 1;
}

void Gameset::free()
{
    // The destructor calls this too, so a gameset that was never initialised or is already freed
    // must pass through untouched.
    if (!ready)
        return;
    close_set();
    if (set_list)
        MEM_DEL(set_list);
    set_list = nullptr;
    set_count = 0;
    current_set = 0;
    ready = 0;
}

void Gameset::scan_sets()
{
    if (set_list)
        MEM_DEL(set_list);
    set_list = nullptr;

    Dynarr files(sizeof(Dynarr::FileEntry), 20);
    files.init_file_list();
    char pattern[300];
    std::snprintf(pattern, sizeof pattern, "%s*.SET", set_folder);
    int32_t n = files.list_files(pattern, 1, Dynarr::list_files_only);
    // Set numbers and set_count are 16-bit, so files past 32767 are left out.
    if (n > INT16_MAX)
        n = INT16_MAX;
    set_count = static_cast<int16_t>(n);
    // With no files, one blank entry is still allocated. Cleared memory also means that a set
    // skipped below keeps its number with an empty name and description.
    set_list = static_cast<GamesetEntry*>(MEM_GET_CLEAR(
        static_cast<uint32_t>(sizeof(GamesetEntry)) * static_cast<uint32_t>(n ? n : 1)));

    for (int32_t i = 1; i <= n; ++i) {
        const auto* f = static_cast<const Dynarr::FileEntry*>(files.element(i));
        char path[300];
        std::snprintf(path, sizeof path, "%s%s", set_folder, f->name);
        forget_table(table);
        archive.open(path, 0, 0);
        const char* row = get_table("HEADER")->row(1);
        if (!row || table.row_size() < name_chars)
            continue;
        GamesetEntry& e = set_list[i - 1];
        Misc::field_copy(e.name, row, name_chars);
        // A set is reopened by the name its header gives: one that could
        // reach a file outside the set folder is taken as damage.
        if (!Misc::is_plain_name(e.name)) {
            std::memset(e.name, 0, sizeof e.name);
            continue;
        }
        // The description gets what the row holds behind the name, up to 60: a 40-byte row gives
        // 32 characters, a 100-byte row gives 60.
        int rest = table.row_size() - name_chars;
        Misc::field_copy(e.description, row + name_chars,
                         rest < description_chars ? rest : description_chars);
    }
}

int16_t Gameset::find_set(const char* name) const
{
    if (!name)
        return 0;
    for (int16_t i = 0; i < set_count; ++i)
        if (std::strcmp(set_list[i].name, name) == 0)
            return static_cast<int16_t>(i + 1);
    return 0;
}

int Gameset::open_set(int16_t number)
{
    if (number < 1 || number > set_count || !Misc::is_plain_name(set_list[number - 1].name))
        return 0;
    forget_table(table);
    char path[300];
    std::snprintf(path, sizeof path, "%s%s.SET", set_folder, set_list[number - 1].name);
    archive.open(path, 0, 0);
    current_set = number;
    set_open = 1;
    return 1;
}

void Gameset::close_set()
{
    forget_table(table);
    archive.close();
    set_open = 0;
}

Db* Gameset::get_table(const char* name)
{
    forget_table(table);
    int32_t number = archive.find(name);
    const uint8_t* image = number ? archive.read_entry(number) : nullptr;
    if (!image) {
        // Only a missing "RELEASE" returns quietly, with the table already emptied above.
        if (std::strcmp(name, "RELEASE") != 0)
            error_handler.fatal("Error Loading %s", name);
        return &table;
    }
    table.open_memory(image, archive.size_of(number), 0);
    return &table;
}
