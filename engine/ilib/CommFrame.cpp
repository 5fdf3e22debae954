/*
 * Builds and takes apart the transport's frames. CommFrame::encode computes the check over the
 * bytes it will store, uses it as the scrambling key and writes it after them; cut reads the key
 * from there, restores the bytes in place and compares the check again. Nothing in a packed frame
 * says whether it was packed except its two lengths, so both sides must treat equal lengths as
 * unpacked bytes.
 */
#include "ilib/CommFrame.h"

#include "ilib/Mem.h"
#include "ilib/ReceiveStore.h"
#include "ilib/ScratchRing.h"
#include "ilib/SendQueue.h"

#include <lzo/lzo1x.h>

#include <cstdio>

// With frame_max at 2092 this is 2092 + 130 + 67 = 2289, which covers LZO1X-1's growth on input
// that does not compress.
static_assert(frame_max + (frame_max - 6) / 16 + 67 <= 2304, "pack area takes the worst case");

int (*frame_lzo_init_hook)() = nullptr;

namespace {

uint16_t read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void write16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

} // namespace

uint32_t frame_max_message(int mode)
{
    switch (mode) {
    case frame_mode_plain:
        return frame_max - 4;
    case frame_mode_packed:
        return frame_max - 6;
    default:
        return frame_max;
    }
}

// Bytes 1, 2, 3 give running XORs 1, 3, 0 with sum 4, and the complement of 3 is 0xFC, so the
// check is 0x04FC.
uint16_t frame_check(uint32_t n, const uint8_t* bytes)
{
    n &= 0xFFFF;
    uint8_t r = 0;
    uint32_t s = 0;
    for (uint32_t i = 0; i < n; ++i) {
        r ^= bytes[i];
        s += r;
    }
    return static_cast<uint16_t>(((s & 0xFF) << 8) | (~n & 0xFF));
}

// A forward running sum with the key's low byte, then a backward one with its high byte. Key
// 0x04FC turns 1, 2, 3 into FD FB FA and then into FE FD FE.
void frame_scramble(uint32_t n, const uint8_t* src, uint8_t* dst, uint16_t key)
{
    const uint8_t k0 = static_cast<uint8_t>(key);
    const uint8_t k1 = static_cast<uint8_t>(key >> 8);
    uint8_t y = 0;
    for (uint32_t i = 0; i < n; ++i) {
        y = static_cast<uint8_t>(y + k0 + src[i]);
        dst[i] = y;
    }
    uint8_t z = 0;
    for (uint32_t i = n; i-- > 0;) {
        z = static_cast<uint8_t>(dst[i] + z + k1);
        dst[i] = z;
    }
}

bool frame_unscramble(uint32_t n, const uint8_t* src, uint8_t* dst, uint16_t key)
{
    const uint8_t k0 = static_cast<uint8_t>(key);
    const uint8_t k1 = static_cast<uint8_t>(key >> 8);
    if (n > 0) {
        if (dst != src) {
            for (uint32_t i = 0; i < n; ++i)
                dst[i] = src[i];
        }
        // Undoes the backward pass first. The order matters: each byte subtracts its right
        // neighbour while that is still scrambled, and the last byte, which had none, is done
        // apart. The second loop runs downward for the same reason.
        for (uint32_t i = 0; i + 1 < n; ++i)
            dst[i] = static_cast<uint8_t>(dst[i] - k1 - dst[i + 1]);
        dst[n - 1] = static_cast<uint8_t>(dst[n - 1] - k1);
        for (uint32_t i = n - 1; i > 0; --i)
            dst[i] = static_cast<uint8_t>(dst[i] - k0 - dst[i - 1]);
        dst[0] = static_cast<uint8_t>(dst[0] - k0);
    }
    return frame_check(n, dst) == key;
}

bool frame_lzo_check()
{
    int r = frame_lzo_init_hook ? frame_lzo_init_hook() : lzo_init();
    if (r == LZO_E_OK)
        return true;
    std::fputs("internal error - lzo_init() failed !!!\n", stdout);
    std::fputs("(rebuild without optimizations and with LZO_DEBUG defined to find the cause)\n",
               stdout);
    std::fflush(stdout);
    return false;
}

const char* frame_fault_text(FrameFault fault)
{
    switch (fault) {
    case FrameFault::none:
        return "no fault";
    case FrameFault::too_long:
        return "frame too long";
    case FrameFault::bad_check:
        return "check failed";
    case FrameFault::bad_length:
        return "stored length above message length";
    case FrameFault::bad_packed:
        return "unpacking failed";
    case FrameFault::store_full:
        return "receive store full";
    }
    return "unknown fault";
}

