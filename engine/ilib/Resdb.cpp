/*
 * Reads records either from the open file, one at a time into a resized buffer, or out of a copy
 * of the whole file loaded at open. Each read passes through record_fits, which checks the record
 * against file_bytes_ and, without preload, leaves the file at the record's first byte. read_row
 * and seek_current take the position from the row table and need the file still open.
 */
#include "ilib/Resdb.h"

#include "ilib/Db.h"
#include "ilib/Mem.h"

#include "win32/FileIo.h"

#include <cstring>

namespace {
bool blanks(const char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] != ' ')
            return false;
    return true;
}
} // namespace

int Resdb::open(const char* name, int preload_flag)
{
    close();
    row_table = nullptr;
    column_offset = 0;
    File::open(name, 1, 0);
    file_bytes_ = File::size();
    if (file_bytes_ < 0)
        file_bytes_ = 0;
    opened = 1;
    if (preload_flag) {
        preload = 1;
        buffer =
            static_cast<uint8_t*>(MEM_GET(file_bytes_ ? static_cast<uint32_t>(file_bytes_) : 1));
        // A size of zero makes record_fits refuse every position, although the reader still counts
        // as opened.
        if (!File::read(buffer, file_bytes_))
            file_bytes_ = 0; // nothing of it can be trusted
        File::close();
    }
    return 1;
}

int Resdb::open_indexed(const char* name, Db* table, int32_t column)
{
    open(name, 0);
    row_table = table;
    column_offset = column;
    return 1;
}

bool Resdb::record_fits(int32_t position, int32_t* length)
{
    // The 64-bit sum keeps a position near the int32 maximum from wrapping past the check.
    if (!opened || position < 0 || int64_t(position) + 4 > file_bytes_)
        return false;
    int32_t l;
    if (preload) {
        std::memcpy(&l, buffer + position, 4);
    } else {
        if (seek(position, plat::seek_begin) < 0)
            return false;
        l = read_int();
    }
    // In a 20-byte file a record at position 10 may have length 6, as 10 + 4 + 6 is 20, but not 7.
    if (l < 0 || int64_t(position) + 4 + l > file_bytes_)
        return false;
    *length = l;
    return true;
}

uint8_t* Resdb::read_from_file(int32_t position)
{
    int32_t length;
    if (!is_open() || !record_fits(position, &length))
        return nullptr;
    // record_fits left the file behind the length field.
    buffer = static_cast<uint8_t*>(MEM_RESIZE(buffer, length ? static_cast<uint32_t>(length) : 1));
    buffer_size = length;
    if (!File::read(buffer, length))
        return nullptr;
    return buffer;
}

uint8_t* Resdb::read_at(int32_t position)
{
    if (!preload)
        return read_from_file(position);
    int32_t length;
    if (!record_fits(position, &length))
        return nullptr;
    buffer_size = length;
    return buffer + position + 4;
}

uint8_t* Resdb::read_row(int32_t row)
{
    if (!row_table || row < 1 || column_offset < 0 || column_offset + 4 > row_table->row_size())
        return nullptr;
    const char* text = row_table->row(row);
    // Blanks are tested before the copy because, read as an integer, they would pass for a
    // position.
    if (!text || blanks(text + column_offset, 4))
        return nullptr;
    int32_t position;
    std::memcpy(&position, text + column_offset, 4);
    return read_from_file(position);
}

File* Resdb::seek_current()
{
    if (!row_table || column_offset < 0 || column_offset + 8 > row_table->row_size())
        return nullptr;
    const char* text = row_table->row(0);
    if (!text || blanks(text + column_offset, 8))
        return nullptr;
    int32_t position;
    std::memcpy(&position, text + column_offset, 4);
    int32_t length;
    // record_fits moves the file only without preload, so a preloaded reader is turned away here.
    if (preload || !is_open() || !record_fits(position, &length))
        return nullptr;
    return this;
}

void Resdb::close()
{
    if (buffer)
        MEM_DEL(buffer);
    buffer = nullptr;
    buffer_size = 0;
    // A preloaded file was closed at the end of open.
    if (!preload)
        File::close();
    opened = 0;
    preload = 0;
    file_bytes_ = 0;
}
