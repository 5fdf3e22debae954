// The firm exchange's receive handlers: the input's first byte picks the
// side (and, for the client, whether it has asked for the firm); the rest is
// up to eight payloads as fuzz::split cuts them. The client gets them
// straight; the server gets them from a connected loopback player and its
// answers are drained. Neither may keep more than its limits allow or place
// a file outside "TEMP\" and "USERDATA\".
#include "FuzzFirmFile.h"
#include "FuzzSupport.h"

#include "firms/FirmClient.h"
#include "firms/FirmFile.h"
#include "firms/FirmServer.h"
#include "ilib/CommClient.h"
#include "ilib/CommFrame.h"
#include "ilib/CommServer.h"
#include "ilib/poll_fd_array.h"

#include <cstdlib>
#include <filesystem>
#include <strings.h>

namespace {

struct ServerSide
{
    FirmServer server;
    poll_fd_array list;
    CommClient peer;
    int32_t player = 0;

    ServerSide()
    {
        // A fuzz run listens on this machine alone.
        server.bind_address = "127.0.0.1";
        server.start(fuzz::make_firm_file_firm(), 0);
        if (!server.listening)
            std::abort();
        CommClient* cs[] = {&peer};
        list.init(1, cs, 0, nullptr, 0, nullptr);
    }
    static void drop(CommClient*, const uint8_t*, int) {}
    void pump(int rounds)
    {
        for (int i = 0; i < rounds; ++i) {
            server.poll_set->wait(0);
            list.wait(0);
        }
    }
    // The one connected player, connecting again after a drop.
    int32_t connected_player()
    {
        if (server.transport->connection_count() == 0) {
            peer.close_all();
            peer.connect(&list, "127.0.0.1", server.transport->port(), drop, this,
                         frame_mode_plain);
            for (int i = 0; i < 200 && server.transport->connection_count() == 0; ++i)
                pump(1);
        }
        return server.transport->player_at(0);
    }
};

bool allowed_target(const std::string& t)
{
    if (t.rfind("TEMP\\FETCH", 0) != 0 && strncasecmp(t.c_str(), "USERDATA\\", 9) != 0)
        return false;
    if (t.find(':') != std::string::npos)
        return false;
    // No ".." component, whichever separator bounds it.
    std::string padded = "\\" + t + "\\";
    for (char& c : padded)
        if (c == '/')
            c = '\\';
    return padded.find("\\..\\") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const fuzz::FirmFileTables tables;
    if (size < 1)
        return 0;
    const std::vector<std::string> payloads = fuzz::split(data + 1, size - 1, 8);
    if (data[0] & 1) {
        static ServerSide* side = new ServerSide();
        const int32_t player = side->connected_player();
        for (const std::string& p : payloads)
            side->server.receive(player, reinterpret_cast<const uint8_t*>(p.data()),
                                 static_cast<int>(p.size()));
        side->pump(4);
        if (side->server.admitted > side->server.player_limit)
            std::abort();
        return 0;
    }
    fuzz::guarded([&] {
        FirmClient client;
        client.init();
        client.max_file_bytes = 1 << 20;
        client.max_total_bytes = 4 << 20;
        client.firm_requested = (data[0] & 2) ? 1 : 0;
        client.start_game = [](int32_t, int32_t, int32_t) { return fuzz::make_firm_file_firm(); };
        for (const std::string& p : payloads)
            client.receive(reinterpret_cast<const uint8_t*>(p.data()), static_cast<int>(p.size()));
        if (client.entries.size() > static_cast<size_t>(FirmClient::max_entries))
            std::abort();
        int64_t total = 0;
        for (const FirmClientEntry& e : client.entries) {
            total += e.size;
            if (!allowed_target(e.target) || e.size < 0 || e.written > e.size ||
                e.received > e.chunk_count())
                std::abort();
        }
        if (total > client.max_total_bytes)
            std::abort();
        client.close();
    });
    fuzz::free_firm_file_world();
    std::error_code ec;
    std::filesystem::remove_all("USERDATA", ec);
    return 0;
}
