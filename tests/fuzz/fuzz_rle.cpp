// Run-length data: the first byte is the escape the caller chose, the rest
// the coded bytes, decoded from memory, from a file and from a memory file,
// into a roomy and a tight output.
#include "FuzzSupport.h"

#include "ilib/File.h"
#include "ilib/Filemem.h"
#include "ilib/Rle.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1)
        return 0;
    const uint8_t escape = data[0];
    const uint8_t* coded = data + 1;
    const int32_t coded_size = static_cast<int32_t>(size - 1);
    const std::string path = fuzz::put("RESOURCE/FUZZ.RLE", coded, size - 1);
    fuzz::guarded([&] {
        for (int32_t capacity : {4096, 7, 0}) {
            std::vector<uint8_t> out(static_cast<size_t>(capacity));
            int32_t consumed = 0;
            Rle::decode(coded, coded_size, out.data(), capacity, escape, &consumed);
            File f;
            f.open(path.c_str(), 0, 0);
            Rle::read(f, out.data(), capacity, escape);
            Filemem m;
            m.attach_memory(coded, coded_size, 0, 0);
            Rle::read_mem(m, out.data(), capacity, escape);
        }
    });
    return 0;
}
