#include "window/Ime.h"

#include "window/TextConvert.h"
#include "window/Window.h"

#include <SDL.h>

#include <cstring>

namespace plat {

namespace {

struct Context
{
    ImeComposition comp;
    bool attached = true;
};

Context& ctx_state()
{
    static Context c;
    return c;
}

bool library_missing = false;
char imm32_module; // the handle of the stand-in library

// Leaves result alone, so a finished text can still be read after the composition has closed.
void end_composition(Context& c)
{
    c.comp.composing = false;
    c.comp.text.clear();
    c.comp.cursor = 0;
}

// Handles are compared, not dereferenced, so null or a foreign pointer is turned away.
Context* context_of(InputContext ctx)
{
    return ctx == &ctx_state() ? &ctx_state() : nullptr;
}

// A string of the composition into buf; bytes 0 asks for the size.
int32_t copy_string(const std::u16string& s, void* buf, uint32_t bytes)
{
    // Sizes are in bytes and no terminating zero is written. The size query comes first, so it
    // works with a null buf. Clearing the low bit avoids half a character unit: 6 bytes needed and
    // 5 offered copies 4.
    const uint32_t need = static_cast<uint32_t>(s.size() * sizeof(char16_t));
    if (bytes == 0)
        return static_cast<int32_t>(need);
    if (!buf)
        return imm_error_general;
    const uint32_t n = (need < bytes ? need : bytes) & ~1u;
    std::memcpy(buf, s.data(), n);
    return static_cast<int32_t>(n);
}

struct Export
{
    const char* name;
    ImeProc fn;
};

template <typename F> ImeProc as_proc(F f)
{
    return reinterpret_cast<ImeProc>(f);
}

const Export imm32_exports[] = {
    {"ImmGetContext", as_proc(&imm_get_context)},
    {"ImmReleaseContext", as_proc(&imm_release_context)},
    {"ImmAssociateContext", as_proc(&imm_associate_context)},
    {"ImmGetCompositionStringW", as_proc(&imm_get_composition_string)},
    {"ImmNotifyIME", as_proc(&imm_notify_ime)},
};

} // namespace

const ImeComposition& ime_composition()
{
    return ctx_state().comp;
}

void ime_reset()
{
    ctx_state() = Context{};
}

void ime_on_editing(const char* utf8, int32_t start, ImePost post)
{
    Context& c = ctx_state();
    std::u16string text = utf8_to_utf16(utf8);
    if (text.empty()) {
        // An emptied composition is a cancelled one.
        if (c.comp.composing) {
            end_composition(c);
            post(wm_ime_endcomposition, 0, 0);
        }
        return;
    }
    // The start message goes out once per composition, ahead of its first text; later edits post
    // only the change.
    if (!c.comp.composing) {
        c.comp.composing = true;
        post(wm_ime_startcomposition, 0, 0);
    }
    // Text and cursor are stored before the message is posted, so its handler reads the new
    // values. The cursor is held within 0 to len.
    c.comp.text = text;
    const int32_t len = static_cast<int32_t>(text.size());
    c.comp.cursor = start < 0 ? 0 : (start > len ? len : start);
    post(wm_ime_composition, text.back(), gcs_compstr | gcs_cursorpos);
}

bool ime_on_text(const char* utf8, ImePost post)
{
    Context& c = ctx_state();
    // False means that no composition was open and the text was not taken. An empty text during a
    // composition is taken but leaves it open.
    if (!c.comp.composing)
        return false;
    std::u16string text = utf8_to_utf16(utf8);
    if (text.empty())
        return true;
    // Ended first, so handlers of both messages find the composition closed and the final text in
    // result.
    end_composition(c);
    c.comp.result = text;
    post(wm_ime_composition, text.back(), gcs_resultstr);
    post(wm_ime_endcomposition, 0, 0);
    return true;
}

InputContext imm_get_context(WindowHandle hwnd)
{
    if (!hwnd || hwnd != get_focus() || !ctx_state().attached)
        return nullptr;
    return &ctx_state();
}

int32_t imm_release_context(WindowHandle, InputContext ctx)
{
    return context_of(ctx) ? 1 : 0;
}

InputContext imm_associate_context(WindowHandle hwnd, InputContext ctx)
{
    if (!hwnd || hwnd != get_focus())
        return nullptr;
    Context& c = ctx_state();
    // Returns the previous association, so a caller can pass null to detach and later hand this
    // value back to attach again. Repeating the current state does not touch SDL's text input.
    InputContext old = c.attached ? &c : nullptr;
    const bool attach = context_of(ctx) != nullptr;
    if (attach != c.attached) {
        c.attached = attach;
        // Without a context the input method is off and keys type plain characters.
        if (attach) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
            end_composition(c);
        }
    }
    return old;
}

int32_t imm_get_composition_string(InputContext ctx, uint32_t index, void* buf, uint32_t bytes)
{
    Context* c = context_of(ctx);
    if (!c)
        return imm_error_general;
    switch (index) {
    case gcs_compstr:
        return copy_string(c->comp.text, buf, bytes);
    case gcs_resultstr:
        return copy_string(c->comp.result, buf, bytes);
    // The cursor is the return value itself; buf and bytes are ignored.
    case gcs_cursorpos:
        return c->comp.cursor;
    case gcs_compattr:
    case gcs_compclause:
        return 0; // SDL reports neither
    default:
        return imm_error_general;
    }
}

int32_t imm_notify_ime(InputContext ctx, uint32_t action, uint32_t index, uint32_t)
{
    Context* c = context_of(ctx);
    if (!c)
        return 0;
    if (action == ni_closecandidate)
        return 1;
    if (action != ni_compositionstr || index != cps_cancel)
        return 0;
    // Closed before the restart below, so that an empty editing event caused by it finds nothing
    // composing and posts no second end message.
    if (c->comp.composing) {
        end_composition(*c);
        post_message(get_focus(), wm_ime_endcomposition, 0, 0);
    }
    // Restarting text input makes SDL's input method drop what it holds.
    if (c->attached && SDL_IsTextInputActive()) {
        SDL_StopTextInput();
        SDL_StartTextInput();
    }
    return 1;
}

ImeLibrary ime_load_library(const char* name)
{
    // The missing flag affects loading only; a handle obtained earlier still works in ime_proc.
    if (!library_missing && name && SDL_strcasecmp(name, "imm32.dll") == 0)
        return &imm32_module;
    return nullptr;
}

// The handle is the address of a static byte, so there is nothing to release.
void ime_free_library(ImeLibrary) {}

ImeProc ime_proc(ImeLibrary lib, const char* name)
{
    if (lib != &imm32_module || !name)
        return nullptr;
    // Names match case-sensitively, unlike the library name. The result has a generic type, so
    // callers must cast it back to the function's real signature before calling.
    for (const Export& e : imm32_exports)
        if (std::strcmp(e.name, name) == 0)
            return e.fn;
    return nullptr;
}

void ime_set_library_missing(bool missing)
{
    library_missing = missing;
}

uint32_t get_keyboard_layout()
{
    return 0x04090409;
}

bool get_locale_abbrev_language(uint16_t language, char* out, int32_t size)
{
    // Four bytes are needed for three letters and the zero. The accepted language equals the low
    // word of get_keyboard_layout; for others out is left untouched.
    if (language != 0x0409 || !out || size < 4)
        return false;
    std::memcpy(out, "ENU", 4);
    return true;
}

} // namespace plat
