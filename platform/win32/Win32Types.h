// Numbers the engine computes with, kept as the Windows platform defined
// them: wait results, message-box styles and answers, the path limit.
#pragma once

#include <cstdint>

namespace plat {

constexpr int max_path = 260;

// Results of the waits: 0..n-1 a signalled handle, then these.
constexpr uint32_t wait_object_0 = 0;
constexpr uint32_t wait_abandoned_0 = 128;
constexpr uint32_t wait_io_completion = 192;
constexpr uint32_t wait_timeout = 258;
constexpr uint32_t wait_failed = 0xFFFFFFFFu;
constexpr uint32_t infinite = 0xFFFFFFFFu;
constexpr int max_wait_objects = 64;

// Message-box style bits.
constexpr uint32_t mb_ok = 0x0;
constexpr uint32_t mb_okcancel = 0x1;
constexpr uint32_t mb_abortretryignore = 0x2;
constexpr uint32_t mb_yesnocancel = 0x3;
constexpr uint32_t mb_yesno = 0x4;
constexpr uint32_t mb_retrycancel = 0x5;
constexpr uint32_t mb_type_mask = 0xF;
constexpr uint32_t mb_iconerror = 0x10;
constexpr uint32_t mb_iconquestion = 0x20;
constexpr uint32_t mb_iconwarning = 0x30;
constexpr uint32_t mb_iconinformation = 0x40;
constexpr uint32_t mb_icon_mask = 0xF0;
constexpr uint32_t mb_defbutton2 = 0x100;
constexpr uint32_t mb_defbutton3 = 0x200;
constexpr uint32_t mb_defbutton_mask = 0xF00;
constexpr uint32_t mb_taskmodal = 0x2000;

// Message-box answers.
constexpr int id_ok = 1;
constexpr int id_cancel = 2;
constexpr int id_abort = 3;
constexpr int id_retry = 4;
constexpr int id_ignore = 5;
constexpr int id_yes = 6;
constexpr int id_no = 7;

using WindowHandle = void*;

} // namespace plat

namespace plat {
// Window-message parameter and result types.
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;
} // namespace plat
