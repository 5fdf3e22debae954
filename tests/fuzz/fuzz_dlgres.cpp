// A file of numbered dialog texts read from memory and from the install
// folder: every record found again by its header, texts added behind them,
// and the collected texts exported and read back.
#include "FuzzSupport.h"

#include "dialog/DialogTextExport.h"

#include <cstdio>
#include <string>

namespace {

void walk(const DlgRes& texts)
{
    volatile uint32_t sum = 0;
    for (int32_t n = 1; n <= texts.count(); ++n) {
        const DlgRes::Record* r = texts.record(n);
        if (!r)
            __builtin_trap();
        for (int32_t i = 0; r->text && i < r->text_length; ++i)
            sum = sum + uint8_t(r->text[i]);
        for (int32_t i = 0; r->second && i < r->second_length; ++i)
            sum = sum + uint8_t(r->second[i]);
        char header[16];
        std::snprintf(header, sizeof header, "[%04d]", r->id);
        texts.find(header);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::put("TEXTS.res", data, size);
    fuzz::guarded([&] {
        DlgRes texts;
        texts.init(nullptr);
        texts.load_memory(data, int32_t(size));
        walk(texts);
        texts.find("[");
        texts.find("x");
        texts.add("[9999A]An added text");
        texts.add("[0001M]");
        texts.memory_size();
        if (texts.export_file("", "OUT")) {
            DlgRes again;
            again.init("OUTEX.res");
            walk(again);
        }
        DlgRes from_file;
        from_file.init("TEXTS.res");
        walk(from_file);
    });
    return 0;
}
