// Input-method support: the messages of composition, candidates, reading
// window and language changes, and the modifier keys the system loses.
#include "en/ImeSupport.h"

#include "en/ImeSupport_local.h"
#include "ilib/Mem.h"
#include "window/Ime.h"
#include "window/Window.h"

#include <algorithm>
#include <cstring>

namespace ime_local {

// The bound comes first in the test, so an entry that fills its slot ends the scan without reading
// past it.
uint32_t entry_length(int32_t j)
{
    uint32_t n = 0;
    while (n < ImeSupport::candidate_chars && st.entries[j][n])
        ++n;
    return n;
}

} // namespace ime_local

using namespace ime_local;

namespace {

// Candidates and the reading share these entries, so clearing drops whichever is shown. The
// selection, page size and open flags stay as they are for the caller to set.
void clear_entries()
{
    st.count = 0;
    std::memset(st.entries, 0, sizeof st.entries);
}

// The text buffer keeps its capacity for the next composition; attributes and clauses are emptied
// by a zero in their first place.
void clear_composition()
{
    st.comp.clear();
    st.cursor = 0;
    st.attributes[0] = 0;
    st.clauses[0] = 0;
}

// Copies at most max-1 units and terminates.
void set_entry(int32_t j, const char16_t* a, uint32_t alen, const char16_t* b, uint32_t blen)
{
    // The second part takes what room the first leaves: a lead of 2 and a text of 253 fill 255
    // units, and the terminator takes the last. A null part is fine with length 0.
    char16_t* e = st.entries[j];
    uint32_t n = 0;
    for (uint32_t i = 0; i < alen && n + 1 < ImeSupport::candidate_chars; ++i)
        e[n++] = a[i];
    for (uint32_t i = 0; i < blen && n + 1 < ImeSupport::candidate_chars; ++i)
        e[n++] = b[i];
    e[n] = 0;
}

// Joins entries 0..count-1, each cut to 32 units, into out; the selected
// entry's start and length go to start and length.
void join_entries(WideString& out, int32_t sel, int32_t& start, int32_t& length)
{
    out.clear();
    start = length = 0;
    // Room for ten entries of 32 units, which holds because st.count never passes max_candidates.
    char16_t joined[ImeSupport::max_candidates * 32];
    uint32_t n = 0;
    for (int32_t j = 0; j < st.count; ++j) {
        const uint32_t len = std::min<uint32_t>(entry_length(j), 32);
        // Entries "1ab " and "2cd " join to "1ab 2cd "; with the second selected, start is 4 and
        // length 3, as its trailing space is not counted. A selection of -1 matches no entry and
        // leaves both at 0.
        if (j == sel) {
            start = static_cast<int32_t>(n);
            length = static_cast<int32_t>(len);
            if (len && st.entries[j][len - 1] == u' ')
                --length;
        }
        std::memcpy(joined + n, st.entries[j], len * sizeof(char16_t));
        n += len;
    }
    // The space after the last entry separates nothing, so it is dropped from the joined text.
    if (n && joined[n - 1] == u' ')
        --n;
    out.assign(joined, n);
}

// The characters are sent, not posted, so the window procedure has handled all of them before this
// returns and the caller may then clear the composition.
void send_composition(WindowHandle hwnd)
{
    const char16_t* s = st.comp.data();
    for (uint32_t i = 0; i < st.comp.length(); ++i)
        plat::send_message(hwnd, plat::wm_char, s[i], 1);
}

// The string of a composition part into the composition; false when none came.
bool read_composition(InputContext ctx, uint32_t index)
{
    // A call without a buffer returns the size in bytes, or a negative error, so 6 means three
    // characters. On an error the old composition is kept.
    const int32_t need = st.fn.get_composition(ctx, index, nullptr, 0);
    if (need < 0)
        return false;
    const uint32_t chars = static_cast<uint32_t>(need) / 2;
    // At least one unit is requested, so the buffer exists even for an empty string.
    if (!st.comp.grow(chars ? chars : 1))
        return false;
    int32_t got = chars ? st.fn.get_composition(ctx, index, st.comp.buffer(), chars * 2) : 0;
    if (got < 0)
        got = 0;
    // The second call may deliver less than the first announced; the length follows what came, and
    // an error there leaves an empty composition.
    st.comp.set_length(std::min(chars, static_cast<uint32_t>(got) / 2));
    return true;
}

void read_bytes(InputContext ctx, uint32_t index, uint8_t* out, uint32_t size)
{
    // One byte stays for the terminator.
    int32_t n = st.fn.get_composition(ctx, index, out, size - 1);
    // A negative error becomes 0, which leaves an empty array instead of writing the terminator
    // before its start.
    n = std::clamp<int32_t>(n, 0, static_cast<int32_t>(size - 1));
    out[n] = 0;
}

// Just the start of the selected entry is kept for the reading; its length is dropped.
void build_reading_text()
{
    int32_t length = 0;
    join_entries(st.reading, st.selected, st.reading_selected, length);
}

// The order of the parts matters. The cursor comes before the composition string because the
// Korean step uses it, and the result is sent and cleared before the new string is read, since
// both pass through st.comp.
void on_composition(WindowHandle hwnd, uint32_t parts)
{
    InputContext ctx = st.fn.get_context(hwnd);
    if (!ctx)
        return;
    if (parts & plat::gcs_cursorpos) {
        const int32_t c = st.fn.get_composition(ctx, plat::gcs_cursorpos, nullptr, 0);
        st.cursor = c < 0 ? 0 : c;
    }
    if (parts & plat::gcs_resultstr) {
        char16_t result[256];
        const int32_t n = st.fn.get_composition(ctx, plat::gcs_resultstr, result, sizeof result);
        if (n > 0) {
            // The byte count is capped at the 512 bytes of the buffer before it is halved into at
            // most 256 units.
            st.comp.assign(result, static_cast<uint32_t>(std::min<int32_t>(n, 512)) / 2);
            send_composition(hwnd);
            clear_composition();
        }
    }
    if ((parts & plat::gcs_compstr) && read_composition(ctx, plat::gcs_compstr)) {
        if (traditional(st.layout) && st.id[0] == 0) {
            // These IMEs show their keystrokes as the reading.
            if (st.comp.length() > 0) {
                clear_entries();
                // At most four keystrokes become entries of one character each. The composition is
                // then emptied, so the same keys are not also shown as composed text.
                st.count = static_cast<int32_t>(std::min<uint32_t>(st.comp.length(), 4));
                for (int32_t j = 0; j < st.count; ++j)
                    set_entry(j, st.comp.data() + j, 1, nullptr, 0);
                st.selected = -1;
                st.page_size = ImeSupport::max_candidates;
                st.comp.clear();
                st.reading_shown = true;
                if (st.horizontal_reading)
                    build_reading_text();
            } else {
                st.count = 0;
                st.reading_shown = false;
            }
        }
        if (st.korean) {
            // Korean text is typed at once; the caret goes back over what
            // follows the cursor.
            send_composition(hwnd);
            // Three characters with the cursor at 1 give two presses of the left key. A cursor at
            // or past the end gives none.
            const int32_t after = static_cast<int32_t>(st.comp.length()) - st.cursor;
            for (int32_t i = 0; i < after; ++i)
                ime_support.tap_key(plat::vk_left);
        }
    }
    if (parts & plat::gcs_compattr)
        read_bytes(ctx, plat::gcs_compattr, st.attributes, sizeof st.attributes);
    if (parts & plat::gcs_compclause)
        read_bytes(ctx, plat::gcs_compclause, st.clauses, sizeof st.clauses);
    st.fn.release_context(hwnd, ctx);
}

void on_end_composition(WindowHandle hwnd)
{
    // This must run before the composition is cleared, as its length and cursor tell how much to
    // undo: three characters with the cursor at 1 take two steps right and then three backspaces.
    if (st.korean) {
        // Take back what was typed during the composition.
        const int32_t after = static_cast<int32_t>(st.comp.length()) - st.cursor;
        for (int32_t i = 0; i < after; ++i)
            ime_support.tap_key(plat::vk_right);
        for (uint32_t i = 0; i < st.comp.length(); ++i) {
            ime_support.tap_key(plat::vk_back);
            plat::send_message(hwnd, plat::wm_char, plat::vk_back, 1);
        }
    }
    clear_composition();
    st.reading_shown = false;
}

void read_candidates(WindowHandle hwnd)
{
    InputContext ctx = st.fn.get_context(hwnd);
    if (!ctx)
        return;
    const uint32_t size = st.fn.get_candidates(ctx, 0, nullptr, 0);
    // An empty list leaves the current page alone, and the limit of 1 MiB bounds the allocation
    // when the reported size is absurd.
    if (size > 0 && size <= (1u << 20)) {
        auto* list = static_cast<uint8_t*>(MEM_GET(size));
        const uint32_t got = st.fn.get_candidates(ctx, 0, list, size);
        // The smaller of the two sizes bounds the parse to bytes that were both allocated and
        // delivered. A refused list changes nothing, so the result needs no check.
        ime_support.read_candidate_list(list, std::min(got, size));
        MEM_DEL(list);
    }
    st.fn.release_context(hwnd, ctx);
}

void read_reading_string(WindowHandle hwnd)
{
    // The older IMEs keep it in their private context data, in layouts of
    // their own; without their reading function they show none.
    if (!st.fn.get_reading)
        return;
    InputContext ctx = st.fn.get_context(hwnd);
    if (!ctx)
        return;
    int32_t error_index = 0, vertical = 0;
    uint32_t caret = 0;
    // The first call asks for the length alone; the second reads at most 39 units, which leaves
    // the zeroed array terminated.
    const uint32_t len = st.fn.get_reading(ctx, 0, nullptr, &error_index, &vertical, &caret);
    char16_t text[ImeSupport::max_candidates * 4] = {};
    const uint32_t max = sizeof text / sizeof text[0] - 1;
    const uint32_t got = len ? std::min(st.fn.get_reading(ctx, std::min(len, max), text,
                                                          &error_index, &vertical, &caret),
                                        max)
                             : 0;
    st.fn.release_context(hwnd, ctx);
    // The input method's own answer replaces the guess that refresh_state made from the layout.
    st.horizontal_reading = vertical == 0;
    clear_entries();
    st.selected = -1;
    for (uint32_t i = 0; i < got && st.count < ImeSupport::max_candidates; ++i) {
        // The first character at or past the error position becomes the selected entry: position 2
        // in a reading of four selects the third. A position past the end selects none.
        if (st.selected < 0 && static_cast<int32_t>(i) >= error_index)
            st.selected = st.count;
        set_entry(st.count++, text + i, 1, nullptr, 0);
    }
    st.page_size = ImeSupport::max_candidates;
    st.reading_shown = st.count > 0;
    if (st.reading_shown && st.horizontal_reading)
        build_reading_text();
}

// Private notices the known IME versions use for their reading window.
bool private_consumed(uint32_t value)
{
    const uint32_t lang = st.id[0] & 0xFFFF, v = version_of(st.id[0]);
    const bool cht = lang == 0x0404, chs = lang == 0x0804;
    if ((chs && (v == 0x0401 || v == 0x0402)) ||
        (cht && (v == 0x0402 || v == 0x0403 || v == 0x0404)))
        return value == 1 || value == 2;
    if ((cht && (v == 0x0500 || v == 0x0501 || v == 0x0502 || v == 0x0600)) || (chs && v == 0x0503))
        return value == 16 || value == 17 || value == 26 || value == 27 || value == 28;
    return false;
}

// True means the notice is consumed and goes no further. Changes of mode or open status are noted
// here but still passed on.
bool on_notify(WindowHandle hwnd, uint32_t what, uint32_t value)
{
    switch (what) {
    case plat::imn_opencandidate:
    case plat::imn_changecandidate:
        read_candidates(hwnd);
        return true;
    case plat::imn_closecandidate:
        st.candidates_open = false;
        // A reading on display uses the same entries, so they survive the closing of the candidate
        // list.
        if (!st.reading_shown)
            clear_entries();
        return true;
    case plat::imn_setconversionmode:
    case plat::imn_setopenstatus:
        ime_support.refresh_state();
        return false;
    case plat::imn_closestatuswindow:
        return false;
    case plat::imn_private:
        // Reading the string would overwrite the entries of an open candidate page.
        if (!st.candidates_open)
            read_reading_string(hwnd);
        return private_consumed(value);
    default:
        return true;
    }
}

void load_ime_file()
{
    if (st.ime_file)
        plat::ime_free_library(st.ime_file);
    // The two pointers lead into the file just unloaded, so they are reset before anything can
    // fail. Each early return then leaves them null, which their callers test for.
    st.ime_file = nullptr;
    st.fn.get_reading = nullptr;
    st.fn.show_reading = nullptr;
    char file[260] = {};
    if (!st.fn.get_file_name(st.layout, file, sizeof file - 1))
        return;
    st.ime_file = plat::ime_load_library(file);
    if (!st.ime_file)
        return;
    bind(st.ime_file, st.fn.get_reading, "GetReadingString");
    bind(st.ime_file, st.fn.show_reading, "ShowReadingWindow");
}

void on_language_change(WindowHandle hwnd)
{
    const uint16_t old_primary = st.primary;
    // The refresh must come before load_ime_file, which asks for the file of st.layout.
    ime_support.refresh_state();
    if (st.primary != old_primary)
        st.korean = st.primary == lang_korean;
    load_ime_file();
    if (st.fn.show_reading) {
        if (InputContext ctx = st.fn.get_context(hwnd)) {
            // Asks the input method to hide its own reading window, since the game draws the
            // reading itself.
            st.fn.show_reading(ctx, 0);
            st.fn.release_context(hwnd, ctx);
        }
    }
}

// Posts the release of a modifier that the system lost track of.
bool repair_key(int32_t& data, uint8_t vk)
{
    // Negative data means the last message seen was a release, or none was seen. A negative key
    // state means the key is still held. Either way there is nothing to repair.
    if (data < 0 || plat::get_async_key_state(vk) < 0)
        return false;
    // Keeps the scan code and the extended bit of the press and adds the release bits: 0x001D0001
    // becomes 0xC01D0001. The stored data changes when the posted message comes back through
    // repair_modifiers.
    const uint32_t key_data = (static_cast<uint32_t>(data) & 0x1FF0000u) | 0xC0000001u;
    plat::post_message(plat::get_focus(), plat::wm_keyup, vk, static_cast<plat::LParam>(key_data));
    return true;
}

// Modifier messages are just recorded; the check runs when another key is released.
void repair_modifiers(uint32_t msg, plat::WParam wparam, plat::LParam lparam)
{
    const bool down = msg == plat::wm_keydown || msg == plat::wm_syskeydown;
    const bool up = msg == plat::wm_keyup || msg == plat::wm_syskeyup;
    if (!down && !up)
        return;
    const int32_t data = static_cast<int32_t>(static_cast<uint32_t>(lparam));
    switch (wparam) {
    case plat::vk_shift:
        st.key_shift = data;
        return;
    case plat::vk_control:
        st.key_ctrl = data;
        return;
    case plat::vk_menu:
        st.key_alt = data;
        return;
    default:
        break;
    }
    // The chain stops at the first repair, so one release mends one modifier: with Alt and Shift
    // both lost, Alt goes first and Shift waits for a later release.
    if (up && !repair_key(st.key_alt, plat::vk_menu) && !repair_key(st.key_ctrl, plat::vk_control))
        repair_key(st.key_shift, plat::vk_shift);
}

} // namespace

