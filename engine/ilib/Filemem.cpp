/*
 * Serves reads, seeks and block decoding from one of three sources and hides which one is in use.
 * Reads look at read_pos first: when it is set the bytes come from the buffer, otherwise the call
 * goes on to file, then to inner, and with no source it gives 0. Load and the attach methods begin
 * with close, so one object can be used again and again. After a piece was copied, file or inner
 * stays set beside the buffer, and that pairing tells close to move the source on.
 */
#include "ilib/Filemem.h"

#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Mem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
uint8_t* new_buffer(int32_t n)
{
    // Never a block of 0 bytes: an empty file still has a buffer to point at.
    return static_cast<uint8_t*>(MEM_GET(static_cast<uint32_t>(std::max(n, 1))));
}
} // namespace

int Filemem::load(const char* name, int errors, int block)
{
    close();
    File f;
    f.open(name, errors, 0);
    int32_t n = std::max(f.size(), 0);
    uint8_t* buf = new_buffer(n);
    if (!f.read(buf, n)) {
        MEM_DEL(buf);
        return 0;
    }
    f.close();
    std::snprintf(path, sizeof path, "%s", name);
    show_errors = errors ? 1 : 0;
    // Not passed to the open above; it takes effect in later reads from the buffer.
    block_mode = block ? 1 : 0;
    owns_buffer = 1;
    start = read_pos = buf;
    bytes = n;
    return 1;
}

int Filemem::attach_memory(const void* buffer, int32_t n, int errors, int block)
{
    close();
    path[0] = 0;
    show_errors = errors ? 1 : 0;
    block_mode = block ? 1 : 0;
    start = read_pos = static_cast<const uint8_t*>(buffer);
    // A null buffer leaves read_pos null, so in_memory() is false and later reads return 0,
    // although the attach itself returns 1.
    bytes = buffer ? std::max(n, 0) : 0;
    return 1;
}

// Shared end of both part attachments. The caller must have run close, set one of file and inner,
// and filled path and block_mode. On failure the source is dropped, so a later close does not
// touch it.
int Filemem::attach_copy(int32_t position, int32_t total, int32_t n)
{
    // With position 30, total 100 and n of -1 or 90, the piece is the remaining 70 bytes.
    int32_t rest = std::max(total - position, 0);
    if (n < 0 || n > rest)
        n = rest;
    uint8_t* buf = new_buffer(n);
    int ok;
    if (file) {
        uint8_t old = file->block_mode;
        // Block mode is off for this one read so that the copy keeps the stored length words,
        // which read decodes later from the buffer.
        file->block_mode = 0;
        ok = file->read(buf, n);
        file->block_mode = old;
        // Back to where it stood: close adds the consumed bytes to this position, so without this
        // step the piece would count twice.
        file->seek(position, 0);
    } else {
        // The source may itself read through another reader, so the flag in effect is swapped, not
        // simply its own field.
        uint8_t old = inner->swap_block_mode(0);
        ok = inner->read(buf, n);
        inner->swap_block_mode(old);
        inner->seek(position, 0);
    }
    if (!ok) {
        MEM_DEL(buf);
        file = nullptr;
        inner = nullptr;
        return 0;
    }
    owns_buffer = 1;
    start = read_pos = buf;
    bytes = n;
    return 1;
}

int Filemem::attach_file_part(File* source, int32_t n)
{
    close();
    if (!source)
        return 0;
    std::snprintf(path, sizeof path, "%s", source->path);
    show_errors = source->show_errors ? 1 : 0;
    block_mode = source->block_mode;
    file = source;
    return attach_copy(source->tell(), source->size(), n);
}

int Filemem::attach_filemem_part(Filemem* source, int32_t n)
{
    close();
    if (!source)
        return 0;
    std::snprintf(path, sizeof path, "%s", source->path);
    show_errors = source->show_errors;
    block_mode = source->block_mode;
    inner = source;
    return attach_copy(source->tell(), source->size(), n);
}

int Filemem::attach_file(File* source)
{
    close();
    if (!source)
        return 0;
    std::snprintf(path, sizeof path, "%s", source->path);
    show_errors = source->show_errors ? 1 : 0;
    block_mode = source->block_mode;
    file = source;
    // read_pos stays null, which routes reads, seek and tell to the File. This is a snapshot;
    // size() asks the File again.
    bytes = source->size();
    return 1;
}

