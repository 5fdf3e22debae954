/*
 * Reads a table made of a 32-byte header, 32-byte field descriptors and fixed-length rows, and
 * writes changed copies of it. open and open_memory check the header before they trust its
 * lengths, then leave the rows in one of three states: loaded into an owned block, pointed at
 * inside the caller's image, or read one at a time from the open file into row_buffer. row() hides
 * that difference from its callers. The save methods need descriptors and rows in memory; they
 * leave the loaded table as it is and pass write_table a function that composes one output row at
 * a time.
 */
#include "ilib/Db.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Mem.h"

#include "win32/FileIo.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Folds ASCII letters only; other bytes must match exactly.
char fold(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A stored name of at most 11 characters against a text, without case.
bool name_equals(const char* stored, const char* name)
{
    for (size_t i = 0; i < sizeof DbField::name; ++i) {
        if (fold(stored[i]) != fold(name[i]))
            return false;
        if (stored[i] == 0)
            return true;
    }
    // A stored name that fills its whole array has no terminator, so the text must end right after
    // the last compared character.
    return name[sizeof DbField::name] == 0;
}

// Low byte first, put together by bytes so that the position in the header needs no alignment.
uint16_t get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

// A constructor cannot hand back the result of open. After a refused file the header is zeroed, so
// row_count() is 0.
Db::Db(const char* path, int preload, int field_list)
{
    if (path)
        open(path, preload, field_list);
}

Db::~Db()
{
    free();
    close();
}

int32_t Db::row_count() const
{
    int32_t n;
    std::memcpy(&n, header + 4, 4);
    return n;
}

int32_t Db::header_length() const
{
    return get16(header + 8);
}

int32_t Db::row_length() const
{
    return get16(header + 10);
}

// Fields other than 'N' have no decimals and use that byte as the high half of their length:
// length 44 with decimals 1 is 44 + 256 = 300.
int32_t Db::length_of(const DbField& f)
{
    return f.type == 'N' ? f.length : f.length | (f.decimals << 8);
}

void Db::free()
{
    if (row_buffer)
        MEM_DEL(row_buffer);
    if (descriptors)
        MEM_DEL(descriptors);
    // After open_memory the rows belong to the caller's image and must not be deleted here.
    if (rows && owns_rows)
        MEM_DEL(const_cast<uint8_t*>(rows));
    row_buffer = nullptr;
    descriptors = nullptr;
    fields = 0;
    rows = nullptr;
    owns_rows = 0;
    cached_row = -1;
}

// Brings a half-opened table back to an empty one: with the header zeroed, row_count() is 0 and
// row() gives null for any number. Returns 0 so that open and open_memory can pass it on as their
// own result.
int Db::refuse(const char* where, const char* why)
{
    error_handler.error_box("Damaged table %s: %s", where, why);
    free();
    std::memset(header, 0, sizeof header);
    close();
    return 0;
}

// The order matters: the sign of the row count and the smallest header length are settled before
// they enter the size sums. The callers rely on header_length() - header_size not being negative.
// The row total is computed in 64 bits, since count times length can exceed 32.
const char* Db::check(int64_t bytes)
{
    if (row_count() < 0)
        return "negative row count";
    if (header_length() < header_size)
        return "the header length is shorter than the header";
    if (row_length() < 1)
        return "the row length is 0";
    if (header_length() > bytes)
        return "the field descriptors run past the end";
    if (header_length() + int64_t(row_count()) * row_length() > bytes)
        return "the rows run past the end";
    return nullptr;
}

int32_t Db::count_fields(const uint8_t* area, int32_t bytes) const
{
    int32_t n = 0;
    // Stops at the end mark or where no whole descriptor fits. An area of 65 bytes holds at most
    // two, because a third would need 96.
    while ((n + 1) * 32 <= bytes && area[n * 32] != end_of_fields)
        ++n;
    return n;
}

const char* Db::check_fields(const DbField* list, int32_t n) const
{
    for (int32_t i = 0; i < n; ++i) {
        // Displacements count from the start of the row, where byte 0 is the deletion byte, so the
        // first field starts at 1. Reading and cutting fields later relies on this check.
        int64_t start = list[i].displacement;
        if (start < 1 || start + length_of(list[i]) > row_length())
            return "a field lies outside the row";
    }
    return nullptr;
}

int Db::open(const char* path, int preload, int field_list)
{
    // Releases the previous table first, so one object can be opened again and again.
    free();
    File::open(path, 1, 0);
    current_row = 1;
    const int64_t bytes = File::size();
    if (bytes < header_size || !read(header, header_size)) {
        std::memset(header, 0, sizeof header);
        return refuse(path, "the file is too short for a header");
    }
    if (const char* why = check(bytes))
        return refuse(path, why);

    // The reads run on from the header, so the descriptors must be read before anything seeks.
    const int32_t h = header_length();
    const int32_t r = row_length();
    if (field_list) {
        // A header length of 32 leaves no descriptor block at all: no fields.
        std::vector<uint8_t> area(static_cast<size_t>(h - header_size));
        if (!area.empty() && !read(area.data(), h - header_size))
            return refuse(path, "the field descriptors cannot be read");
        fields = area.empty() ? 0 : count_fields(area.data(), h - header_size);
        // At least one byte is requested even without fields, because a non-null descriptors is
        // what marks the list as loaded. field_type tells the two cases apart.
        descriptors =
            static_cast<DbField*>(MEM_GET(static_cast<uint32_t>(fields ? fields * 32 : 1)));
        if (fields)
            std::memcpy(descriptors, area.data(), static_cast<size_t>(fields) * 32);
        if (const char* why = check_fields(descriptors, fields))
            return refuse(path, why);
    }

    if (preload) {
        // Row 1's text starts behind its deletion byte; the last row reads
        // the end mark, which a file may lack.
        const int64_t want = int64_t(r) * row_count();
        // With a header of 97 bytes and three rows of 10, the rows fill 97 to 126. Reading 30
        // bytes from 98 also takes the end mark at 127; if the file stops before it, 29 are read
        // and the last byte stays 0 from the cleared block.
        const int64_t have = std::min<int64_t>(want, bytes - (h + 1));
        auto* block = static_cast<uint8_t*>(MEM_GET_CLEAR(static_cast<uint32_t>(want ? want : 1)));
        rows = block;
        owns_rows = 1;
        if (have > 0 &&
            (seek(h + 1, plat::seek_begin) < 0 || !read(block, static_cast<int32_t>(have))))
            return refuse(path, "the rows cannot be read");
        // From here on the rows come from memory and the file is no longer needed. Without preload
        // it stays open for row().
        close();
    } else {
        // Holds one whole row with its deletion byte, which row() skips.
        row_buffer = static_cast<uint8_t*>(MEM_GET(static_cast<uint32_t>(r)));
    }
    return 1;
}

// Copies the header and the descriptors but not the rows. The image must therefore outlive this
// object, or at least last until the next open or free.
int Db::open_memory(const void* image, int32_t size, int field_list)
{
    free();
    current_row = 1;
    const auto* p = static_cast<const uint8_t*>(image);
    if (!p || size < header_size) {
        std::memset(header, 0, sizeof header);
        return refuse("in memory", "the image is too short for a header");
    }
    std::memcpy(header, p, header_size);
    if (const char* why = check(size))
        return refuse("in memory", why);
    const int32_t h = header_length();
    if (field_list) {
        fields = count_fields(p + header_size, h - header_size);
        descriptors =
            static_cast<DbField*>(MEM_GET(static_cast<uint32_t>(fields ? fields * 32 : 1)));
        if (fields)
            std::memcpy(descriptors, p + header_size, static_cast<size_t>(fields) * 32);
        if (const char* why = check_fields(descriptors, fields))
            return refuse("in memory", why);
    }
    // With no rows, H may be the image's end: keep the pointer inside it.
    rows = p + std::min(h + 1, size);
    owns_rows = 0;
    return 1;
}

// Gives the row's text without its deletion byte, or null when the row does not exist or cannot be
// read. Zero or a negative number means current_row. When rows are read from the file, the next
// call for another row overwrites the text; a preloaded text lasts until free().
const char* Db::row(int32_t n)
{
    if (n <= 0)
        n = current_row;
    if (n < 1 || n > row_count())
        return nullptr;
    const int64_t r = row_length();
    // rows already points behind the deletion byte of row 1, so steps of a whole row length land
    // on the text of each later row.
    if (rows)
        return reinterpret_cast<const char*>(rows + (n - 1) * r);
    if (!row_buffer || !is_open())
        return nullptr;
    if (n != cached_row) {
        // Forgotten before the read: if it fails, the buffer may be partly overwritten and must
        // not pass for the old row.
        cached_row = -1;
        if (seek(static_cast<int32_t>(header_length() + (n - 1) * r), plat::seek_begin) < 0 ||
            !read(row_buffer, static_cast<int32_t>(r)))
            return nullptr;
        cached_row = n;
    }
    return reinterpret_cast<const char*>(row_buffer + 1);
}

const DbField* Db::field_at(int32_t i) const
{
    if (!descriptors || i < 0 || i >= fields)
        return nullptr;
    return descriptors + i;
}

// The first match wins when two fields share a name. Gives -1 as well when the table was opened
// without its field list.
int32_t Db::find_field(const char* name) const
{
    if (!descriptors || !name)
        return -1;
    for (int32_t i = 0; i < fields; ++i)
        if (name_equals(descriptors[i].name, name))
            return i;
    return -1;
}

// 255 means that no field list is loaded, 0 that the list has no such field.
uint8_t Db::field_type(const char* name) const
{
    if (!descriptors)
        return 255;
    int32_t i = find_field(name);
    return i < 0 ? 0 : static_cast<uint8_t>(descriptors[i].type);
}

int32_t Db::field_offset(const char* name) const
{
    int32_t i = find_field(name);
    // Less the deletion byte, so the offset applies to the text that row() returns: displacement 1
    // becomes 0.
    return i < 0 ? -1 : descriptors[i].displacement - 1;
}

int32_t Db::field_length(const char* name) const
{
    int32_t i = find_field(name);
    return i < 0 ? -1 : length_of(descriptors[i]);
}

int32_t Db::field_decimals(const char* name) const
{
    int32_t i = find_field(name);
    // In other types this byte is part of the length, see length_of.
    if (i < 0 || descriptors[i].type != 'N')
        return -1;
    return descriptors[i].decimals;
}

// Writers.

void Db::require_whole_table() const
{
    // Met by opening with the field list and either preload or a memory image, provided there is
    // at least one field. A table read row by row does not qualify.
    if (!descriptors || fields <= 0 || !rows)
        error_handler.fatal("Cannot write DataBase");
}

// Writes header, descriptors, end mark, rows and final mark in that order, taking the remaining
// header bytes from the loaded table. compose gets the 1-based number of the output row and the
// place behind the deletion byte. Returns 0 on the first failed write, when the file has already
// been created.
int Db::write_table(const char* path, const DbField* list, int32_t nfields, int32_t out_rows,
                    int32_t out_length, RowFn compose, const void* ctx)
{
    // The lengths are 16-bit in the header: 2046 fields need 65505 bytes and still fit, 2047 do
    // not.
    const int64_t h = header_size + 32 * int64_t(nfields) + 1;
    if (h > 0xFFFF || out_length < 1 || out_length > 0xFFFF)
        return 0; // the header cannot say it
    uint8_t head[header_size];
    std::memcpy(head, header, sizeof head);
    std::memcpy(head + 4, &out_rows, 4);
    head[8] = static_cast<uint8_t>(h);
    head[9] = static_cast<uint8_t>(h >> 8);
    head[10] = static_cast<uint8_t>(out_length);
    head[11] = static_cast<uint8_t>(out_length >> 8);

    File out;
    out.create(path, 1, 0);
    if (!out.write(head, header_size) || !out.write(list, nfields * 32) ||
        !out.write(&end_of_fields, 1))
        return 0;
    std::vector<uint8_t> line(static_cast<size_t>(out_length));
    for (int32_t i = 1; i <= out_rows; ++i) {
        // The written row starts with a blank deletion byte, whatever the source row had. The line
        // is reused, so compose must fill the whole text or bytes of the previous row remain.
        line[0] = ' ';
        compose(*this, i, line.data() + 1, ctx);
        if (!out.write(line.data(), out_length))
            return 0;
    }
    if (!out.write(&end_mark, 1))
        return 0;
    out.close();
    return 1;
}

namespace {
// Takes row numbers from 1 and checks nothing; the callers keep n within the row count.
const uint8_t* text_of(const Db& db, int32_t n)
{
    return db.rows + int64_t(n - 1) * db.row_length();
}
} // namespace

int Db::save(const char* path)
{
    require_whole_table();
    return write_table(
        path, descriptors, fields, row_count(), row_length(),
        [](const Db& db, int32_t i, uint8_t* text, const void*) {
            std::memcpy(text, text_of(db, i), static_cast<size_t>(db.row_size()));
        },
        nullptr);
}

int Db::save_with_row(const char* row_text, const char* path)
{
    require_whole_table();
    return write_table(
        path, descriptors, fields, row_count() + 1, row_length(),
        [](const Db& db, int32_t i, uint8_t* text, const void* added) {
            // Output rows past the old count come from the caller's text, which must hold
            // row_size() bytes; it is copied by length, not up to a terminator.
            const void* from = i > db.row_count() ? added : text_of(db, i);
            std::memcpy(text, from, static_cast<size_t>(db.row_size()));
        },
        row_text);
}

int Db::save_without_row(int32_t n, const char* path)
{
    require_whole_table();
    if (n < 1 || n > row_count())
        return 0;
    return write_table(
        path, descriptors, fields, row_count() - 1, row_length(),
        [](const Db& db, int32_t i, uint8_t* text, const void* gone) {
            // Without row 2 of 4, the output rows 1, 2 and 3 come from rows 1, 3 and 4.
            int32_t from = i >= *static_cast<const int32_t*>(gone) ? i + 1 : i;
            std::memcpy(text, text_of(db, from), static_cast<size_t>(db.row_size()));
        },
        &n);
}

// Puts the field behind the existing ones and fills it with blanks in the copied rows. The
// caller's displacement is written as given, so it has to equal the old row_length().
int Db::save_with_field(DbField field, const char* path)
{
    require_whole_table();
    std::vector<DbField> list(descriptors, descriptors + fields);
    list.push_back(field);
    const int32_t extra = length_of(field);
    return write_table(
        path, list.data(), fields + 1, row_count(), row_length() + extra,
        [](const Db& db, int32_t i, uint8_t* text, const void* pad) {
            std::memcpy(text, text_of(db, i), static_cast<size_t>(db.row_size()));
            std::memset(text + db.row_size(), ' ',
                        static_cast<size_t>(*static_cast<const int32_t*>(pad)));
        },
        &extra);
}

int Db::save_with_new_field(const char* name, char type, int32_t length, const char* path)
{
    DbField f{};
    std::strncpy(f.name, name ? name : "", sizeof f.name);
    f.type = type;
    // The new field starts where the old row ended: after a row of 10 bytes, deletion byte
    // included, its displacement is 10.
    f.displacement = row_length();
    f.length = static_cast<uint8_t>(length);
    f.decimals = 0;
    return save_with_field(f, path);
}

int Db::save_without_field(const char* name, const char* path)
{
    require_whole_table();
    const int32_t gone = find_field(name);
    if (gone < 0)
        return 0;
    struct Cut
    {
        int32_t at; // offset in the row text
        int32_t len;
    };
    const DbField& f = descriptors[gone];
    // With fields at 1, 5 and 8 of lengths 4, 3 and 2, removing the second cuts 3 bytes at text
    // offset 4. The third moves from 8 to 5, and the row shrinks from 10 to 7.
    const Cut cut{f.displacement - 1, length_of(f)};
    // Keep the written displacements true to the rows they describe.
    std::vector<DbField> list;
    for (int32_t i = 0; i < fields; ++i) {
        if (i == gone)
            continue;
        DbField d = descriptors[i];
        if (d.displacement > f.displacement)
            d.displacement -= cut.len;
        list.push_back(d);
    }
    return write_table(
        path, list.data(), fields - 1, row_count(), row_length() - cut.len,
        [](const Db& db, int32_t i, uint8_t* text, const void* c) {
            const Cut& k = *static_cast<const Cut*>(c);
            const uint8_t* from = text_of(db, i);
            // Joins the text before the cut to the text behind it.
            std::memcpy(text, from, static_cast<size_t>(k.at));
            std::memcpy(text + k.at, from + k.at + k.len,
                        static_cast<size_t>(db.row_size() - k.at - k.len));
        },
        &cut);
}
