/*
 * Turns five fatal signals into one call of a registered handler, then lets the signal end the
 * process. crash_signals_arm prepares the time offset, probe pipe and alternate stack, and
 * crash_prepare_child stores a program to run, so both belong before a crash. When a signal
 * arrives, on_signal lets the first thread claim g_owner, has fill_info translate the machine
 * context and calls the handler, which can use the memory, map, time, file and child functions
 * below. Both on_signal and the SIGALRM watchdog finish in crash_die. The prepared state lives in
 * globals that the crash-time functions read.
 */
#include "sys/CrashSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

extern char** environ;

namespace plat {

namespace {

// Arming, masking and disarming all loop over this list. A signal added here without a case in
// fill_info is reported as exception_fatal_app_exit, the way SIGABRT is.
constexpr int fatal_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// Room for the handler's own frames; its buffers are static.
constexpr size_t alt_stack_size = 256 * 1024;
// How long a second crashing thread waits for the first handler to end the
// process before it ends it itself.
constexpr int other_thread_wait_ms = 60000;

CrashHandler g_handler = nullptr;
// Mapped once and kept through a disarm, so arming again reuses it.
void* g_alt_stack = nullptr;
// Id of the thread that handles the crash, 0 while there is none.
std::atomic<long> g_owner{0};
// Set by on_signal and read by on_alarm, which can interrupt it at any point; hence the type.
volatile sig_atomic_t g_signal = 0;
// Seconds east of UTC, cached while arming because localtime_r is not async-signal-safe.
long g_gmt_offset = 0;
// Read end, then write end. A negative read end switches off the fallback in crash_read_memory.
int g_probe_pipe[2] = {-1, -1};

std::string g_child_path;
std::vector<std::string> g_child_args;
// Points into the strings of g_child_args and ends with a null pointer, so those strings must not
// change after it is built. Empty means no child is prepared.
std::vector<char*> g_child_argv;

long this_thread()
{
    return static_cast<long>(::syscall(SYS_gettid));
}

void set_default(int sig)
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
}

// The initial zeroing leaves param_count and params at 0 for every signal but SIGSEGV, which alone
// fills them.
void fill_info(int sig, const siginfo_t* si, const ucontext_t* uc, CrashInfo* info)
{
    std::memset(info, 0, sizeof *info);
    info->signal = sig;
    const greg_t* g = uc->uc_mcontext.gregs;
    CrashRegisters& r = info->regs;
    r.rax = static_cast<uint64_t>(g[REG_RAX]);
    r.rbx = static_cast<uint64_t>(g[REG_RBX]);
    r.rcx = static_cast<uint64_t>(g[REG_RCX]);
    r.rdx = static_cast<uint64_t>(g[REG_RDX]);
    r.rsi = static_cast<uint64_t>(g[REG_RSI]);
    r.rdi = static_cast<uint64_t>(g[REG_RDI]);
    r.rsp = static_cast<uint64_t>(g[REG_RSP]);
    r.rbp = static_cast<uint64_t>(g[REG_RBP]);
    r.r8 = static_cast<uint64_t>(g[REG_R8]);
    r.r9 = static_cast<uint64_t>(g[REG_R9]);
    r.r10 = static_cast<uint64_t>(g[REG_R10]);
    r.r11 = static_cast<uint64_t>(g[REG_R11]);
    r.r12 = static_cast<uint64_t>(g[REG_R12]);
    r.r13 = static_cast<uint64_t>(g[REG_R13]);
    r.r14 = static_cast<uint64_t>(g[REG_R14]);
    r.r15 = static_cast<uint64_t>(g[REG_R15]);
    r.rip = static_cast<uint64_t>(g[REG_RIP]);
    r.eflags = static_cast<uint64_t>(g[REG_EFL]);
    info->address = r.rip;

    switch (sig) {
    case SIGSEGV:
        // An error code of 6 has bit 1 set and gives params[0] = 1; an error code of 4 gives 0.
        info->code = exception_access_violation;
        info->param_count = 2;
        // Bit 1 of the page-fault error code: the access was a write.
        info->params[0] = (static_cast<uint64_t>(g[REG_ERR]) & 2) ? 1 : 0;
        info->params[1] = reinterpret_cast<uint64_t>(si->si_addr);
        break;
    case SIGBUS:
        info->code = exception_in_page_error;
        break;
    case SIGILL:
        info->code = exception_illegal_instruction;
        break;
    case SIGFPE:
        switch (si->si_code) {
        case FPE_INTOVF:
            info->code = exception_int_overflow;
            break;
        case FPE_FLTDIV:
            info->code = exception_float_divide_by_zero;
            break;
        case FPE_FLTOVF:
            info->code = exception_float_overflow;
            break;
        case FPE_FLTUND:
            info->code = exception_float_underflow;
            break;
        case FPE_FLTRES:
            info->code = exception_float_inexact;
            break;
        case FPE_FLTINV:
            info->code = exception_float_invalid;
            break;
        default:
            // FPE_INTDIV lands here, and so does any si_code not listed above, such as that of a
            // SIGFPE sent by another process.
            info->code = exception_int_divide_by_zero;
            break;
        }
        break;
    default:
        info->code = exception_fatal_app_exit;
        break;
    }
}

void sleep_ms_raw(int ms)
{
    // 1500 ms becomes 1 s and 500000000 ns. nanosleep writes the unslept rest back into ts, so an
    // interrupted sleep resumes instead of starting over.
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void on_signal(int sig, siginfo_t* si, void* context)
{
    long self = this_thread();
    long expected = 0;
    // Succeeds only while g_owner is 0, so one thread gets past this. On failure the exchange
    // stores the current owner in expected, which tells a nested fault from a crash in a second
    // thread.
    if (!g_owner.compare_exchange_strong(expected, self)) {
        // A fault inside the handler itself ends the process at once.
        if (expected == self)
            crash_die(sig);
        // Another thread: the first handler ends the process when done.
        for (int waited = 0; waited < other_thread_wait_ms; waited += 100)
            sleep_ms_raw(100);
        // Reached after 600 naps of 100 ms without the owner having ended the process.
        crash_die(sig);
    }
    // Set before the handler runs, so that a watchdog firing during it ends the process with the
    // right signal.
    g_signal = sig;
    CrashInfo info;
    fill_info(sig, si, static_cast<const ucontext_t*>(context), &info);
    if (g_handler)
        g_handler(info);
    crash_die(sig);
}

// Falls back to SIGABRT when the alarm fires with no crash recorded in g_signal.
void on_alarm(int)
{
    crash_die(g_signal ? g_signal : SIGABRT);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civil_from_days(long z, int* y, int* m, int* d)
{
    // Shifts the origin to 0000-03-01, so a leap day is the last day of its year, and splits off
    // 400-year eras of 146097 days. For z = 0: 719468 gives era 4, doe 135080, yoe 369, doy 306
    // and mp 10, hence day 1, month 1 and year 369 + 1600 + 1 = 1970.
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yoe + era * 400 + (*m <= 2 ? 1 : 0));
}

void to_local(long seconds, CrashTime* out)
{
    long t = seconds + g_gmt_offset;
    long days = t / 86400;
    long rest = t % 86400;
    // Division truncates toward zero, so times before 1970 need a borrow. With t = -3600, days is
    // 0 and rest -3600; they become -1 and 82800, which is 23:00 on 1969-12-31.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    civil_from_days(days, &out->year, &out->month, &out->day);
    out->hour = static_cast<int>(rest / 3600);
    out->minute = static_cast<int>(rest / 60 % 60);
    out->second = static_cast<int>(rest % 60);
}

// Reads lowercase digits only and leaves p on the first other character, which the caller checks.
// Without any digit the result is 0 and p does not move.
uint64_t parse_hex(const char*& p)
{
    uint64_t v = 0;
    for (;; ++p) {
        char c = *p;
        if (c >= '0' && c <= '9')
            v = v * 16 + static_cast<uint64_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + static_cast<uint64_t>(c - 'a' + 10);
        else
            return v;
    }
}

// Also stops at the terminating null, so calling it repeatedly on a line that is too short stays
// inside the string.
void skip_field(const char*& p)
{
    while (*p && *p != ' ')
        ++p;
    while (*p == ' ')
        ++p;
}

// Parses one line such as "1000-3000 r-xp 00000000 08:01 42 /lib/a.so" into a region, and into a
// module if it names a file. Once the region table is full, further lines are ignored altogether,
// module information included.
void add_map_line(CrashMap* map, const char* line)
{
    if (map->region_count >= CrashMap::max_regions)
        return;
    const char* p = line;
    uint64_t start = parse_hex(p);
    if (*p != '-')
        return;
    ++p;
    uint64_t end = parse_hex(p);
    while (*p == ' ')
        ++p;
    // The third permission letter; the two tests before it keep the read within a short string.
    bool exec = p[0] && p[1] && p[2] == 'x';
    skip_field(p); // permissions
    skip_field(p); // offset
    skip_field(p); // device
    skip_field(p); // inode
    CrashMap::Region& r = map->regions[map->region_count++];
    r.start = start;
    r.end = end;
    r.executable = exec;
    // Anonymous mappings have no name and special ones look like "[stack]"; they count as regions
    // only.
    if (*p != '/')
        return;
    if (map->module_count > 0) {
        CrashMap::Module& last = map->modules[map->module_count - 1];
        // Only the latest module is compared, so a file's mappings merge unless another file's
        // mapping lies between them. The comparison covers as many characters as a module stores,
        // so a path cut to 259 still matches itself.
        if (std::strncmp(last.path, p, CrashMap::path_size - 1) == 0) {
            if (end > last.end)
                last.end = end;
            return;
        }
    }
    // With the module table full, the region recorded above still stays.
    if (map->module_count >= CrashMap::max_modules)
        return;
    CrashMap::Module& m = map->modules[map->module_count++];
    m.base = start;
    m.end = end;
    size_t n = 0;
    while (p[n] && n < CrashMap::path_size - 1) {
        m.path[n] = p[n];
        ++n;
    }
    m.path[n] = 0;
}

} // namespace

// Signal actions are installed last, when all that on_signal and its helpers depend on is in
// place. Resetting g_owner and g_signal lets a new crash be claimed after arming again.
bool crash_signals_arm(CrashHandler handler)
{
    g_handler = handler;
    g_owner.store(0);
    g_signal = 0;

    time_t now = std::time(nullptr);
    struct tm lt;
    if (::localtime_r(&now, &lt))
        g_gmt_offset = lt.tm_gmtoff;
    // Created once and kept for later calls. Non-blocking ends make a full or empty pipe return an
    // error instead of hanging the handler.
    if (g_probe_pipe[0] < 0 && ::pipe2(g_probe_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_probe_pipe[0] = g_probe_pipe[1] = -1;

    if (!g_alt_stack) {
        void* p = ::mmap(nullptr, alt_stack_size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED)
            g_alt_stack = p;
    }
    if (g_alt_stack) {
        stack_t ss;
        std::memset(&ss, 0, sizeof ss);
        ss.ss_sp = g_alt_stack;
        ss.ss_size = alt_stack_size;
        ::sigaltstack(&ss, nullptr);
    }

    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = on_signal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Any other fatal signal inside the handler takes its default action.
    sigemptyset(&sa.sa_mask);
    for (int s : fatal_signals)
        sigaddset(&sa.sa_mask, s);
    bool any = false;
    for (int s : fatal_signals)
        any |= ::sigaction(s, &sa, nullptr) == 0;
    // One installed signal is enough for true; the others may have failed.
    return any;
}

// Default actions come back before the pointer is cleared. A handler already entered tests
// g_handler for null, and the stack and pipe stay for the next arming.
void crash_signals_disarm()
{
    for (int s : fatal_signals)
        set_default(s);
    g_handler = nullptr;
}

// The default action has to be in place before the signal is unblocked, or a pending one would
// enter on_signal again. Inside the handler the signal is blocked, so without unblocking it the
// tgkill would only leave it pending. If the process still survives, it exits with 128 + sig, for
// example 139 for signal 11.
void crash_die(int sig)
{
    set_default(sig);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::syscall(SYS_tgkill, ::getpid(), this_thread(), sig);
    ::_exit(128 + sig);
}

void crash_watchdog(unsigned seconds)
{
    if (seconds) {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = on_alarm;
        sa.sa_flags = SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGALRM, &sa, nullptr);
        // A thread may have SIGALRM blocked already, and then the alarm would wait instead of
        // interrupting a stuck handler.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGALRM);
        ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    }
    ::alarm(seconds);
}

// Asks the kernel to copy from this very process, so a bad address yields an error rather than
// another fault.
bool crash_read_memory(uint64_t address, void* out, size_t n)
{
    if (n == 0)
        return true;
    struct iovec local = {out, n};
    struct iovec remote = {reinterpret_cast<void*>(address), n};
    // Raw system calls: the kernel checks the addresses, and no sanitizer
    // interceptor looks at the bytes. The counts and flags are longs to the
    // kernel: an int passed through syscall's ... may leave the register's
    // upper half unset (clang does), and the call then fails.
    long got =
        ::syscall(SYS_process_vm_readv, static_cast<long>(::getpid()), &local, 1L, &remote, 1L, 0L);
    if (got == static_cast<long>(n))
        return true;
    // A partial count, or an error such as EFAULT, means the memory is unreadable. Only a missing
    // or forbidden system call leads on to the pipe.
    if (got >= 0 || (errno != ENOSYS && errno != EPERM) || g_probe_pipe[0] < 0)
        return false;
    // Where the call is refused, a pipe write fails with EFAULT instead.
    auto* dst = static_cast<uint8_t*>(out);
    while (n > 0) {
        // Each chunk is read back before the next is written, so the pipe never has to hold more
        // than 4096 bytes. After a short write the loop continues at the first byte not copied.
        size_t chunk = n < 4096 ? n : 4096;
        long w = ::syscall(SYS_write, g_probe_pipe[1], address, chunk);
        if (w <= 0)
            return false;
        long r = ::syscall(SYS_read, g_probe_pipe[0], dst, static_cast<size_t>(w));
        if (r != w)
            return false;
        address += static_cast<uint64_t>(w);
        dst += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// A CrashMap takes about 241000 bytes, nearly the whole alternate stack, so it does not fit there
// beside the handler's frames.
bool crash_read_map(CrashMap* map)
{
    map->region_count = 0;
    map->module_count = 0;
    int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Static to spare the alternate stack, which means that two threads must not run this at once.
    static char chunk[4096];
    static char line[512];
    size_t len = 0;
    bool ok = true;
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            char c = chunk[i];
            // Lines may span two reads, so characters gather in line until the newline. Beyond 511
            // characters the rest of a line is dropped, which shortens only the path at its end.
            if (c == '\n') {
                line[len] = 0;
                add_map_line(map, line);
                len = 0;
            } else if (len < sizeof line - 1) {
                line[len++] = c;
            }
        }
    }
    // Handles a last line without a newline.
    if (len > 0) {
        line[len] = 0;
        add_map_line(map, line);
    }
    ::close(fd);
    return ok;
}

void crash_local_time(CrashTime* out)
{
    struct timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    to_local(static_cast<long>(ts.tv_sec), out);
}

// Uses the offset cached at arm time too, whatever offset applied when the file was written.
bool crash_file_time(const char* path, CrashTime* out)
{
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (ok)
        to_local(static_cast<long>(st.st_mtime), out);
    return ok;
}

// Continues after short writes and interruptions. After a failure the file remains with whatever
// was written so far.
bool crash_write_file(const char* path, const void* bytes, size_t n)
{
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const auto* p = static_cast<const uint8_t*>(bytes);
    bool ok = true;
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            ok = false;
            break;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    // close comes first in the test so that it runs even when a write failed; its own error counts
    // as well.
    return ::close(fd) == 0 && ok;
}

bool crash_folder_writable(const char* folder)
{
    // Creating a file in a folder takes search permission as well as write permission.
    return ::access(folder, W_OK | X_OK) == 0;
}

bool crash_make_folder(const char* folder)
{
    // Only the last path component is created; a missing parent makes this fail.
    return ::mkdir(folder, 0755) == 0 || errno == EEXIST;
}

// Gives up silently on an error, since there is nowhere left to report it.
void crash_print(const char* text)
{
    size_t n = std::strlen(text);
    while (n > 0) {
        ssize_t w = ::write(2, text, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        text += w;
        n -= static_cast<size_t>(w);
    }
}

// Feeds the child through a pipe, closes the pipe and only then waits: a child that reads to end
// of input would otherwise never finish. SIGPIPE stays ignored in this process afterwards.
int crash_run_child(const void* bytes, size_t n)
{
    if (g_child_argv.empty())
        return -1;
    // The child may close its input early; that must not end us by SIGPIPE.
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGPIPE, &sa, nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    // _Fork runs no fork handlers, so no lock held by the crashed code matters.
    pid_t pid = ::_Fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        // The program starts as a fresh one: nothing blocked, SIGPIPE default.
        set_default(SIGPIPE);
        // execve keeps the signal mask, and the crash handler runs with the fatal signals blocked,
        // so the child would inherit that.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::dup2(fds[0], 0);
        ::execve(g_child_path.c_str(), g_child_argv.data(), environ);
        ::_exit(127);
    }
    ::close(fds[0]);
    // The parent's read end is closed by now, so once the child is gone a write fails with EPIPE
    // instead of blocking on a full pipe.
    const auto* p = static_cast<const uint8_t*>(bytes);
    while (n > 0) {
        ssize_t w = ::write(fds[1], p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            break;
        p += w;
        n -= static_cast<size_t>(w);
    }
    ::close(fds[1]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Clears the old arguments first, so after a failure crash_run_child finds nothing prepared and
// returns -1.
bool crash_prepare_child(const char* path, const char* const* args, int arg_count)
{
    g_child_argv.clear();
    g_child_args.clear();
    if (!path || ::access(path, X_OK) != 0)
        return false;
    g_child_path = path;
    g_child_args.emplace_back(path);
    for (int i = 0; i < arg_count; ++i)
        g_child_args.emplace_back(args[i] ? args[i] : "");
    // Pointers are taken only after every string is in place, because a growing vector moves its
    // strings and would leave earlier pointers dangling.
    for (std::string& a : g_child_args)
        g_child_argv.push_back(a.data());
    g_child_argv.push_back(nullptr);
    return true;
}

// A release starting with "1.2.3-4" gives 1, 2 and 3. Parsing ends at the first number not
// followed by a dot, and parts not reached stay 0, as all do when uname fails.
void system_version(int* major, int* minor, int* build)
{
    *major = *minor = *build = 0;
    struct utsname u;
    if (::uname(&u) != 0)
        return;
    int* parts[3] = {major, minor, build};
    const char* p = u.release;
    for (int i = 0; i < 3; ++i) {
        int v = 0;
        while (*p >= '0' && *p <= '9')
            v = v * 10 + (*p++ - '0');
        *parts[i] = v;
        if (*p != '.')
            break;
        ++p;
    }
}

} // namespace plat
