/*
 * Opens FLIC data from a path, a caller's file or memory, and unpacks one chunk per call into the
 * animation's buffers. The open calls read the 128-byte header and put the animation on a global
 * list; buffers come separately, from TFBuffers_Alloc or set_user_buffers, and must be there
 * before the first TFFrame_Decode. That call finds the next chunk, decode_frame walks its
 * sub-chunks, and the decoders read through Reader and draw through Frame. Delta frames change
 * only part of the picture, so the buffers carry over between calls and frames have to be decoded
 * in order.
 */
#include "ensound/FlicDecoder.h"

#include "ilib/File.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t header_size = 128;
constexpr uint32_t frame_header_size = 16;
constexpr uint32_t sub_header_size = 6;

FlicAnimation* g_head = nullptr;
FlicErrorCallback g_error = nullptr;

bool fail(const char* text)
{
    if (g_error)
        g_error(text);
    return false;
}

uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Reads within one sub-chunk's data; any read past its end marks it bad.
class Reader
{
public:
    Reader(const uint8_t* p, uint32_t n) : p_(p), n_(n) {}
    bool ok() const { return ok_; }
    uint8_t byte()
    {
        if (at_ + 1 > n_)
            return bad();
        return p_[at_++];
    }
    uint16_t word()
    {
        if (at_ + 2 > n_)
            return bad();
        const uint16_t v = le16(p_ + at_);
        at_ += 2;
        return v;
    }
    const uint8_t* bytes(uint32_t k)
    {
        // Compared with what is left, as at_ never exceeds n_; adding k to at_ could wrap round.
        if (k > n_ - at_) {
            bad();
            return nullptr;
        }
        const uint8_t* r = p_ + at_;
        at_ += k;
        return r;
    }
    void seek(uint32_t at)
    {
        if (at > n_)
            bad();
        else
            at_ = at;
    }

private:
    // Moves to the end so that later byte and word reads fail too. The 0 returned is only a
    // filler, so the decoders test ok() in their loops.
    uint8_t bad()
    {
        ok_ = false;
        at_ = n_;
        return 0;
    }
    const uint8_t* p_;
    uint32_t n_;
    uint32_t at_ = 0;
    bool ok_ = true;
};

// The frame buffer; writes outside it are dropped.
struct Frame
{
    uint8_t* pixels;
    int32_t width, height;

    void put(int32_t x, int32_t y, uint8_t v) const
    {
        // Coordinates may lie outside after a skip or a long run; clipping each pixel here lets
        // the decoders go on without tests of their own.
        if (x >= 0 && x < width && y >= 0 && y < height)
            pixels[size_t(y) * size_t(width) + size_t(x)] = v;
    }
    void copy(int32_t x, int32_t y, const uint8_t* src, int32_t n) const
    {
        for (int32_t i = 0; i < n; ++i)
            put(x + i, y, src[i]);
    }
    void fill(int32_t x, int32_t y, uint8_t v, int32_t n) const
    {
        for (int32_t i = 0; i < n; ++i)
            put(x + i, y, v);
    }
};

// Packets each skip some entries and then set a run of them. Both forms end in 0..63: scaled turns
// 255 into 63 by dropping two bits, the other masks the value.
bool decode_palette(Reader& r, uint8_t* palette, bool scaled)
{
    const uint16_t packets = r.word();
    uint32_t index = 0;
    for (uint16_t k = 0; k < packets && r.ok(); ++k) {
        index += r.byte();
        uint32_t colours = r.byte();
        // A count byte cannot hold 256, so 0 stands for it.
        if (colours == 0)
            colours = 256;
        const uint8_t* rgb = r.bytes(colours * 3);
        if (!rgb)
            break;
        for (uint32_t c = 0; c < colours; ++c, ++index)
            if (index < 256)
                for (int i = 0; i < 3; ++i)
                    palette[index * 3 + i] =
                        scaled ? uint8_t(rgb[c * 3 + i] >> 2) : uint8_t(rgb[c * 3 + i] & 63);
    }
    return r.ok();
}

// Packets on a line each move x by a skip byte, then copy count bytes when count is positive or
// repeat one byte when it is negative. Skip 10 and count -5 with value 7 fill columns 10 to 14,
// and the next skip counts from 15. A count of 0 only skips.
bool decode_delta_fli(Reader& r, const Frame& f)
{
    int32_t y = r.word();
    const uint16_t lines = r.word();
    for (uint16_t l = 0; l < lines && r.ok(); ++l, ++y) {
        const uint8_t packets = r.byte();
        int32_t x = 0;
        for (uint8_t k = 0; k < packets && r.ok(); ++k) {
            x += r.byte();
            const int8_t count = static_cast<int8_t>(r.byte());
            if (count > 0) {
                if (const uint8_t* src = r.bytes(uint32_t(count)))
                    f.copy(x, y, src, count);
                x += count;
            } else if (count < 0) {
                const uint8_t v = r.byte();
                f.fill(x, y, v, -count);
                x += -count;
            }
        }
    }
    return r.ok();
}

