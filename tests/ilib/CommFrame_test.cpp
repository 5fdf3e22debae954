/*
 * Checks the frame codec and the scratch ring without a socket. A Codec encodes into its queue,
 * takes the wire bytes out, appends them to its store and has cut hand back whole messages through
 * a callback. Expected bytes are pinned first, then the same frames are sent round whole, split,
 * joined, damaged and from inside a callback. A plain frame is a two-byte length, the scrambled
 * bytes and a two-byte check; a packed one puts the stored length S before the message length L.
 * Numbers on the wire are low byte first.
 */
#include "ilib/CommFrame.h"

#include "ilib/ReceiveStore.h"
#include "ilib/ScratchRing.h"
#include "ilib/SendQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// One codec, a queue to encode into and a store to cut from.
struct Codec
{
    explicit Codec(int mode)
    {
        frame.init(mode);
        queue.clear();
        store.clear();
    }
    ~Codec()
    {
        queue.free();
        store.free();
    }

    // Returns the wire bytes of one message and leaves the queue as it was, so a test can join,
    // cut or damage them before feeding. The bytes are copied out before pop gives the entry up.
    Bytes encode(const Bytes& message)
    {
        EXPECT_TRUE(frame.encode(queue, message.data(), static_cast<uint32_t>(message.size())));
        uint32_t n = 0;
        const uint8_t* p = queue.head(&n);
        Bytes out(p, p + n);
        queue.pop();
        return out;
    }

    // Appends first and cuts afterwards, so a part frame left by an earlier call is completed by
    // this one. A refused append returns store_full without cutting. Messages add up in got across
    // calls until a test clears it.
    FrameFault feed(const Bytes& bytes)
    {
        if (!store.append(bytes.data(), static_cast<int32_t>(bytes.size())))
            return FrameFault::store_full;
        return frame.cut(store, collect, this, *scratch);
    }

    // Has no object of its own: self is the pointer feed passed to cut. The bytes are copied
    // because the test compares them long after the callback has returned.
    static void collect(void* self, const uint8_t* bytes, int length)
    {
        static_cast<Codec*>(self)->got.emplace_back(bytes, bytes + length);
    }

    CommFrame frame;
    SendQueue queue;
    ReceiveStore store;
    std::unique_ptr<ScratchRing> scratch = std::make_unique<ScratchRing>();
    std::vector<Bytes> got;
};

// Repeats a 19-character text, so packing has long matches to find. The modulus leaves out the
// terminating zero; 1045 bytes are exactly 55 repeats.
Bytes compressible(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>("room 101, floor 3, "[i % 19]);
    return b;
}

// Bytes with no pattern for the packer to use. The seed is fixed, so two calls with the same n
// give equal bytes, and tests call it again instead of keeping a copy. The unsigned multiplication
// wraps by definition.
Bytes noise(size_t n)
{
    Bytes b(n);
    uint32_t x = 12345;
    for (auto& v : b) {
        x = x * 1103515245u + 12345u;
        v = static_cast<uint8_t>(x >> 16);
    }
    return b;
}

TEST(FrameCheck, PinnedValues)
{
    EXPECT_EQ(frame_check(0, nullptr), 0x00FF);
    const Bytes abc = bytes_of("abc");
    EXPECT_EQ(frame_check(3, abc.data()), 0xC4FC);
    // The length byte in the check always completes (check + n) to 0xFF.
    const Bytes data = noise(300);
    // The low byte of the check is 0xFF minus the low byte of n. For "abc" that is 0xFF - 3 =
    // 0xFC, as in 0xC4FC; for 300, whose low byte is 44, it is 211. The sizes 255, 256 and 300
    // cover the wrap at one byte.
    for (uint32_t n : {1u, 17u, 255u, 256u, 300u}) {
        SCOPED_TRACE(n);
        EXPECT_EQ((frame_check(n, data.data()) + n) & 0xFF, 0xFFu);
    }
}

TEST(FrameScramble, PinnedBytesAndRoundTrip)
{
    const struct
    {
        Bytes plain;
        uint16_t key;
        Bytes scrambled;
    } table[] = {
        {bytes_of("abc"), 0xC4FC, {0x7E, 0x5D, 0xDE}},
        {{0x00, 0x01, 0x02, 0xFF, 0x80}, 0x7CFA, {0x9A, 0x24, 0xB3, 0x46, 0xE0}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.key);
        // The key of a frame is the check of its plain bytes. If a pinned key did not belong to
        // its row, unscrambling could not confirm it, so the row stops here.
        ASSERT_EQ(frame_check(static_cast<uint32_t>(row.plain.size()), row.plain.data()), row.key);
        Bytes out(row.plain.size());
        frame_scramble(static_cast<uint32_t>(out.size()), row.plain.data(), out.data(), row.key);
        EXPECT_EQ(out, row.scrambled);
        // Input and output are the same buffer: unscrambling has to work in place.
        EXPECT_TRUE(
            frame_unscramble(static_cast<uint32_t>(out.size()), out.data(), out.data(), row.key));
        EXPECT_EQ(out, row.plain);
    }
}

