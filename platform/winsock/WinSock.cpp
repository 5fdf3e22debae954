/*
 * Carries Windows-style socket calls, with network events and overlapped operations, over
 * non-blocking Linux sockets and one epoll thread. After ws_startup, each socket made here has a
 * SockRec in the shared Layer, found by its descriptor. Both the owner's calls and the watcher
 * thread change a record under the layer's lock, let service move data and record events, then let
 * rearm ask epoll for what is still wanted. Results reach the owner as a set Event or as a
 * completion queued to the thread that posted the operation. The last ws_cleanup closes every
 * socket left and joins the watcher.
 */
#include "winsock/WinSock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace plat {

namespace {

// Kept per thread, so a failure on one thread cannot overwrite another's. Success does not clear
// it; read it right after a call that failed.
thread_local int t_last_error = 0;

// Lets an int call store its error and return in one statement. Calls that return a Socket set
// t_last_error themselves, as they must give invalid_socket.
int fail_with(int error)
{
    t_last_error = error;
    return socket_error;
}

// One posted overlapped send or receive. The buffer stays the caller's and is used in place, so it
// must live until the completion.
struct Op
{
    char* buffer;
    uint32_t length;
    // Bytes the kernel has taken so far; used by sends, which may go out in pieces.
    uint32_t done;
    Overlapped* overlapped;
    CompletionRoutine routine;
    // The thread that posted the operation, and so the one its completion is queued to.
    uint32_t thread;
};

// What the layer knows of one socket. Network events follow the Windows
// rules: read and accept are reported once and enabled again by the next
// read or accept, connect and close once.
struct SockRec
{
    int fd = -1;
    // Tells this socket from an earlier one that had the same descriptor number; see the tag built
    // in rearm.
    uint32_t serial = 0;
    bool listening = false;
    bool connecting = false;
    bool connected = false;
    bool peer_closed = false; // the peer sends no more
    // Differs from peer_closed, which may be set while received bytes still wait to be read.
    bool eof = false;         // a read met the end of the stream
    // A Windows error number that sticks: once it is set, new overlapped operations are refused
    // with it and the queued ones complete with it.
    int fail = 0;             // reset, abort or failed connect
    bool in_epoll = false;

    // Borrowed, not owned; ws_close_event takes it out of every record before deleting it.
    Event* event = nullptr;
    uint32_t selected = 0;
    // Event bits not yet fetched by ws_enum_network_events. While this is nonzero the socket
    // counts once in Layer::waiting.
    uint32_t recorded = 0;
    // Indexed by bit number, and meaningful just where the same bit is set in recorded.
    int errors[fd_max_events] = {};
    bool read_enabled = true;
    bool accept_enabled = true;
    bool close_reported = false;

    // Rings that keep their room, so that steady traffic allocates nothing.
    Fifo<Op> recvs;
    Fifo<Op> sends;
};

// One lock guards every socket; the watcher thread takes it for each batch
// of readiness it handles. Lock order: this lock, then the wait layer's.
struct Layer
{
    // Apart from m because stopping has to join the watcher, which needs m to finish. Taken before
    // m where both are held.
    std::mutex start_mutex; // orders start-up and clean-up
    std::mutex m;
    int users = 0;
    // Both descriptors are -1 while the layer is down; rearm relies on that to do nothing.
    int epfd = -1;
    int wake_fd = -1;
    bool stopping = false;
    std::thread watcher;
    uint32_t next_serial = 1;
    std::unordered_map<int, std::unique_ptr<SockRec>> socks;
    // Sockets with recorded events, by event. Counts stay at 0 rather than
    // go, so that recording an event allocates nothing; ws_close_event
    // takes the event's entry out.
    std::unordered_map<Event*, int> waiting;

