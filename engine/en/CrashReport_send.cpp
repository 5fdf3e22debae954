// The upload of a report: the message, the home folder left out of it, and
// the connection to the bug-report server. Runs in the dialog program, never
// in signal context.
#include "en/CrashReport.h"

#include "ilib/CommClient.h"
#include "ilib/CommFrame.h"
#include "ilib/poll_fd_array.h"

#include "sys/HostLookup.h"
#include "win32/Clock.h"
#include "win32/Sync.h"

#include <cstdlib>
#include <cstring>

namespace {

// A 0 stands for the end of the text, which strip_home passes when the folder name is the last
// thing in it.
bool ends_path_part(char c)
{
    return c == 0 || c == '/' || c == '\\' || c == '\r' || c == '\n' || c == ' ' || c == '\t';
}

// Copies at most size - 1 characters and writes no closing zero, so dst must already be zeroed. A
// null src leaves the field empty.
void copy_field(char* dst, int size, const char* src)
{
    if (!src)
        return;
    int n = 0;
    while (n < size - 1 && src[n]) {
        dst[n] = src[n];
        ++n;
    }
}

} // namespace

// Replaces the home folder by "~" and returns the new length. With home "/home/u/", the trailing
// slash is dropped first, so "/home/u/x" becomes "~/x", but "/home/u2" stays because '2' does not
// end a path part. A null or empty home gives a plain copy. Output stops at size - 1 characters,
// so size must be at least 1.
int CrashReport::strip_home(const char* text, int length, const char* home, char* out, int size)
{
    int home_len = home ? static_cast<int>(std::strlen(home)) : 0;
    while (home_len > 0 && home[home_len - 1] == '/')
        --home_len;
    int n = 0;
    for (int i = 0; i < length && n < size - 1;) {
        // A home folder of "/" would take every path apart: left as it is.
        if (home_len > 0 && i + home_len <= length &&
            std::memcmp(text + i, home, static_cast<size_t>(home_len)) == 0 &&
            ends_path_part(i + home_len < length ? text[i + home_len] : 0)) {
            out[n++] = '~';
            i += home_len;
            continue;
        }
        out[n++] = text[i++];
    }
    out[n] = 0;
    return n;
}

int CrashReport::build_message(const char* description, const char* email, const char* text,
                               int length, uint8_t* out)
{
    // Zeroing supplies the closing zeros that copy_field leaves out and clears what an earlier
    // message left in the buffer.
    std::memset(out, 0, message_buffer_size);
    auto* head = reinterpret_cast<CrashReportMessage*>(out);
    head->kind = 1;
    copy_field(head->product, sizeof head->product, "Tavrin");
    copy_field(head->description, description_size, description);
    copy_field(head->email, email_size, email);
    int n = length < 0 ? 0 : length;
    if (n > max_message_text) {
        // Whole lines where possible; the file keeps the report whole.
        n = max_message_text;
        // Searches backwards for the last line break and cuts in front of it: with '\r' at 990 and
        // '\n' at 991, n becomes 990. Without any break the text is cut at the full limit.
        for (int i = max_message_text - 1; i > 0; --i) {
            if (text[i] == '\n' && text[i - 1] == '\r') {
                n = i - 1;
                break;
            }
        }
    }
    if (n > 0)
        std::memcpy(out + sizeof(CrashReportMessage), text, static_cast<size_t>(n));
    // The text follows the header directly and has no closing zero; its end is known only from
    // this length.
    return static_cast<int>(sizeof(CrashReportMessage)) + n;
}

void CrashReport::on_server_message(CommClient*, const uint8_t*, int) {}

// Gives 0 when there is no host, the name does not resolve or connect fails, otherwise what write
// returned. That is no proof of arrival, since replies are ignored.
int CrashReport::send(const char* report_text, int length)
{
    if (!server_host[0])
        return 0;
    char dotted[64];
    if (!plat::resolve_ipv4(server_host, dotted, sizeof dotted))
        return 0;
    // Static, like the message buffer below, so two calls must not overlap.
    static char stripped[text_size];
    int n = strip_home(report_text, length, std::getenv("HOME"), stripped, sizeof stripped);

    poll_fd_array list;
    CommClient client;
    CommClient* clients[1] = {&client};
    list.init(1, clients, 0, nullptr, 0, nullptr);
    int r = client.connect(&list, dotted, port, on_server_message, this, frame_mode_plain);
    if (r == 0 || r == 3) {
        client.close_all();
        list.free();
        return 0;
    }
    static uint8_t message[message_buffer_size];
    int message_length = build_message(description, email, stripped, n, message);

    uint32_t start = plat::get_tick_count();
    // Waits in steps of 50 ms until the connection is up, has failed or upload_connect_ms has
    // passed. The unsigned difference stays right when the tick counter wraps.
    for (;;) {
        int w = list.wait(50);
        if (w != 0 && w != 1)
            break;
        int32_t state = client.state();
        if (state == CommClient::state_disconnected || state == CommClient::state_failed ||
            state == CommClient::state_connected)
            break;
        if (plat::get_tick_count() - start > upload_connect_ms)
            break;
    }
    // Queued when not yet connected; dropped when the client closes.
    int written = client.write(message, static_cast<uint16_t>(message_length));
    uint32_t sent = plat::get_tick_count();
    while (plat::get_tick_count() - sent < upload_send_ms)
        plat::sleep_ex(upload_send_ms - (plat::get_tick_count() - sent), true);
    client.close_all();
    list.free();
    return written;
}
