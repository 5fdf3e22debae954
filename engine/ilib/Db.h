// A fixed-width record table in the dBase III layout: a 32-byte header
// (row count at 4, header length H at 8, row length R at 10), 32-byte field
// descriptors ended by 13, then the rows at H, each a deletion byte and R - 1
// bytes of field text, then the end mark 26. Rows are 1-based and read one
// at a time through a one-row cache, all at once, or in place from a table
// image in memory.
//
// A table whose header, rows or (with the field list) descriptors do not fit
// its file or image is refused at open with an error box and stays empty.
// Field names compare without regard to case. The writers make a new file
// from a table held whole in memory.
#pragma once

#include "ilib/File.h"

#include <cstdint>

#pragma pack(push, 1)
struct DbField
{
    char name[11];        // 0: NUL-terminated when shorter
    char type;            // 11: 'N' numeric, anything else text
    int32_t displacement; // 12: first byte in the row, the deletion byte being 0
    uint8_t length;       // 16: type N: length; else low byte of a 16-bit length
    uint8_t decimals;     // 17: type N: decimals; else high byte of the length
    uint8_t kept[14];     // 18
};
static_assert(sizeof(DbField) == 32, "field descriptors are 32 bytes");
#pragma pack(pop)

class Db : public File
{
public:
    static constexpr int header_size = 32;
    static constexpr uint8_t end_of_fields = 13;
    static constexpr uint8_t end_mark = 26;

    uint8_t header[header_size] = {};
    uint8_t* row_buffer = nullptr; // one row of R bytes (one-row cache mode)
    int32_t current_row = 1;       // what row number 0 or below stands for
    int32_t cached_row = -1;       // row held by row_buffer
    const uint8_t* rows = nullptr; // field text of row 1 of a table in memory
    uint8_t owns_rows = 0;
    DbField* descriptors = nullptr; // null when not read
    int32_t fields = 0;             // number of descriptors

    explicit Db(const char* path = nullptr, int preload = 0, int field_list = 0);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // 1 when open; 0 when refused. A missing file ends the program.
    int open(const char* path, int preload, int field_list);
    // Reads the table in place from an image of size bytes, which must
    // outlive the table's use; 1, or 0 when refused.
    int open_memory(const void* image, int32_t size, int field_list);
    void free();

    int32_t row_count() const;
    int32_t header_length() const;
    int32_t row_length() const;

    // The row's field text (behind its deletion byte), null outside 1..count.
    const char* row(int32_t n);
    int32_t row_size() const { return row_length() - 1; }

    int32_t field_count() const { return descriptors ? fields : -1; }
    const DbField* field_at(int32_t i) const;
    // 255 when no descriptors were read, 0 when absent.
    uint8_t field_type(const char* name) const;
    // Offset in the row text; -1 when absent.
    int32_t field_offset(const char* name) const;
    int32_t field_length(const char* name) const;
    // Type N: the decimals; other types and absent -1.
    int32_t field_decimals(const char* name) const;

    // Writers: 1 on success, 0 when a write failed or nothing was written.
    int save(const char* path);
    int save_with_row(const char* row_text, const char* path);
    int save_without_row(int32_t n, const char* path);
    int save_with_field(DbField field, const char* path);
    int save_with_new_field(const char* name, char type, int32_t length, const char* path);
    int save_without_field(const char* name, const char* path);

    // The length a descriptor gives its field.
    static int32_t length_of(const DbField& f);

private:
    // Checks the header and the rows against bytes of table, the
    // descriptors against the row: a reason when they do not fit, else null.
    const char* check(int64_t bytes);
    const char* check_fields(const DbField* list, int32_t n) const;
    int32_t count_fields(const uint8_t* area, int32_t bytes) const;
    int32_t find_field(const char* name) const;
    int refuse(const char* where, const char* why);
    void require_whole_table() const;

    using RowFn = void (*)(const Db& db, int32_t out_row, uint8_t* text, const void* ctx);
    int write_table(const char* path, const DbField* list, int32_t nfields, int32_t out_rows,
                    int32_t out_length, RowFn compose, const void* ctx);
};