    // Destroying a std::thread that is still joinable ends the program, so a run without the last
    // ws_cleanup is stopped here.
    ~Layer() { stop_watcher(); }
    void stop_watcher();
};

// Built at the first call, which the language makes thread-safe, and destroyed at program exit.
Layer& layer()
{
    static Layer l;
    return l;
}

// Call with m held; the pointer is good until the lock is released, as another thread may then
// close the socket.
SockRec* find(Layer& l, Socket s)
{
    auto it = l.socks.find(s);
    return it == l.socks.end() ? nullptr : it->second.get();
}

// Unpacks the arguments in the order complete packed them: routine, overlapped, error, bytes.
void run_completion(const ApcCall& call)
{
    auto routine = reinterpret_cast<CompletionRoutine>(call.arg[0]);
    routine(static_cast<uint32_t>(call.arg[2]), static_cast<uint32_t>(call.arg[3]),
            reinterpret_cast<Overlapped*>(call.arg[1]), 0);
}

// Queues the routine instead of calling it, because callers hold m: a routine that posted its next
// receive from here would lock m a second time and hang.
void complete(Op& op, int error, uint32_t bytes)
{
    // A thread that has ended takes no completion; its operation is lost
    // with it.
    queue_apc(op.thread, ApcCall{run_completion,
                                 {reinterpret_cast<uintptr_t>(op.routine),
                                  reinterpret_cast<uintptr_t>(op.overlapped),
                                  static_cast<uint32_t>(error), bytes}});
}

// Several sockets may share one event, so this asks about all of them. Looking up with find adds
// no entry for an unknown event.
bool has_waiting(Layer& l, Event* event)
{
    auto it = l.waiting.find(event);
    return it != l.waiting.end() && it->second > 0;
}

void record(Layer& l, SockRec& r, int bit, int error)
{
    uint32_t b = 1u << bit;
    if (!r.event || !(r.selected & b))
        return;
    // Counts sockets, not bits: a connect and then a read on one socket add 1, while reads on two
    // sockets add 2.
    if (r.recorded == 0)
        ++l.waiting[r.event];
    r.recorded |= b;
    r.errors[bit] = error;
    r.event->set();
}

// Must run before r.event changes, since it lowers the count of the event the bits were recorded
// for.
void clear_recorded(Layer& l, SockRec& r)
{
    if (r.recorded && r.event) {
        auto it = l.waiting.find(r.event);
        if (it != l.waiting.end() && it->second > 0)
            --it->second;
    }
    r.recorded = 0;
}

// Reading SO_ERROR also clears it in the kernel, so the caller has to keep the result.
int so_error(int fd)
{
    int e = 0;
    socklen_t len = sizeof e;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &e, &len) != 0)
        return errno;
    return e;
}

int unread_bytes(int fd)
{
    int n = 0;
    if (::ioctl(fd, FIONREAD, &n) != 0)
        return 0;
    return n;
}

// Each operation completes with 0 bytes, even a send that was partly taken.
void fail_all_ops(SockRec& r, int error)
{
    for (Fifo<Op>* ops : {&r.recvs, &r.sends}) {
        while (!ops->empty()) {
            complete(ops->front(), error, 0);
            ops->pop_front();
        }
    }
}

// After a non-blocking recv or send failed: false when the socket has no
// data or room for now, else true to go round again (r.fail set on a real
// error, so the next round completes the operation with it).
bool retry_after_error(SockRec& r)
{
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return false;
    // An interrupted call leaves r.fail alone, so the next round simply tries again.
    if (errno != EINTR)
        r.fail = ws_error_from_errno(errno);
    return true;
}

