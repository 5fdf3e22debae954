// The firm exchange client.
#include "firms/FirmClient.h"

#include "en/GameSys.h"
#include "firms/FirmFile.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "ilib/CommClient.h"
#include "ilib/CommFrame.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Misc.h"
#include "ilib/poll_fd_array.h"
#include "tables/FirmDefTables.h"
#include "win32/Dir.h"
#include "win32/Path.h"

#include <cerrno>
#include <cstring>

// Drives a download as a small state machine: receive() splits incoming payloads into messages
// that fill the entries and their temporary files, while repeated step() calls send the requests
// for the entry at current. A finished file is renamed from its temporary name to its target. Once
// the list is done, the client asks for the firm, either at once or, if packs were replaced, after
// the next init(). The answer starts a game and builds the fetched firm into it. Nothing moves
// until connect() has succeeded and list entries have arrived, and a failed file halts the
// download, because step() does not move past it.
FirmClient firm_client;

using namespace firm_exchange;

namespace {

template <class T> T read_at(const uint8_t* bytes)
{
    // Integers in the messages are packed without alignment, so the bytes are copied out instead
    // of being read through a cast pointer.
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// A plain relative path: no drive, no leading separator, no empty or ".."
// component, no control characters.
bool plain_relative(const char* name)
{
    if (!name || !*name || name[0] == '\\' || name[0] == '/')
        return false;
    const char* part = name;
    // The loop also visits the terminating zero and treats it as a separator, so the last
    // component is checked like the others: "USERDATA\a\" is refused because nothing stands
    // between its last separator and the end.
    for (const char* c = name;; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u == 0 || u == '\\' || u == '/') {
            const size_t len = static_cast<size_t>(c - part);
            if (len == 0 || (len == 2 && part[0] == '.' && part[1] == '.'))
                return false;
            if (u == 0)
                return true;
            part = c + 1;
        } else if (u < 32 || u == 127 || u == ':') {
            return false;
        }
    }
}

bool below_userdata(const char* name)
{
    static constexpr char folder[] = "USERDATA\\";
    const size_t n = sizeof folder - 1;
    // Strictly longer than the 9 characters of the folder, so the bare folder does not pass as a
    // file name.
    return std::strlen(name) > n && Misc::compare_nocase_n(name, folder, n) == 0;
}

int64_t local_size(const std::string& path)
{
    uint64_t bytes = 0;
    // -1 differs from every size a list entry can have, as those start at 0.
    if (!plat::file_size_of(path.c_str(), &bytes))
        return -1;
    return static_cast<int64_t>(bytes);
}

// Makes every folder level of the path's folder (below the working folder).
void make_folders_of(const std::string& path)
{
    // Cuts at one backslash after another, parents first: "A\B\c" makes "A", then "A\B", and
    // leaves "c" alone.
    for (size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1))
        plat::create_folder(path.substr(0, at).c_str());
}

// A new file of its own in "TEMP\": never one that already exists.
std::FILE* exclusive_temp(std::string& host_name)
{
    // The "x" is a dummy file name; just "TEMP" gets made.
    make_folders_of("TEMP\\x");
    for (int k = 1; k < 10000; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "TEMP\\fetch%04d.part", k);
        const std::string host = plat::resolve_path(name);
        // "x": made here or not at all, never an existing file.
        std::FILE* f = std::fopen(host.c_str(), "wbx");
        if (!f) {
            // A taken number moves on to the next one; another error would probably hit the other
            // numbers too, so it ends the search.
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        plat::forget_folder_listings();
        host_name = host;
        return f;
    }
    return nullptr;
}

int32_t start_new_game(int32_t town_row, int32_t place, int32_t firm_type)
{
    int32_t row = 0;
    // Rows count from 1, so row 0 can mean that none was found; the first row of the type wins.
    for (int32_t n = 1; n <= firm_res.count && !row; ++n)
        if (const FirmDefRow* r = firm_res.row(n);
            r && static_cast<int32_t>(r->firm_type) == firm_type)
            row = n;
    if (!row)
        return 0;
    game_sys.set_screen(GameSys::screen_game);
    return game.new_scenario_game(town_row, place, row);
}

} // namespace

FirmClient::FirmClient() = default;
FirmClient::~FirmClient()
{
    drop_transport();
    for (FirmClientEntry& e : entries)
        if (e.temp)
            std::fclose(e.temp);
}

void FirmClient::set_host(const char* name)
{
    // strncpy leaves no terminator when the name fills the buffer, hence the explicit zero.
    std::strncpy(host, name ? name : "", host_size);
    host[host_size] = '\0';
}

