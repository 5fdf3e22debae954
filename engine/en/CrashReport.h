// The one crash handler. Armed at start, it turns a fatal signal into a
// plain-text report (system, program, faulting module, exception, registers,
// call stack), writes it to "<program>-<date>-<time>.dmz" beside the program
// (or in the user folder when the program folder cannot be written), and
// shows the "Bug Report" dialog, from which the player may send it to the
// bug-report server on TCP port 2907.
//
// The handler runs in signal context: it never allocates, takes no lock and
// formats into fixed buffers; the file is written before anything else is
// tried. The dialog and the upload run in a separate program,
// "tavrin-bugreport" beside the game, which gets the report on its
// standard input; headless runs show no dialog (the answer is cancel).
#pragma once

#include "sys/CrashSignals.h"

#include <cstddef>
#include <cstdint>

class CommClient;
namespace plat {
class DialogBox;
struct DialogControl;
} // namespace plat

#pragma pack(push, 1)
// Head of the bug-report message; the report text follows from byte 200.
struct CrashReportMessage
{
    uint8_t kind;          // 0: always 1
    char product[32];      // 1: "Tavrin", zero-padded
    uint8_t zero_33;       // 33
    char description[128]; // 34
    uint8_t zero_162;      // 162
    char email[32];        // 163
    uint8_t zero_195[5];   // 195
};
#pragma pack(pop)
static_assert(sizeof(CrashReportMessage) == 200, "the bug-report message head is 200 bytes");

// Bounded text building in a caller's buffer, safe in signal context: what
// does not fit is dropped, the text always ends in a zero.
class CrashText
{
public:
    CrashText(char* buffer, int size) : buf_(buffer), size_(size) { buf_[0] = 0; }

    void add(const char* text);
    void add_char(char c);
    // Upper-case hexadecimal with at least digits digits.
    void add_hex(uint64_t value, int digits);
    // Decimal with at least digits digits (zero-filled).
    void add_dec(int64_t value, int digits = 1);

    const char* text() const { return buf_; }
    int length() const { return len_; }
    // True when something did not fit.
    bool overflowed() const { return overflowed_; }
    // Drops the first n characters.
    void drop_front(int n);

private:
    char* buf_;
    int size_;
    int len_ = 0;
    bool overflowed_ = false;
};

class CrashReport
{
public:
    static constexpr int text_size = 8000;
    static constexpr int description_size = 128;
    static constexpr int email_size = 32;
    static constexpr int host_size = 128;
    static constexpr uint16_t server_port = 2907;
    static constexpr int message_buffer_size = 2101;
    static constexpr int max_payload = 2088;
    static constexpr int max_message_text =
        max_payload - static_cast<int>(sizeof(CrashReportMessage));
    static constexpr int max_frames = 20;
    static constexpr int path_size = 1024;
    static constexpr uint32_t upload_connect_ms = 20000;
    static constexpr uint32_t upload_send_ms = 2000;

    // Typed by the player in the dialog.
    char description[description_size] = {};
    char email[email_size] = {};
    // The bug-report server's host name: a setting, empty by default (then
    // Send only keeps the file). TAVRIN_BUGREPORT_HOST sets it at arm time.
    char server_host[host_size] = {};
    uint16_t port = server_port;

    CrashReport() = default;
    ~CrashReport() = default;
    CrashReport(const CrashReport&) = delete;
    CrashReport& operator=(const CrashReport&) = delete;

    // Binds the module list (the kernel's list of mappings here) and probes
    // for the debugging-help library, of which there is none on this system.
    void bind_debug_help();
    int module_list_bound() const { return module_list_bound_; }

    // Prepares everything the handler needs (paths, the dialog program,
    // the system version) and arms the fatal signals. program_path is the
    // program file the report names and writes beside; null: this program.
    bool arm(const char* program_path = nullptr);

    // The whole sequence: report text, file (when write_file), dialog, upload.
    static void handle(void* instance, const plat::CrashInfo* info, int write_file, int spare);

    // The report text into out (text_size bytes are enough); its length.
    static int build_text(const plat::CrashInfo* info, char* out, int size);
    static void windows_text(CrashText& out);
    // True when a module holds the address; its path (path_size bytes) and base.
    static bool find_module(uint64_t address, char* path, uint64_t* base);
    static void stack_text(const plat::CrashInfo* info, CrashText& out);
    // The report file's name for the time now; false when none can be made.
    static bool report_file_name(char* out, int size, bool in_user_folder);
    // The file of the last report written, empty when none was.
    static const char* last_report_file();

    // The dialog program's side.
    // The string table: texts 1 to 6 of the dialog; null for other numbers.
    static const char* string_text(int number);
    // Shows the dialog: 1 for Send (the fields are read), 0 for cancel.
    int run_dialog(const char* report_text);
    static void dialog_proc(plat::DialogBox& box, uint32_t message, int control, void* user);
    static void init_dialog(plat::DialogBox& box);
    // The dialog's controls in dialog units.
    static const plat::DialogControl* dialog_controls(int* count);
    // Sends the report when a host is set: 1 when the message was written.
    int send(const char* report_text, int length);
    static void on_server_message(CommClient* client, const uint8_t* bytes, int length);

    // The text with every home-folder prefix of a path replaced by "~".
    static int strip_home(const char* text, int length, const char* home, char* out, int size);
    // Builds the message in out (message_buffer_size bytes): its length.
    // The report text is cut to what fits.
    static int build_message(const char* description, const char* email, const char* text,
                             int length, uint8_t* out);

private:
    int module_list_bound_ = 0;
    const char* dialog_text_ = nullptr; // what View Bug Report shows
};

extern CrashReport crash_report;
