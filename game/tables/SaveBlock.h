// The parts of a record in a binary cache: blocks (16-bit length, then the
// bytes), array blocks (16-bit total, 16-bit element count, the bytes),
// strings (16-bit length, at most 2047 characters, no NUL) and string
// arrays (16-bit count, then the strings). Lengths are signed 16-bit, so a
// block holds at most 32767 bytes. Writers return 1 unless the file fails;
// readers return 0 on any size or count that differs from the caller's, on
// a short file, and leave what they read so far in place. Pooled memory
// comes from the table's pool; strings are copied into its name stores.
#pragma once

#include <cstdint>
#include <vector>

class File;
class ObjectRes;

class SaveBlock
{
public:
    static int write(File& file, const void* data, int32_t n);
    static int write_pooled(File& file, const void* data, int32_t n)
    {
        return write(file, data, n);
    }
    // A block of n bytes into the caller's memory; a stored 0 (a missing
    // block) leaves it untouched.
    static int read(File& file, void* destination, int32_t n);
    // As read, but the block must be there: a stored 0 fails too. Record
    // images are read this way, so a cut cache never leaves a record unread.
    static int read_exact(File& file, void* destination, int32_t n);
    static int read_pooled(ObjectRes& table, File& file, void** where, int32_t n);

    static int write_array(File& file, const void* data, int32_t count, int32_t size);
    static int read_array(ObjectRes& table, File& file, void** where, int32_t count, int32_t size);

    static int write_string(File& file, const char* text);
    // Copy kept until the registry is destroyed; an empty string reads as none.
    static int read_string(File& file, const char** where);
    static int write_name(File& file, const char* text) { return write_string(file, text); }
    // Copy kept until the end of the load level.
    static int read_name(File& file, const char** where);

    static int write_int_array(File& file, const char* const* texts, int32_t count);
    // The pointer array comes from the table's pool.
    static int read_int_array(ObjectRes& table, File& file, const char*** where, int32_t count);
    static int write_string_array(File& file, const char* const* texts, int32_t count);
    static int read_string_array(File& file, const char** texts, int32_t count);

    // A stored 16-bit length; false when the file ends first.
    static bool read_length(File& file, int16_t* length);

    // An array block of exactly count elements of T into a list of the
    // caller's; false for a count the block cannot hold or does not hold.
    template <class T>
    static bool read_list(ObjectRes& table, File& file, int32_t count, std::vector<T>& out)
    {
        constexpr auto size = static_cast<int32_t>(sizeof(T));
        if (count < 0 || count > 32767 / size)
            return false;
        void* where = nullptr;
        if (!read_array(table, file, &where, count, size) || (count > 0 && !where))
            return false;
        const T* p = static_cast<const T*>(where);
        out.assign(p, p + count);
        return true;
    }

private:
    static int read_text(File& file, const char** where, bool persistent);
};
