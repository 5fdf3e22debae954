#include "en/ImeSupport.h"

#include "ilib/CodePage.h"
#include "ilib/Mem.h"
#include "window/Ime.h"
#include "window/TextConvert.h"
#include "window/Window.h"

#include <algorithm>
#include <cstring>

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

namespace {

using plat::InputContext;
using plat::WindowHandle;

// The bound functions that have no stand-in signature in the window layer.
using GetCandidateListWFn = uint32_t (*)(InputContext ctx, uint32_t index, void* buf,
                                         uint32_t bytes);
using GetOpenStatusFn = int32_t (*)(InputContext ctx);
using GetConversionStatusFn = int32_t (*)(InputContext ctx, uint32_t* conversion,
                                          uint32_t* sentence);
using GetImeFileNameAFn = uint32_t (*)(uint32_t layout, char* buf, uint32_t size);
using IsImeFn = int32_t (*)(uint32_t layout);
using GetFileVersionInfoSizeAFn = uint32_t (*)(const char* file, uint32_t* handle);
using GetFileVersionInfoAFn = int32_t (*)(const char* file, uint32_t handle, uint32_t size,
                                          void* data);
using VerQueryValueAFn = int32_t (*)(const void* data, const char* sub, void** out, uint32_t* size);
using GetReadingStringFn = uint32_t (*)(InputContext ctx, uint32_t max, char16_t* buf,
                                        int32_t* error_index, int32_t* vertical, uint32_t* caret);
using ShowReadingWindowFn = int32_t (*)(InputContext ctx, int32_t show);

// Fallbacks: what a missing library or function answers.
InputContext no_context(WindowHandle)
{
    return nullptr;
}
int32_t no_release(WindowHandle, InputContext)
{
    return 0;
}
InputContext no_associate(WindowHandle, InputContext)
{
    return nullptr;
}
int32_t no_composition(InputContext, uint32_t, void*, uint32_t)
{
    return plat::imm_error_general;
}
int32_t no_notify(InputContext, uint32_t, uint32_t, uint32_t)
{
    return 0;
}
uint32_t no_candidates(InputContext, uint32_t, void*, uint32_t)
{
    return 0;
}
int32_t no_open_status(InputContext)
{
    return 0;
}
int32_t no_conversion(InputContext, uint32_t*, uint32_t*)
{
    return 0;
}
uint32_t no_file_name(uint32_t, char*, uint32_t)
{
    return 0;
}
int32_t no_ime(uint32_t)
{
    return 0;
}
uint32_t no_version_size(const char*, uint32_t*)
{
    return 0;
}
int32_t no_version(const char*, uint32_t, uint32_t, void*)
{
    return 0;
}
int32_t no_query(const void*, const char*, void**, uint32_t*)
{
    return 0;
}

struct Bound
{
    plat::ImmGetContextFn get_context = no_context;
    plat::ImmReleaseContextFn release_context = no_release;
    plat::ImmAssociateContextFn associate_context = no_associate;
    plat::ImmGetCompositionStringWFn get_composition = no_composition;
    plat::ImmNotifyImeFn notify = no_notify;
    GetCandidateListWFn get_candidates = no_candidates;
    GetOpenStatusFn get_open_status = no_open_status;
    GetConversionStatusFn get_conversion = no_conversion;
    GetImeFileNameAFn get_file_name = no_file_name;
    IsImeFn is_ime = no_ime;
    GetFileVersionInfoSizeAFn version_size = no_version_size;
    GetFileVersionInfoAFn version_info = no_version;
    VerQueryValueAFn version_query = no_query;
    // The IME's own file: null while it offers them not.
    GetReadingStringFn get_reading = nullptr;
    ShowReadingWindowFn show_reading = nullptr;
};

template <typename F> void bind(plat::ImeLibrary lib, F& slot, const char* name)
{
    if (plat::ImeProc p = plat::ime_proc(lib, name))
        slot = reinterpret_cast<F>(p);
}

constexpr uint32_t layout_cht_1 = 0xE0080404;
constexpr uint32_t layout_cht_2 = 0xE0090404;
constexpr uint32_t layout_chs = 0xE00E0804;
constexpr uint16_t lang_chinese = 0x04, lang_japanese = 0x11, lang_korean = 0x12;
constexpr char16_t ideographic_space = 0x3000;

struct State
{
    bool loaded = false;
    plat::ImeLibrary imm = nullptr, version = nullptr, ime_file = nullptr;
    Bound fn;