void FirmClient::init()
{
    // The game cycle was restarted for new packs: entries, firm file and connection are kept, and
    // step() sends the firm request next.
    if (restart_pending) {
        restart_pending = 0;
        request_after_init = 1;
        return;
    }
    close();
    firm_file = std::make_unique<FirmFile>();
    firm_file->init();
    initialised = 1;
}

void FirmClient::connect(int32_t firm_number, const char* server, int32_t port_number)
{
    firm = firm_number;
    drop_transport();
    transport = std::make_unique<CommClient>();
    poll_set = std::make_unique<poll_fd_array>();
    CommClient* clients[] = {transport.get()};
    poll_set->init(1, clients, 0, nullptr, 0, nullptr);
    port = port_number;
    const int r =
        transport->connect(poll_set.get(), server ? server : "", static_cast<uint16_t>(port_number),
                           on_message, this, frame_mode_plain);
    // Results 1 and 2 count as success. connected stays 0 until after this test, so step() and
    // send() do nothing on a client that failed to connect.
    if (r != 1 && r != 2) {
        error_handler.error_box("create firm client error");
        drop_transport();
        return;
    }
    connected = 1;
}

void FirmClient::send_list_request()
{
    const ListRequest r;
    send(&r, sizeof r);
}

bool FirmClient::send(const void* bytes, uint16_t length)
{
    return connected && transport && transport->write(bytes, length) == 1;
}

bool FirmClient::poll(uint32_t ms)
{
    if (!connected || !poll_set)
        return false;
    return poll_set->wait(ms) == 1;
}

void FirmClient::drop_transport()
{
    // The transport was handed the poll set in connect(), so it is closed and released first,
    // while the set still exists.
    if (transport)
        transport->close_all();
    transport.reset();
    poll_set.reset();
    connected = 0;
}

void FirmClient::close()
{
    for (FirmClientEntry& e : entries) {
        // Handles are closed before the names are removed, since Windows refuses to delete a file
        // opened this way. Installed packs have had their temp_name cleared and are not in made_,
        // so they stay.
        if (e.temp)
            std::fclose(e.temp);
        e.temp = nullptr;
        if (!e.temp_name.empty())
            made_.push_back(e.temp_name);
    }
    for (const std::string& f : made_)
        std::remove(f.c_str());
    if (!made_.empty())
        plat::forget_folder_listings();
    made_.clear();
    firm_file.reset();
    entries.clear();
    current = 0;
    firm_requested = restart_pending = request_after_init = 0;
    pair_base_.clear();
    packs_replaced_ = complete_ = false;
    drop_transport();
    initialised = 0;
}

std::string FirmClient::pair_base()
{
    // Kept after the first call: once one file of the pair is in place, a new search would skip
    // its number and put the other file under a different base.
    if (!pair_base_.empty())
        return pair_base_;
    for (int k = 1; k < 10000; ++k) {
        char base[32];
        std::snprintf(base, sizeof base, "TEMP\\FETCH%03d", k);
        // Both names must be free: if FETCH001.lay exists and FETCH001.frm does not, the search
        // still goes on to FETCH002.
        if (local_size(std::string(base) + ".frm") < 0 &&
            local_size(std::string(base) + ".lay") < 0)
            return pair_base_ = base;
    }
    return pair_base_ = "TEMP\\FETCH";
}

// ---- receiving

void FirmClient::on_message(CommClient* client, const uint8_t* bytes, int length)
{
    // The static callback finds its client through the owner, which connect() set to this.
    static_cast<FirmClient*>(client->owner())->receive(bytes, length);
}

void FirmClient::receive(const uint8_t* bytes, int length)
{
    // Message by message, each against the bytes left; an unknown kind or a
    // message longer than what is left ends the payload.
    int at = 0;
    while (bytes && at < length) {
        const uint8_t* m = bytes + at;
        const int left = length - at;
        int used = 0;
        if (m[0] == kind_answer) {
            used = static_cast<int>(sizeof(FirmAnswer));
            if (left < used)
                return;
            take_answer(m, used);
        } else if (m[0] == kind_list) {
            if (left < static_cast<int>(sizeof(FileEntryHead)))
                return;
            // The count includes the terminating zero, hence name_size + 1. A 14-character name
            // gives n = 15 and used = 11 + 15 = 26, where the next message begins.
            const int n = read_at<int16_t>(m + 1);
            if (n < 1 || n > name_size + 1 || left < static_cast<int>(sizeof(FileEntryHead)) + n)
                return;
            used = static_cast<int>(sizeof(FileEntryHead)) + n;
            take_entry(m, used);
        } else if (m[0] == kind_chunk) {
            if (left < static_cast<int>(sizeof(ChunkHead)))
                return;
            // Offset 17 is ChunkHead::n. It is bounded before it is added to the head's size, so
            // the sum cannot overflow.
            const int32_t n = read_at<int32_t>(m + 17);
            if (n < 0 || n > chunk_bytes || left < static_cast<int>(sizeof(ChunkHead)) + n)
                return;
            used = static_cast<int>(sizeof(ChunkHead)) + n;
            take_chunk(m, used);
        } else {
            return;
        }
        at += used;
    }
}