// Does what readiness (or a change the owner made) allows: finishes a
// connect, fills posted receives, pushes pending sends, records events.
void service(Layer& l, SockRec& r, uint32_t revents)
{
    if (r.listening) {
        // One report per ws_accept: the flag stays down until the owner accepts, however many
        // connections wait.
        if ((revents & EPOLLIN) && r.accept_enabled && (r.selected & fd_accept)) {
            record(l, r, fd_accept_bit, 0);
            r.accept_enabled = false;
        }
        return;
    }
    if (r.connecting) {
        // Owner calls come here with revents 0; a connect still under way is then left as it is.
        if (!(revents & (EPOLLOUT | EPOLLERR | EPOLLHUP)))
            return;
        int e = so_error(r.fd);
        r.connecting = false;
        if (e == 0) {
            r.connected = true;
        } else {
            r.fail = ws_error_from_errno(e);
            // A reset before the connection stood is told as a refusal.
            if (r.fail == wsae_conn_reset)
                r.fail = wsae_conn_refused;
        }
        record(l, r, fd_connect_bit, e ? r.fail : 0);
    }
    // Receives may be posted while the connect is under way, so a failed connect has to complete
    // them here.
    if (!r.connected) {
        if (r.fail)
            fail_all_ops(r, r.fail);
        return;
    }
    // Says that no more will be sent, not that all was read; eof waits for a recv of 0 bytes.
    if (revents & (EPOLLRDHUP | EPOLLHUP))
        r.peer_closed = true;
    // Keeps the first error: a later one does not replace it.
    if ((revents & (EPOLLERR | EPOLLHUP)) && !r.fail) {
        int e = so_error(r.fd);
        if (e)
            r.fail = ws_error_from_errno(e);
    }

    // The front receive takes what is there, even less than its length. With two 4096-byte
    // receives and 100 bytes waiting, the first completes with 100 and the second stays queued.
    while (!r.recvs.empty()) {
        Op& op = r.recvs.front();
        if (r.fail) {
            complete(op, r.fail, 0);
        } else if (r.eof) {
            complete(op, 0, 0);
        } else {
            ssize_t n = ::recv(r.fd, op.buffer, op.length, MSG_DONTWAIT);
            if (n == 0) {
                // Going round again completes this receive with 0 bytes, and the ones behind it
                // likewise, without another recv.
                r.eof = r.peer_closed = true;
                continue;
            }
            if (n < 0) {
                if (!retry_after_error(r))
                    break;
                continue;
            }
            complete(op, 0, static_cast<uint32_t>(n));
        }
        r.recvs.pop_front();
    }

    while (!r.sends.empty()) {
        Op& op = r.sends.front();
        if (!r.fail) {
            // Without MSG_NOSIGNAL, sending to a closed connection raises SIGPIPE, which ends the
            // process by default.
            ssize_t n =
                ::send(r.fd, op.buffer + op.done, op.length - op.done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0) {
                if (!retry_after_error(r))
                    break;
                continue;
            }
            op.done += static_cast<uint32_t>(n);
            // Of 10000 bytes the kernel may take 6000: done is then 6000 and the next pass sends
            // the last 4000. The operation stays in front, so later sends cannot overtake it.
            if (op.done < op.length)
                break; // the rest when there is room again
            complete(op, 0, op.length);
        } else {
            complete(op, r.fail, 0);
        }
        r.sends.pop_front();
    }

    // A failed connection reports its close with the error, and no read event.
    if (r.fail) {
        if (!r.close_reported && (r.selected & fd_close)) {
            record(l, r, fd_close_bit, r.fail);
            r.close_reported = true;
        }
        return;
    }
    // Asked after the posted receives had their turn, so bytes they took raise no read event.
    bool data = unread_bytes(r.fd) > 0;
    if ((r.selected & fd_read) && r.read_enabled && !r.eof && (data || r.peer_closed)) {
        // At the end of the stream the owner's read finds 0 bytes.
        record(l, r, fd_read_bit, 0);
        r.read_enabled = false;
    }
    // A reader that selected read events learns of the end by its own read
    // first; otherwise the close waits until posted receives met the end.
    bool close_ready =
        r.peer_closed && ((r.selected & fd_read) ? r.eof : (r.eof || r.recvs.empty()));
    // With read and close selected and 5 bytes sent before the peer's close, ws_recv takes the 5,
    // a read event follows, the next ws_recv returns 0 and sets eof, and then the close is
    // recorded.
    if (close_ready && !r.close_reported && (r.selected & fd_close)) {
        record(l, r, fd_close_bit, 0);
        r.close_reported = true;
    }
}

