// Threads, critical sections, events and the alertable waits.
//
// Completion routines (the Windows "APCs") are queued to one thread and run
// only on that thread, and only while it sits in an alertable wait; the wait
// then returns wait_io_completion. Waits return the Windows numbers: 0..n-1
// for a signalled handle, n for waiting window input, 192 when completion
// routines ran, 258 on time-out.
#pragma once

#include "win32/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace plat {

// A first-in first-out ring that keeps its storage: once it has held its
// most, pushing and popping allocate nothing.
template <typename T> class Fifo
{
public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    T& front() { return items_[head_]; }
    T& at(size_t i) { return items_[(head_ + i) % items_.size()]; }
    void push_back(T item)
    {
        if (count_ == items_.size())
            grow();
        at(count_) = std::move(item);
        ++count_;
    }
    // Leaves the slot empty, so that what it held is released now.
    void pop_front()
    {
        items_[head_] = T{};
        head_ = (head_ + 1) % items_.size();
        --count_;
    }
    void clear()
    {
        while (count_ > 0)
            pop_front();
        head_ = 0;
    }

private:
    void grow()
    {
        std::vector<T> items(items_.empty() ? 8 : items_.size() * 2);
        for (size_t i = 0; i < count_; ++i)
            items[i] = std::move(at(i));
        items_.swap(items);
        head_ = 0;
    }

    std::vector<T> items_;
    size_t head_ = 0;
    size_t count_ = 0;
};

struct ThreadState;

// Anything a wait can wait for.
class Waitable
{
public:
    Waitable(bool manual_reset, bool signalled) : manual_(manual_reset), signalled_(signalled) {}
    virtual ~Waitable() = default;
    Waitable(const Waitable&) = delete;
    Waitable& operator=(const Waitable&) = delete;

protected:
    void signal();
    void unsignal();

private:
    friend struct WaitList;
    friend uint32_t wait_multiple(Waitable* const*, int, bool, uint32_t, bool, bool);
    bool manual_;
    bool signalled_;
    std::vector<ThreadState*> waiters_;
};

// An event; auto-reset unless asked otherwise, created not signalled.
class Event : public Waitable
{
public:
    explicit Event(bool manual_reset = false, bool initial = false)
        : Waitable(manual_reset, initial)
    {}
    void set() { signal(); }
    void reset() { unsignal(); }
};

// A thread; its handle is signalled once the thread function has returned.
class Thread
{
public:
    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts fn on a new thread; stack_size 0 takes the default.
    bool start(std::function<void()> fn, size_t stack_size = 0);
    bool running() const;
    // The waitable that is signalled when the thread ends (null before start).
    Waitable* handle() const;
    uint32_t id() const { return id_; }
    // Priorities are a request only: an ordinary user cannot raise them here.
    bool set_priority(int) { return handle() != nullptr; }

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    uint32_t id_ = 0;
};

// A critical section: a lock the owning thread may take again.
class CriticalSection
{
public:
    void enter() { mutex_.lock(); }
    void leave() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

class CsLock
{
public:
    explicit CsLock(CriticalSection& cs) : cs_(cs) { cs_.enter(); }
    ~CsLock() { cs_.leave(); }
    CsLock(const CsLock&) = delete;
    CsLock& operator=(const CsLock&) = delete;

private:
    CriticalSection& cs_;
};

uint32_t current_thread_id();

using ApcRoutine = void (*)(uintptr_t data);

// A completion routine and four words for it, queued without allocating.
struct ApcCall
{
    void (*routine)(const ApcCall& call);
    uintptr_t arg[4];
};

// Queues a completion routine to a thread; false when that thread is gone.
// A thread runs its routines in the order they were queued, also when one
// of them waits alertably itself (that wait runs the next ones).
bool queue_apc(uint32_t thread_id, ApcRoutine routine, uintptr_t data);
bool queue_apc(uint32_t thread_id, const ApcCall& call);
bool queue_apc(uint32_t thread_id, std::function<void()> routine);

// Waits for one or all of n handles (n <= max_wait_objects). A wait that
// times out has lasted at least timeout_ms.
uint32_t wait_multiple(Waitable* const* handles, int n, bool wait_all, uint32_t timeout_ms,
                       bool alertable, bool with_input = false);

inline uint32_t wait_single(Waitable* h, uint32_t timeout_ms, bool alertable = false)
{
    return wait_multiple(&h, 1, false, timeout_ms, alertable);
}

// Waits for handles, window input, a completion routine or the time-out;
// returns n when window input is waiting.
inline uint32_t msg_wait_multiple(Waitable* const* handles, int n, uint32_t timeout_ms,
                                  bool alertable)
{
    return wait_multiple(handles, n, false, timeout_ms, alertable, true);
}

// Sleeps; an alertable sleep ends early with wait_io_completion when
// completion routines ran, else returns 0.
uint32_t sleep_ex(uint32_t ms, bool alertable);

// Window input as a wait source, installed by the window layer. pending
// tells whether input is waiting; fd, when not -1, becomes readable when
// input arrives (otherwise waits poll for input every 2 ms).
struct InputWaitSource
{
    bool (*pending)() = nullptr;
    int fd = -1;
};
void set_input_wait_source(const InputWaitSource& source);

} // namespace plat