void FirmClient::take_entry(const uint8_t* bytes, int length)
{
    const int n = length - static_cast<int>(sizeof(FileEntryHead));
    const int32_t id = read_at<int32_t>(bytes + 3);
    const int32_t size = read_at<int32_t>(bytes + 7);
    const char* name = reinterpret_cast<const char*>(bytes + sizeof(FileEntryHead));
    // The last byte is checked first, which keeps strlen inside the message; the equal length then
    // rules out an earlier zero.
    if (n < 1 || name[n - 1] != '\0' || std::strlen(name) != static_cast<size_t>(n - 1))
        return;
    if (id <= 0 || static_cast<int32_t>(entries.size()) >= max_entries)
        return;
    // An id listed twice keeps its first entry.
    for (const FirmClientEntry& e : entries)
        if (e.id == id)
            return;
    if (size < 0 || size > max_file_bytes)
        return;
    // Summed in 64 bits over the entries accepted so far; one that would exceed the limit is left
    // out of the list.
    int64_t total = size;
    for (const FirmClientEntry& e : entries)
        total += e.size;
    if (total > max_total_bytes)
        return;
    if (!plain_relative(name))
        return;
    const bool pair = id == layout_id || id == firm_id;
    if (!pair && !below_userdata(name))
        return;
    FirmClientEntry e;
    e.id = id;
    std::snprintf(e.name, sizeof e.name, "%s", name);
    e.size = size;
    // The pair goes under names of the client's own; packs where they
    // belong, which the check above keeps below "USERDATA\".
    e.target = pair ? pair_base() + (id == layout_id ? ".lay" : ".frm") : std::string(name);
    // A pack already here with the listed size counts as present and is not fetched; the contents
    // are not compared.
    if (!pair && local_size(e.target) == size)
        e.status = FirmClientEntry::done;
    entries.push_back(e);
    if (current == 0)
        current = 1;
}

void FirmClient::take_chunk(const uint8_t* bytes, int length)
{
    if (current < 1 || current > static_cast<int32_t>(entries.size()))
        return;
    FirmClientEntry& e = entries[static_cast<size_t>(current - 1)];
    const int32_t id = read_at<int32_t>(bytes + 1);
    const int32_t chunk = read_at<int32_t>(bytes + 5);
    const int32_t again = read_at<int32_t>(bytes + 9);
    const int32_t size = read_at<int32_t>(bytes + 13);
    const int32_t n = read_at<int32_t>(bytes + 17);
    // received doubles as the index of the next chunk wanted, so a repeated or skipped chunk is
    // ignored and the entry stays as it was.
    if (e.status != FirmClientEntry::pending || id != e.id || chunk != e.received ||
        again != chunk || size != chunk_bytes || n != length - static_cast<int>(sizeof(ChunkHead)))
        return;
    // Only the last chunk is short, and it ends exactly at the size.
    const int64_t left = int64_t(e.size) - e.written;
    // For a file of 2500 bytes, two chunks of 1024 leave 452, so the third passes with n = 452 and
    // no other length.
    if (n <= 0 || n != (left < chunk_bytes ? left : chunk_bytes))
        return;
    e.chunk_size = chunk_bytes;
    // Opened at the first accepted chunk, so entries still waiting hold no file.
    if (!e.temp) {
        e.temp = exclusive_temp(e.temp_name);
        if (!e.temp) {
            e.status = FirmClientEntry::failed;
            return;
        }
    }
    // A short write discards the partial file; the failed status then keeps step() from asking for
    // more.
    if (std::fwrite(bytes + sizeof(ChunkHead), 1, static_cast<size_t>(n), e.temp) !=
        static_cast<size_t>(n)) {
        std::fclose(e.temp);
        e.temp = nullptr;
        std::remove(e.temp_name.c_str());
        e.temp_name.clear();
        e.status = FirmClientEntry::failed;
        return;
    }
    e.written += n;
    ++e.received;
    if (e.received >= e.chunk_count())
        finish_entry(e);
}

