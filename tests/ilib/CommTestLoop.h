// Helpers of the transport tests: a log sink for every transport object
// (any thread), bounded pumping of event wait lists, the loopback address.
#pragma once

#include "ilib/Mem.h"
#include "ilib/poll_fd_array.h"

#include "winsock/WinSock.h"

#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace comm_test {

inline std::mutex& log_mutex()
{
    static std::mutex m;
    return m;
}

inline std::vector<std::string>& log_texts()
{
    static std::vector<std::string> t;
    return t;
}

inline void capture_log(const char* text)
{
    std::lock_guard<std::mutex> g(log_mutex());
    log_texts().emplace_back(text);
}

inline void clear_log()
{
    std::lock_guard<std::mutex> g(log_mutex());
    log_texts().clear();
}

// How many logged texts contain part.
inline int logged(const std::string& part)
{
    std::lock_guard<std::mutex> g(log_mutex());
    int n = 0;
    for (const std::string& t : log_texts())
        n += t.find(part) != std::string::npos;
    return n;
}

// Waits on the lists, a bounded number of rounds, until done holds.
inline bool pump(std::initializer_list<poll_fd_array*> lists, const std::function<bool()>& done,
                 int rounds = 1500)
{
    for (int i = 0; i < rounds && !done(); ++i)
        for (poll_fd_array* l : lists)
            l->wait(2);
    return done();
}

// Bytes the memory manager holds now.
inline int64_t mem_bytes()
{
    int64_t n = 0;
    for (const Mem::Block* b = mem.first_block(); b; b = b->next)
        n += b->size;
    return n;
}

inline uint32_t loopback()
{
    return plat::ws_inet_addr("127.0.0.1");
}

} // namespace comm_test