// Block mode as the reads see it: in the source itself when reading through.
uint8_t Filemem::swap_block_mode(uint8_t mode)
{
    uint8_t old;
    if (in_memory()) {
        old = block_mode;
        block_mode = mode;
    } else if (file) {
        old = file->block_mode;
        file->block_mode = mode;
    } else if (inner) {
        old = inner->swap_block_mode(mode);
    } else {
        old = block_mode;
        block_mode = mode;
    }
    return old;
}

int32_t Filemem::close()
{
    int32_t used = 0;
    if (in_memory()) {
        // The source still stands at the first byte of the piece, so 40 bytes consumed out of 100
        // move it on by 40.
        used = static_cast<int32_t>(read_pos - start);
        if (file)
            file->seek(used, 1);
        else if (inner)
            inner->seek(used, 1);
    }
    file = nullptr;
    inner = nullptr;
    if (owns_buffer && start)
        MEM_DEL(const_cast<uint8_t*>(start));
    // Clearing these makes a repeated close, such as the one from the destructor, free nothing and
    // return 0.
    owns_buffer = 0;
    read_pos = nullptr;
    start = nullptr;
    bytes = 0;
    return used;
}

int32_t Filemem::size()
{
    if (in_memory())
        return bytes;
    if (file)
        return file->size();
    if (inner)
        return inner->size();
    return 0;
}

int32_t Filemem::seek(int32_t distance, int origin)
{
    if (in_memory()) {
        int64_t base = 0;
        if (origin == 1)
            base = read_pos - start;
        else if (origin == 2)
            base = bytes;
        // Summed in 64 bits so that a large distance cannot overflow before the clamp. At 90 of
        // 100 bytes, distance 20 from origin 1 gives 110 and lands on 100, just past the last
        // byte.
        int64_t to = std::clamp<int64_t>(base + distance, 0, bytes);
        read_pos = start + to;
        return static_cast<int32_t>(to);
    }
    if (file)
        return file->seek(distance, origin);
    if (inner)
        return inner->seek(distance, origin);
    return 0;
}

int32_t Filemem::tell()
{
    if (in_memory())
        return static_cast<int32_t>(read_pos - start);
    if (file)
        return file->tell();
    if (inner)
        return inner->tell();
    return 0;
}

int Filemem::copy_out(void* buffer, int32_t n)
{
    if (!in_memory())
        return 0;
    // Zero at the end of the buffer, negative for a negative n; then nothing is copied and the
    // call still returns 1.
    int32_t take = std::min(n, left());
    if (take > 0) {
        std::memcpy(buffer, read_pos, static_cast<size_t>(take));
        read_pos += take;
    }
    return 1;
}

int Filemem::read(void* buffer, int32_t n)
{
    if (!in_memory()) {
        if (file)
            return file->read(buffer, n);
        if (inner)
            return inner->read(buffer, n);
        return 0;
    }
    if (n < 0)
        return 0;
    char* out = static_cast<char*>(buffer);
    if (!block_mode)
        return copy_out(out, n);
    const uint8_t* from = read_pos;
    // A 16-bit length precedes the data. Stored 10 with n 4 copies 4 bytes and skips 6; stored 3
    // with n 8 copies 3 and zeroes 5. Either way read_pos ends at the next block.
    uint32_t stored = read_word();
    // With a zero length word, n bytes are taken as they come, and the word itself stays consumed.
    if (stored == 0)
        return copy_out(out, n);
    // A stored length past the end of the buffer is damage, not data.
    if (stored > static_cast<uint32_t>(left())) {
        read_pos = from;
        return 0;
    }
    int32_t take = std::min(static_cast<int32_t>(stored), n);
    copy_out(out, take);
    read_pos += stored - take;
    if (take < n)
        std::memset(out + take, 0, static_cast<size_t>(n - take));
    return 1;
}