// The epoll events the record still has a use for; 0 means it need not be watched.
uint32_t interest(const SockRec& r)
{
    if (r.listening)
        return (r.selected & fd_accept) && r.accept_enabled ? uint32_t(EPOLLIN) : 0u;
    if (r.connecting)
        return uint32_t(EPOLLOUT);
    if (!r.connected || r.fail)
        return 0;
    uint32_t ev = 0;
    if (!r.recvs.empty() && !r.eof)
        ev |= uint32_t(EPOLLIN);
    if ((r.selected & fd_read) && r.read_enabled && !r.eof)
        ev |= uint32_t(EPOLLIN);
    if (!r.sends.empty())
        ev |= uint32_t(EPOLLOUT);
    // Dropped once seen: the condition lasts, so asking again would wake the watcher at once after
    // every rearm.
    if (!r.peer_closed && (r.selected & fd_close) && !r.close_reported)
        ev |= uint32_t(EPOLLRDHUP);
    return ev;
}

// Sockets are watched one-shot: each readiness is handled once and the
// watch is set again for what is still wanted, so a socket whose owner has
// not yet read never spins the watcher.
void rearm(Layer& l, SockRec& r)
{
    uint32_t ev = interest(r);
    // A one-shot watch that has fired is already disabled, so wanting nothing needs no call.
    if (ev == 0 || l.epfd < 0)
        return;
    epoll_event e{};
    e.events = ev | EPOLLONESHOT;
    // Serial in the high half, descriptor in the low: serial 3 on descriptor 7 gives
    // 0x0000000300000007.
    e.data.u64 = (static_cast<uint64_t>(r.serial) << 32) | static_cast<uint32_t>(r.fd);
    if (!r.in_epoll) {
        // Marked on success alone, so after a failed add the next rearm adds again instead of
        // modifying.
        if (::epoll_ctl(l.epfd, EPOLL_CTL_ADD, r.fd, &e) == 0)
            r.in_epoll = true;
    } else {
        ::epoll_ctl(l.epfd, EPOLL_CTL_MOD, r.fd, &e);
    }
}

// Leaves the record in the map for the caller to erase, which lets stop_watcher call this while
// walking the map.
void close_rec(Layer& l, SockRec& r)
{
    fail_all_ops(r, wsa_operation_aborted);
    clear_recorded(l, r);
    if (r.in_epoll)
        ::epoll_ctl(l.epfd, EPOLL_CTL_DEL, r.fd, nullptr);
    ::close(r.fd);
}

// Body of the watcher thread. It waits without the lock, so owners can work meanwhile, and takes
// it for the batch.
void watch()
{
    Layer& l = layer();
    epoll_event evs[64];
    for (;;) {
        int n = ::epoll_wait(l.epfd, evs, 64, -1);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        std::lock_guard<std::mutex> g(l.m);
        // Checked under the lock and before any record is looked up, since stop_watcher has
        // emptied the map by then.
        if (l.stopping)
            return;
        for (int i = 0; i < n; ++i) {
            uint64_t tag = evs[i].data.u64;
            // Tag 0 belongs to the wake descriptor; no socket has it, because serials skip 0.
            if (tag == 0) {
                uint64_t v;
                [[maybe_unused]] ssize_t rd = ::read(l.wake_fd, &v, sizeof v);
                continue;
            }
            int fd = static_cast<int>(static_cast<uint32_t>(tag));
            SockRec* r = find(l, fd);
            // A socket closed (and its number reused) since the readiness was seen.
            if (!r || r->serial != static_cast<uint32_t>(tag >> 32))
                continue;
            service(l, *r, evs[i].events);
            rearm(l, *r);
        }
    }
}

// Does nothing when no watcher runs, so the destructor may follow a ws_cleanup that already
// stopped it.
void Layer::stop_watcher()
{
    {
        std::lock_guard<std::mutex> g(m);
        if (!watcher.joinable())
            return;
        for (auto& [fd, rec] : socks)
            close_rec(*this, *rec);
        socks.clear();
        waiting.clear();
        stopping = true;
        // The watcher waits without a timeout; this write is what wakes it to see stopping.
        uint64_t one = 1;
        [[maybe_unused]] ssize_t w = ::write(wake_fd, &one, sizeof one);
    }
    // Joined with m released: the watcher needs m to reach its check, and holding it here would
    // deadlock. The descriptors are closed afterwards, when nothing waits on them.
    watcher.join();
    std::lock_guard<std::mutex> g(m);
    ::close(epfd);
    ::close(wake_fd);
    epfd = wake_fd = -1;
}

