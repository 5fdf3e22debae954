/*
 * Codes bytes into literals and escape-led run codes and back again. One template walks the input
 * and hands each coded item to a callback, so sizing, encoding and file writing produce the same
 * items; a second template decodes from a source of single bytes, so the three decoders share
 * their checks. The escape byte is not stored in the coded data, so the decoder must be given the
 * one the encoder used.
 */
#include "ilib/Rle.h"

#include "ilib/File.h"
#include "ilib/Filemem.h"

#include <cstring>

namespace {

// Calls item(bytes, n) for each coded item of the input, end code last;
// stops early when item returns false. Returns false when it stopped.
template <typename Item>
bool for_each_item(const uint8_t* data, int32_t length, uint8_t escape, Item item)
{
    int32_t i = 0;
    while (i < length) {
        uint8_t b = data[i];
        int32_t run = 1;
        while (i + run < length && data[i + run] == b)
            ++run;
        i += run;
        // A run code takes three bytes, so one or two equal bytes are shorter as literals. A lone
        // escape byte is still coded, since the decoder would take it for the start of a code.
        // With escape FF, the input 41 41 41 FF 42 gives FF 03 41, FF 01 FF, 42 and then FF 00.
        if (b != escape && run <= 2) {
            uint8_t lit[2] = {b, b};
            if (!item(lit, run))
                return false;
            continue;
        }
        // The count is one byte, so a run of 600 goes out as codes of 255, 255 and 90. A count of
        // 0 cannot arise here, which keeps it free for the end code.
        while (run > 0) {
            int32_t n = run > 255 ? 255 : run;
            uint8_t code[3] = {escape, static_cast<uint8_t>(n), b};
            if (!item(code, 3))
                return false;
            run -= n;
        }
    }
    uint8_t end_code[2] = {escape, 0};
    return item(end_code, 2);
}

// The decoder over any byte source; next(b) gives the next coded byte
// or false at the end of the data.
template <typename Next>
int32_t decode_from(Next next, uint8_t* out, int32_t capacity, uint8_t escape)
{
    int32_t n = 0;
    for (;;) {
        uint8_t b;
        if (!next(b))
            return -1;
        if (b != escape) {
            if (n >= capacity)
                return -1;
            out[n++] = b;
            continue;
        }
        uint8_t count, value;
        if (!next(count))
            return -1;
        // The end code is the one way to succeed; bytes behind it are left unread.
        if (count == 0)
            return n;
        // The count is held against the room left, so a run of 5 with 4 bytes free fails before it
        // writes anything. Bytes decoded earlier stay in out even when the result is -1.
        if (!next(value) || count > capacity - n)
            return -1;
        std::memset(out + n, value, count);
        n += count;
    }
}

} // namespace

int32_t Rle::encoded_size(const void* data, int32_t length, uint8_t escape)
{
    int32_t size = 0;
    for_each_item(static_cast<const uint8_t*>(data), length, escape,
                  [&](const uint8_t*, int32_t n) {
                      size += n;
                      return true;
                  });
    return size;
}

int32_t Rle::encode(const void* data, int32_t length, void* out, uint8_t escape)
{
    auto* to = static_cast<uint8_t*>(out);
    int32_t size = 0;
    for_each_item(static_cast<const uint8_t*>(data), length, escape,
                  [&](const uint8_t* bytes, int32_t n) {
                      std::memcpy(to + size, bytes, static_cast<size_t>(n));
                      size += n;
                      return true;
                  });
    return size;
}

int32_t Rle::decode(const void* coded, int32_t coded_size, void* out, int32_t capacity,
                    uint8_t escape, int32_t* consumed)
{
    const auto* in = static_cast<const uint8_t*>(coded);
    int32_t pos = 0;
    int32_t n = decode_from(
        [&](uint8_t& b) {
            if (pos >= coded_size)
                return false;
            b = in[pos++];
            return true;
        },
        static_cast<uint8_t*>(out), capacity, escape);
    // Set on failure as well, where it counts the bytes read up to that point.
    if (consumed)
        *consumed = pos;
    return n;
}

int32_t Rle::write(const void* data, int32_t length, File& file, uint8_t escape)
{
    int32_t size = 0;
    bool ok = for_each_item(static_cast<const uint8_t*>(data), length, escape,
                            [&](const uint8_t* bytes, int32_t n) {
                                // Items written before a failure stay in the file.
                                if (!file.write(bytes, n))
                                    return false;
                                size += n;
                                return true;
                            });
    return ok ? size : -1;
}

int32_t Rle::read(File& file, void* out, int32_t capacity, uint8_t escape)
{
    return decode_from([&](uint8_t& b) { return file.read(&b, 1) != 0; },
                       static_cast<uint8_t*>(out), capacity, escape);
}

int32_t Rle::read_mem(Filemem& file, void* out, int32_t capacity, uint8_t escape)
{
    // A memory file reports success at its end, so the end is tested first.
    return decode_from(
        [&](uint8_t& b) {
            if (file.tell() >= file.size())
                return false;
            return file.read(&b, 1) != 0;
        },
        static_cast<uint8_t*>(out), capacity, escape);
}
