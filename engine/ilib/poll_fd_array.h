// The event wait list: the event handles of a fixed set of transport objects
// in one array, waited on together with the thread's window input in one
// alertable wait, each signalled handle routed to the object that owns it.
// The wait is also where the transport's completion routines run.
//
// Slots: one per client (its connection event), one per server (its
// listening event), one per threaded server (its worker-to-main event), then
// one block per server, in server order, of that server's connection events
// (0 or 1 slot: a server's connections share one event). A slot whose owner
// has put nothing there holds a plain event of its own, so every slot holds
// a valid handle. A list belongs to one thread; close its clients and
// servers before freeing it, since it closes the handles in its slots.
#pragma once

#include "win32/Sync.h"

#include <cstdint>
#include <vector>

class CommClient;
class CommServer;
class CommServerThread;

class poll_fd_array
{
public:
    poll_fd_array() = default;
    ~poll_fd_array() { free(); }
    poll_fd_array(const poll_fd_array&) = delete;
    poll_fd_array& operator=(const poll_fd_array&) = delete;

    void init(int client_count, CommClient* const* clients, int server_count,
              CommServer* const* servers, int thread_count, CommServerThread* const* threads);
    void free();

    // Waits at most ms and dispatches; the result is dispatch's.
    int wait(uint32_t ms);
    // 1 when a handle or completion routines were served, 0 on window input
    // or time-out, a failed wait's own result otherwise.
    int dispatch(uint32_t result, uint32_t budget_ms);
    // The raw wait behind wait(): the list's handles and this wait's extra
    // ones, alertably, with window input when asked.
    uint32_t wait_handles(uint32_t ms, bool with_input);

    // Slot look-ups; -1 when the object is not registered.
    int client_slot(const CommClient* client) const;
    int server_slot(const CommServer* server) const;
    int thread_slot(const CommServerThread* thread) const;
    int server_block(const CommServer* server) const;

    void resize_server_block(CommServer* server, int size);
    // Closes the slot's handle and stores this one.
    void set_handle(int slot, plat::Event* handle);
    plat::Event* handle(int slot) const;
    // Stores a fresh plain event; the old handle's owner has closed it.
    void renew_handle(int slot);
    void swap_handles(int a, int b);
    // For the next wait only: room for n handles after the list's own, set
    // to none; the caller puts its own there (from index count() on).
    plat::Event** extra_handles(int n);

    int count() const { return count_; }
    int capacity() const { return capacity_; }
    int extra_count() const { return extra_; }
    int first_block_slot() const { return first_block_; }
    int block_size(int server_index) const { return block_sizes_[server_index]; }

private:
    static plat::Event* plain_event();
    void grow(int capacity);

    int capacity_ = 0;
    int count_ = 0;
    int extra_ = 0;
    int first_client_ = 0;
    std::vector<CommClient*> clients_;
    int first_server_ = 0;
    std::vector<CommServer*> servers_;
    std::vector<int> block_sizes_;
    int first_thread_ = 0;
    std::vector<CommServerThread*> threads_;
    int first_block_ = 0;
    std::vector<plat::Event*> handles_;
};