TEST(FrameScramble, AnyChangedByteIsCaught)
{
    const Bytes plain = noise(64);
    const uint16_t key = frame_check(64, plain.data());
    Bytes scrambled(64);
    frame_scramble(64, plain.data(), scrambled.data(), key);
    for (size_t i = 0; i < scrambled.size(); ++i) {
        SCOPED_TRACE(i);
        Bytes bad = scrambled;
        bad[i] ^= 0x10;
        Bytes out(64);
        bool ok = frame_unscramble(64, bad.data(), out.data(), key);
        // Either outcome counts as caught: the function reports a mismatch, or the bytes differ
        // from the original. Only a true result with unchanged bytes would hide the damage.
        EXPECT_TRUE(!ok || out != plain);
    }
}

TEST(FrameEncode, ExactBytesInEveryMode)
{
    const struct
    {
        int mode;
        std::string message;
        Bytes wire;
    } table[] = {
        {frame_mode_plain, "", {0x00, 0x00, 0xFF, 0x00}},
        {frame_mode_plain, "abc", {0x03, 0x00, 0x7E, 0x5D, 0xDE, 0xFC, 0xC4}},
        {frame_mode_packed, "", {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00}},
        // Too short to pack: stored as it is, S = L.
        {frame_mode_packed, "abc", {0x03, 0x00, 0x03, 0x00, 0x7E, 0x5D, 0xDE, 0xFC, 0xC4}},
        {frame_mode_raw, "abc", bytes_of("abc")},
        {frame_mode_raw_store, "abc", bytes_of("abc")},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.mode);
        SCOPED_TRACE(row.message);
        Codec c(row.mode);
        EXPECT_EQ(c.encode(bytes_of(row.message)), row.wire);
    }
}

TEST(FrameEncode, RefusesMessagesLongerThanAFrame)
{
    // Longer than limit + 1 in each mode, so both calls read inside the buffer. The repeated
    // letter would pack to very little, which shows that the limit is on the message length and
    // not on the packed size.
    const Bytes big(3000, 'x');
    for (int mode : {frame_mode_raw, frame_mode_plain, frame_mode_packed, frame_mode_raw_store}) {
        SCOPED_TRACE(mode);
        Codec c(mode);
        const uint32_t limit = frame_max_message(mode);
        EXPECT_TRUE(c.frame.encode(c.queue, big.data(), limit));
        EXPECT_FALSE(c.frame.encode(c.queue, big.data(), limit + 1));
        uint32_t n = 0;
        c.queue.head(&n);
        EXPECT_LE(n, frame_max);
    }
}

TEST(FrameRoundTrip, PackedMessagesShrinkAndComeBackWhole)
{
    Codec c(frame_mode_packed);
    const Bytes message = compressible(1045);
    const Bytes wire = c.encode(message);
    // S, the count of stored bytes. The six bytes added to it below are the two lengths and the
    // check.
    const uint32_t s = wire[0] | (wire[1] << 8);
    EXPECT_LT(s, 1045u);
    EXPECT_EQ(wire[2] | (wire[3] << 8), 1045);
    EXPECT_EQ(wire.size(), s + 6);

    // Noise does not get smaller, so it is stored unpacked with S = L = 1045, giving 1051 bytes.
    // Feeding both frames to one codec shows that the reader tells the two forms apart frame by
    // frame.
    const Bytes stored_raw = c.encode(noise(1045));
    EXPECT_EQ(stored_raw.size(), 1045u + 6);

    EXPECT_EQ(c.feed(wire), FrameFault::none);
    EXPECT_EQ(c.feed(stored_raw), FrameFault::none);
    ASSERT_EQ(c.got.size(), 2u);
    EXPECT_EQ(c.got[0], message);
    EXPECT_EQ(c.got[1], noise(1045));
}

