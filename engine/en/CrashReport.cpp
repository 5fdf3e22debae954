/*
 * Gathers paths, system version and dialog choice into static storage while the program is
 * healthy, then turns a crash into text using those buffers. arm fills them and hooks on_crash
 * last; on_crash calls handle, where build_text fills g_text, write_report saves it and the child
 * program is given the same bytes. The snapshot of mappings in g_map is shared by the stack walk
 * and the module lookup, and is read again for each report. Addresses taken from the crashed state
 * are read through crash_read_memory and not dereferenced, since they may point nowhere.
 */
#include "en/CrashReport.h"

#include "en/UserFolder.h"

#include "win32/MsgBox.h"
#include "win32/Path.h"
#include "window/Window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

CrashReport crash_report;

namespace {

using Path = char[CrashReport::path_size];

// Everything the handler reads is prepared at arm time.
char g_text[CrashReport::text_size];
Path g_program;
Path g_stem;   // the program's path without its extension
Path g_folder; // the program's folder
Path g_user_levels[3];
Path g_user_stem; // the user folder and the program's name without extension
Path g_report_file;
int g_version[3];
bool g_dialog = false;
plat::CrashMap g_map;

// Seconds the handler may take for the report, each box hook, the dialog.
constexpr unsigned report_seconds = 30;
constexpr unsigned hook_seconds = 10;
constexpr unsigned dialog_seconds = 900;

// Cuts src to 1023 bytes and always ends it with a zero. The std::string argument limits its use
// to arm time.
void copy_path(char* dst, const std::string& src)
{
    size_t n = src.size() < CrashReport::path_size - 1 ? src.size() : CrashReport::path_size - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = 0;
}

void refresh_map()
{
    plat::crash_read_map(&g_map);
}

// Tells the stack walk whether a value can be a code address. Regions are half-open, and an
// address outside all of them, or an empty map, gives false, which ends the walk.
bool is_executable(uint64_t address)
{
    for (int i = 0; i < g_map.region_count; ++i) {
        const plat::CrashMap::Region& r = g_map.regions[i];
        if (address >= r.start && address < r.end)
            return r.executable;
    }
    return false;
}

void add_date(CrashText& t, const plat::CrashTime& when)
{
    t.add_dec(when.month, 2);
    t.add_char('/');
    t.add_dec(when.day, 2);
    t.add_char('/');
    t.add_dec(when.year);
}

void add_register_line(CrashText& t, const char* const names[4], const uint64_t values[4])
{
    t.add("\r\n");
    for (int i = 0; i < 4; ++i) {
        if (i)
            t.add("  ");
        t.add(names[i]);
        t.add_hex(values[i], 16);
    }
}

void registers_text(CrashText& t, const plat::CrashRegisters& r)
{
    t.add("\r\nRegisters:");
    static const char* const n1[4] = {"RAX: ", "RBX: ", "RCX: ", "RDX: "};
    static const char* const n2[4] = {"RSI: ", "RDI: ", "RSP: ", "RBP: "};
    static const char* const n3[4] = {"R8:  ", "R9:  ", "R10: ", "R11: "};
    static const char* const n4[4] = {"R12: ", "R13: ", "R14: ", "R15: "};
    const uint64_t v1[4] = {r.rax, r.rbx, r.rcx, r.rdx};
    const uint64_t v2[4] = {r.rsi, r.rdi, r.rsp, r.rbp};
    const uint64_t v3[4] = {r.r8, r.r9, r.r10, r.r11};
    const uint64_t v4[4] = {r.r12, r.r13, r.r14, r.r15};
    add_register_line(t, n1, v1);
    add_register_line(t, n2, v2);
    add_register_line(t, n3, v3);
    add_register_line(t, n4, v4);
    t.add("\r\nRIP: ");
    t.add_hex(r.rip, 16);
    t.add("  EFlags: ");
    t.add_hex(r.eflags, 8);
}

void instruction_text(CrashText& t, uint64_t address)
{
    t.add("\r\nInstruction: ");
    uint8_t bytes[16];
    bool all = plat::crash_read_memory(address, bytes, sizeof bytes);
    for (int i = 0; i < 16; ++i) {
        // Bytes that cannot be read show as "??".
        bool ok = all || plat::crash_read_memory(address + static_cast<uint64_t>(i), &bytes[i], 1);
        t.add_char(' ');
        if (ok)
            t.add_hex(bytes[i], 2);
        else
            t.add("??");
    }
}

// Tries the program's folder, then the user folder. g_report_file is set only after a successful
// write, so it never names a file that failed.
bool write_report(int length)
{
    Path name;
    size_t n = static_cast<size_t>(length) + 1; // the text and one zero byte
    if (plat::crash_folder_writable(g_folder) &&
        CrashReport::report_file_name(name, sizeof name, false) &&
        plat::crash_write_file(name, g_text, n)) {
        std::memcpy(g_report_file, name, sizeof name);
        return true;
    }
    if (!g_user_stem[0])
        return false;
    // The levels run from the outermost folder inward, as each needs its parent. Results are not
    // checked here; the write that follows decides.
    for (const Path& level : g_user_levels)
        if (level[0])
            plat::crash_make_folder(level);
    if (CrashReport::report_file_name(name, sizeof name, true) &&
        plat::crash_write_file(name, g_text, n)) {
        std::memcpy(g_report_file, name, sizeof name);
        return true;
    }
    return false;
}

void on_crash(const plat::CrashInfo& info)
{
    CrashReport::handle(nullptr, &info, 1, 1);
}

} // namespace

