// The firm exchange client: fetches the firm another host offers. It asks
// for the list of the firm's files, downloads in 1024-byte chunks each file
// it lacks (user data packs below "USERDATA\", the firm file pair into
// "TEMP\" under names it chooses itself), restarts the game cycle when it
// replaced packs, then asks for the firm and builds the downloaded file
// into a new game in the host firm's town and place.
//
// The server is not trusted: every message is checked against the bytes it
// came in, names must be plain relative paths, sizes stay within limits,
// chunks are taken only in order for the entry being fetched, and only the
// files the client made are ever deleted.
#pragma once

#include "firms/FirmExchange.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CommClient;
class FirmFile;
class poll_fd_array;

struct FirmClientEntry
{
    static constexpr uint8_t pending = 0;
    static constexpr uint8_t done = 1;
    static constexpr uint8_t failed = 255;

    int32_t id = 0;
    char name[firm_exchange::name_size + 1] = {}; // as the server sent it
    std::string target;                           // where the file goes here
    int32_t size = 0;
    int32_t chunk_size = 0;
    int32_t received = 0;
    int32_t next_chunk = 0;
    int64_t written = 0;
    uint8_t status = pending;
    std::FILE* temp = nullptr;
    std::string temp_name; // host path of the temporary file

    int32_t chunk_count() const { return firm_exchange::chunk_count(size); }
    // Nothing asked yet, or fewer than 5 asked chunks still outstanding.
    bool may_request() const { return next_chunk == 0 || next_chunk - received < 5; }
};

class FirmClient
{
public:
    static constexpr int host_size = 64;
    static constexpr int32_t max_entries = 256;

    uint8_t initialised = 0;
    uint8_t connected = 0; // set while a connection is up
    uint8_t firm_requested = 0;
    uint8_t restart_pending = 0; // fetched user data packs need a new game cycle
    uint8_t request_after_init = 0;
    int32_t firm = 0;
    char host[host_size + 1] = {}; // empty: no server
    int32_t port = 0;
    std::unique_ptr<poll_fd_array> poll_set;
    std::unique_ptr<CommClient> transport;
    std::unique_ptr<FirmFile> firm_file;
    std::vector<FirmClientEntry> entries;
    int32_t current = 0; // 1-based entry being fetched; 0 none
    // The limits a download keeps to (settings).
    int64_t max_file_bytes = 64ll << 20;
    int64_t max_total_bytes = 512ll << 20;
    // Starts the new game of the firm's town, place and firm type and
    // answers the new firm's number; the game's own start unless replaced.
    int32_t (*start_game)(int32_t town_row, int32_t place, int32_t firm_type) = nullptr;

    FirmClient();
    ~FirmClient();

    // At most host_size characters.
    void set_host(const char* name);
    // Keeps everything across a restart it asked for; else starts afresh.
    void init();
    // Connects to the host (a dotted IPv4 address) and port for the firm
    // (the main menu passes 0); on failure the client stays unconnected,
    // without a transport.
    void connect(int32_t firm_number, const char* server, int32_t port_number);
    // Asks for the list of the hosted firm's files.
    void send_list_request();
    void step();
    // Serves the transport for at most ms; true when it did work.
    bool poll(uint32_t ms);
    // Back to the state after construction; deletes only what it made.
    void close();

    static void on_message(CommClient* client, const uint8_t* bytes, int length);
    void receive(const uint8_t* bytes, int length);

private:
    void drop_transport();
    void take_entry(const uint8_t* bytes, int length);
    void take_chunk(const uint8_t* bytes, int length);
    void take_answer(const uint8_t* bytes, int length);
    void finish_entry(FirmClientEntry& e);
    void check_complete();
    bool send(const void* bytes, uint16_t length);
    // "TEMP\" names of this download's firm file pair, chosen once.
    std::string pair_base();

    std::string pair_base_;
    std::vector<std::string> made_; // host paths of the files it made
    bool packs_replaced_ = false;
    bool complete_ = false;
};

extern FirmClient firm_client;