// The address is taken in network byte order but the port in host order.
sockaddr_in make_addr(uint32_t addr, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = addr;
    return a;
}

// Port and address stay in network byte order, unlike the port ws_local_port returns.
void to_sock_addr(const sockaddr_in& a, SockAddrIn* out)
{
    std::memset(out, 0, sizeof *out);
    out->family = af_inet;
    out->port = a.sin_port;
    out->addr = a.sin_addr.s_addr;
}

SockRec* add_rec(Layer& l, int fd)
{
    auto rec = std::make_unique<SockRec>();
    rec->fd = fd;
    rec->serial = l.next_serial++;
    // After 0xFFFFFFFF the counter wraps to 0, which is passed over to keep tag 0 for the wake
    // descriptor.
    if (l.next_serial == 0)
        l.next_serial = 1;
    SockRec* r = rec.get();
    l.socks[fd] = std::move(rec);
    return r;
}

} // namespace

int ws_error_from_errno(int e)
{
    switch (e) {
    case 0:
        return 0;
    // EWOULDBLOCK is the same number on Linux, so a case of its own would not compile.
    case EAGAIN:
        return wsae_would_block;
    case EINPROGRESS:
        return wsae_in_progress;
    case EALREADY:
        return wsae_already;
    case ENOTSOCK:
        return wsae_not_socket;
    case EBADF:
        return wsae_bad_handle;
    case EACCES:
    case EPERM:
        return wsae_access;
    case EFAULT:
        return wsae_fault;
    case EINVAL:
        return wsae_invalid;
    case EMFILE:
    case ENFILE:
        return wsae_too_many_sockets;
    case EMSGSIZE:
        return wsae_msg_size;
    case EADDRINUSE:
        return wsae_addr_in_use;
    case EADDRNOTAVAIL:
        return wsae_addr_not_avail;
    case ENETDOWN:
        return wsae_net_down;
    case ENETUNREACH:
        return wsae_net_unreach;
    case ECONNABORTED:
        return wsae_conn_aborted;
    case ECONNRESET:
    case EPIPE:
        return wsae_conn_reset;
    case ENOBUFS:
    case ENOMEM:
        return wsae_no_buffers;
    case EISCONN:
        return wsae_is_conn;
    case ENOTCONN:
        return wsae_not_conn;
    case ESHUTDOWN:
        return wsae_shutdown;
    case ETIMEDOUT:
        return wsae_timed_out;
    case ECONNREFUSED:
        return wsae_conn_refused;
    case EHOSTUNREACH:
        return wsae_host_unreach;
    default:
        // No Windows number: kept apart from every number above.
        return 20000 + e;
    }
}

// Counted: calls after the first add a user, and each needs its own ws_cleanup. An error is
// returned directly and not stored as the last error.
int ws_startup()
{
    Layer& l = layer();
    std::lock_guard<std::mutex> s(l.start_mutex);
    std::lock_guard<std::mutex> g(l.m);
    if (l.users > 0) {
        ++l.users;
        return 0;
    }
    l.epfd = ::epoll_create1(EPOLL_CLOEXEC);
    l.wake_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (l.epfd < 0 || l.wake_fd < 0) {
        // Taken before the closes below, which could change errno.
        int e = ws_error_from_errno(errno);
        if (l.epfd >= 0)
            ::close(l.epfd);
        if (l.wake_fd >= 0)
            ::close(l.wake_fd);
        l.epfd = l.wake_fd = -1;
        return e;
    }
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.u64 = 0;
    ::epoll_ctl(l.epfd, EPOLL_CTL_ADD, l.wake_fd, &e);
    // Still true from an earlier stop; a watcher started with it set would quit at its first wake.
    l.stopping = false;
    l.watcher = std::thread(watch);
    l.users = 1;
    return 0;
}

