// A code-page file "RESOURCE\CODEPAGE.RES" chosen at start-up, then the text
// operations of the chosen page run over texts whose bytes come from the
// file (so lead bytes meet their ends).
#include "FuzzSupport.h"

#include "ilib/CodePage.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::put("RESOURCE/CODEPAGE.RES", data, size);
    fuzz::guarded([&] {
        load_code_page("RESOURCE\\CODEPAGE.RES");
        const CodePageOps& ops = code_page.ops;
        // Two terminators, so that a 16-bit text ends too.
        std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 200));
        text.append(4, '\0');
        std::string other = "\x81\x40"
                            "Ab\xe0";
        other.append(4, '\0');
        ops.length(text.data());
        ops.byte_length(text.data());
        for (char* p = text.data(); ops.current(p) != 0 && p < text.data() + 200;)
            p = ops.advance(p);
        ops.advance_n(text.data(), 5);
        ops.find_char(text.data(), 'a');
        ops.find_last(text.data(), 0x8140);
        ops.find_text(text.data(), other.data());
        ops.compare(text.data(), other.data());
        ops.compare_nocase(text.data(), other.data());
        ops.compare_n(text.data(), other.data(), 3);
        ops.collate_nocase(text.data(), other.data());
        std::string copy(text.size() * 2 + 8, '\0');
        ops.copy(copy.data(), text.data());
        ops.upper_text(copy.data());
        ops.lower_text(copy.data());
        std::string put(8, '\0');
        ops.put(put.data(), 0x8140);
    });
    code_page.reset();
    return 0;
}