void CrashText::add(const char* text)
{
    while (*text)
        add_char(*text++);
}

// Keeps the last byte for the zero: a buffer of 8 takes 7 characters, and the eighth is dropped
// and sets overflowed_, which stays set.
void CrashText::add_char(char c)
{
    if (len_ >= size_ - 1) {
        overflowed_ = true;
        return;
    }
    buf_[len_++] = c;
    buf_[len_] = 0;
}

// Digits come out lowest first, so they are collected in tmp and emitted backwards. 0x1F with 4
// digits collects F, 1, pads two zeros and gives 001F. The do loop makes zero yield one digit, and
// a value longer than digits is not cut.
void CrashText::add_hex(uint64_t value, int digits)
{
    char tmp[16];
    int n = 0;
    do {
        tmp[n++] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value && n < 16);
    for (int i = n; i < digits; ++i)
        add_char('0');
    while (n > 0)
        add_char(tmp[--n]);
}

void CrashText::add_dec(int64_t value, int digits)
{
    // Negating as unsigned keeps the most negative value well defined. The sign does not count as
    // a digit: -5 with digits 2 gives -05.
    uint64_t v = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (value < 0)
        add_char('-');
    char tmp[20];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    for (int i = n; i < digits; ++i)
        add_char('0');
    while (n > 0)
        add_char(tmp[--n]);
}

void CrashText::drop_front(int n)
{
    if (n > len_)
        n = len_;
    // The ranges overlap, hence memmove; the extra byte carries the ending zero along.
    std::memmove(buf_, buf_ + n, static_cast<size_t>(len_ - n) + 1);
    len_ -= n;
}

void CrashReport::bind_debug_help()
{
    // The mappings list stands in for the module snapshot; there is no
    // minidump writer to look up.
    module_list_bound_ = plat::crash_read_map(&g_map) ? 1 : 0;
}

