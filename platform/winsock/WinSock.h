// TCP sockets in the manner of Windows Sockets 2, on non-blocking POSIX
// sockets.
//
// Event selection: network events (read, accept, connect, close) that a
// socket was asked to report are recorded on it and set its event; the
// owner reads and clears them with ws_enum_network_events. Overlapped sends
// and receives do their I/O when the socket is ready and queue their
// completion routine to the thread that issued them, which runs it only
// inside its alertable waits. Closing a socket completes what is still
// pending on it with wsa_operation_aborted. One platform thread watches the
// sockets; it never runs owner code.
//
// Error numbers are the Windows ones the engine compares with.
#pragma once

#include "win32/Sync.h"

#include <cstdint>

namespace plat {

using Socket = int;
constexpr Socket invalid_socket = -1;
constexpr int socket_error = -1;

constexpr int wsa_operation_aborted = 995;
constexpr int wsa_io_pending = 997;
constexpr int wsae_bad_handle = 10009;
constexpr int wsae_access = 10013;
constexpr int wsae_fault = 10014;
constexpr int wsae_invalid = 10022;
constexpr int wsae_too_many_sockets = 10024;
constexpr int wsae_would_block = 10035;
constexpr int wsae_in_progress = 10036;
constexpr int wsae_already = 10037;
constexpr int wsae_not_socket = 10038;
constexpr int wsae_msg_size = 10040;
constexpr int wsae_addr_in_use = 10048;
constexpr int wsae_addr_not_avail = 10049;
constexpr int wsae_net_down = 10050;
constexpr int wsae_net_unreach = 10051;
constexpr int wsae_conn_aborted = 10053;
constexpr int wsae_conn_reset = 10054;
constexpr int wsae_no_buffers = 10055;
constexpr int wsae_is_conn = 10056;
constexpr int wsae_not_conn = 10057;
constexpr int wsae_shutdown = 10058;
constexpr int wsae_timed_out = 10060;
constexpr int wsae_conn_refused = 10061;
constexpr int wsae_host_unreach = 10065;
constexpr int wsa_not_initialised = 10093;

// Network events and the index of each one's error code.
constexpr int fd_read_bit = 0;
constexpr int fd_write_bit = 1;
constexpr int fd_accept_bit = 3;
constexpr int fd_connect_bit = 4;
constexpr int fd_close_bit = 5;
constexpr int fd_max_events = 10;
constexpr uint32_t fd_read = 1u << fd_read_bit;
constexpr uint32_t fd_write = 1u << fd_write_bit;
constexpr uint32_t fd_accept = 1u << fd_accept_bit;
constexpr uint32_t fd_connect = 1u << fd_connect_bit;
constexpr uint32_t fd_close = 1u << fd_close_bit;

struct NetworkEvents
{
    uint32_t events;
    int error_code[fd_max_events];
};

// IPv4 socket address as the Windows stack lays it out: family, then port
// and address in network order.
struct SockAddrIn
{
    uint16_t family;
    uint16_t port;
    uint32_t addr;
    uint8_t zero[8];
};
static_assert(sizeof(SockAddrIn) == 16, "socket address is 16 bytes");

constexpr uint16_t af_inet = 2;
constexpr uint32_t inaddr_any = 0;
constexpr uint32_t inaddr_none = 0xFFFFFFFFu;

// The block an overlapped operation is known by; the caller embeds it in its
// own record and finds the record again from it in the completion routine.
struct Overlapped
{
    uintptr_t internal[4];
};

using CompletionRoutine = void (*)(uint32_t error, uint32_t bytes, Overlapped* overlapped,
                                   uint32_t flags);

// Start and end of use, counted; the first start brings the watcher thread
// up, the last end closes every socket still open and stops it.
int ws_startup();
void ws_cleanup();

// The calling thread's last socket error.
int ws_last_error();
void ws_set_last_error(int error);
// The Windows number for a POSIX errno value.
int ws_error_from_errno(int e);

// A TCP socket, non-blocking, able to take overlapped operations.
Socket ws_socket();
// Closes the socket; pending overlapped operations complete with
// wsa_operation_aborted.
int ws_close(Socket s);

int ws_set_send_buffer(Socket s, int bytes);
int ws_set_receive_buffer(Socket s, int bytes);
// Reads the linger option and writes it back with lingering off.
int ws_set_linger_off(Socket s);
// Sends each write at once instead of holding small ones back for the
// peer's acknowledgement.
int ws_set_no_delay(Socket s);

// addr in network order (inaddr_any for every local address).
int ws_bind(Socket s, uint32_t addr, uint16_t port);
// The bound port (0 when unbound or on failure).
uint16_t ws_local_port(Socket s);
int ws_listen(Socket s, int backlog);
// Takes one waiting connection; peer may be null.
Socket ws_accept(Socket s, SockAddrIn* peer);
// 0 when connected at once; else socket_error with wsae_in_progress while
// the connection is under way, or the failure.
int ws_connect(Socket s, uint32_t addr, uint16_t port);
int ws_peer_name(Socket s, SockAddrIn* peer);

// Dotted IPv4 text to an address in network order; inaddr_none when it is none.
uint32_t ws_inet_addr(const char* text);

// A plain read that never waits: bytes read, 0 at the peer's orderly close,
// socket_error otherwise (wsae_would_block when nothing is there).
int ws_recv(Socket s, void* buffer, int length);

// Socket events: manual-reset events that sockets set. Close them with
// ws_close_event, which first takes them from every socket.
Event* ws_create_event();
void ws_close_event(Event* event);

// Selects the network events the socket sets the event for (mask 0 or a
// null event stops it); clears what was recorded.
int ws_event_select(Socket s, Event* event, uint32_t mask);
// Gives and clears the socket's recorded events; resets the event unless
// another socket sharing it has recorded events waiting.
int ws_enum_network_events(Socket s, Event* event, NetworkEvents* out);

// Overlapped send of one buffer. 0 when it was sent at once (*sent set);
// socket_error with wsa_io_pending when it goes on, or with the failure (no
// completion then). The completion routine runs in the calling thread's
// alertable waits in either of the first two cases.
int ws_send_overlapped(Socket s, const void* buffer, uint32_t length, uint32_t* sent,
                       Overlapped* overlapped, CompletionRoutine routine);
// Overlapped receive into one buffer: socket_error with wsa_io_pending
// when posted, or with the failure (no completion then).
int ws_recv_overlapped(Socket s, void* buffer, uint32_t length, Overlapped* overlapped,
                       CompletionRoutine routine);

} // namespace plat