void ws_cleanup()
{
    Layer& l = layer();
    std::lock_guard<std::mutex> s(l.start_mutex);
    {
        std::lock_guard<std::mutex> g(l.m);
        // A call without a matching ws_startup is ignored, and the count does not go below 0.
        if (l.users == 0 || --l.users > 0)
            return;
    }
    // m is released by now because stop_watcher locks it again; start_mutex is still held, so no
    // ws_startup can slip in between.
    l.stop_watcher();
}

int ws_last_error()
{
    return t_last_error;
}

void ws_set_last_error(int error)
{
    t_last_error = error;
}

Socket ws_socket()
{
    Layer& l = layer();
    std::lock_guard<std::mutex> g(l.m);
    if (l.users == 0) {
        t_last_error = wsa_not_initialised;
        return invalid_socket;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        t_last_error = ws_error_from_errno(errno);
        return invalid_socket;
    }
    add_rec(l, fd);
    return fd;
}

int ws_close(Socket s)
{
    Layer& l = layer();
    std::lock_guard<std::mutex> g(l.m);
    SockRec* r = find(l, s);
    if (!r)
        return fail_with(wsae_not_socket);
    // Queued operations complete with wsa_operation_aborted here, before the erase frees the
    // record.
    close_rec(l, *r);
    l.socks.erase(s);
    return 0;
}

namespace {
int set_int_option(Socket s, int option, int value)
{
    Layer& l = layer();
    std::lock_guard<std::mutex> g(l.m);
    if (!find(l, s))
        return fail_with(wsae_not_socket);
    if (::setsockopt(s, SOL_SOCKET, option, &value, sizeof value) != 0)
        return fail_with(ws_error_from_errno(errno));
    return 0;
}
} // namespace

int ws_set_send_buffer(Socket s, int bytes)
{
    return set_int_option(s, SO_SNDBUF, bytes);
}

int ws_set_receive_buffer(Socket s, int bytes)
{
    return set_int_option(s, SO_RCVBUF, bytes);
}

int ws_set_linger_off(Socket s)
{
    Layer& l = layer();
    std::lock_guard<std::mutex> g(l.m);
    if (!find(l, s))
        return fail_with(wsae_not_socket);
    linger lg{};
    socklen_t len = sizeof lg;
    if (::getsockopt(s, SOL_SOCKET, SO_LINGER, &lg, &len) != 0)
        return fail_with(ws_error_from_errno(errno));
    // Reading the option first keeps the stored linger time; just the switch changes.
    lg.l_onoff = 0;
    if (::setsockopt(s, SOL_SOCKET, SO_LINGER, &lg, sizeof lg) != 0)
        return fail_with(ws_error_from_errno(errno));
    return 0;
}

int ws_set_no_delay(Socket s)
{
    Layer& l = layer();
    std::lock_guard<std::mutex> g(l.m);
    if (!find(l, s))
        return fail_with(wsae_not_socket);
    int on = 1;
    if (::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
        return fail_with(ws_error_from_errno(errno));
    return 0;
}

int ws_bind(Socket s, uint32_t addr, uint16_t port)
{
    Layer& l = layer();
    std::lock_guard<std::mutex> g(l.m);
    if (!find(l, s))
        return fail_with(wsae_not_socket);
    // The Windows stack lets a server bind again over connections still
    // in their closing wait; this is the same here.
    int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a = make_addr(addr, port);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return fail_with(ws_error_from_errno(errno));
    return 0;
}

// Takes no lock and sets no last error; 0 stands for failure. After a bind to port 0 it gives the
// port the system chose.
uint16_t ws_local_port(Socket s)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return 0;
    return ntohs(a.sin_port);
}

int ws_listen(Socket s, int backlog)
{
    Layer& l = layer();
    std::lock_guard<std::mutex> g(l.m);
    SockRec* r = find(l, s);
    if (!r)
        return fail_with(wsae_not_socket);
    if (::listen(s, backlog) != 0)
        return fail_with(ws_error_from_errno(errno));
    r->listening = true;
    // An accept event selected before the listen starts to be watched here.
    rearm(l, *r);
    return 0;
}

