/*
 * Moves the parts of a record between memory and a cache file, each part led by a signed 16-bit
 * length or count. Block and array readers compare the stored size with the caller's before they
 * take the bytes, so a cache with another record size fails instead of shifting what follows.
 * Nothing in the file marks the kind of a part, so reads must follow the same order as the writes.
 * Plain blocks land in the caller's memory, pooled ones in memory from the table's alloc_block,
 * strings in the name stores of ObjectRes.
 */
#include "tables/SaveBlock.h"

#include "tables/ObjectRes.h"

#include "ilib/File.h"
#include "ilib/StringBlocks.h"

#include <cstring>

// Joins the bytes low first, whatever the host's byte order: 0x2C, 0x01 gives 300. From 0x8000 up
// the result is negative, which callers must refuse.
bool SaveBlock::read_length(File& file, int16_t* length)
{
    uint8_t b[2];
    if (!file.read(b, 2))
        return false;
    *length = static_cast<int16_t>(b[0] | (b[1] << 8));
    return true;
}

int SaveBlock::write(File& file, const void* data, int32_t n)
{
    // Missing data still leaves a zero length, so the reader stays in step. read accepts that
    // zero, read_exact refuses it.
    if (!data || n <= 0)
        return file.write_short(0);
    // A larger length would wrap in the cast: 40000 would be stored as -25536.
    if (n > 32767)
        return 0;
    return file.write_short(static_cast<int16_t>(n)) && file.write(data, n);
}

int SaveBlock::read(File& file, void* destination, int32_t n)
{
    int16_t stored;
    if (!read_length(file, &stored))
        return 0;
    if (stored == 0)
        return 1;
    if (stored != n)
        return 0;
    return file.read(destination, n);
}

int SaveBlock::read_exact(File& file, void* destination, int32_t n)
{
    // Any other length fails the read before a byte of the record is read.
    if (n <= 0 || n > 32767)
        return 0;
    int16_t stored;
    if (!read_length(file, &stored) || stored != n)
        return 0;
    return file.read(destination, n);
}

int SaveBlock::read_pooled(ObjectRes& table, File& file, void** where, int32_t n)
{
    int16_t stored;
    if (!read_length(file, &stored))
        return 0;
    if (stored == 0) {
        *where = nullptr;
        return 1;
    }
    if (stored != n)
        return 0;
    // The pool is asked only once the size matches, so a wrong length costs no memory.
    return file.read(table.alloc_block(where, n), n);
}

int SaveBlock::write_array(File& file, const void* data, int32_t count, int32_t size)
{
    // The product is taken in 64 bits so that a large count cannot overflow before the limit test;
    // 300 elements of 200 bytes make 60000 and are refused.
    const int64_t total = data ? int64_t(count) * size : 0;
    if (total > 32767 || count > 32767 || count < 0)
        return 0;
    return file.write_short(static_cast<int16_t>(total)) &&
           file.write_short(static_cast<int16_t>(count)) &&
           (total == 0 || file.write(data, static_cast<int32_t>(total)));
}

int SaveBlock::read_array(ObjectRes& table, File& file, void** where, int32_t count, int32_t size)
{
    int16_t total, stored_count;
    if (!read_length(file, &total) || !read_length(file, &stored_count))
        return 0;
    // The count is not compared here, because write_array stores the caller's count beside a zero
    // total when data is null.
    if (total == 0) {
        *where = nullptr;
        return 1;
    }
    if (stored_count != count || int64_t(total) != int64_t(count) * size)
        return 0;
    return file.read(table.alloc_block(where, total), total);
}

int SaveBlock::write_string(File& file, const char* text)
{
    const size_t n = text ? std::strlen(text) : 0;
    // Too long a text fails before its length is written; it is not cut.
    if (n > static_cast<size_t>(ObjectRes::max_string))
        return 0;
    return file.write_short(static_cast<int16_t>(n)) &&
           (n == 0 || file.write(text, static_cast<int32_t>(n)));
}

int SaveBlock::read_text(File& file, const char** where, bool persistent)
{
    int16_t n;
    if (!read_length(file, &n))
        return 0;
    if (n == 0) {
        *where = nullptr;
        return 1;
    }
    if (n < 0 || n > ObjectRes::max_string)
        return 0;
    // Straight into the name store, which ends it: the copy the interning
    // would make of it, up to its first NUL, reads the same.
    StringBlocks& names = persistent ? ObjectRes::persistent_names : ObjectRes::transient_names;
    char* text = names.store(nullptr, n);
    if (!text || !file.read(text, n))
        return 0;
    *where = text;
    return 1;
}

int SaveBlock::read_string(File& file, const char** where)
{
    return read_text(file, where, true);
}

int SaveBlock::read_name(File& file, const char** where)
{
    return read_text(file, where, false);
}

// The file layout is that of write_string_array; the two readers differ only in who supplies the
// pointer array.
int SaveBlock::write_int_array(File& file, const char* const* texts, int32_t count)
{
    return write_string_array(file, texts, count);
}

int SaveBlock::read_int_array(ObjectRes& table, File& file, const char*** where, int32_t count)
{
    int16_t stored;
    if (!read_length(file, &stored) || stored != count || count < 0)
        return 0;
    void* block = nullptr;
    table.alloc_block(&block, count * static_cast<int32_t>(sizeof(char*)));
    auto** texts = static_cast<const char**>(block);
    // Cleared before the strings are read, so a failure halfway leaves the remaining entries null.
    std::memset(texts, 0, sizeof(char*) * static_cast<size_t>(count));
    *where = texts;
    for (int32_t i = 0; i < count; i++)
        if (!read_string(file, &texts[i]))
            return 0;
    return 1;
}

int SaveBlock::write_string_array(File& file, const char* const* texts, int32_t count)
{
    if (count < 0 || count > 32767 || !file.write_short(static_cast<int16_t>(count)))
        return 0;
    // A null array is written as count empty strings, which read back as count null pointers.
    for (int32_t i = 0; i < count; i++)
        if (!write_string(file, texts ? texts[i] : nullptr))
            return 0;
    return 1;
}

int SaveBlock::read_string_array(File& file, const char** texts, int32_t count)
{
    int16_t stored;
    if (!read_length(file, &stored) || stored != count)
        return 0;
    for (int32_t i = 0; i < count; i++)
        if (!read_string(file, &texts[i]))
            return 0;
    return 1;
}
