/*
 * Turns the index that a wait returns into a call on the object owning that slot. wait() measures
 * the time spent in wait_handles() and passes the result to dispatch(), which compares the slot
 * with the first_ boundaries set by init() and the running sum of block_sizes_. Resizing a
 * server's block shifts the handles behind it, so the later servers are told their new first
 * slots. Extra handles sit behind count_ and are forgotten by the next dispatch().
 */
#include "ilib/poll_fd_array.h"

#include "ilib/CommClient.h"
#include "ilib/CommServer.h"
#include "ilib/CommServerThread.h"

#include "win32/Clock.h"
#include "winsock/WinSock.h"

#include <utility>

plat::Event* poll_fd_array::plain_event()
{
    return new plat::Event(false, false);
}

void poll_fd_array::init(int client_count, CommClient* const* clients, int server_count,
                         CommServer* const* servers, int thread_count,
                         CommServerThread* const* threads)
{
    // Closes the events of an earlier init before the counts that locate them are overwritten.
    free();
    client_count = client_count > 0 ? client_count : 0;
    server_count = server_count > 0 ? server_count : 0;
    thread_count = thread_count > 0 ? thread_count : 0;
    first_client_ = 0;
    clients_.assign(clients, clients + client_count);
    first_server_ = client_count;
    servers_.assign(servers, servers + server_count);
    // Server blocks start empty, so count_ begins at first_block_. With 2 clients, 1 server and 1
    // thread, the server slot is 2, the thread slot 3, and both first_block_ and count_ are 4.
    block_sizes_.assign(static_cast<size_t>(server_count), 0);
    first_thread_ = first_server_ + server_count;
    threads_.assign(threads, threads + thread_count);
    first_block_ = first_thread_ + thread_count;
    capacity_ = count_ = first_block_;
    extra_ = 0;
    handles_.assign(static_cast<size_t>(capacity_), nullptr);
    for (int i = 0; i < count_; ++i)
        handles_[i] = plain_event();
}

void poll_fd_array::free()
{
    // Stops at count_: extra handles belong to the caller and are not closed here.
    for (int i = count_ - 1; i >= 0; --i)
        plat::ws_close_event(handles_[i]);
    handles_.clear();
    clients_.clear();
    servers_.clear();
    block_sizes_.clear();
    threads_.clear();
    capacity_ = count_ = extra_ = 0;
    first_client_ = first_server_ = first_thread_ = first_block_ = 0;
}

uint32_t poll_fd_array::wait_handles(uint32_t ms, bool with_input)
{
    const int n = count_ + extra_;
    // The list below is a fixed stack array, so a larger set is refused instead of being cut
    // short.
    if (n > plat::max_wait_objects)
        return plat::wait_failed;
    plat::Waitable* list[plat::max_wait_objects];
    for (int i = 0; i < n; ++i) {
        // An extra slot that was asked for but never filled is still null and fails the whole
        // wait.
        if (!handles_[i])
            return plat::wait_failed;
        list[i] = handles_[i];
    }
    return plat::wait_multiple(list, n, false, ms, true, with_input);
}

int poll_fd_array::wait(uint32_t ms)
{
    const uint32_t start = plat::get_tick_count();
    const uint32_t r = wait_handles(ms, true);
    // Unsigned subtraction stays right when the tick count wraps. A 50 ms wait that took 20 leaves
    // a budget of 30; one that took 60 leaves 0, which is raised to 1 so that a thread's step gets
    // some time.
    const uint32_t spent = plat::get_tick_count() - start;
    uint32_t budget = spent < ms ? ms - spent : 0;
    if (budget < 1)
        budget = 1;
    return dispatch(r, budget);
}

int poll_fd_array::dispatch(uint32_t result, uint32_t budget_ms)
{
    const auto n = static_cast<uint32_t>(count_);
    const auto e = static_cast<uint32_t>(extra_);
    // Cleared before any callback runs, so a handler can ask for extra handles for the next wait
    // without losing them here. The old number lives on in e for decoding this result.
    extra_ = 0;
    uint32_t slot = result;
    // An abandoned object reports its index on a different base; it is brought back to a slot and
    // served like a signalled one.
    if (result >= plat::wait_abandoned_0 && result < plat::wait_abandoned_0 + n + e)
        slot = result - plat::wait_abandoned_0;
    else if (result == n + e)
        return 0; // window input is waiting
    if (slot < n) {
        const int s = static_cast<int>(slot);
        if (s < first_server_) {
            CommClient* client = clients_[s - first_client_];
            if (client && client->active())
                client->on_event();
        } else if (s < first_thread_) {
            CommServer* server = servers_[s - first_server_];
            if (server && server->running())
                server->on_accept();
        } else if (s < first_block_) {
            CommServerThread* thread = threads_[s - first_thread_];
            if (thread && thread->running())
                thread->step(budget_ms);
        } else {
            // Walks the blocks by their ends; an empty block can never match. With first_block_ 4
            // and sizes 1, 0, 1, slot 5 fails 5 < 5 for the first two servers and matches 5 < 6
            // for the third.
            int first = first_block_;
            for (size_t i = 0; i < servers_.size(); ++i) {
                if (s < first + block_sizes_[i]) {
                    if (servers_[i] && servers_[i]->running())
                        servers_[i]->on_disconnect();
                    break;
                }
                first += block_sizes_[i];
            }
        }
        // A signal whose owner is null or no longer running also counts as served.
        return 1;
    }
    if (slot < n + e)
        return 1; // one of the caller's own handles
    if (result == plat::wait_io_completion)
        return 1;
    if (result == plat::wait_timeout)
        return 0;
    return static_cast<int>(result);
}