Socket ws_accept(Socket s, SockAddrIn* peer)
{
    Layer& l = layer();
    std::lock_guard<std::mutex> g(l.m);
    SockRec* r = find(l, s);
    if (!r) {
        t_last_error = wsae_not_socket;
        return invalid_socket;
    }
    sockaddr_in a{};
    socklen_t len = sizeof a;
    int fd = ::accept4(s, reinterpret_cast<sockaddr*>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // Saved before rearm, whose epoll_ctl could overwrite errno.
    int e = errno;
    r->accept_enabled = true;
    // Done even when the accept failed. If more connections wait, epoll reports them at once and
    // the next accept event follows.
    rearm(l, *r);
    if (fd < 0) {
        t_last_error = ws_error_from_errno(e);
        return invalid_socket;
    }
    // The new socket starts with no event selected, whatever the listener had; it needs its own
    // ws_event_select.
    SockRec* n = add_rec(l, fd);
    n->connected = true;
    if (peer)
        to_sock_addr(a, peer);
    return fd;
}

int ws_connect(Socket s, uint32_t addr, uint16_t port)
{
    Layer& l = layer();
    std::lock_guard<std::mutex> g(l.m);
    SockRec* r = find(l, s);
    if (!r)
        return fail_with(wsae_not_socket);
    if (r->connecting)
        return fail_with(wsae_already);
    if (r->connected)
        return fail_with(wsae_is_conn);
    sockaddr_in a = make_addr(addr, port);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        r->connected = true;
        rearm(l, *r);
        return 0;
    }
    int e = errno;
    if (e == EINPROGRESS) {
        // The outcome comes later: the watcher sees the socket writable or failed, and service
        // settles it and records the connect event.
        r->connecting = true;
        rearm(l, *r);
    }
    return fail_with(ws_error_from_errno(e));
}

