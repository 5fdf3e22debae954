// The firm exchange server.
#include "firms/FirmServer.h"

#include "firms/Firm.h"
#include "firms/FirmExchange.h"
#include "firms/FirmFile.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "grounds/Town.h"
#include "ilib/CommFrame.h"
#include "ilib/CommServer.h"
#include "ilib/ErrorHandler.h"
#include "ilib/poll_fd_array.h"
#include "items/Item.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "tables/FirmDefTables.h"
#include "tables/UserData.h"
#include "win32/Clock.h"
#include "win32/Dir.h"
#include "win32/Path.h"
#include "winsock/WinSock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

FirmServer firm_server;

using namespace firm_exchange;

namespace {

// Ignores a definition number of 0 or below, one without a row and one that belongs to no pack.
// The mark is a flag and not a count, so a pack used by many items is still offered once.
void mark_pack_of_def(int32_t def)
{
    const ItemDef* d = def > 0 ? item_res.row(def) : nullptr;
    if (!d || d->user_pack <= 0)
        return;
    if (UserDataPack* p = user_data_list.pack(d->user_pack))
        p->in_use = 1;
}

// The exact length of a request of that kind; 0 for no request.
int request_length(uint8_t kind)
{
    // The lengths are those of the request structures themselves, so a change to one of them also
    // changes what receive() accepts.
    switch (kind) {
    case kind_firm:
        return static_cast<int>(sizeof(FirmRequest));
    case kind_list:
        return static_cast<int>(sizeof(ListRequest));
    case kind_chunk:
        return static_cast<int>(sizeof(ChunkRequest));
    default:
        return 0;
    }
}

bool past(uint32_t now, uint32_t since, uint32_t limit)
{
    // The unsigned difference stays right when the tick counter wraps: since 0xFFFFFFF0 and now
    // 0x10 give 32 ms. Exactly the limit is not yet past it.
    return now - since > limit;
}

// Copies byte by byte because the fields follow a one-byte kind and so lie at unaligned offsets.
template <class T> T read_at(const uint8_t* bytes)
{
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

} // namespace

FirmServer::FirmServer() = default;
// Defined here, where the classes behind the unique_ptr members are complete; the header only
// declares them. It leaves the firm file pair on disk, since deleting that is the work of close().
FirmServer::~FirmServer()
{
    drop_transport();
}

// The order matters: prepare() ends an earlier run and makes the firm file object that
// write_firm_files() needs, and the files and marks are in place before the first client can
// connect.
void FirmServer::start(int32_t firm_number, int32_t port_number)
{
    prepare();
    firm = firm_number;
    write_firm_files(firm_number);
    mark_user_data(firm_number);
    listen(firm_number, port_number);
}

// Puts the limit back to the default, so a different player_limit has to be set after this call,
// and with start() that means after it returns.
void FirmServer::prepare()
{
    close();
    player_limit = default_player_limit;
    firm_file = std::make_unique<FirmFile>();
    firm_file->init();
    initialised = 1;
}

// Does nothing for an unknown firm or before prepare() has made the firm file object.
void FirmServer::write_firm_files(int32_t firm_number)
{
    const Firm* f = firm_list.get(firm_number);
    if (!f || !firm_file)
        return;
    firm_file->make_name("TEMP\\", ".frm", f->type_id());
    firm_file->write(firm_number, "Firm Server");
}

// Only sets marks and clears none, so packs marked for an earlier firm remain on offer.
void FirmServer::mark_user_data(int32_t firm_number)
{
    const Firm* f = firm_list.get(firm_number);
    if (!f)
        return;
    // The building's own models: base, top, entrances, lift bodies and doors.
    if (const FirmDefRow* row = f->row_record()) {
        mark_pack_of_def(static_cast<int32_t>(row->base));
        mark_pack_of_def(static_cast<int32_t>(row->top));
        if (const FirmParts* parts = f->row_parts()) {
            for (uint32_t i = 0; parts->entrances && i < row->entrance_count; ++i)
                mark_pack_of_def(static_cast<int32_t>(parts->entrances[i].item));
            for (uint32_t i = 0; parts->lifts && i < row->lift_count; ++i) {
                mark_pack_of_def(static_cast<int32_t>(parts->lifts[i].body_item));
                mark_pack_of_def(static_cast<int32_t>(parts->lifts[i].door_item));
            }
        }
    }
    for (int32_t n = 1; n <= f->floor_count(); ++n)
        if (const Floor* fl = f->get_floor(n))
            for (int32_t i = 1; i <= fl->item_count(); ++i)
                if (const Item* it = fl->get_item(i))
                    mark_pack_of_def(it->def_number);
    for (int32_t n = 1; n <= f->layout_count(); ++n) {
        const Layout* l = f->get_layout(n);
        // Layouts without rooms are left out, and packs used by their items alone are not marked.
        if (!l || l->room_count() == 0)
            continue;
        for (int32_t i = 1; i <= l->item_count(); ++i)
            if (const Item* it = l->get_item(i))
                mark_pack_of_def(it->def_number);
    }
}

// Closes a transport that is already open, and with it its clients, before making the new one. The
// firm's files and marks are not touched.
void FirmServer::listen(int32_t firm_number, int32_t port_number)
{
    firm = firm_number;
    drop_transport();
    // The record size given here is what allows player_record() to treat the transport's records
    // as Player.
    transport = std::make_unique<CommServer>(static_cast<int32_t>(sizeof(Player)));
    poll_set = std::make_unique<poll_fd_array>();
    CommServer* servers[] = {transport.get()};
    poll_set->init(0, nullptr, 1, servers, 0, nullptr);
    port = port_number;
    transport->set_bind_address(plat::ws_inet_addr(bind_address.c_str()));
    // The server passes itself as owner, which is how the static handlers find their way back to
    // it. On failure everything is dropped again and listening stays 0, so poll() returns false at
    // once.
    if (transport->listen(poll_set.get(), static_cast<uint16_t>(port_number), on_connect,
                          on_message, on_disconnect, this, frame_mode_plain) != 1) {
        error_handler.error_box("create firm server error");
        drop_transport();
        return;
    }
    listening = 1;
}

bool FirmServer::poll(uint32_t ms)
{
    if (!listening || !poll_set)
        return false;
    const bool served = poll_set->wait(ms) == 1;
    // The silent peers are handled first in the expression; the other way round, a poll that had
    // served something would skip them.
    return let_go_silent_peers() || served;
}

bool FirmServer::let_go_silent_peers()
{
    if (!transport)
        return false;
    const uint32_t now = plat::get_tick_count();
    // Collected first and disconnected afterwards, because the disconnect handler erases from
    // watched_, which must not happen while the loop walks it.
    std::vector<int32_t> gone;
    for (const Watch& w : watched_) {
        const Player* p = player_record(w.player);
        // With the default times a peer without a request goes after more than 10 seconds, and a
        // served one after more than 10 minutes of silence.
        if (p && past(now, w.since, p->admitted ? idle_ms : admit_ms))
            gone.push_back(w.player);
    }
    // The disconnect handler takes each off the watch.
    for (int32_t player : gone)
        transport->disconnect(player);
    return !gone.empty();
}

// May be called with nothing open. The transport is closed and destroyed before the poll set it
// was given in listen(), and the counter and watch list then start afresh for the next transport.
void FirmServer::drop_transport()
{
    if (transport)
        transport->close();
    transport.reset();
    poll_set.reset();
    listening = 0;
    admitted = 0;
    watched_.clear();
}

void FirmServer::close()
{
    if (firm_file) {
        // An empty path means that no files were named, so there is nothing to delete. Both names
        // come from the firm file object, which is why it is released only afterwards.
        if (firm_file->path[0]) {
            std::remove(plat::resolve_path(firm_file->layout_path()).c_str());
            std::remove(plat::resolve_path(firm_file->path).c_str());
            plat::forget_folder_listings();
        }
        firm_file.reset();
    }
    drop_transport();
    initialised = 0;
}

// A null or empty name also gives -1, which keeps it apart from an empty file with size 0.
int64_t FirmServer::file_size(const char* path)
{
    uint64_t bytes = 0;
    if (!path || !*path || !plat::file_size_of(path, &bytes))
        return -1;
    return static_cast<int64_t>(bytes);
}

// ---- the transport's handlers

FirmServer::Player* FirmServer::player_record(int32_t player)
{
    return transport ? reinterpret_cast<Player*>(transport->player(player)) : nullptr;
}

void FirmServer::on_connect(CommServer* server, int32_t player, int32_t)
{
    // Not served yet: a place is taken by the first whole request.
    auto* self = static_cast<FirmServer*>(server->owner());
    Player* p = self->player_record(player);
    if (!p)
        return;
    p->admitted = 0;
    // The time of connecting starts the admit_ms wait; receive() moves it on with each accepted
    // request.
    self->watched_.push_back({player, plat::get_tick_count()});
}

void FirmServer::on_disconnect(CommServer* server, int32_t player, int32_t, int32_t)
{
    auto* self = static_cast<FirmServer*>(server->owner());
    std::erase_if(self->watched_, [player](const Watch& w) { return w.player == player; });
    Player* p = self->player_record(player);
    // Only a peer that had taken a place gives one back. Clearing the flag keeps a second call for
    // the same player from lowering the count twice.
    if (p && p->admitted) {
        p->admitted = 0;
        self->admitted = std::max(0, self->admitted - 1);
    }
}

void FirmServer::on_message(CommServer* server, int32_t player, const uint8_t* bytes, int length)
{
    static_cast<FirmServer*>(server->owner())->receive(player, bytes, length);
}

void FirmServer::receive(int32_t player, const uint8_t* bytes, int length)
{
    Player* p = player_record(player);
    if (!p || !transport)
        return;
    // One request a frame, at its exact length; anything else is dropped
    // and counts for nothing.
    if (!bytes || length < 1 || length != request_length(bytes[0]))
        return;
    if (!p->admitted) {
        // With the limit of 4 the fifth client is disconnected at its first whole request, not
        // when it connects. A client already admitted never comes through here again.
        if (admitted >= player_limit) {
            transport->disconnect(player);
            return;
        }
        ++admitted;
        p->admitted = 1;
    }
    // Reached only by accepted requests, so a peer sending malformed frames does not prolong its
    // time.
    for (Watch& w : watched_)
        if (w.player == player)
            w.since = plat::get_tick_count();
    switch (bytes[0]) {
    case kind_firm:
        answer_firm(player);
        break;
    case kind_list:
        answer_list(player);
        break;
    case kind_chunk:
        // After the kind byte come the file id, the first chunk and the last chunk, four bytes
        // each.
        answer_chunks(player, read_at<int32_t>(bytes + 1), read_at<int32_t>(bytes + 5),
                      read_at<int32_t>(bytes + 9));
        break;
    }
}

// Without the firm no answer is sent at all, whereas a missing town is sent as row 0 and a missing
// type name as an empty string. Longer type names are cut to 32 characters.
void FirmServer::answer_firm(int32_t player)
{
    const Firm* f = firm_list.get(firm);
    if (!f || !transport)
        return;
    FirmAnswer a;
    const Town* t = town_array.get(f->town);
    a.town_row = t ? t->town_row : 0;
    a.place = f->place;
    const char* type = firm_res.firm_type ? firm_res.firm_type->record_name(f->type_id()) : nullptr;
    std::snprintf(a.firm_type, sizeof a.firm_type, "%.32s", type ? type : "");
    transport->write(player, &a, sizeof a);
}

void FirmServer::answer_list(int32_t player)
{
    if (!transport)
        return;
    // Returns false only when the transport refuses the write. A file that cannot be found, is too
    // large for a 32-bit size or has too long a name is skipped with true, so the rest of the list
    // still goes out.
    auto send_entry = [&](int32_t id, const char* name) {
        const int64_t size = file_size(name);
        const size_t n = std::strlen(name) + 1;
        if (size < 0 || size > INT32_MAX || n > static_cast<size_t>(name_size) + 1)
            return true;
        FileEntryHead h;
        h.name_length = static_cast<int16_t>(n);
        h.id = id;
        h.size = static_cast<int32_t>(size);
        uint8_t buf[sizeof h + name_size + 1];
        std::memcpy(buf, &h, sizeof h);
        std::memcpy(buf + sizeof h, name, n);
        return transport->write(player, buf, static_cast<uint16_t>(sizeof h + n)) == 1;
    };
    // A pack's number is also its id in the list, and file_of() turns it back into the path. Packs
    // go out from the highest number down, then the layout file, and the firm file last.
    for (int32_t n = user_data_list.count(); n >= 1; --n) {
        const UserDataPack* p = user_data_list.pack(n);
        if (p && p->in_use && p->path[0] && !send_entry(n, p->path))
            return;
    }
    if (!firm_file || !firm_file->path[0])
        return;
    const std::string lay = firm_file->layout_path();
    if (send_entry(layout_id, lay.c_str()))
        send_entry(firm_id, firm_file->path);
}

// The two fixed ids are tested before the pack numbers. A pack that is not marked gives an empty
// name, so asking for its number directly gets no more than the list offers.
std::string FirmServer::file_of(int32_t id) const
{
    if (id == layout_id)
        return firm_file && firm_file->path[0] ? firm_file->layout_path() : std::string();
    if (id == firm_id)
        return firm_file ? std::string(firm_file->path) : std::string();
    const UserDataPack* p = user_data_list.pack(id);
    return p && p->in_use ? std::string(p->path) : std::string();
}

void FirmServer::answer_chunks(int32_t player, int32_t id, int32_t first, int32_t last)
{
    const std::string name = file_of(id);
    if (name.empty() || first < 0 || last < first || !transport)
        return;
    // The sum is made in 64 bits, since first may be close to the largest 32-bit number. With ten
    // chunks a request, first 5 and last 100 become 5 to 14.
    last = static_cast<int32_t>(std::min<int64_t>(last, int64_t(first) + chunks_per_request - 1));
    // Opened quietly: a missing file is no business of the host's player.
    std::FILE* f = std::fopen(plat::resolve_path(name).c_str(), "rb");
    if (!f)
        return;
    // The size of the file opened, not of whatever the name holds by now.
    const int64_t offset = int64_t(first) * chunk_bytes;
    const int64_t size = ::fseeko(f, 0, SEEK_END) == 0 ? int64_t(::ftello(f)) : -1;
    // A failed size query gives -1, which is never above the offset and so ends here too, as do an
    // empty file and a first chunk beyond the end.
    if (size <= offset || ::fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) {
        std::fclose(f);
        return;
    }
    // Chunks count from 0, so the last one is the chunk count less one; a request reaching past
    // the end is cut there.
    const int32_t end = std::min<int64_t>(last, chunk_count(size) - 1);
    uint8_t buf[sizeof(ChunkHead) + chunk_bytes];
    for (int32_t k = first; k <= end; ++k) {
        // The data is read right behind the space for the head, so that both leave in a single
        // write. The last chunk of the file may be shorter, and h.n tells the client how many
        // bytes follow.
        const size_t n = std::fread(buf + sizeof(ChunkHead), 1, chunk_bytes, f);
        if (n == 0)
            break;
        ChunkHead h;
        h.id = id;
        h.chunk = h.chunk_again = k;
        h.n = static_cast<int32_t>(n);
        std::memcpy(buf, &h, sizeof h);
        // A client that stopped reading gets nothing more of this answer.
        if (transport->write(player, buf, static_cast<uint16_t>(sizeof h + n)) != 1)
            break;
    }
    std::fclose(f);
}