void FirmClient::finish_entry(FirmClientEntry& e)
{
    // An empty file gets here without a temporary one, as no chunk arrived to open it.
    if (!e.temp)
        e.temp = exclusive_temp(e.temp_name);
    // fclose flushes buffered data, so a full disk may show up here first; its result counts like
    // a failed write.
    const bool closed = e.temp && std::fclose(e.temp) == 0;
    e.temp = nullptr;
    bool ok = closed && e.written == e.size;
    if (ok) {
        make_folders_of(e.target);
        const std::string target = plat::resolve_path(e.target);
        ok = std::rename(e.temp_name.c_str(), target.c_str()) == 0;
        // The pair is noted for deletion by close(). Packs stay installed and call for a new game
        // cycle through packs_replaced_ instead.
        if (ok && (e.id == layout_id || e.id == firm_id))
            made_.push_back(target);
        if (ok && e.id != layout_id && e.id != firm_id)
            packs_replaced_ = true;
    }
    if (!ok && !e.temp_name.empty())
        std::remove(e.temp_name.c_str());
    e.temp_name.clear();
    plat::forget_folder_listings();
    e.status = ok ? FirmClientEntry::done : FirmClientEntry::failed;
}

void FirmClient::take_answer(const uint8_t* bytes, int length)
{
    // An answer counts just after a request and while firm is 0, so a second one cannot start
    // another game.
    if (length != static_cast<int>(sizeof(FirmAnswer)) || !firm_requested || firm != 0 ||
        !firm_file)
        return;
    FirmAnswer a;
    std::memcpy(&a, bytes, sizeof a);
    // A town the player could not pick starts no game.
    if (!town_res.is_playable(a.town_row) || a.place <= 0 ||
        std::memchr(a.firm_type, 0, sizeof a.firm_type) == nullptr)
        return;
    // The memchr above made sure the name ends inside its field before it is used as a C string. 0
    // means no such type, and the type must also be that of the fetched file, whose header
    // check_complete() read.
    const int32_t type = firm_res.firm_type ? firm_res.firm_type->find(a.firm_type) : 0;
    if (type == 0 || type != firm_file->firm_type)
        return;
    const int32_t made = (start_game ? start_game : start_new_game)(a.town_row, a.place, type);
    if (made == 0)
        return;
    firm = made;
    firm_file->build_firm(made);
}

// ---- stepping

void FirmClient::step()
{
    if (!connected || firm_requested)
        return;
    // After the restart the files are already in place, so the request goes out without another
    // look at the entries.
    if (request_after_init) {
        const FirmRequest r;
        send(&r, sizeof r);
        firm_requested = 1;
        request_after_init = 0;
        return;
    }
    const int32_t count = static_cast<int32_t>(entries.size());
    // Stops on the last entry even when that is done, so current stays a valid position and
    // entries still arriving can extend the walk.
    while (current >= 1 && current < count &&
           entries[static_cast<size_t>(current - 1)].status == FirmClientEntry::done)
        ++current;
    if (current >= 1 && current <= count) {
        FirmClientEntry& e = entries[static_cast<size_t>(current - 1)];
        if (e.status == FirmClientEntry::pending) {
            // An empty file has no chunks, so take_chunk() would not complete it.
            if (e.size == 0) {
                finish_entry(e);
            } else if (e.next_chunk < e.chunk_count() && e.may_request()) {
                ChunkRequest r;
                r.id = e.id;
                r.first = e.next_chunk;
                // last is inclusive. After asking for 0 to 9, the next request waits until 6
                // chunks have arrived (10 - 6 < 5), then asks for 10 to 19. A range may run past
                // the file's end; next_chunk then stops further requests.
                r.last = e.next_chunk + chunks_per_request - 1;
                // A failed send leaves next_chunk alone, so the next step() tries the same range.
                if (send(&r, sizeof r))
                    e.next_chunk += chunks_per_request;
            }
        }
    }
    check_complete();
}

void FirmClient::check_complete()
{
    if (complete_ || entries.empty())
        return;
    bool lay = false, frm = false;
    // One entry still pending or failed is enough to wait, and a list without both halves of the
    // pair does not complete either.
    for (const FirmClientEntry& e : entries) {
        if (e.status != FirmClientEntry::done)
            return;
        lay = lay || e.id == layout_id;
        frm = frm || e.id == firm_id;
    }
    if (!lay || !frm)
        return;
    // Later step() calls return at the top of this method, so nothing is asked twice while a
    // restart is pending.
    complete_ = true;
    current = 0;
    firm_file = std::make_unique<FirmFile>();
    firm_file->init();
    firm_file->set_path((pair_base() + ".frm").c_str());
    // Fills firm_type, which take_answer() compares. If the header does not read, it stays 0 and
    // the answer starts no game.
    firm_file->read_header();
    // The request is put off to the next game cycle, where init() turns this flag into
    // request_after_init.
    if (packs_replaced_) {
        restart_pending = 1;
        return;
    }
    const FirmRequest r;
    send(&r, sizeof r);
    firm_requested = 1;
}
