// The input method of the window. SDL's text-editing events are the
// composition of the window's one input context; the window layer turns
// them into the composition messages, and the engine reads the texts back
// through the input-method functions below, bound by their system names
// (ime_proc). What SDL cannot tell (candidate and reading lists, open and
// conversion status, the IME's own file, version records) is not offered,
// so the caller keeps its fallbacks. Main thread only.
#pragma once

#include "window/WindowMsg.h"

#include <cstdint>
#include <string>

namespace plat {

using InputContext = void*;
using ImeLibrary = void*;

// Parts of a composition that wm_ime_composition reports changed, and the
// indexes of imm_get_composition_string.
constexpr uint32_t gcs_compstr = 0x0008;
constexpr uint32_t gcs_compattr = 0x0010;
constexpr uint32_t gcs_compclause = 0x0020;
constexpr uint32_t gcs_cursorpos = 0x0080;
constexpr uint32_t gcs_resultstr = 0x0800;
constexpr int32_t imm_error_nodata = -1;
constexpr int32_t imm_error_general = -2;

// wm_ime_notify kinds (first parameter).
constexpr uint32_t imn_closestatuswindow = 0x0001;
constexpr uint32_t imn_changecandidate = 0x0003;
constexpr uint32_t imn_closecandidate = 0x0004;
constexpr uint32_t imn_opencandidate = 0x0005;
constexpr uint32_t imn_setconversionmode = 0x0006;
constexpr uint32_t imn_setopenstatus = 0x0008;
constexpr uint32_t imn_private = 0x000E;

// imm_notify_ime actions.
constexpr uint32_t ni_closecandidate = 0x0011;
constexpr uint32_t ni_compositionstr = 0x0015;
constexpr uint32_t cps_cancel = 0x0004;

// Conversion-mode bit: native (not alphanumeric) input.
constexpr uint32_t ime_cmode_native = 0x0001;

// The composition of the one input context, in 16-bit characters.
struct ImeComposition
{
    bool composing = false;
    std::u16string text;   // being composed
    int32_t cursor = 0;    // in characters of text
    std::u16string result; // last finished text
};
const ImeComposition& ime_composition();

// Window layer: a new window starts with its context attached and nothing composed.
void ime_reset();
// SDL's editing text (UTF-8) and cursor; each message it makes goes to post.
using ImePost = void (*)(uint32_t msg, WParam wparam, LParam lparam);
void ime_on_editing(const char* utf8, int32_t start, ImePost post);
// A finished text. False when nothing was being composed: the text is then
// plain typing and the caller makes the characters.
bool ime_on_text(const char* utf8, ImePost post);

// The input-method functions, as the engine calls them.
using ImmGetContextFn = InputContext (*)(WindowHandle hwnd);
using ImmReleaseContextFn = int32_t (*)(WindowHandle hwnd, InputContext ctx);
// Returns the context attached before; null detaches (typing then gives plain characters).
using ImmAssociateContextFn = InputContext (*)(WindowHandle hwnd, InputContext ctx);
// Bytes written (bytes 0: bytes needed), the cursor for gcs_cursorpos, or an imm_error_.
using ImmGetCompositionStringWFn = int32_t (*)(InputContext ctx, uint32_t index, void* buf,
                                               uint32_t bytes);
using ImmNotifyImeFn = int32_t (*)(InputContext ctx, uint32_t action, uint32_t index,
                                   uint32_t value);

InputContext imm_get_context(WindowHandle hwnd);
int32_t imm_release_context(WindowHandle hwnd, InputContext ctx);
InputContext imm_associate_context(WindowHandle hwnd, InputContext ctx);
int32_t imm_get_composition_string(InputContext ctx, uint32_t index, void* buf, uint32_t bytes);
// Cancelling drops the composition (it ends with wm_ime_endcomposition);
// closing the candidate list is accepted and does nothing.
int32_t imm_notify_ime(InputContext ctx, uint32_t action, uint32_t index, uint32_t value);

// The libraries by their system names: "imm32.dll" is the one offered.
ImeLibrary ime_load_library(const char* name);
void ime_free_library(ImeLibrary lib);
// A function of a loaded library by its system name; null when it lacks it.
using ImeProc = void (*)();
ImeProc ime_proc(ImeLibrary lib, const char* name);
// Tests make the input-method library look missing.
void ime_set_library_missing(bool missing);

// The keyboard layout in use (language in the low word); always US English.
uint32_t get_keyboard_layout();
// The three-letter abbreviated name of a language; false when unknown.
bool get_locale_abbrev_language(uint16_t language, char* out, int32_t size);

} // namespace plat