void CommFrame::init(int mode)
{
    mode_ = mode;
}

void CommFrame::free()
{
    // Leaves work_ null, so an owner's call and the destructor's can both run.
    if (work_)
        MEM_DEL(work_);
    work_ = nullptr;
}

bool CommFrame::encode(SendQueue& queue, const uint8_t* message, uint32_t length)
{
    if (length > frame_max_message(mode_))
        return false;
    if (mode_ == frame_mode_plain) {
        uint8_t* d = queue.push(length + 4, nullptr);
        uint16_t check = frame_check(length, message);
        write16(d, length);
        frame_scramble(length, message, d + 2, check);
        write16(d + 2 + length, check);
        return true;
    }
    if (mode_ == frame_mode_packed) {
        lzo_uint packed = 0;
        bool use = false;
        // An empty message skips the packer but still makes a frame: 00 00 00 00 FF 00.
        if (length > 0) {
            if (!work_)
                work_ = static_cast<uint8_t*>(MEM_GET(LZO1X_1_MEM_COMPRESS));
            int r = lzo1x_1_compress(message, length, area_, &packed, work_);
            // Packed bytes must be strictly shorter, because cut unpacks only when s is below
            // length; a 100-byte message that packs to 100 goes out as it is.
            use = r == LZO_E_OK && packed < length && packed <= frame_pack_area;
        }
        const uint8_t* stored = use ? area_ : message;
        uint32_t s = use ? static_cast<uint32_t>(packed) : length;
        uint8_t* d = queue.push(s + 6, nullptr);
        uint16_t check = frame_check(s, stored);
        write16(d, s);
        write16(d + 2, length);
        frame_scramble(s, stored, d + 4, check);
        write16(d + 4 + s, check);
        return true;
    }
    queue.push(length, message);
    return true;
}

FrameFault CommFrame::cut(ReceiveStore& store, Deliver deliver, void* context, ScratchRing& scratch)
{
    // The store stays locked while deliver runs. A nested call leaves its bytes to the outer loop,
    // which peeks again after each frame.
    if (store.locked)
        return FrameFault::none;
    const uint32_t head = mode_ == frame_mode_packed ? 4 : 2;
    for (;;) {
        int32_t available = 0;
        uint8_t* p = store.peek(&available);
        if (!p)
            return FrameFault::none;
        const auto avail = static_cast<uint32_t>(available);
        if (avail < head) {
            store.unlock();
            return FrameFault::none;
        }
        // Everything a header claims is checked before anything is read by it.
        const uint32_t s = read16(p);
        // s is at most 65535, so the sum cannot wrap. An oversized claim is refused here, before
        // the code would wait for the rest of it.
        const uint32_t total = s + head + 2;
        if (total > frame_max) {
            store.unlock();
            return FrameFault::too_long;
        }
        const uint32_t length = mode_ == frame_mode_packed ? read16(p + 2) : s;
        if (s > length) {
            store.unlock();
            return FrameFault::bad_length;
        }
        if (avail < total) {
            store.unlock();
            return FrameFault::none;
        }
        uint8_t* stored = p + head;
        const uint16_t check = read16(stored + s);
        // The low byte must be the complement of the length: for s = 3 it is 0xFC, and FC + 3 =
        // FF. This test comes first because unscrambling rewrites the stored bytes even when the
        // check then fails.
        if (((check + s) & 0xFF) != 0xFF || !frame_unscramble(s, stored, stored, check)) {
            store.unlock();
            return FrameFault::bad_check;
        }
        if (s < length) {
            // The four spare bytes let output slightly longer than claimed show up as a wrong got;
            // anything longer makes LZO return an error.
            uint8_t* out = scratch.get(length + 4);
            lzo_uint got = length + 4;
            int r = lzo1x_decompress_safe(stored, s, out, &got, nullptr);
            bool ok = r == LZO_E_OK && got == length;
            if (ok && deliver)
                deliver(context, out, static_cast<int>(length));
            scratch.release(out);
            if (!ok) {
                store.unlock();
                return FrameFault::bad_packed;
            }
        } else if (deliver) {
            deliver(context, stored, static_cast<int>(length));
        }
        // Consumed only after deliver returns, since an unpacked payload is handed out straight
        // from the store.
        store.consume(static_cast<int32_t>(total));
        store.unlock();
    }
}