// Packets work in pairs of pixels: count 3 copies 6 bytes, count -4 repeats one pair over 8
// pixels. That is why an odd width needs a word for its last pixel. lines counts only lines that
// carry a packet count, so a skip moves y without using one up.
bool decode_delta_flc(Reader& r, const Frame& f)
{
    const uint16_t lines = r.word();
    int32_t y = 0;
    for (uint16_t l = 0; l < lines && r.ok(); ++l, ++y) {
        uint16_t w = r.word();
        // Top bits 11: lines to skip; 10: the line's last pixel; 00: packets.
        while (r.ok() && (w & 0xC000) != 0) {
            // The skip is a negative 16-bit number: 0xFFFE is -2, so y grows by 2.
            if ((w & 0xC000) == 0xC000)
                y += -static_cast<int16_t>(w);
            else
                f.put(f.width - 1, y, uint8_t(w & 0xFF));
            w = r.word();
        }
        int32_t x = 0;
        for (uint16_t k = 0; k < w && r.ok(); ++k) {
            x += r.byte();
            const int8_t count = static_cast<int8_t>(r.byte());
            if (count > 0) {
                if (const uint8_t* src = r.bytes(uint32_t(count) * 2))
                    f.copy(x, y, src, count * 2);
                x += count * 2;
            } else if (count < 0) {
                const uint8_t* pair = r.bytes(2);
                if (!pair)
                    break;
                for (int32_t i = 0; i < -count; ++i, x += 2)
                    f.copy(x, y, pair, 2);
            }
        }
    }
    return r.ok();
}

// Codes the whole picture, line by line from the top. The sign means the reverse of the delta
// forms: a negative count copies that many bytes, any other repeats a single byte. -3 is followed
// by three bytes, 3 by one.
bool decode_byte_run(Reader& r, const Frame& f)
{
    for (int32_t y = 0; y < f.height && r.ok(); ++y) {
        const uint8_t packets = r.byte();
        int32_t x = 0;
        for (uint8_t k = 0; k < packets && r.ok(); ++k) {
            const int8_t count = static_cast<int8_t>(r.byte());
            if (count < 0) {
                if (const uint8_t* src = r.bytes(uint32_t(-count)))
                    f.copy(x, y, src, -count);
                x += -count;
            } else {
                const uint8_t v = r.byte();
                f.fill(x, y, v, count);
                x += count;
            }
        }
    }
    return r.ok();
}

bool decode_copy(Reader& r, const Frame& f)
{
    const size_t n = size_t(f.width) * size_t(f.height);
    const uint8_t* src = r.bytes(uint32_t(n));
    if (src)
        std::memcpy(f.pixels, src, n);
    return src != nullptr;
}

// Walks the sub-chunks of one frame chunk (the whole chunk, header included).
bool decode_frame(FlicAnimation* a, const uint8_t* chunk, uint32_t size)
{
    if (size < frame_header_size)
        return false;
    const uint16_t subs = le16(chunk + 6);
    const Frame f{a->frame_buffer, a->width, a->height};
    uint32_t at = frame_header_size;
    for (uint16_t k = 0; k < subs; ++k) {
        // at never passes size: it starts at 16, which size was checked to reach, and each sub is
        // limited to the rest. The subtraction therefore cannot wrap.
        if (size - at < sub_header_size)
            return false;
        const uint32_t sub = le32(chunk + at);
        if (sub < sub_header_size || sub > size - at)
            return false;
        const uint16_t type = le16(chunk + at + 4);
        // The reader sees only this sub-chunk's data, without the 6-byte header, so a bad run
        // cannot take bytes from the next one.
        Reader r(chunk + at + sub_header_size, sub - sub_header_size);
        bool ok = true;
        switch (type) {
        case flic_color_256:
        case flic_color_64:
            ok = decode_palette(r, a->palette, type == flic_color_256);
            if (a->palette_callback)
                a->palette_callback(a->palette);
            break;
        case flic_delta_flc:
            ok = decode_delta_flc(r, f);
            break;
        case flic_delta_fli:
            ok = decode_delta_fli(r, f);
            break;
        case flic_black:
            std::memset(a->frame_buffer, 0, size_t(a->width) * size_t(a->height));
            break;
        case flic_byte_run:
            ok = decode_byte_run(r, f);
            break;
        case flic_copy:
            ok = decode_copy(r, f);
            break;
        default:
            break; // not ours to draw
        }
        if (!ok)
            return false;
        // Steps by the stored size and not by the bytes used, so padding and unknown types are
        // passed over.
        at += sub;
    }
    return true;
}

