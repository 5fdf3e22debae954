// Fatal signals as structured exceptions: segmentation fault, bus error,
// illegal instruction, floating-point exception and abort reach one handler
// on an alternate signal stack, described in the Windows exception terms the
// crash report prints (code, address, access parameters, registers).
//
// Everything the handler may call below is async-signal-safe: no
// allocation, no locks, raw system calls only; what needs allocation is
// prepared when the handler is armed. A fault inside the handler, or a
// handler that does not finish within its watchdog time, ends the process
// with the original signal's default action, so a crash never hangs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Exception codes in the numbering the report shows.
constexpr uint32_t exception_access_violation = 0xC0000005;
constexpr uint32_t exception_in_page_error = 0xC0000006;
constexpr uint32_t exception_illegal_instruction = 0xC000001D;
constexpr uint32_t exception_float_divide_by_zero = 0xC000008E;
constexpr uint32_t exception_float_inexact = 0xC000008F;
constexpr uint32_t exception_float_invalid = 0xC0000090;
constexpr uint32_t exception_float_overflow = 0xC0000091;
constexpr uint32_t exception_float_underflow = 0xC0000093;
constexpr uint32_t exception_int_divide_by_zero = 0xC0000094;
constexpr uint32_t exception_int_overflow = 0xC0000095;
constexpr uint32_t exception_fatal_app_exit = 0x40000015;

// The faulting context's registers (x86-64).
struct CrashRegisters
{
    uint64_t rax, rbx, rcx, rdx, rsi, rdi, rsp, rbp;
    uint64_t r8, r9, r10, r11, r12, r13, r14, r15;
    uint64_t rip, eflags;
};

struct CrashInfo
{
    int signal;
    uint32_t code;
    uint64_t address;     // the faulting instruction
    uint32_t param_count; // 2 for an access violation
    uint64_t params[2];   // 0 read / 1 write, the address accessed
    CrashRegisters regs;
};

using CrashHandler = void (*)(const CrashInfo& info);

// Installs the handler for the five fatal signals and gives the calling
// thread its alternate signal stack. When the handler returns the process
// ends with the signal's default action. False when nothing could be armed.
bool crash_signals_arm(CrashHandler handler);
// Restores the default actions.
void crash_signals_disarm();
// Ends the process by the signal's default action.
[[noreturn]] void crash_die(int signal);
// From inside the handler: ends the process (as crash_die of the signal
// being handled) when the handler is still running after seconds; 0 stops
// the watchdog.
void crash_watchdog(unsigned seconds);

// Copies n bytes from address; false (and nothing promised in out) when
// any of them cannot be read.
bool crash_read_memory(uint64_t address, void* out, size_t n);

// The process's mappings, read from the kernel's list; file-backed runs of
// one path make a module.
struct CrashMap
{
    static constexpr int max_regions = 4096;
    static constexpr int max_modules = 512;
    static constexpr int path_size = 260;
    struct Region
    {
        uint64_t start, end;
        bool executable;
    };
    struct Module
    {
        uint64_t base, end;
        char path[path_size];
    };
    Region regions[max_regions];
    int region_count;
    Module modules[max_modules];
    int module_count;
};
// False when the list cannot be read; what was read stays.
bool crash_read_map(CrashMap* map);

struct CrashTime
{
    int year, month, day, hour, minute, second;
};
// Local time now; the zone's offset is the one at arm time.
void crash_local_time(CrashTime* out);
// Local last-write time of a file that can be opened.
bool crash_file_time(const char* path, CrashTime* out);

// Creates or replaces the file with the bytes.
bool crash_write_file(const char* path, const void* bytes, size_t n);
bool crash_folder_writable(const char* folder);
// Creates the folder; one that exists already is fine.
bool crash_make_folder(const char* folder);
// Writes the text to standard error.
void crash_print(const char* text);

// Runs the program prepared by crash_prepare_child with the bytes on its
// standard input and waits for it: its exit code, -1 when it could not run
// or ended by a signal.
int crash_run_child(const void* bytes, size_t n);
// Not signal time: the program and its arguments (copied) for crash_run_child.
bool crash_prepare_child(const char* path, const char* const* args, int arg_count);

// Not signal time: the running system's version numbers.
void system_version(int* major, int* minor, int* build);

} // namespace plat