    bool enabled = false;
    bool context_saved = false;
    InputContext saved_context = nullptr;

    uint32_t layout = 0;
    bool layout_known = false;
    uint32_t id_layout = 0;
    bool id_known = false;
    uint32_t id[2] = {0, 0};
    char16_t language[3] = u"En";
    bool vertical = false;
    bool korean = false;
    uint16_t primary = 0;
    int32_t mode = 0;
    bool finishing = false;

    WideString comp;
    int32_t cursor = 0;
    uint8_t attributes[256] = {};
    uint8_t clauses[1024] = {};

    bool candidates_open = false;
    bool reading_shown = false;
    bool horizontal_reading = false;
    char16_t entries[ImeSupport::max_candidates][ImeSupport::candidate_chars] = {};
    int32_t count = 0;
    int32_t selected = -1;
    int32_t page_size = 0;
    WideString horizontal;
    int32_t horizontal_start = 0, horizontal_length = 0;
    WideString reading;
    int32_t reading_selected = 0;

    int32_t key_shift = -1, key_ctrl = -1, key_alt = -1;
};

State st;

uint16_t language_of(uint32_t layout)
{
    return static_cast<uint16_t>(layout & 0xFFFF);
}
uint16_t primary_of(uint32_t layout)
{
    return language_of(layout) & 0x3FF;
}
bool traditional(uint32_t layout)
{
    const uint16_t lang = language_of(layout);
    return primary_of(layout) == lang_chinese && lang != 0x0804 && lang != 0x1004;
}
bool simplified(uint32_t layout)
{
    return primary_of(layout) == lang_chinese && !traditional(layout);
}
uint32_t version_of(uint32_t id)
{
    return id >> 16; // major in the high byte, minor in the low
}

void clear_entries()
{
    st.count = 0;
    std::memset(st.entries, 0, sizeof st.entries);
}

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
    char16_t* e = st.entries[j];
    uint32_t n = 0;
    for (uint32_t i = 0; i < alen && n + 1 < ImeSupport::candidate_chars; ++i)
        e[n++] = a[i];
    for (uint32_t i = 0; i < blen && n + 1 < ImeSupport::candidate_chars; ++i)
        e[n++] = b[i];
    e[n] = 0;
}

uint32_t entry_length(int32_t j)
{
    uint32_t n = 0;
    while (n < ImeSupport::candidate_chars && st.entries[j][n])
        ++n;
    return n;
}

// Joins entries 0..count-1, each cut to 32 units, into out; the selected
// entry's start and length go to start and length.
void join_entries(WideString& out, int32_t sel, int32_t& start, int32_t& length)
{
    out.clear();
    start = length = 0;
    char16_t joined[ImeSupport::max_candidates * 32];
    uint32_t n = 0;
    for (int32_t j = 0; j < st.count; ++j) {
        const uint32_t len = std::min<uint32_t>(entry_length(j), 32);
        if (j == sel) {
            start = static_cast<int32_t>(n);
            length = static_cast<int32_t>(len);
            if (len && st.entries[j][len - 1] == u' ')
                --length;
        }
        std::memcpy(joined + n, st.entries[j], len * sizeof(char16_t));
        n += len;
    }
    if (n && joined[n - 1] == u' ')
        --n;
    out.assign(joined, n);
}