TEST(FrameRoundTrip, SplitAndCoalescedReads)
{
    for (int mode : {frame_mode_plain, frame_mode_packed}) {
        SCOPED_TRACE(mode);
        Codec c(mode);
        const std::vector<Bytes> messages = {bytes_of("abc"), {}, compressible(700), noise(200)};
        Bytes stream;
        // Offsets in the stream just past each frame. In plain mode "abc" takes 7 bytes and the
        // empty message 4, so the first two are 7 and 11.
        std::vector<size_t> ends;
        for (const Bytes& m : messages) {
            Bytes w = c.encode(m);
            stream.insert(stream.end(), w.begin(), w.end());
            ends.push_back(stream.size());
        }
        // One byte at a time: each message once, right after its last byte.
        size_t delivered = 0;
        // After byte i the store has seen i + 1 bytes, so the messages due are those whose end is
        // at most i + 1. The first plain frame is due at i = 6; one delivered early or late fails
        // at that very byte.
        for (size_t i = 0; i < stream.size(); ++i) {
            ASSERT_EQ(c.feed({stream[i]}), FrameFault::none);
            while (delivered < ends.size() && ends[delivered] <= i + 1)
                ++delivered;
            ASSERT_EQ(c.got.size(), delivered);
        }
        EXPECT_EQ(c.got, messages);
        // All frames in one read, and again split over three uneven reads.
        for (const std::vector<size_t>& cuts :
             {std::vector<size_t>{stream.size()},
              std::vector<size_t>{5, stream.size() / 2, stream.size()}}) {
            c.got.clear();
            size_t from = 0;
            // Each cut is an end offset, so the last must be the stream size. The cut at 5 falls
            // between the bytes and the check of the first plain frame, and one byte into the
            // stored bytes of the first packed one.
            for (size_t to : cuts) {
                ASSERT_EQ(c.feed(Bytes(stream.begin() + from, stream.begin() + to)),
                          FrameFault::none);
                from = to;
            }
            EXPECT_EQ(c.got, messages);
        }
        EXPECT_EQ(c.store.unread(), 0);
    }
}

// Frames damaged in each way the reader checks, built by hand.
Bytes plain_frame(const Bytes& payload)
{
    const uint16_t check = frame_check(static_cast<uint32_t>(payload.size()), payload.data());
    Bytes f = {static_cast<uint8_t>(payload.size()), static_cast<uint8_t>(payload.size() >> 8)};
    Bytes s(payload.size());
    frame_scramble(static_cast<uint32_t>(s.size()), payload.data(), s.data(), check);
    f.insert(f.end(), s.begin(), s.end());
    f.push_back(static_cast<uint8_t>(check));
    f.push_back(static_cast<uint8_t>(check >> 8));
    return f;
}

// The message length goes in at offset 2, after the stored length, and the check covers the stored
// bytes alone. A false length therefore passes the check and reaches the tests behind it.
Bytes packed_frame(const Bytes& stored, uint16_t length)
{
    Bytes f = plain_frame(stored);
    f.insert(f.begin() + 2, {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)});
    return f;
}

TEST(FrameFaults, EveryClaimIsCheckedBeforeItIsUsed)
{
    Codec packer(frame_mode_packed);
    Bytes packed = packer.encode(compressible(100));
    const uint32_t s = packed[0] | (packed[1] << 8);
    ASSERT_LT(s, 100u);
    Bytes unpacked_short = packed;
    unpacked_short[2] = 101; // claims one byte more than the stored bytes unpack to

    Bytes bad_check = plain_frame(bytes_of("abcd"));
    bad_check[bad_check.size() - 1] ^= 0x01;
    Bytes bad_length_byte = plain_frame(bytes_of("abcd"));
    bad_length_byte[bad_length_byte.size() - 2] ^= 0x01;

    // The claims of 2089 plain and 2087 packed bytes both make a frame of 2093, with 4 and 6 bytes
    // of overhead. The packed rows with bad contents carry a right check, or they would end as
    // bad_check before reaching the fault they name.
    const struct
    {
        const char* name;
        int mode;
        Bytes wire;
        FrameFault fault;
    } table[] = {
        // Only the header has come: the claim alone ends it.
        {"plain, 3000 bytes claimed", frame_mode_plain, {0xB8, 0x0B}, FrameFault::too_long},
        {"plain, 2089 bytes claimed", frame_mode_plain, {0x29, 0x08}, FrameFault::too_long},
        {"packed, 2087 bytes claimed",
         frame_mode_packed,
         {0x27, 0x08, 0x27, 0x08},
         FrameFault::too_long},
        {"check value", frame_mode_plain, bad_check, FrameFault::bad_check},
        {"length byte of the check", frame_mode_plain, bad_length_byte, FrameFault::bad_check},
        {"stored above message length", frame_mode_packed, packed_frame(bytes_of("abcd"), 3),
         FrameFault::bad_length},
        {"not LZO data", frame_mode_packed, packed_frame({0xFF, 0xFF, 0xFF, 0xFF}, 40),
         FrameFault::bad_packed},
        {"unpacks short", frame_mode_packed, unpacked_short, FrameFault::bad_packed},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        Codec c(row.mode);
        const Bytes good = c.encode(bytes_of("first"));
        Bytes stream = good;
        stream.insert(stream.end(), row.wire.begin(), row.wire.end());
        EXPECT_EQ(c.feed(stream), row.fault);
        // What came before the fault was delivered; nothing after it.
        ASSERT_EQ(c.got.size(), 1u);
        EXPECT_EQ(c.got[0], bytes_of("first"));
        // A fault must not leave the store locked.
        EXPECT_FALSE(c.store.locked);
    }
}