int ws_peer_name(Socket s, SockAddrIn* peer)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (::getpeername(s, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return fail_with(ws_error_from_errno(errno));
    to_sock_addr(a, peer);
    return 0;
}

// Takes a dotted IPv4 address and gives it in network byte order, as ws_bind and ws_connect expect
// it; null or other text gives inaddr_none.
uint32_t ws_inet_addr(const char* text)
{
    in_addr a{};
    if (!text || ::inet_pton(AF_INET, text, &a) != 1)
        return inaddr_none;
    return a.s_addr;
}

int ws_recv(Socket s, void* buffer, int length)
{
    Layer& l = layer();
    std::lock_guard<std::mutex> g(l.m);
    SockRec* r = find(l, s);
    if (!r)
        return fail_with(wsae_not_socket);
    if (!r->connected)
        return fail_with(r->fail ? r->fail : wsae_not_conn);
    ssize_t n = ::recv(s, buffer, static_cast<size_t>(length), MSG_DONTWAIT);
    int e = errno;
    // Data or an empty socket allows the next read event; the end of the stream does not, as
    // nothing more can come.
    if (n > 0 || (n < 0 && (e == EAGAIN || e == EWOULDBLOCK)))
        r->read_enabled = true;
    if (n == 0)
        r->eof = r->peer_closed = true;
    if (n < 0 && e != EAGAIN && e != EWOULDBLOCK && e != EINTR && !r->fail)
        r->fail = ws_error_from_errno(e);
    // Records what the read left behind: if 60 of 100 bytes were taken, the other 40 raise a new
    // read event at once.
    service(l, *r, 0);
    rearm(l, *r);
    // An interrupted read is told as would-block, so the caller just tries later.
    if (n < 0)
        return fail_with(ws_error_from_errno(e == EINTR ? EAGAIN : e));
    return static_cast<int>(n);
}

Event* ws_create_event()
{
    return new Event(true, false);
}

void ws_close_event(Event* event)
{
    if (!event)
        return;
    Layer& l = layer();
    {
        std::lock_guard<std::mutex> g(l.m);
        for (auto& [fd, rec] : l.socks) {
            if (rec->event == event) {
                clear_recorded(l, *rec);
                rec->event = nullptr;
                rec->selected = 0;
            }
        }
        // Erased after the loop, since clear_recorded still lowers the count in this entry. The
        // delete comes last, when no record can set the event any more.
        l.waiting.erase(event);
    }
    delete event;
}

int ws_event_select(Socket s, Event* event, uint32_t mask)
{
    Layer& l = layer();
    std::lock_guard<std::mutex> g(l.m);
    SockRec* r = find(l, s);
    if (!r)
        return fail_with(wsae_not_socket);
    // Comes before the event is replaced, or the old event's count would stay too high.
    clear_recorded(l, *r);
    if (!event || mask == 0) {
        r->event = nullptr;
        r->selected = 0;
        return 0;
    }
    r->event = event;
    r->selected = mask;
    r->read_enabled = true;
    r->accept_enabled = true;
    r->close_reported = false;
    // Reports what is already true, such as bytes that came before the selection, without waiting
    // for the watcher.
    service(l, *r, 0);
    rearm(l, *r);
    return 0;
}

int ws_enum_network_events(Socket s, Event* event, NetworkEvents* out)
{
    Layer& l = layer();
    std::lock_guard<std::mutex> g(l.m);
    SockRec* r = find(l, s);
    if (!r)
        return fail_with(wsae_not_socket);
    out->events = r->recorded;
    for (int i = 0; i < fd_max_events; ++i)
        out->error_code[i] = (r->recorded & (1u << i)) ? r->errors[i] : 0;
    clear_recorded(l, *r);
    // The event stays set while another socket sharing it has something recorded, or its owner
    // would miss that.
    if (event && !has_waiting(l, event))
        event->reset();
    return 0;
}

// Returns 0 when the kernel took everything at once, and the completion is queued even then.
// Otherwise it returns socket_error, with wsa_io_pending when the rest is queued.
int ws_send_overlapped(Socket s, const void* buffer, uint32_t length, uint32_t* sent,
                       Overlapped* overlapped, CompletionRoutine routine)
{
    Layer& l = layer();
    std::lock_guard<std::mutex> g(l.m);
    SockRec* r = find(l, s);
    if (!r)
        return fail_with(wsae_not_socket);
    if (r->fail)
        return fail_with(r->fail);
    if (!r->connected)
        return fail_with(wsae_not_conn);
    Op op{static_cast<char*>(const_cast<void*>(buffer)),
          length,
          0,
          overlapped,
          routine,
          current_thread_id()};
    // With earlier sends still queued, sending directly would put these bytes ahead of theirs.
    if (r->sends.empty()) {
        while (op.done < length) {
            ssize_t n =
                ::send(s, op.buffer + op.done, length - op.done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n >= 0) {
                op.done += static_cast<uint32_t>(n);
                continue;
            }
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            int e = ws_error_from_errno(errno);
            r->fail = e;
            // Completes the posted receives with the error and records the close. This send was
            // not queued, so it gets no completion, just the returned error.
            service(l, *r, 0);
            return fail_with(e);
        }
        if (op.done == length) {
            if (sent)
                *sent = length;
            complete(op, 0, length);
            return 0;
        }
    }
    // Goes in with done already counted, so service resumes after the bytes sent above.
    r->sends.push_back(op);
    rearm(l, *r);
    return fail_with(wsa_io_pending);
}

int ws_recv_overlapped(Socket s, void* buffer, uint32_t length, Overlapped* overlapped,
                       CompletionRoutine routine)
{
    Layer& l = layer();
    std::lock_guard<std::mutex> g(l.m);
    SockRec* r = find(l, s);
    if (!r)
        return fail_with(wsae_not_socket);
    if (r->fail)
        return fail_with(r->fail);
    // A receive may be posted during a connect; it waits in the queue until the connect is
    // settled.
    if (!r->connected && !r->connecting)
        return fail_with(wsae_not_conn);
    r->recvs.push_back(
        Op{static_cast<char*>(buffer), length, 0, overlapped, routine, current_thread_id()});
    // Waiting data, or a stream already at its end, completes the receive here, yet the call still
    // answers wsa_io_pending: the result comes through the routine.
    service(l, *r, 0);
    rearm(l, *r);
    return fail_with(wsa_io_pending);
}

} // namespace plat
