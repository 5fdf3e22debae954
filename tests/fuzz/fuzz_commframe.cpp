// Transport frames as a peer sends them. The first byte picks the mode (bit
// 0: plain or packed) and the size of the pieces the stream arrives in (the
// other bits), the rest is the stream: each piece is appended to the
// connection's receive store and the whole frames cut from it, until the
// codec finds a fault and the connection would be closed.
#include "FuzzSupport.h"

#include "ilib/CommFrame.h"
#include "ilib/ReceiveStore.h"
#include "ilib/ScratchRing.h"

#include <memory>

namespace {

uint32_t g_sum = 0;

void deliver(void*, const uint8_t* bytes, int length)
{
    for (int i = 0; i < length; ++i)
        g_sum += bytes[i];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static auto scratch = std::make_unique<ScratchRing>();
    const int mode = (data[0] & 1) ? frame_mode_packed : frame_mode_plain;
    const size_t piece = (data[0] >> 1) ? size_t(data[0] >> 1) : size;
    CommFrame frame;
    frame.init(mode);
    ReceiveStore store;
    store.clear();
    for (size_t at = 1; at < size;) {
        const size_t n = std::min(piece, size - at);
        if (!store.append(data + at, static_cast<int32_t>(n)))
            break;
        at += n;
        if (frame.cut(store, deliver, nullptr, *scratch) != FrameFault::none)
            break;
    }
    store.free();
    frame.free();
    return 0;
}
