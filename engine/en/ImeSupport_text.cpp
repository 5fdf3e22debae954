// Input-method support: the composition, reading, candidate and language
// texts for the interface, in the game's code page.
#include "en/ImeSupport.h"

#include "en/ImeSupport_local.h"
#include "ilib/CodePage.h"
#include "window/TextConvert.h"

#include <cstring>

using namespace ime_local;

namespace {

// The game's code page: 16-bit units in two-byte mode, else 1252 with '?'
// for what it lacks.
bool put_text(const char16_t* s, uint32_t len, char* buf, int32_t size)
{
    const int32_t width = code_page.char_width;
    // Without room for even the terminator nothing is written, and the buffer keeps its old
    // content.
    if (!buf || size < width)
        return false;
    const int32_t step = width == 2 ? 2 : 1;
    int32_t used = 0;
    bool whole = true;
    for (uint32_t i = 0; i < len; ++i) {
        // Leaves room for the terminator after this character. In two-byte mode a size of 6 takes
        // two units: the second needs 2 + 2 + 2 = 6, a third would need 8.
        if (used + step + width > size) {
            whole = false;
            break;
        }
        if (width == 2) {
            code_page.ops.put(buf + used, s[i]);
        } else {
            const int b = plat::unit_to_cp1252(s[i]);
            buf[used] = b < 0 ? '?' : static_cast<char>(b);
        }
        used += step;
    }
    // Reached after a cut as well, so the text ends in a zero of the code page's width whenever
    // the size test above passed.
    std::memset(buf + used, 0, static_cast<size_t>(width));
    return whole;
}

} // namespace

bool ImeSupport::composition_text(char* buf, int32_t size) const
{
    // An empty composition still returns true with an empty string; false means the text was cut
    // or the buffer could not be used.
    return put_text(st.comp.data(), st.comp.length(), buf, size);
}

bool ImeSupport::reading_text(char* buf, int32_t size) const
{
    if (!st.reading_shown) {
        // With length 0 the null source is not read; the call just empties the buffer so the
        // caller does not show old text.
        put_text(nullptr, 0, buf, size);
        return false;
    }
    return put_text(st.reading.data(), st.reading.length(), buf, size);
}

bool ImeSupport::candidate_text(int32_t n, char* buf, int32_t size) const
{
    // A shown reading hides the candidates even while their list is open. The range test must come
    // before entries is indexed.
    if (!st.candidates_open || st.reading_shown || n < 0 || n >= st.count) {
        put_text(nullptr, 0, buf, size);
        return false;
    }
    return put_text(st.entries[n], entry_length(n), buf, size);
}

bool ImeSupport::horizontal_candidate_text(char* buf, int32_t size, int32_t& sel_start,
                                           int32_t& sel_length) const
{
    // Cleared first, so a refused call reports no selection.
    sel_start = sel_length = 0;
    if (!st.candidates_open || st.reading_shown || st.vertical) {
        put_text(nullptr, 0, buf, size);
        return false;
    }
    sel_start = st.horizontal_start;
    sel_length = st.horizontal_length;
    return put_text(st.horizontal.data(), st.horizontal.length(), buf, size);
}

bool ImeSupport::candidate_count(int32_t& out) const
{
    if (!st.candidates_open || st.reading_shown) {
        out = 0;
        return false;
    }
    out = st.count;
    return true;
}

bool ImeSupport::language_text(char* buf, int32_t size) const
{
    // While support is off the answer is "En", whatever language was last stored.
    if (!st.enabled)
        return put_text(u"En", 2, buf, size);
    return put_text(st.language, u16_length(st.language, 2), buf, size);
}

int32_t ImeSupport::composition_cursor() const
{
    return st.cursor;
}

int32_t ImeSupport::input_mode() const
{
    return st.mode;
}
