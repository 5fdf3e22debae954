// A loopback test bench for the transport: one event wait list with three
// clients and one server, callbacks that record what each side saw, and
// bounded pumping. Everything runs on the test's thread.
#pragma once

#include "CommTestLoop.h"

#include "ilib/CommClient.h"
#include "ilib/CommFrame.h"
#include "ilib/CommServer.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <utility>
#include <vector>

namespace comm_test {

struct Seen
{
    std::vector<std::pair<int32_t, std::string>> messages; // (player, bytes)
    std::vector<int32_t> connected;
    std::vector<std::pair<int32_t, int32_t>> gone; // (player, closing)
    // Set to make the client's message callback ask for a disconnect.
    bool disconnect_on_message = false;
    // Run by the server's callbacks after they noted what they saw.
    std::function<void(CommServer*, int32_t)> after_connect;
    std::function<void(CommServer*, int32_t)> after_message;
    std::function<void(CommServer*, int32_t)> after_disconnect;
    // Run by the client's message callback.
    std::function<void(CommClient*)> client_after_message;

    std::string all_bytes() const
    {
        std::string s;
        for (const auto& m : messages)
            s += m.second;
        return s;
    }
};

inline Seen& seen_of(CommServer* s)
{
    return *static_cast<Seen*>(s->owner());
}

inline void server_connect(CommServer* s, int32_t id, int32_t)
{
    seen_of(s).connected.push_back(id);
    if (seen_of(s).after_connect)
        seen_of(s).after_connect(s, id);
}

inline void server_message(CommServer* s, int32_t id, const uint8_t* bytes, int n)
{
    seen_of(s).messages.emplace_back(
        id, std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n)));
    if (seen_of(s).after_message)
        seen_of(s).after_message(s, id);
}

inline void server_disconnect(CommServer* s, int32_t id, int32_t, int32_t closing)
{
    seen_of(s).gone.emplace_back(id, closing);
    if (seen_of(s).after_disconnect)
        seen_of(s).after_disconnect(s, id);
}

// Every live player is reachable both ways and owns a socket; the count
// matches the used list.
inline void expect_consistent(const CommServer& s)
{
    int32_t n = 0;
    for (int32_t id = s.first_player(); id && n <= s.connection_count(); id = s.next_player(id)) {
        ++n;
        const CommServer::PlayerRecord* r = s.find_player(id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(s.player_at(r->index), id);
        EXPECT_NE(s.socket_of(id), plat::invalid_socket);
    }
    EXPECT_EQ(n, s.connection_count());
}

inline void client_message(CommClient* c, const uint8_t* bytes, int n)
{
    Seen& seen = *static_cast<Seen*>(c->owner());
    seen.messages.emplace_back(
        0, std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n)));
    if (seen.disconnect_on_message) {
        EXPECT_EQ(c->disconnect(), 1);
    }
    if (seen.client_after_message)
        seen.client_after_message(c);
}

// A message as bytes of the test's own making.
inline std::string text_message(size_t n, char seed)
{
    std::string s(n, ' ');
    for (size_t i = 0; i < n; ++i)
        s[i] = i % 37 == 0 ? seed : "hotel lobby, room "[i % 18];
    return s;
}

class CommNet : public ::testing::Test
{
public: // callbacks under test reach the bench through it
    static constexpr int client_count = 3;

    void SetUp() override
    {
        clear_log();
        CommClient* cs[client_count] = {&client[0], &client[1], &client[2]};
        CommServer* ss[1] = {&server};
        list.init(client_count, cs, 1, ss, 0, nullptr);
        server.set_bind_address(loopback());
        server.set_log_callback(capture_log);
        server.set_log_level(1000);
        for (CommClient& c : client) {
            c.set_log_callback(capture_log);
            c.set_log_level(1000);
        }
    }

    void TearDown() override
    {
        for (CommClient& c : client)
            c.close_all();
        server.close();
        list.free();
        frame_lzo_init_hook = nullptr;
    }

    int listen(int mode)
    {
        return server.listen(&list, 0, server_connect, server_message, server_disconnect,
                             &server_seen, mode);
    }

    int connect(int i, int mode)
    {
        return client[i].connect(&list, "127.0.0.1", server.port(), client_message, &client_seen[i],
                                 mode);
    }

    // Connects client i and waits until both sides know of it.
    int32_t connect_and_wait(int i, int mode)
    {
        const size_t before = server_seen.connected.size();
        EXPECT_NE(connect(i, mode), 0);
        EXPECT_TRUE(run([&] {
            return client[i].state() == CommClient::state_connected &&
                   server_seen.connected.size() > before;
        }));
        return server_seen.connected.empty() ? 0 : server_seen.connected.back();
    }

    bool run(const std::function<bool()>& done, int rounds = 1500)
    {
        return pump({&list}, done, rounds);
    }

    int write(int i, const std::string& m)
    {
        return client[i].write(m.data(), static_cast<uint16_t>(m.size()));
    }

    int server_write(int32_t id, const std::string& m)
    {
        return server.write(id, m.data(), static_cast<uint16_t>(m.size()));
    }

    poll_fd_array list;
    CommClient client[client_count];
    CommServer server;
    Seen server_seen;
    Seen client_seen[client_count];
};

} // namespace comm_test
