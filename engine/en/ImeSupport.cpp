// Input-method support: the module state, the libraries and their bound
// functions, the identity of the input method and its state.
#include "en/ImeSupport.h"

#include "en/ImeSupport_local.h"
#include "ilib/CodePage.h"
#include "ilib/Mem.h"
#include "window/Ime.h"
#include "window/Window.h"

#include <algorithm>
#include <cstring>

// With 256 units held, a request for 300 gives 512, one for 600 gives 1200 because doubling falls
// short, and one for 40000 stops at 65535. The length is left alone, so a caller that writes
// through buffer() must call set_length afterwards.
bool WideString::grow(uint32_t size)
{
    if (size <= capacity_)
        return true;
    if (size > max_capacity)
        return false;
    uint32_t cap = capacity_ ? capacity_ * 2 : 256;
    if (size > cap)
        cap = size * 2;
    cap = std::min(cap, max_capacity);
    const uint32_t bytes = cap * static_cast<uint32_t>(sizeof(char16_t));
    buf_ = static_cast<char16_t*>(buf_ ? MEM_RESIZE(buf_, bytes) : MEM_GET(bytes));
    capacity_ = cap;
    return true;
}

bool WideString::assign(const char16_t* text, uint32_t length)
{
    if (!grow(length))
        return false;
    // An empty text on a fresh string leaves buf_ null, so the copy is skipped rather than given a
    // null pointer.
    if (length)
        std::memcpy(buf_, text, length * sizeof(char16_t));
    length_ = length;
    return true;
}

void WideString::free()
{
    if (buf_)
        MEM_DEL(buf_);
    buf_ = nullptr;
    capacity_ = length_ = 0;
}

using namespace ime_local;

namespace ime_local {

State st;

} // namespace ime_local

// After the module state, which it clears.
ImeSupport ime_support;

ImeSupport::ImeSupport()
{
    st.enabled = false;
}

ImeSupport::~ImeSupport() = default;

void ImeSupport::init()
{
    if (st.loaded)
        return;
    // Set before the loads, whatever they give: a missing library is not tried again until free()
    // clears the flag, and its functions keep their fallbacks.
    st.loaded = true;
    st.imm = plat::ime_load_library("imm32.dll");
    st.version = plat::ime_load_library("version.dll");
    plat::ImeLibrary imm = st.imm, ver = st.version;
    // The reading functions are not bound here: they come from the input method's own file, which
    // is loaded on a language change.
    if (imm) {
        bind(imm, st.fn.get_context, "ImmGetContext");
        bind(imm, st.fn.release_context, "ImmReleaseContext");
        bind(imm, st.fn.associate_context, "ImmAssociateContext");
        bind(imm, st.fn.get_composition, "ImmGetCompositionStringW");
        bind(imm, st.fn.notify, "ImmNotifyIME");
        bind(imm, st.fn.get_candidates, "ImmGetCandidateListW");
        bind(imm, st.fn.get_open_status, "ImmGetOpenStatus");
        bind(imm, st.fn.get_conversion, "ImmGetConversionStatus");
        bind(imm, st.fn.get_file_name, "ImmGetIMEFileNameA");
        bind(imm, st.fn.is_ime, "ImmIsIME");
    }
    if (ver) {
        bind(ver, st.fn.version_size, "GetFileVersionInfoSizeA");
        bind(ver, st.fn.version_info, "GetFileVersionInfoA");
        bind(ver, st.fn.version_query, "VerQueryValueA");
    }
}

void ImeSupport::free()
{
    // The pointers go back to the fallbacks before the libraries they point into are unloaded.
    st.fn = Bound{};
    for (plat::ImeLibrary* lib : {&st.ime_file, &st.imm, &st.version}) {
        if (*lib)
            plat::ime_free_library(*lib);
        *lib = nullptr;
    }
    st.loaded = false;
    st.context_saved = false;
    st.saved_context = nullptr;
    // Dropping both caches makes the next refresh_state work out the label and identity anew, even
    // for the same layout.
    st.layout_known = st.id_known = false;
    // What the input method showed and the modifiers seen held belong to
    // this run of it: the next init starts from none.
    for (WideString* s : {&st.comp, &st.horizontal, &st.reading})
        s->free();
    st.cursor = 0;
    st.attributes[0] = st.clauses[0] = 0;
    st.candidates_open = st.reading_shown = false;
    std::memset(st.entries, 0, sizeof st.entries);
    st.count = 0;
    st.selected = -1;
    st.page_size = 0;
    st.horizontal_start = st.horizontal_length = st.reading_selected = 0;
    // -1 is negative like the data of a key release, so repair_key takes the key as not held.
    st.key_shift = st.key_ctrl = st.key_alt = -1;
}

void ImeSupport::enable(bool on)
{
    st.enabled = on;
    // With no focused window nothing is saved here; handle_message then saves the context from its
    // own window if none has been saved yet.
    if (on && plat::get_focus()) {
        save_context(plat::get_focus());
        refresh_state();
    }
}

bool ImeSupport::enabled() const
{
    return st.enabled;
}

void ImeSupport::save_context(plat::WindowHandle hwnd)
{
    if (!hwnd)
        return;
    // The context is released at once and just its handle is kept, to be associated with the
    // window again when the application is activated.
    st.saved_context = st.fn.get_context(hwnd);
    if (st.saved_context)
        st.fn.release_context(hwnd, st.saved_context);
    // A null context counts as saved too, so handle_message does not ask again with every message.
    st.context_saved = true;
}