int poll_fd_array::client_slot(const CommClient* client) const
{
    for (size_t i = 0; i < clients_.size(); ++i)
        if (clients_[i] == client)
            return first_client_ + static_cast<int>(i);
    return -1;
}

int poll_fd_array::server_slot(const CommServer* server) const
{
    for (size_t i = 0; i < servers_.size(); ++i)
        if (servers_[i] == server)
            return first_server_ + static_cast<int>(i);
    return -1;
}

int poll_fd_array::thread_slot(const CommServerThread* thread) const
{
    for (size_t i = 0; i < threads_.size(); ++i)
        if (threads_[i] == thread)
            return first_thread_ + static_cast<int>(i);
    return -1;
}

int poll_fd_array::server_block(const CommServer* server) const
{
    // The position is summed from the sizes of the blocks ahead, not stored, so block_sizes_ must
    // be current before this is called. An empty block still has a position: the slot its first
    // handle would take.
    int first = first_block_;
    for (size_t i = 0; i < servers_.size(); ++i) {
        if (servers_[i] == server)
            return first;
        first += block_sizes_[i];
    }
    return -1;
}

// Never shrinks. The resize may move the array, which makes a pointer returned earlier by
// extra_handles() stale.
void poll_fd_array::grow(int capacity)
{
    if (capacity <= capacity_)
        return;
    handles_.resize(static_cast<size_t>(capacity), nullptr);
    capacity_ = capacity;
}

void poll_fd_array::resize_server_block(CommServer* server, int size)
{
    int index = -1;
    for (size_t i = 0; i < servers_.size(); ++i)
        if (servers_[i] == server)
            index = static_cast<int>(i);
    if (index < 0 || size < 0)
        return;
    const int first = server_block(server);
    // The server learns its first slot even when the size turns out to be unchanged.
    server->on_block_moved(first);
    const int old = block_sizes_[index];
    if (size == old)
        return;
    const int new_count = count_ + size - old;
    // Ten spare slots let the next few small growths pass without another resize.
    if (capacity_ < new_count)
        grow(new_count + 10);
    // The dropped events are closed before the tail is copied over them. The copy runs upwards so
    // that no source is overwritten before it is read. With count_ 8, first 4, and old 2 shrinking
    // to 0, slots 4 and 5 are closed, 6 and 7 move there, and the old 6 and 7 become null so no
    // event is held twice.
    if (size < old) {
        const int d = old - size;
        for (int s = first + size; s < first + old; ++s)
            plat::ws_close_event(handles_[s]);
        for (int s = first + old; s < count_; ++s)
            handles_[s - d] = handles_[s];
        for (int s = new_count; s < count_; ++s)
            handles_[s] = nullptr;
    } else {
        // Growing copies downwards from the end, since source and target may overlap. The gap is
        // then overwritten without closing, because the events it still shows now live d slots
        // higher.
        const int d = size - old;
        for (int s = count_ - 1; s >= first + old; --s)
            handles_[s + d] = handles_[s];
        for (int s = first + old; s < first + size; ++s)
            handles_[s] = plain_event();
    }
    // Both totals must be stored before the loop below, as server_block() adds up block_sizes_ to
    // find the later blocks.
    count_ = new_count;
    block_sizes_[index] = size;
    for (size_t k = static_cast<size_t>(index) + 1; k < servers_.size(); ++k)
        if (servers_[k])
            servers_[k]->on_block_moved(server_block(servers_[k]));
}

// On success the list takes over the handle. With a slot out of range nothing is stored or closed,
// so the handle stays with the caller; extra slots count as out of range here, although handle()
// can read them.
void poll_fd_array::set_handle(int slot, plat::Event* handle)
{
    if (slot < 0 || slot >= count_)
        return;
    plat::ws_close_event(handles_[slot]);
    handles_[slot] = handle;
}

plat::Event* poll_fd_array::handle(int slot) const
{
    return slot >= 0 && slot < count_ + extra_ ? handles_[slot] : nullptr;
}

void poll_fd_array::renew_handle(int slot)
{
    if (slot >= 0 && slot < count_)
        handles_[slot] = plain_event();
}

void poll_fd_array::swap_handles(int a, int b)
{
    if (a >= 0 && a < count_ && b >= 0 && b < count_)
        std::swap(handles_[a], handles_[b]);
}

plat::Event** poll_fd_array::extra_handles(int n)
{
    if (n < 0)
        n = 0;
    grow(count_ + n);
    // Wipes what an earlier wait or a resize left behind, so that wait_handles() can notice a slot
    // the caller did not fill.
    for (int i = count_; i < count_ + n; ++i)
        handles_[i] = nullptr;
    extra_ = n;
    return handles_.data();
}
