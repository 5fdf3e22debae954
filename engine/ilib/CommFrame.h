// The byte format of transport messages and its codec.
//
// Mode 0 and 3 send the bytes as given and deliver each read as it came.
// Mode 1, plain frame: L (16-bit), L payload bytes scrambled with the check,
// the check of the payload (16-bit). Mode 2, packed frame: S (16-bit), L
// (16-bit), S stored bytes scrambled with their check (LZO1X-1 output when
// S < L, else the message itself), the check (16-bit). Little-endian; no
// magic, version or kind.
//
// Every frame fits one send node (2092 bytes). A received frame that claims
// more, fails its check, or does not unpack to its length is a fault: the
// owner closes that connection, since the stream can no longer be trusted.
#pragma once

#include <cstdint>

struct ReceiveStore;
struct SendQueue;
class ScratchRing;

constexpr int frame_mode_raw = 0;
constexpr int frame_mode_plain = 1;
constexpr int frame_mode_packed = 2;
constexpr int frame_mode_raw_store = 3;

// Largest frame on the wire: the data part of one send node.
constexpr uint32_t frame_max = 2092;
// Output area of the packer; a packed frame stores at most this much.
constexpr uint32_t frame_pack_area = 2048;

// Longest message a mode takes.
uint32_t frame_max_message(int mode);

// The check of n bytes (n taken as 16-bit): high byte the low byte of the
// sum of running XOR values, low byte the complement of the low byte of n.
uint16_t frame_check(uint32_t n, const uint8_t* bytes);
// Writes n transformed bytes of src to dst (which may be src).
void frame_scramble(uint32_t n, const uint8_t* src, uint8_t* dst, uint16_t key);
// Restores n bytes of src into dst (in place when they are the same) and
// tells whether their check equals the key.
bool frame_unscramble(uint32_t n, const uint8_t* src, uint8_t* dst, uint16_t key);

// LZO's start-up self-check; prints two lines to the console when it fails.
bool frame_lzo_check();
// Stands in for LZO's own check when set (tests make it fail).
extern int (*frame_lzo_init_hook)();

enum class FrameFault
{
    none,
    too_long,   // claims more than a frame can hold
    bad_check,  // length byte of the check or the check itself wrong
    bad_length, // stored length above the message length
    bad_packed, // does not unpack to the message length
    store_full, // more bytes waiting than a store takes
};

const char* frame_fault_text(FrameFault fault);

// The codec of one client or server: builds frames in a send queue and cuts
// them from a receive store.
class CommFrame
{
public:
    using Deliver = void (*)(void* context, const uint8_t* bytes, int length);

    CommFrame() = default;
    ~CommFrame() { free(); }
    CommFrame(const CommFrame&) = delete;
    CommFrame& operator=(const CommFrame&) = delete;

    void init(int mode);
    void free();
    int mode() const { return mode_; }

    // Queues one message as a frame; false (nothing queued) when it is longer
    // than a frame of this mode holds.
    bool encode(SendQueue& queue, const uint8_t* message, uint32_t length);

    // Modes 1 and 2: hands every whole frame in the store to deliver (when
    // set), in order, and consumes it. Returns at once when an outer call is
    // reading the store. Stops at the first fault, leaving that frame.
    FrameFault cut(ReceiveStore& store, Deliver deliver, void* context, ScratchRing& scratch);

private:
    int mode_ = frame_mode_plain;
    uint8_t* work_ = nullptr; // LZO's working memory, taken at the first packed send
    // Room for LZO1X-1's worst case on the longest packed message.
    alignas(16) uint8_t area_[2304];
};