// Splits the program path for later use: "/opt/game/play.bin" gives the folder "/opt/game" and the
// stem "/opt/game/play". It allocates, so it must run before a crash, not during one.
bool CrashReport::arm(const char* program_path)
{
    std::string program = program_path ? std::string(program_path) : plat::program_path();
    copy_path(g_program, program);
    size_t slash = program.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".")
                         : slash == 0               ? std::string(1, '/')
                                                    : program.substr(0, slash);
    copy_path(g_folder, folder);
    // Only a real extension is cut from the name: our program has none.
    std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
    // A dot in first place is no extension: ".play" stays whole.
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    copy_path(g_stem,
              (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + name);

    std::string docs = plat::documents_folder();
    // With no documents folder g_user_stem is not filled; while it is empty, write_report has no
    // second place to try.
    if (!docs.empty()) {
        std::string games = plat::resolve_path(docs + "\\My Games");
        std::string tavrin = plat::resolve_path(docs + "\\My Games\\Tavrin");
        copy_path(g_user_levels[0], docs);
        copy_path(g_user_levels[1], games);
        copy_path(g_user_levels[2], tavrin);
        copy_path(g_user_stem, tavrin + "/" + name);
    }
    plat::system_version(&g_version[0], &g_version[1], &g_version[2]);

    if (const char* host = std::getenv("TAVRIN_BUGREPORT_HOST"))
        std::snprintf(server_host, sizeof server_host, "%s", host);
    const char* args[1] = {server_host};
    // A headless run does not prepare the child at all. Otherwise the dialog is used only if the
    // preparation succeeded.
    g_dialog = !plat::is_headless() &&
               plat::crash_prepare_child((folder + "/tavrin-bugreport").c_str(), args, 1);
    g_report_file[0] = 0;
    refresh_map();
    // Armed last, so that a signal arriving at once finds the paths, the map and the dialog choice
    // ready.
    return plat::crash_signals_arm(on_crash);
}

// Each stage sets the watchdog anew, so a stuck hook is held to its own short limit while the
// player gets the long one. The dialog receives g_text itself and therefore works even when no
// file could be written.
void CrashReport::handle(void*, const plat::CrashInfo* info, int write_file, int)
{
    plat::crash_watchdog(report_seconds);
    int length = build_text(info, g_text, text_size);
    // The file first: whatever fails later, the report is kept.
    bool written = write_file && write_report(length);
    if (g_dialog) {
        plat::crash_watchdog(hook_seconds);
        before_box_hook();
        // The stopped game may hold the pointer (full screen: the grab); the
        // dialog is another program's window.
        plat::release_pointer();
        plat::crash_watchdog(dialog_seconds);
        plat::crash_run_child(g_text, static_cast<size_t>(length));
        plat::crash_watchdog(hook_seconds);
        after_box_hook();
    } else {
        // Headless: no dialog; the answer is cancel.
        plat::crash_print("[Bug Report] ");
        plat::crash_print(written ? g_report_file : "the report could not be written");
        plat::crash_print("\n");
    }
    plat::crash_watchdog(0);
}

// Every line starts with its line break rather than ending in one, so optional parts can be left
// out freely. A null info skips the exception, instruction and register parts, and the stack walk
// starts from the running code.
int CrashReport::build_text(const plat::CrashInfo* info, char* out, int size)
{
    refresh_map();
    CrashText t(out, size);
    windows_text(t);
    t.add("\r\nProcess:  ");
    t.add(g_program);
    if (info) {
        Path module;
        uint64_t base = 0;
        if (find_module(info->address, module, &base)) {
            t.add("\r\nModule:  ");
            t.add(module);
            plat::CrashTime when;
            if (plat::crash_file_time(module, &when)) {
                t.add("\r\nDate Modified:  ");
                add_date(t, when);
            }
        } else {
            t.add("\r\nException Addr:  ");
            t.add_hex(info->address, 16);
        }
        t.add("\r\nException Code:  ");
        t.add_hex(info->code, 8);
        // For an access violation, params[0] tells write (nonzero) from read and params[1] is the
        // address touched.
        if (info->code == plat::exception_access_violation && info->param_count >= 2) {
            t.add("\r\n");
            t.add(info->params[0] ? "Write" : "Read");
            t.add(" Address:  ");
            t.add_hex(info->params[1], 16);
        }
        instruction_text(t, info->address);
        registers_text(t, info->regs);
    }
    t.add("\r\nCall Stack:");
    stack_text(info, t);
    // Removes the line break that windows_text put before the first line.
    t.drop_front(2);
    return t.length();
}

void CrashReport::windows_text(CrashText& t)
{
    // The kernel's release numbers; there is no service pack.
    t.add("\r\nWindows:  ");
    t.add_dec(g_version[0]);
    t.add_char('.');
    t.add_dec(g_version[1]);
    t.add_char('.');
    t.add_dec(g_version[2]);
    t.add(", SP 0.0");
}