int Filemem::read_items_retry(void* buffer, int32_t count, int32_t size)
{
    if (!in_memory()) {
        if (file)
            return file->read_items_retry(buffer, count, size);
        if (inner)
            return inner->read_items_retry(buffer, count, size);
        return 0;
    }
    if (count < 0 || size < 0)
        return 0;
    // In 64 bits, since 70000 items of 70000 bytes would overflow an int32_t.
    int64_t want = int64_t(count) * size;
    if (want > INT32_MAX)
        return 0;
    char* out = static_cast<char*>(buffer);
    if (!block_mode)
        return copy_out(out, static_cast<int32_t>(want));

    const uint8_t* from = read_pos;
    // Item count and item size come first, as two words. When both are zero they follow again as
    // 32-bit values, which leaves room for more than 65535.
    int64_t stored_count = read_word();
    int64_t stored_size = read_word();
    if (stored_count == 0 && stored_size == 0) {
        stored_count = read_int();
        stored_size = read_int();
    }
    if (stored_count < 0 || stored_size < 0 || stored_count * stored_size > left()) {
        read_pos = from;
        return 0;
    }
    // Memory is at hand: each item goes straight to its place, cut or
    // padded to the caller's size.
    int64_t n = std::min<int64_t>(count, stored_count);
    // Asked for 3 items of 8 bytes with 2 items of 6 stored, the first two get 2 zero bytes behind
    // them and the third is all zeros.
    int64_t take = std::min<int64_t>(stored_size, size);
    for (int64_t i = 0; i < n; ++i) {
        std::memcpy(out + i * size, read_pos + i * stored_size, static_cast<size_t>(take));
        if (take < size)
            std::memset(out + i * size + take, 0, static_cast<size_t>(size - take));
    }
    // Moves by the stored extent, not by what was copied, so surplus or wider items do not shift
    // the next read.
    read_pos += stored_count * stored_size;
    if (count > n)
        std::memset(out + n * size, 0, static_cast<size_t>((count - n) * size));
    return 1;
}

uint16_t Filemem::read_word()
{
    if (!in_memory()) {
        if (file)
            return file->read_word();
        if (inner)
            return inner->read_word();
        return 0;
    }
    // Zeroed first because copy_out leaves missing bytes alone: with one byte 0x34 left the result
    // is 0x0034. The low byte comes first, so 34 12 reads as 0x1234.
    uint8_t b[2] = {0, 0};
    copy_out(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int16_t Filemem::read_short()
{
    return static_cast<int16_t>(read_word());
}

int32_t Filemem::read_int()
{
    if (!in_memory()) {
        if (file)
            return file->read_int();
        if (inner)
            return inner->read_int();
        return 0;
    }
    uint8_t b[4] = {0, 0, 0, 0};
    copy_out(b, 4);
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                uint32_t(b[3]) << 24);
}

int Filemem::retry_header(int32_t position)
{
    // A fresh count for this call; read_chunk keeps one count over its whole loop.
    int unseen = 0;
    return ask_header_retry(position, unseen);
}

int Filemem::ask_header_retry(int32_t position, int& unseen)
{
    char text[ErrorHandler::text_size + path_size];
    std::snprintf(text, sizeof text, "Error readingthe header of file %s, Retry ?", path);
    if (!retry_box(text, unseen))
        return 0;
    seek(position, 0);
    return 1;
}

int Filemem::read_chunk(void* buffer, int32_t* length, void* header, int32_t* stored_length)
{
    if (!in_memory()) {
        if (file)
            return file->read_chunk(buffer, length, header, stored_length);
        if (inner)
            return inner->read_chunk(buffer, length, header, stored_length);
        return 0;
    }
    constexpr int32_t head_size = File::chunk_header_size;
    int32_t position = tell();
    int unseen = 0;
    for (;;) {
        // The leading word counts itself, the header and the data, so 2 + head_size + 50 stands
        // for 50 data bytes.
        bool ok = left() >= 2;
        int32_t total = ok ? read_word() : 0;
        if (ok && total < 2 + head_size) {
            seek(position, 0);
            return 0; // no chunk can be this short
        }
        if (ok) {
            // Both lengths are stored before the body is checked, so they can be set even when the
            // call returns 0.
            if (length)
                *length = total - 2 - head_size;
            if (stored_length)
                *stored_length = total;
            // A null buffer asks for the lengths alone; the position goes back so that a second
            // call can fetch the chunk.
            if (!buffer) {
                seek(position, 0);
                return 1;
            }
            ok = total - 2 <= left();
        }
        if (ok) {
            if (header)
                std::memcpy(header, read_pos, head_size);
            read_pos += head_size;
            copy_out(buffer, total - 2 - head_size);
            return 1;
        }
        if (!show_errors || !ask_header_retry(position, unseen)) {
            seek(position, 0);
            return 0;
        }
    }
}