// The game's code page: 16-bit units in two-byte mode, else 1252 with '?'
// for what it lacks.
bool put_text(const char16_t* s, uint32_t len, char* buf, int32_t size)
{
    const int32_t width = code_page.char_width;
    if (!buf || size < width)
        return false;
    const int32_t step = width == 2 ? 2 : 1;
    int32_t used = 0;
    bool whole = true;
    for (uint32_t i = 0; i < len; ++i) {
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
    std::memset(buf + used, 0, static_cast<size_t>(width));
    return whole;
}

uint32_t u16_length(const char16_t* s, uint32_t max)
{
    uint32_t n = 0;
    while (n < max && s[n])
        ++n;
    return n;
}

void send_composition(WindowHandle hwnd)
{
    const char16_t* s = st.comp.data();
    for (uint32_t i = 0; i < st.comp.length(); ++i)
        plat::send_message(hwnd, plat::wm_char, s[i], 1);
}

// The string of a composition part into the composition; false when none came.
bool read_composition(InputContext ctx, uint32_t index)
{
    const int32_t need = st.fn.get_composition(ctx, index, nullptr, 0);
    if (need < 0)
        return false;
    const uint32_t chars = static_cast<uint32_t>(need) / 2;
    if (!st.comp.grow(chars ? chars : 1))
        return false;
    int32_t got = chars ? st.fn.get_composition(ctx, index, st.comp.buffer(), chars * 2) : 0;
    if (got < 0)
        got = 0;
    st.comp.set_length(std::min(chars, static_cast<uint32_t>(got) / 2));
    return true;
}

void read_bytes(InputContext ctx, uint32_t index, uint8_t* out, uint32_t size)
{
    // One byte stays for the terminator.
    int32_t n = st.fn.get_composition(ctx, index, out, size - 1);
    n = std::clamp<int32_t>(n, 0, static_cast<int32_t>(size - 1));
    out[n] = 0;
}

void build_reading_text()
{
    int32_t length = 0;
    join_entries(st.reading, st.selected, st.reading_selected, length);
}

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
    if (size > 0 && size <= (1u << 20)) {
        auto* list = static_cast<uint8_t*>(MEM_GET(size));
        const uint32_t got = st.fn.get_candidates(ctx, 0, list, size);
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
    const uint32_t len = st.fn.get_reading(ctx, 0, nullptr, &error_index, &vertical, &caret);
    char16_t text[ImeSupport::max_candidates * 4] = {};
    const uint32_t max = sizeof text / sizeof text[0] - 1;
    const uint32_t got = len ? std::min(st.fn.get_reading(ctx, std::min(len, max), text,
                                                          &error_index, &vertical, &caret),
                                        max)
                             : 0;
    st.fn.release_context(hwnd, ctx);
    st.horizontal_reading = vertical == 0;
    clear_entries();
    st.selected = -1;
    for (uint32_t i = 0; i < got && st.count < ImeSupport::max_candidates; ++i) {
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

bool on_notify(WindowHandle hwnd, uint32_t what, uint32_t value)
{
    switch (what) {
    case plat::imn_opencandidate:
    case plat::imn_changecandidate:
        read_candidates(hwnd);
        return true;
    case plat::imn_closecandidate:
        st.candidates_open = false;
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
    ime_support.refresh_state();
    if (st.primary != old_primary)
        st.korean = st.primary == lang_korean;
    load_ime_file();
    if (st.fn.show_reading) {
        if (InputContext ctx = st.fn.get_context(hwnd)) {
            st.fn.show_reading(ctx, 0);
            st.fn.release_context(hwnd, ctx);
        }
    }
}

// Posts the release of a modifier that the system lost track of.
bool repair_key(int32_t& data, uint8_t vk)
{
    if (data < 0 || plat::get_async_key_state(vk) < 0)
        return false;
    const uint32_t key_data = (static_cast<uint32_t>(data) & 0x1FF0000u) | 0xC0000001u;
    plat::post_message(plat::get_focus(), plat::wm_keyup, vk, static_cast<plat::LParam>(key_data));
    return true;
}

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
    if (up && !repair_key(st.key_alt, plat::vk_menu) && !repair_key(st.key_ctrl, plat::vk_control))
        repair_key(st.key_shift, plat::vk_shift);
}

} // namespace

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
    st.loaded = true;
    st.imm = plat::ime_load_library("imm32.dll");
    st.version = plat::ime_load_library("version.dll");
    plat::ImeLibrary imm = st.imm, ver = st.version;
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
    st.fn = Bound{};
    for (plat::ImeLibrary* lib : {&st.ime_file, &st.imm, &st.version}) {
        if (*lib)
            plat::ime_free_library(*lib);
        *lib = nullptr;
    }
    st.loaded = false;
    st.context_saved = false;
    st.saved_context = nullptr;
    st.layout_known = st.id_known = false;
}

void ImeSupport::enable(bool on)
{
    st.enabled = on;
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
    st.saved_context = st.fn.get_context(hwnd);
    if (st.saved_context)
        st.fn.release_context(hwnd, st.saved_context);
    st.context_saved = true;
}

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
    if (!st.layout_known || layout != st.layout) {
        st.layout_known = true;
        st.layout = layout;
        st.primary = primary_of(layout);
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
    if (chinese_ime) {
        uint32_t conversion = 0, sentence = 0;
        st.fn.get_conversion(ctx, &conversion, &sentence);
        st.mode = (conversion & plat::ime_cmode_native) ? mode_native : mode_alphanumeric;
    } else {
        st.mode = (is_ime && st.fn.get_open_status(ctx)) ? mode_native : mode_off;
    }
    st.fn.release_context(hwnd, ctx);
}

void ImeSupport::finish_composition(bool send)
{
    if (st.finishing)
        return;
    st.finishing = true;
    WindowHandle hwnd = plat::get_focus();
    if (send && !st.korean) {
        if (traditional(st.layout) && st.comp.length() > 0 &&
            st.comp.data()[st.comp.length() - 1] == ideographic_space)
            st.comp.assign(st.comp.data(), st.comp.length() - 1);
        send_composition(hwnd);
    }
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
    const uint32_t total = std::min(h[0], size), count = h[2], selection = h[3];
    if (total < header || count > (total - header) / 4)
        return false;
    auto candidate = [&](uint32_t i, uint32_t& len) -> const char16_t* {
        uint32_t off;
        std::memcpy(&off, list + header + i * 4, 4);
        if (off < header || off >= total || (off & 1))
            return len = 0, nullptr;
        len = u16_length(reinterpret_cast<const char16_t*>(list + off), (total - off) / 2);
        return reinterpret_cast<const char16_t*>(list + off);
    };
    st.candidates_open = true;
    // A page size of 0 would divide by zero below; the system's default page is 10.
    int32_t page = static_cast<int32_t>(std::min<uint32_t>(h[5], max_candidates));
    if (page <= 0)
        page = max_candidates;
    st.page_size = page;
    uint32_t start = st.primary == lang_japanese ? selection / page * page : h[4];
    if (start > count)
        start = count;
    const bool no_selection =
        st.korean || st.primary == lang_korean || (st.id[0] == 0 && st.primary == lang_chinese);
    st.selected = no_selection ? -1 : static_cast<int32_t>(selection) - static_cast<int32_t>(start);
    clear_entries();
    st.count = std::min(static_cast<int32_t>(count - start), page);
    for (int32_t j = 0; j < st.count; ++j) {
        const char16_t digit = static_cast<char16_t>(u'0' + (j + 1) % 10);
        uint32_t len = 0;
        const char16_t* c = candidate(start + static_cast<uint32_t>(j), len);
        // The candidate must fit in its 256-unit slot with the digit, space and terminator.
        const uint32_t keep = std::min<uint32_t>(len, candidate_chars - 3);
        if (st.vertical) {
            const char16_t lead[2] = {digit, u' '};
            set_entry(j, lead, 2, c, keep);
        } else {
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
    repair_modifiers(msg, wparam, lparam);
    return false;
}

bool ImeSupport::composition_text(char* buf, int32_t size) const
{
    return put_text(st.comp.data(), st.comp.length(), buf, size);
}

bool ImeSupport::reading_text(char* buf, int32_t size) const
{
    if (!st.reading_shown) {
        put_text(nullptr, 0, buf, size);
        return false;
    }
    return put_text(st.reading.data(), st.reading.length(), buf, size);
}

bool ImeSupport::candidate_text(int32_t n, char* buf, int32_t size) const
{
    if (!st.candidates_open || st.reading_shown || n < 0 || n >= st.count) {
        put_text(nullptr, 0, buf, size);
        return false;
    }
    return put_text(st.entries[n], entry_length(n), buf, size);
}

bool ImeSupport::horizontal_candidate_text(char* buf, int32_t size, int32_t& sel_start,
                                           int32_t& sel_length) const
{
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

void ImeSupport::tap_key(uint8_t vk)
{
    WindowHandle hwnd = plat::get_focus();
    plat::post_message(hwnd, plat::wm_keydown, vk, 1);
    plat::post_message(hwnd, plat::wm_keyup, vk, static_cast<plat::LParam>(0xC0000001u));
}