// Copies the whole stored path array, so the caller's buffer must be at least that large. Nothing
// is written when it returns false.
bool CrashReport::find_module(uint64_t address, char* path, uint64_t* base)
{
    if (g_map.module_count == 0)
        refresh_map();
    for (int i = 0; i < g_map.module_count; ++i) {
        const plat::CrashMap::Module& m = g_map.modules[i];
        // One unsigned comparison checks both ends. For a module from 0x1000 to 0x3000, 0x2FFF
        // gives 0x1FFF, below 0x2000, and matches; 0x0800 wraps to a huge number and does not.
        if (address - m.base < m.end - m.base) {
            std::memcpy(path, m.path, sizeof m.path);
            *base = m.base;
            return true;
        }
    }
    return false;
}

// Follows the chain of saved frame pointers: at each link lie the caller's frame pointer and then
// the return address. It ends after max_frames, at an address that is not executable, or at a link
// that cannot be read, so a damaged or circular chain cannot hold it up.
void CrashReport::stack_text(const plat::CrashInfo* info, CrashText& t)
{
    if (g_map.region_count == 0)
        refresh_map();
    uint64_t frame = 0;
    uint64_t ret = 0;
    uint64_t link = 0;
    if (info) {
        ret = info->address;
        link = info->regs.rbp;
    } else {
        // Without a crash record the walk starts at this function's own frame, so the first line
        // is its caller.
        frame = reinterpret_cast<uint64_t>(__builtin_frame_address(0));
        uint64_t record[2];
        if (!plat::crash_read_memory(frame, record, sizeof record))
            return;
        link = record[0];
        ret = record[1];
    }
    // No module is expected at this value, so the first one gets its heading; later frames repeat
    // the heading only when the module changes.
    uint64_t last_base = ~uint64_t{0};
    for (int i = 0; i < max_frames; ++i) {
        if (!is_executable(ret))
            break;
        Path module;
        uint64_t base = 0;
        if (find_module(ret, module, &base)) {
            if (base != last_base) {
                t.add("\r\n");
                t.add_hex(base, 16);
                t.add("  ");
                t.add(module);
                last_base = base;
            }
            t.add("\r\n  +");
            // Offsets are relative to the module: 0x401234 in a module at 0x400000 shows as
            // +00001234.
            t.add_hex(ret - base, 8);
            uint64_t words[7];
            if (i == 0 && info) {
                t.add("  Exception Offset");
            } else if (plat::crash_read_memory(frame, words, sizeof words)) {
                t.add("  (");
                // Words 0 and 1 are the saved frame pointer and the return address; the next five
                // are what the caller had on top of its stack at the call.
                for (int k = 2; k < 7; ++k) {
                    if (k > 2)
                        t.add(", ");
                    t.add_hex(words[k], 1);
                }
                t.add(")");
            }
        } else {
            t.add("\r\n");
            t.add_hex(ret, 16);
        }
        uint64_t record[2];
        if (!plat::crash_read_memory(link, record, sizeof record))
            break;
        frame = link;
        link = record[0];
        ret = record[1];
    }
}

// Hour, minute and second run together, each two digits wide: 9:05:07 becomes 090507.
bool CrashReport::report_file_name(char* out, int size, bool in_user_folder)
{
    const char* stem = in_user_folder ? g_user_stem : g_stem;
    if (!stem[0])
        return false;
    plat::CrashTime now;
    plat::crash_local_time(&now);
    CrashText t(out, size);
    t.add(stem);
    t.add_char('-');
    t.add_dec(now.year);
    t.add_char('-');
    t.add_dec(now.month, 2);
    t.add_char('-');
    t.add_dec(now.day, 2);
    t.add_char('-');
    t.add_dec(now.hour, 2);
    t.add_dec(now.minute, 2);
    t.add_dec(now.second, 2);
    t.add(".dmz");
    // A cut name could lose its time or extension, so it is refused and write_report goes on as
    // after a failed write.
    return !t.overflowed();
}

// Points into static storage, so a later report or another arm changes what the caller sees.
const char* CrashReport::last_report_file()
{
    return g_report_file;
}