TEST(FrameFaults, TheLargestFramesStillPass)
{
    for (int mode : {frame_mode_plain, frame_mode_packed}) {
        SCOPED_TRACE(mode);
        Codec c(mode);
        // Noise again: the packed frame reaches full size only if its bytes are stored unpacked.
        const Bytes message = noise(frame_max_message(mode));
        const Bytes wire = c.encode(message);
        EXPECT_EQ(wire.size(), frame_max);
        EXPECT_EQ(c.feed(wire), FrameFault::none);
        ASSERT_EQ(c.got.size(), 1u);
        EXPECT_EQ(c.got[0], message);
    }
}

// A callback that brings more bytes of its own connection (as one that waits
// alertably would) sees no frame twice; the new ones follow in order.
struct Reentrant
{
    Codec* codec;
    Bytes more;
    std::vector<Bytes> got;
    static void on_frame(void* self, const uint8_t* bytes, int length)
    {
        auto* r = static_cast<Reentrant*>(self);
        r->got.emplace_back(bytes, bytes + length);
        if (!r->more.empty()) {
            Bytes m;
            // Empties more before the nested cut, so later calls of this callback only record
            // their frame and do not append the same bytes again.
            m.swap(r->more);
            ASSERT_TRUE(r->codec->store.append(m.data(), static_cast<int32_t>(m.size())));
            EXPECT_EQ(r->codec->frame.cut(r->codec->store, on_frame, r, *r->codec->scratch),
                      FrameFault::none);
            // The nested cut returns none but delivers nothing, as the outer cut is still inside
            // its callback. The count stays at 1 until this returns and the outer cut goes on.
            EXPECT_EQ(r->got.size(), 1u);
        }
    }
};

TEST(FrameRoundTrip, AReentrantReadIsCutAfterTheCallbackReturns)
{
    Codec c(frame_mode_plain);
    Reentrant r{&c, {}, {}};
    const Bytes first = c.encode(bytes_of("one"));
    r.more = c.encode(bytes_of("two"));
    Bytes third = c.encode(noise(2000));
    r.more.insert(r.more.end(), third.begin(), third.end());
    ASSERT_TRUE(c.store.append(first.data(), static_cast<int32_t>(first.size())));
    EXPECT_EQ(c.frame.cut(c.store, Reentrant::on_frame, &r, *c.scratch), FrameFault::none);
    ASSERT_EQ(r.got.size(), 3u);
    EXPECT_EQ(r.got[0], bytes_of("one"));
    EXPECT_EQ(r.got[1], bytes_of("two"));
    EXPECT_EQ(r.got[2], noise(2000));
}

// The ring has seven slots. The first five buffers take slots 0 to 5, with 4000 bytes filling two,
// so only slot 6 is free when f is asked for and no run of two is left.
TEST(ScratchRing, FreeSlotsComeRoundTakenOnesAreSkippedAndLargeBuffersUseTheHeap)
{
    auto ring = std::make_unique<ScratchRing>();
    uint8_t* a = ring->get(10);
    uint8_t* b = ring->get(2092);
    EXPECT_EQ(b, a + ScratchRing::slot_size);
    uint8_t* c = ring->get(4000); // two slots
    EXPECT_EQ(c, b + ScratchRing::slot_size);
    EXPECT_EQ(ring->index(), 4);
    uint8_t* d = ring->get(1);
    uint8_t* e = ring->get(1);
    EXPECT_EQ(ring->index(), 6);
    // Every run of two is taken: a buffer handed to a callback that waits
    // must not be handed out again under it.
    uint8_t* f = ring->get(4000);
    EXPECT_TRUE(f < a || f >= a + ScratchRing::slot_count * ScratchRing::slot_size);
    ring->release(f);
    ring->release(a);
    ring->release(b);
    EXPECT_EQ(ring->get(4000), a); // would pass the last slot: starts again
    uint8_t* g = ring->get(1);     // the last slot is still free
    EXPECT_EQ(g, e + ScratchRing::slot_size);
    // The second a covers the slot b had, so b is not released again. After this loop the whole
    // ring is free, and the next request is decided by its size alone.
    for (uint8_t* p : {a, c, d, e, g})
        ring->release(p);
    uint8_t* heap = ring->get(5000);
    heap[4999] = 1;
    ring->release(heap);
}

} // namespace