// Reads frame count, width, height and depth at offsets 6, 8, 10 and 12; only depth 8 is accepted.
// The caller still has to set the source fields.
FlicAnimation* from_header(const uint8_t* h, const char* format_message)
{
    if (le16(h + 12) != 8) {
        fail(format_message);
        return nullptr;
    }
    auto* a = new FlicAnimation;
    a->frame_count = le16(h + 6);
    a->width = le16(h + 8);
    a->height = le16(h + 10);
    a->next = g_head;
    if (g_head)
        g_head->previous = a;
    g_head = a;
    return a;
}

void free_buffers(FlicAnimation* a)
{
    if (!a->user_buffers) {
        delete[] a->frame_buffer;
        delete[] a->palette;
    }
    a->frame_buffer = nullptr;
    a->palette = nullptr;
}

} // namespace

FlicAnimation* TFAnimation_NewFile(const char* path)
{
    if (!path || !Misc::file_exists(path)) {
        fail("Error opening file in TFAnimation_NewFile()\n");
        return nullptr;
    }
    auto* file = new File;
    file->open(path, 0, 0);
    uint8_t h[header_size];
    if (!file->read(h, int32_t(header_size))) {
        delete file;
        fail("Error reading file in TFAnimation_NewFile()\n");
        return nullptr;
    }
    FlicAnimation* a = from_header(h, "Animation format error in TFAnimation_NewFile()\n");
    if (!a) {
        delete file;
        return nullptr;
    }
    a->source_kind = 0;
    a->file = file;
    a->file_start = 0;
    return a;
}

FlicAnimation* TFAnimation_NewHandle(File* file)
{
    if (!file || !file->is_open()) {
        fail("Error reading file in TFAnimation_NewHandle()\n");
        return nullptr;
    }
    // The animation may begin inside a larger file; rewind goes back to this offset plus the
    // header.
    const int32_t start = file->tell();
    uint8_t h[header_size];
    if (!file->read(h, int32_t(header_size))) {
        fail("Error reading file in TFAnimation_NewHandle()\n");
        return nullptr;
    }
    FlicAnimation* a = from_header(h, "Animation format error in TFAnimation_NewHandle()\n");
    if (!a)
        return nullptr;
    // The file remains the caller's: free_animation does not delete it, and it has to stay open
    // while frames are read. Decoding goes on from the file's current position, so moving it
    // between calls changes what is read.
    a->source_kind = 1;
    a->file = file;
    a->file_start = start;
    return a;
}

FlicAnimation* TFAnimation_NewMem(const void* image, uint32_t size)
{
    if (!image || size < header_size) {
        fail("Animation format error in TFAnimation_NewMem()\n");
        return nullptr;
    }
    FlicAnimation* a = from_header(static_cast<const uint8_t*>(image),
                                   "Animation format error in TFAnimation_NewMem()\n");
    if (!a)
        return nullptr;
    a->source_kind = 2;
    a->memory = static_cast<const uint8_t*>(image);
    a->memory_size = size;
    // size is at least 128 here, so memory_size - memory_offset starts without wrapping, and
    // decoding never moves the offset past the end.
    a->memory_offset = header_size;
    return a;
}

void FlicDecoder::free_animation(FlicAnimation* a)
{
    if (!a)
        return;
    if (a->previous)
        a->previous->next = a->next;
    else if (g_head == a)
        g_head = a->next;
    if (a->next)
        a->next->previous = a->previous;
    free_buffers(a);
    if (a->source_kind == 0)
        delete a->file;
    delete a;
}

void TFAnimation_DeleteAll()
{
    while (g_head)
        FlicDecoder::free_animation(g_head);
}

FlicAnimation* FlicDecoder::first()
{
    return g_head;
}

void FlicDecoder::get_info(const FlicAnimation* a, FlicInfo* info)
{
    if (!a || !info)
        return;
    info->width = a->width;
    info->height = a->height;
    info->frame_count = a->frame_count;
    info->frame = a->frame;
    info->frame_buffer = a->frame_buffer;
    info->palette = a->palette;
    info->loop = a->loop;
}

void FlicDecoder::set_loop(FlicAnimation* a, uint8_t on)
{
    if (a)
        a->loop = on;
}

