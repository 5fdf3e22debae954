// The firm exchange server: offers one firm of the running game to firm
// exchange clients. It writes the firm's firm file pair under "TEMP\",
// marks the user data packs the firm's building and items come from, and
// answers list, chunk and firm requests of at most four clients at a time.
// Peers are not trusted: a client takes one of the four places only with
// its first whole request, one that sends none in time is let go, and so is
// a served one that falls silent; requests are taken only at their exact
// lengths, only the pair and the marked packs are served, and a chunk
// request sends at most ten chunks, stopping when the transport refuses a
// write.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CommServer;
class FirmFile;
class poll_fd_array;

class FirmServer
{
public:
    static constexpr int32_t default_player_limit = 4;
    // The transport's player records: its 20-byte head, then the admitted flag.
    struct Player
    {
        uint8_t head[20];
        int32_t admitted;
    };
    static_assert(sizeof(Player) == 24, "player records are 24 bytes");

    uint8_t initialised = 0;
    uint8_t listening = 0;
    int32_t firm = 0;
    int32_t player_limit = default_player_limit;
    int32_t admitted = 0;
    int32_t port = 0;
    // The address to listen on, in dotted form; every local address unless
    // set (the tests keep to this host).
    std::string bind_address = "0.0.0.0";
    // A connected peer that has sent no whole request within admit_ms is
    // let go, as is a served one silent for idle_ms.
    uint32_t admit_ms = 10000;
    uint32_t idle_ms = 600000;
    std::unique_ptr<poll_fd_array> poll_set;
    std::unique_ptr<CommServer> transport;
    std::unique_ptr<FirmFile> firm_file;

    FirmServer();
    ~FirmServer();

    // Prepares, writes the firm's files, marks its packs and listens.
    void start(int32_t firm_number, int32_t port_number);
    void prepare();
    void write_firm_files(int32_t firm_number);
    void mark_user_data(int32_t firm_number);
    void listen(int32_t firm_number, int32_t port_number);
    // Serves the transport for at most ms and lets the peers go whose time
    // is up; true when it did work.
    bool poll(uint32_t ms);
    // Deletes its firm file pair and stops listening.
    void close();
    // The size of a file; -1 when it cannot be found.
    static int64_t file_size(const char* path);

    // The transport's handlers.
    static void on_connect(CommServer* server, int32_t player, int32_t index);
    static void on_message(CommServer* server, int32_t player, const uint8_t* bytes, int length);
    static void on_disconnect(CommServer* server, int32_t player, int32_t index, int32_t closing);
    void receive(int32_t player, const uint8_t* bytes, int length);

private:
    // A connected peer and when it connected or last sent a request.
    struct Watch
    {
        int32_t player;
        uint32_t since;
    };
    std::vector<Watch> watched_;

    bool let_go_silent_peers();
    void drop_transport();
    Player* player_record(int32_t player);
    void answer_firm(int32_t player);
    void answer_list(int32_t player);
    void answer_chunks(int32_t player, int32_t id, int32_t first, int32_t last);
    // The file an id stands for; empty when it is not served.
    std::string file_of(int32_t id) const;
};

extern FirmServer firm_server;