void ImeSupport::finish_composition(bool send)
{
    // Sending characters and notifying the input method can bring messages back into this object;
    // the flag turns a nested call into nothing.
    if (st.finishing)
        return;
    st.finishing = true;
    WindowHandle hwnd = plat::get_focus();
    // Korean text was already typed while it was composed, so sending it here would type it twice.
    if (send && !st.korean) {
        if (traditional(st.layout) && st.comp.length() > 0 &&
            st.comp.data()[st.comp.length() - 1] == ideographic_space)
            st.comp.assign(st.comp.data(), st.comp.length() - 1);
        send_composition(hwnd);
    }
    // Cleared before the cancel, so an end-of-composition message that it raises finds no text to
    // take back.
    clear_composition();
    if (InputContext ctx = hwnd ? st.fn.get_context(hwnd) : nullptr) {
        st.fn.notify(ctx, plat::ni_compositionstr, plat::cps_cancel, 0);
        st.fn.notify(ctx, plat::ni_closecandidate, 0, 0);
        st.fn.release_context(hwnd, ctx);
    }
    st.finishing = false;
}

bool ImeSupport::read_candidate_list(const uint8_t* list, uint32_t size)
{
    // Header: size, style, count, selection, page start, page size; then one
    // offset a candidate.
    constexpr uint32_t header = 24;
    if (!list || size < header)
        return false;
    uint32_t h[6];
    std::memcpy(h, list, sizeof h);
    // The list's own size is trusted only up to the bytes given. Dividing keeps a huge count from
    // overflowing: 100 bytes leave 76 after the header, room for at most 19 offsets.
    const uint32_t total = std::min(h[0], size), count = h[2], selection = h[3];
    if (total < header || count > (total - header) / 4)
        return false;
    auto candidate = [&](uint32_t i, uint32_t& len) -> const char16_t* {
        uint32_t off;
        std::memcpy(&off, list + header + i * 4, 4);
        // An offset into the header, past the end or at an odd address gives an empty candidate,
        // so one bad entry does not spoil the page.
        if (off < header || off >= total || (off & 1))
            return len = 0, nullptr;
        len = u16_length(reinterpret_cast<const char16_t*>(list + off), (total - off) / 2);
        return reinterpret_cast<const char16_t*>(list + off);
    };
    // The checks that refuse a list are all above this line, which is what keeps the state
    // unchanged on false.
    st.candidates_open = true;
    // A page size of 0 would divide by zero below; the system's default page is 10.
    int32_t page = static_cast<int32_t>(std::min<uint32_t>(h[5], max_candidates));
    if (page <= 0)
        page = max_candidates;
    st.page_size = page;
    // For Japanese the page is worked out from the selection: selection 13 with pages of 9 starts
    // at 9 and selects entry 4. Others use the start that the list gives.
    uint32_t start = st.primary == lang_japanese ? selection / page * page : h[4];
    // Keeps the subtraction for st.count from wrapping below zero; a start past the end gives an
    // empty page.
    if (start > count)
        start = count;
    const bool no_selection =
        st.korean || st.primary == lang_korean || (st.id[0] == 0 && st.primary == lang_chinese);
    st.selected = no_selection ? -1 : static_cast<int32_t>(selection) - static_cast<int32_t>(start);
    clear_entries();
    st.count = std::min(static_cast<int32_t>(count - start), page);
    for (int32_t j = 0; j < st.count; ++j) {
        // Entries are numbered from 1, and the tenth gets the digit 0.
        const char16_t digit = static_cast<char16_t>(u'0' + (j + 1) % 10);
        uint32_t len = 0;
        const char16_t* c = candidate(start + static_cast<uint32_t>(j), len);
        // The candidate must fit in its 256-unit slot with the digit, space and terminator.
        const uint32_t keep = std::min<uint32_t>(len, candidate_chars - 3);
        if (st.vertical) {
            const char16_t lead[2] = {digit, u' '};
            set_entry(j, lead, 2, c, keep);
        } else {
            // The space goes after the text here, since it separates the entries once they are
            // joined on one line. A missing candidate has keep 0, so nothing is copied for it.
            char16_t tail[candidate_chars];
            std::memcpy(tail, c ? c : u"", keep * sizeof(char16_t));
            tail[keep] = u' ';
            set_entry(j, &digit, 1, tail, keep + 1);
        }
    }
    if (!st.vertical)
        join_entries(st.horizontal, st.selected, st.horizontal_start, st.horizontal_length);
    return true;
}