void FlicDecoder::set_palette_callback(FlicAnimation* a, FlicPaletteCallback callback)
{
    if (a)
        a->palette_callback = callback;
}

void FlicDecoder::set_user_buffers(FlicAnimation* a, uint8_t* frame_buffer, uint8_t* palette)
{
    if (!a)
        return;
    // Has to run before user_buffers is set, as the old flag decides whether the old buffers are
    // deleted.
    free_buffers(a);
    a->frame_buffer = frame_buffer;
    a->palette = palette;
    a->user_buffers = 1;
}

bool TFBuffers_Alloc(FlicAnimation* a)
{
    if (!a)
        return fail("Memory allocation error in TFBuffers_Alloc()");
    if (a->user_buffers) {
        a->frame_buffer = nullptr; // the caller's stay the caller's
        a->palette = nullptr;
        a->user_buffers = 0;
    }
    if (!a->frame_buffer)
        a->frame_buffer = new uint8_t[size_t(a->width) * size_t(a->height) + 1]();
    if (!a->palette)
        a->palette = new uint8_t[768]();
    return true;
}

bool TFBuffers_Free(FlicAnimation* a)
{
    if (!a)
        return false;
    if (a->user_buffers)
        return fail("User supplied buffers present in TFBuffers_Free()");
    free_buffers(a);
    return true;
}

// Goes back to the chunk after the header; the buffers keep the last picture.
bool FlicDecoder::rewind(FlicAnimation* a)
{
    if (!a)
        return false;
    a->frame = 0;
    if (a->source_kind == 2) {
        a->memory_offset = header_size;
        return true;
    }
    return a->file->seek(a->file_start + int32_t(header_size), 0) >= 0;
}

bool TFFrame_Decode(FlicAnimation* a)
{
    if (!a || !a->frame_buffer || !a->palette)
        return fail("No buffers present in TFFrame_Decode()");
    if (a->frame >= a->frame_count) {
        if (!a->loop)
            return fail("End of animation in TFFrame_Decode()");
        FlicDecoder::rewind(a);
    }
    constexpr const char* decoding_error = "Decoding error in TFFrame_Decode()";
    uint8_t head[6];
    const uint8_t* chunk = nullptr;
    uint32_t size = 0;
    std::vector<uint8_t> block;
    if (a->source_kind == 2) {
        const uint32_t at = a->memory_offset;
        if (a->memory_size - at < 6)
            return fail(decoding_error);
        // The stored size counts these 6 bytes too, so at + size is the next chunk.
        size = le32(a->memory + at);
        if (size < 6 || size > a->memory_size - at)
            return fail(decoding_error);
        chunk = a->memory + at;
        a->memory_offset = at + size;
    } else {
        const int32_t at = a->file->tell();
        if (!a->file->read(head, 6))
            return fail(decoding_error);
        size = le32(head);
        // Checked before the block is allocated, so a damaged size cannot ask for more memory than
        // the file has left.
        const int32_t left = a->file->size() - at;
        if (size < 6 || left < 0 || size > uint32_t(left))
            return fail(decoding_error);
        if (le16(head + 4) != flic_frame) {
            ++a->frame;
            a->file->seek(at + int32_t(size), 0);
            return true;
        }
        block.resize(size);
        std::memcpy(block.data(), head, 6);
        if (size > 6 && !a->file->read(block.data() + 6, int32_t(size - 6)))
            return fail(decoding_error);
        chunk = block.data();
    }
    // Counted before drawing, with the source already past the chunk, so after a frame that fails
    // to decode the next call goes on with the one after it.
    ++a->frame;
    if (le16(chunk + 4) != flic_frame)
        return true; // any other chunk counts as a frame
    if (!decode_frame(a, chunk, size))
        return fail(decoding_error);
    return true;
}

bool TFFrame_Seek(FlicAnimation* a, uint16_t frame)
{
    if (!a)
        return false;
    // A looping animation never reaches a frame past its count.
    if (frame > a->frame_count)
        return fail("Decoding error in TFFrame_Seek()");
    // frame is the number of chunks decoded so far, not an index. Going from 10 to 3 rewinds and
    // decodes three; going forward decodes everything between, since deltas build on earlier
    // frames.
    if (frame < a->frame)
        FlicDecoder::rewind(a);
    while (a->frame < frame)
        if (!TFFrame_Decode(a))
            return fail("Decoding error in TFFrame_Seek()");
    return true;
}

void FlicDecoder::set_error_callback(FlicErrorCallback callback)
{
    g_error = callback;
}