// The result is cached by layout, and a failed lookup is remembered as 0 rather than repeated.
// id[0] holds the language in its low half and the version above it: language 0x0404 with file
// version 5.1 gives 0x05010404.
uint32_t ImeSupport::ime_id(uint32_t* low_version)
{
    if (!st.id_known || st.id_layout != st.layout) {
        st.id_known = true;
        st.id_layout = st.layout;
        st.id[0] = st.id[1] = 0;
        const uint32_t layout = st.layout;
        char file[260] = {};
        if ((layout == layout_cht_1 || layout == layout_cht_2 || layout == layout_chs) &&
            st.fn.get_file_name(layout, file, sizeof file - 1)) {
            static const char* const known[] = {"TINTLGNT.IME", "CINTLGNT.IME", "MSTCIPHA.IME",
                                                "PINTLGNT.IME", "MSSCIPYA.IME"};
            // A bound reading function lets any file name through here, and any version further
            // down.
            bool named = st.fn.get_reading != nullptr;
            for (const char* k : known)
                named = named || code_page.ops.compare_nocase(file, k) == 0;
            uint32_t handle = 0;
            const uint32_t size = named ? st.fn.version_size(file, &handle) : 0;
            if (size >= 52 && size <= (1u << 20)) {
                auto* data = static_cast<uint8_t*>(MEM_GET(size));
                void* fixed = nullptr;
                uint32_t fixed_size = 0;
                if (st.fn.version_info(file, handle, size, data) &&
                    st.fn.version_query(data, "\\", &fixed, &fixed_size) && fixed &&
                    fixed_size >= 16) {
                    // Words 2 and 3 of the fixed version block are the high and low halves of the
                    // file version: 0x00050001 in word 2 gives major 5, minor 1 and v 0x0501.
                    uint32_t words[4];
                    std::memcpy(words, fixed, sizeof words);
                    const uint32_t major = words[2] >> 16, minor = words[2] & 0xFFFF;
                    const uint32_t v = (major << 8) | minor;
                    const uint16_t lang = language_of(layout);
                    bool accepted = st.fn.get_reading != nullptr;
                    if (lang == 0x0404)
                        accepted = accepted || v == 0x0402 || v == 0x0403 || v == 0x0404 ||
                                   v == 0x0500 || v == 0x0501 || v == 0x0502 || v == 0x0600;
                    else if (lang == 0x0804)
                        accepted = accepted || v == 0x0401 || v == 0x0402 || v == 0x0503;
                    if (accepted) {
                        st.id[0] = lang | (major << 24) | ((minor & 0xFF) << 16);
                        st.id[1] = words[3] & 0xFFFF;
                    }
                }
                MEM_DEL(data);
            }
        }
    }
    if (low_version)
        *low_version = st.id[1];
    return st.id[0];
}

void ImeSupport::refresh_state()
{
    const uint32_t layout = plat::get_keyboard_layout();
    // The label and orientation are rebuilt just when the layout changes; the mode further down is
    // read on every call.
    if (!st.layout_known || layout != st.layout) {
        st.layout_known = true;
        st.layout = layout;
        st.primary = primary_of(layout);
        // st.layout must already be set, since ime_id looks up that layout and not an argument.
        const uint32_t id = ime_id();
        if (traditional(layout)) {
            st.language[0] = 0x7E41, st.language[1] = 0;
            st.vertical = true;
        } else if (simplified(layout)) {
            st.language[0] = 0x7B80, st.language[1] = 0;
            st.vertical = id == 0;
        } else if (st.primary == lang_japanese) {
            st.language[0] = 0x3042, st.language[1] = 0;
            st.vertical = true;
        } else if (st.primary == lang_korean) {
            st.language[0] = 0xAC00, st.language[1] = 0;
            st.vertical = false;
        } else {
            // "En" stands unless the locale gives at least two letters; an abbreviation "FRA"
            // would become "Fr".
            st.language[0] = u'E', st.language[1] = u'n', st.language[2] = 0;
            char abbrev[16] = {};
            if (plat::get_locale_abbrev_language(language_of(layout), abbrev, sizeof abbrev) &&
                abbrev[0] && abbrev[1]) {
                st.language[0] = static_cast<char16_t>(
                    code_page.ops.to_upper_char(static_cast<uint8_t>(abbrev[0])));
                st.language[1] = static_cast<char16_t>(
                    code_page.ops.to_lower_char(static_cast<uint8_t>(abbrev[1])));
            }
        }
        st.horizontal_reading = layout == layout_chs || layout == layout_cht_2 || id == 0;
    }
    const bool is_ime = st.fn.is_ime(layout) != 0;
    const bool chinese_ime = st.primary == lang_chinese && is_ime;
    WindowHandle hwnd = plat::get_focus();
    InputContext ctx = hwnd ? st.fn.get_context(hwnd) : nullptr;
    if (!ctx) {
        st.mode = mode_off;
        return;
    }
    // A Chinese input method with a context is never reported as off: its conversion flag picks
    // native or alphanumeric. Any other input method is native while open and off while closed.
    if (chinese_ime) {
        uint32_t conversion = 0, sentence = 0;
        st.fn.get_conversion(ctx, &conversion, &sentence);
        st.mode = (conversion & plat::ime_cmode_native) ? mode_native : mode_alphanumeric;
    } else {
        st.mode = (is_ime && st.fn.get_open_status(ctx)) ? mode_native : mode_off;
    }
    st.fn.release_context(hwnd, ctx);
}

// The messages are posted, so they wait in the queue until the current one is done. 0xC0000001
// marks a release: repeat count 1 with the previous-down and transition bits set.
void ImeSupport::tap_key(uint8_t vk)
{
    WindowHandle hwnd = plat::get_focus();
    plat::post_message(hwnd, plat::wm_keydown, vk, 1);
    plat::post_message(hwnd, plat::wm_keyup, vk, static_cast<plat::LParam>(0xC0000001u));
}
