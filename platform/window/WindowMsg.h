// Window-message numbers and the parameter bits the engine reads, kept as
// the Windows platform defined them, and the message record of the pump.
#pragma once

#include "win32/Win32Types.h"

#include <cstdint>

namespace plat {

constexpr uint32_t wm_null = 0x0000;
constexpr uint32_t wm_create = 0x0001;
constexpr uint32_t wm_destroy = 0x0002;
constexpr uint32_t wm_size = 0x0005;
constexpr uint32_t wm_activate = 0x0006;
constexpr uint32_t wm_setfocus = 0x0007;
constexpr uint32_t wm_killfocus = 0x0008;
constexpr uint32_t wm_paint = 0x000F;
constexpr uint32_t wm_close = 0x0010;
constexpr uint32_t wm_quit = 0x0012;
constexpr uint32_t wm_erasebkgnd = 0x0014;
constexpr uint32_t wm_activateapp = 0x001C;
constexpr uint32_t wm_inputlangchange = 0x0051;
constexpr uint32_t wm_keydown = 0x0100;
constexpr uint32_t wm_keyup = 0x0101;
constexpr uint32_t wm_char = 0x0102;
// On Windows a key pressed while Alt is held comes as the sys form, so a handler that tests
// wm_keydown alone misses Alt combinations.
constexpr uint32_t wm_syskeydown = 0x0104;
constexpr uint32_t wm_syskeyup = 0x0105;
constexpr uint32_t wm_syschar = 0x0106;
constexpr uint32_t wm_ime_startcomposition = 0x010D;
constexpr uint32_t wm_ime_endcomposition = 0x010E;
constexpr uint32_t wm_ime_composition = 0x010F;
constexpr uint32_t wm_syscommand = 0x0112;
constexpr uint32_t wm_mousemove = 0x0200;
constexpr uint32_t wm_lbuttondown = 0x0201;
constexpr uint32_t wm_lbuttonup = 0x0202;
// By the Windows rules a double click replaces the second press: down, up, dblclk, up. A handler
// that counts presses has to take both kinds.
constexpr uint32_t wm_lbuttondblclk = 0x0203;
constexpr uint32_t wm_rbuttondown = 0x0204;
constexpr uint32_t wm_rbuttonup = 0x0205;
constexpr uint32_t wm_rbuttondblclk = 0x0206;
constexpr uint32_t wm_mbuttondown = 0x0207;
constexpr uint32_t wm_mbuttonup = 0x0208;
constexpr uint32_t wm_mbuttondblclk = 0x0209;
constexpr uint32_t wm_sizing = 0x0214;
constexpr uint32_t wm_ime_setcontext = 0x0281;
constexpr uint32_t wm_ime_notify = 0x0282;
constexpr uint32_t wm_cut = 0x0300;
constexpr uint32_t wm_copy = 0x0301;
constexpr uint32_t wm_paste = 0x0302;

// Activation states (low word of wm_activate's first parameter).
constexpr uint32_t wa_inactive = 0;
constexpr uint32_t wa_active = 1;
// Activation has two nonzero values, so test against wa_inactive rather than for equality with
// wa_active.
constexpr uint32_t wa_clickactive = 2;

// wm_size kinds.
constexpr uint32_t size_restored = 0;
constexpr uint32_t size_minimized = 1;

// Button and modifier bits of the mouse messages' first parameter.
constexpr uint32_t mk_lbutton = 0x01;
// The bits combine: a left drag with Shift held carries 0x01 | 0x04 = 0x05, so mask them instead
// of comparing the whole value.
constexpr uint32_t mk_rbutton = 0x02;
constexpr uint32_t mk_shift = 0x04;
constexpr uint32_t mk_control = 0x08;
constexpr uint32_t mk_mbutton = 0x10;

// Key data bits of the key and character messages.
constexpr uint32_t kd_extended = 1u << 24;
constexpr uint32_t kd_context = 1u << 29;    // Alt held
constexpr uint32_t kd_previous = 1u << 30;   // key was down before
// On Windows a release carries kd_previous as well as this bit, so kd_previous alone does not mean
// auto-repeat.
constexpr uint32_t kd_transition = 1u << 31; // key is being released

// Virtual keys.
constexpr uint8_t vk_back = 0x08;
constexpr uint8_t vk_tab = 0x09;
constexpr uint8_t vk_return = 0x0D;
constexpr uint8_t vk_shift = 0x10;
constexpr uint8_t vk_control = 0x11;
constexpr uint8_t vk_menu = 0x12;
constexpr uint8_t vk_pause = 0x13;
constexpr uint8_t vk_capital = 0x14;
constexpr uint8_t vk_escape = 0x1B;
constexpr uint8_t vk_space = 0x20;
constexpr uint8_t vk_prior = 0x21;
constexpr uint8_t vk_next = 0x22;
constexpr uint8_t vk_end = 0x23;
constexpr uint8_t vk_home = 0x24;
constexpr uint8_t vk_left = 0x25;
constexpr uint8_t vk_up = 0x26;
constexpr uint8_t vk_right = 0x27;
constexpr uint8_t vk_down = 0x28;
constexpr uint8_t vk_snapshot = 0x2C;
constexpr uint8_t vk_insert = 0x2D;
constexpr uint8_t vk_delete = 0x2E;
constexpr uint8_t vk_lwin = 0x5B;
constexpr uint8_t vk_rwin = 0x5C;
constexpr uint8_t vk_apps = 0x5D;
// The keypad digits run on from here without gaps: digit 7 is 0x60 + 7 = 0x67.
constexpr uint8_t vk_numpad0 = 0x60;
constexpr uint8_t vk_multiply = 0x6A;
constexpr uint8_t vk_add = 0x6B;
constexpr uint8_t vk_subtract = 0x6D;
constexpr uint8_t vk_decimal = 0x6E;
constexpr uint8_t vk_divide = 0x6F;
// The function keys are consecutive, Fn being vk_f1 + n - 1; F10 gives 0x70 + 9 = 0x79.
constexpr uint8_t vk_f1 = 0x70;
constexpr uint8_t vk_f10 = 0x79;
constexpr uint8_t vk_numlock = 0x90;
constexpr uint8_t vk_scroll = 0x91;
// The characters beside the oem codes are those of the unshifted keys on a US layout; text should
// come from wm_char instead.
constexpr uint8_t vk_oem_1 = 0xBA;    // ;
constexpr uint8_t vk_oem_plus = 0xBB; // =
constexpr uint8_t vk_oem_comma = 0xBC;
constexpr uint8_t vk_oem_minus = 0xBD;
constexpr uint8_t vk_oem_period = 0xBE;
constexpr uint8_t vk_oem_2 = 0xBF;   // /
constexpr uint8_t vk_oem_3 = 0xC0;   // `
constexpr uint8_t vk_oem_4 = 0xDB;   // [
constexpr uint8_t vk_oem_5 = 0xDC;   // backslash
constexpr uint8_t vk_oem_6 = 0xDD;   // ]
constexpr uint8_t vk_oem_7 = 0xDE;   // '
constexpr uint8_t vk_oem_102 = 0xE2; // < > |

// One message of the queue.
struct Msg
{
    WindowHandle hwnd;
    uint32_t message;
    // What the two parameters hold depends on message, so look at that first.
    WParam wparam;
    LParam lparam;
    uint32_t time;
};

// Packs two 16-bit halves, such as a mouse position: make_lparam(-1, 2) gives 0x0002FFFF. Readers
// must sign-extend each half to get -1 back, and a value beyond 16 bits wraps: 70000 becomes 4464.
constexpr LParam make_lparam(int lo, int hi)
{
    // Narrowing to 16 bits first stops a negative lo from filling the upper half with ones.
    // Widening hi to unsigned before the shift keeps a value of 0x8000 or more out of int's sign
    // bit.
    return static_cast<LParam>((static_cast<uint32_t>(static_cast<uint16_t>(lo)) |
                                (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16)));
}

} // namespace plat
