#include "en/Startup.h"

#include "en/CpuUsage.h"
#include "en/UserFolder.h"
#include "en/services/FirmServices.h"
#include "ilib/FormatText.h"

#include "r3u/R3u.h"
#include "win32/Dir.h"
#include "win32/FileIo.h"
#include "win32/Module.h"
#include "win32/MsgBox.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr const char* product_title = "Tavrin";
constexpr int32_t host_chars = 64;

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The n characters at text are word, without regard to ASCII case.
bool starts_nocase(const char* text, const char* word, int32_t n)
{
    for (int32_t k = 0; k < n; ++k) {
        char a = text[k], b = word[k];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (a != b)
            return false; // also at the text's end
    }
    return true;
}

void show_box(const char* text)
{
    plat::message_box(nullptr, text, product_title, plat::mb_ok);
}

// The active library's own check; 0 when it is not loaded or has none.
int32_t active_check_cpu()
{
    plat::ModuleHandle active = plat::find_module(vector_math_active);
    auto check = reinterpret_cast<R3uCheckCpu>(plat::module_proc(active, "vertexf_check_cpu"));
    return check ? check() : 0;
}

// A file read whole; false when it cannot be.
bool read_whole(const std::string& path, std::vector<char>* bytes)
{
    plat::FileHandle h = plat::file_open(path.c_str());
    if (h == plat::invalid_file)
        return false;
    uint32_t size = plat::file_size(h);
    bool ok = size != plat::invalid_file_size;
    if (ok) {
        bytes->resize(size);
        uint32_t done = 0;
        ok = plat::file_read(h, bytes->data(), size, &done) && done == size;
    }
    plat::file_close(h);
    return ok;
}

bool same_bytes(const std::string& a, const std::string& b)
{
    std::vector<char> x, y;
    return read_whole(a, &x) && read_whole(b, &y) && x == y;
}

// The file of a module name in the folder of another file.
std::string beside(const std::string& file, const char* module_name)
{
    size_t slash = file.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    return dir + plat::module_file_name(module_name);
}

} // namespace

int32_t next_token(const char* text, int32_t* start, int32_t* end)
{
    int32_t i = 0;
    while (text[i] && is_blank(text[i]))
        ++i;
    *start = i;
    while (text[i] && !is_blank(text[i]))
        ++i;
    *end = i;
    return *end - *start;
}

int32_t select_vector_math_dll()
{
    // The active library's file: where it was loaded from, else its file
    // in the program folder.
    std::string active_path;
    if (plat::ModuleHandle active = plat::find_module(vector_math_active)) {
        active_path = plat::module_path(active);
    } else {
        show_box("R3u_87 not loaded");
        active_path = plat::module_file_path(vector_math_active);
    }

    // A left-over of an earlier switch goes; failure does not matter.
    std::string old_path = beside(active_path, vector_math_old);
    plat::file_delete(old_path.c_str());

    plat::ModuleHandle taken = nullptr;
    for (const char* name : vector_math_variants) {
        plat::ModuleHandle variant = plat::load_module(name);
        if (!variant)
            continue;
        auto check = reinterpret_cast<R3uCheckCpu>(plat::module_proc(variant, "vertexf_check_cpu"));
        if (check && check()) {
            taken = variant;
            break;
        }
        plat::free_module(variant);
    }
    if (!taken) {
        if (active_check_cpu())
            return 0;
        show_box("R3u_87 invalid");
        return 1;
    }

    std::string variant_path = plat::module_path(taken);
    plat::free_module(taken);
    if (!plat::file_exists(active_path.c_str()))
        plat::file_copy(variant_path.c_str(), active_path.c_str(), false);
    if (same_bytes(active_path, variant_path))
        return 0;

    // The active file is moved aside, never written over: it may be mapped
    // into this process.
    if (plat::file_move(active_path.c_str(), old_path.c_str()) &&
        plat::file_copy(variant_path.c_str(), active_path.c_str(), false)) {
        show_box(format_text("Module optimized for CPU has been selected. Please restart %1s",
                             product_title));
    } else {
        // The file the player copies is this system's shared object beside
        // the program, not the name the game asks the module loader for.
        show_box(format_text("Please copy %1s to %2s and restart %3s", variant_path.c_str(),
                             active_path.c_str(), product_title));
    }
    return 1;
}

int32_t check_vector_math_dll()
{
    if (select_vector_math_dll())
        return 0;
    if (active_check_cpu())
        return 1;
    show_box("R3u_87 invalid");
    return 0;
}

void read_command_line(const char* text)
{
    if (!text)
        return;
    int32_t i = 0;
    while (text[i]) {
        char c = text[i];
        if (!is_blank(c)) {
            int32_t start = 0, end = 0;
            if (starts_nocase(text + i + 1, "sound", 5)) {
                i += 6;
                if (next_token(text + i, &start, &end) > 0) {
                    char digits[3] = {};
                    std::memcpy(digits, text + i + start, end - start < 2 ? end - start : 2);
                    no_sound = std::atoi(digits) < 1 ? 1 : 0;
                }
                i += end;
            } else if ((c == '-' || c == '/') && text[i + 1] == 'n' && text[i + 2] == 'a') {
                i += 3;
                int32_t n = next_token(text + i, &start, &end);
                if (n > 0) {
                    char host[host_chars + 1] = {};
                    std::memcpy(host, text + i + start, n < host_chars ? n : host_chars);
                    firm_services().client_set_host(host);
                }
                i += end;
            } else if (c != '-' && c != '/') {
                next_token(text + i, &start, &end);
                i += end;
            }
        }
        // A switch that ends the text leaves nothing to step over.
        if (!text[i])
            break;
        ++i;
    }
}

std::string command_line_from_args(int argc, const char* const* argv)
{
    std::string line;
    for (int k = 1; k < argc; ++k) {
        if (k > 1)
            line += ' ';
        const char* arg = argv[k] ? argv[k] : "";
        bool quote = !arg[0] || std::strpbrk(arg, " \t\r\n") != nullptr;
        if (quote)
            line += '"';
        line += arg;
        if (quote)
            line += '"';
    }
    return line;
}

int32_t start_up_before_window(const char* command_line)
{
    // The system loads the active library with the program; here that is
    // the first step, and a failure is the check's to report.
    r3u_load();
    if (!check_vector_math_dll())
        return 0;
    cpu_usage.measure_clock();
    read_command_line(command_line);
    return 1;
}