bool ImeSupport::handle_message(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                                plat::LParam lparam)
{
    if (st.enabled) {
        if (!st.context_saved)
            save_context(hwnd);
        switch (msg) {
        case plat::wm_activateapp:
            if (wparam) {
                st.fn.associate_context(hwnd, st.saved_context);
                refresh_state();
            } else {
                // The composition is cancelled while the window still has its context, because the
                // notices to the input method need one; the next line takes it away.
                finish_composition(false);
                st.fn.associate_context(hwnd, nullptr);
            }
            break;
        case plat::wm_inputlangchange:
            on_language_change(hwnd);
            return true;
        case plat::wm_ime_startcomposition:
            clear_composition();
            return true;
        case plat::wm_ime_composition:
            on_composition(hwnd, static_cast<uint32_t>(lparam));
            return true;
        case plat::wm_ime_endcomposition:
            // Unlike the start and the updates, the end is passed on to the window procedure.
            on_end_composition(hwnd);
            break;
        case plat::wm_ime_notify:
            if (on_notify(hwnd, static_cast<uint32_t>(wparam), static_cast<uint32_t>(lparam)))
                return true;
            break;
        default:
            break;
        }
    }
    // Runs with input-method support disabled too, so lost modifiers are repaired in both cases,
    // and the key message itself still reaches the window procedure.
    repair_modifiers(msg, wparam, lparam);
    return false;
}
