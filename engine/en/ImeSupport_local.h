// The module state of the input-method support, shared by its parts
// (ImeSupport.cpp, ImeSupport_compose.cpp, ImeSupport_text.cpp); not for other
// callers. Main thread only.
#pragma once

#include "en/ImeSupport.h"
#include "window/Ime.h"

#include <cstdint>

namespace ime_local {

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
inline InputContext no_context(WindowHandle)
{
    return nullptr;
}
inline int32_t no_release(WindowHandle, InputContext)
{
    return 0;
}
inline InputContext no_associate(WindowHandle, InputContext)
{
    // Stands for "nothing was associated before", so a caller that saves the result gets null.
    return nullptr;
}
inline int32_t no_composition(InputContext, uint32_t, void*, uint32_t)
{
    // An error code and not 0, because the real function answers 0 for an empty composition
    // string, and callers must be able to tell the two apart.
    return plat::imm_error_general;
}
inline int32_t no_notify(InputContext, uint32_t, uint32_t, uint32_t)
{
    return 0;
}
inline uint32_t no_candidates(InputContext, uint32_t, void*, uint32_t)
{
    return 0;
}
inline int32_t no_open_status(InputContext)
{
    // 0 reads as a closed input method.
    return 0;
}
inline int32_t no_conversion(InputContext, uint32_t*, uint32_t*)
{
    // Reports failure and leaves both outputs unwritten, so callers must test the result before
    // they read them.
    return 0;
}
inline uint32_t no_file_name(uint32_t, char*, uint32_t)
{
    return 0;
}
inline int32_t no_ime(uint32_t)
{
    return 0;
}
inline uint32_t no_version_size(const char*, uint32_t*)
{
    return 0;
}
inline int32_t no_version(const char*, uint32_t, uint32_t, void*)
{
    return 0;
}
inline int32_t no_query(const void*, const char*, void**, uint32_t*)
{
    // Neither output is written here; the 0 has to be checked before the pointer is followed.
    return 0;
}

// Slots filled with a fallback can be called without a null test, before loading as well as after
// a library failed to load. The two reading functions at the end are the exception: test them for
// null before each call.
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

// Overwrites the slot when the lookup succeeds and otherwise leaves what it held, which for a
// fresh Bound is the fallback. Nothing checks that the named export has the signature F, so the
// name and the slot must be paired correctly at the call.
template <typename F> void bind(plat::ImeLibrary lib, F& slot, const char* name)
{
    if (plat::ImeProc p = plat::ime_proc(lib, name))
        slot = reinterpret_cast<F>(p);
}

// Full layout values whose low word is the language: 0xE0080404 gives 0x0404 through language_of
// and 0x04, lang_chinese, through primary_of.
constexpr uint32_t layout_cht_1 = 0xE0080404;
constexpr uint32_t layout_cht_2 = 0xE0090404;
constexpr uint32_t layout_chs = 0xE00E0804;
// Primary languages, to be compared with primary_of; language_of still carries the sublanguage
// bits and would not match.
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
    // Two units and a terminator; language_text reads at most two.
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
    // candidate_text hands out rows 0 to count - 1, so count must not exceed max_candidates.
    char16_t entries[ImeSupport::max_candidates][ImeSupport::candidate_chars] = {};
    int32_t count = 0;
    int32_t selected = -1;
    int32_t page_size = 0;
    WideString horizontal;
    // The selected span inside horizontal. horizontal_candidate_text passes it on unchanged, even
    // when the text itself was cut to fit the caller's buffer.
    int32_t horizontal_start = 0, horizontal_length = 0;
    WideString reading;
    int32_t reading_selected = 0;

    int32_t key_shift = -1, key_ctrl = -1, key_alt = -1;
};

extern State st;

inline uint16_t language_of(uint32_t layout)
{
    return static_cast<uint16_t>(layout & 0xFFFF);
}
inline uint16_t primary_of(uint32_t layout)
{
    // The low ten bits are the primary language and the six above them the sublanguage, so 0x0404
    // and 0x0804 both give 0x04.
    return language_of(layout) & 0x3FF;
}
inline bool traditional(uint32_t layout)
{
    const uint16_t lang = language_of(layout);
    // Chinese counts as traditional unless it is 0x0804 (mainland China) or 0x1004 (Singapore);
    // 0x0404 and 0x0C04 pass.
    return primary_of(layout) == lang_chinese && lang != 0x0804 && lang != 0x1004;
}
inline bool simplified(uint32_t layout)
{
    // Defined as the remainder, so a Chinese layout is exactly one of the two and another language
    // is neither.
    return primary_of(layout) == lang_chinese && !traditional(layout);
}
inline uint32_t version_of(uint32_t id)
{
    // For example 0x04020000 gives 0x0402, version 4.2, so results compare in order as plain
    // numbers.
    return id >> 16; // major in the high byte, minor in the low
}

inline uint32_t u16_length(const char16_t* s, uint32_t max)
{
    uint32_t n = 0;
    // The bound is tested before the unit is read, so an array of exactly max units needs no
    // terminator.
    while (n < max && s[n])
        ++n;
    return n;
}

// Units of candidate entry j before its terminator.
uint32_t entry_length(int32_t j);

} // namespace ime_local
