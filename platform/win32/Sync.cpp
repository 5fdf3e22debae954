/*
 * Windows-style waits, completion routines and threads built on eventfd and ppoll. Each thread
 * that uses this layer has a ThreadState with a wake descriptor and a completion queue, found by
 * thread id through a registry of weak references. A waiter puts its state on the lists of its
 * handles and sleeps in ppoll; signal and queue_entry write to the descriptor, and the woken
 * thread looks at everything again under the one lock. Thread runs a function on a detached
 * pthread and reports its end through a waitable event.
 */
#include "win32/Sync.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <utility>

namespace plat {

// One lock guards every waitable's state, the waiter lists and the
// completion queues; waits are short and few, so contention is no concern.
namespace {
// Created on first use, so it is ready even for code that runs during static initialisation.
std::mutex& sync_mutex()
{
    static std::mutex m;
    return m;
}
InputWaitSource g_input;
} // namespace

// One queued completion routine: a plain call, or a function when fn is set.
struct ApcEntry
{
    ApcCall call{};
    std::function<void()> fn;
};

struct ThreadState
{
    uint32_t tid = 0;
    int wake_fd = -1;
    Fifo<ApcEntry> apcs;

    ThreadState()
        : tid(static_cast<uint32_t>(::syscall(SYS_gettid))),
          wake_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    {}
    ~ThreadState()
    {
        if (wake_fd >= 0)
            ::close(wake_fd);
    }
    void wake()
    {
        // Wakes add up in the eventfd counter: three before the next drain cost one read. Being
        // nonblocking, a drain with nothing to read returns at once.
        uint64_t one = 1;
        [[maybe_unused]] ssize_t r = ::write(wake_fd, &one, sizeof one);
    }
    void drain()
    {
        uint64_t v;
        [[maybe_unused]] ssize_t r = ::read(wake_fd, &v, sizeof v);
    }
};

namespace {

// Weak references, so that the registry does not keep a finished thread's state alive.
std::unordered_map<uint32_t, std::weak_ptr<ThreadState>>& registry()
{
    static std::unordered_map<uint32_t, std::weak_ptr<ThreadState>> r;
    return r;
}

// Registers the thread the first time it uses this layer. Until then its id is unknown here and
// queue_apc to it returns false.
struct ThreadStateOwner
{
    std::shared_ptr<ThreadState> state;
    ThreadStateOwner() : state(std::make_shared<ThreadState>())
    {
        std::lock_guard<std::mutex> g(sync_mutex());
        registry()[state->tid] = state;
    }
    ~ThreadStateOwner()
    {
        std::lock_guard<std::mutex> g(sync_mutex());
        registry().erase(state->tid);
    }
};

ThreadState& this_thread_state()
{
    thread_local ThreadStateOwner owner;
    return *owner.state;
}

// A thread that has finished takes no more completions, even before its
// thread-local state is torn down.
void forget_this_thread()
{
    // Fetched before locking: the first call in a thread creates its owner, which takes the same
    // non-recursive mutex.
    uint32_t tid = this_thread_state().tid;
    std::lock_guard<std::mutex> g(sync_mutex());
    registry().erase(tid);
}

} // namespace

// Callers hold the sync mutex. A handle listed twice in one wait is added twice, and each remove
// takes out one entry.
struct WaitList
{
    static void add(Waitable* w, ThreadState* t) { w->waiters_.push_back(t); }
    static void remove(Waitable* w, ThreadState* t)
    {
        auto it = std::find(w->waiters_.begin(), w->waiters_.end(), t);
        if (it != w->waiters_.end())
            w->waiters_.erase(it);
    }
};

void Waitable::signal()
{
    std::lock_guard<std::mutex> g(sync_mutex());
    signalled_ = true;
    // Every waiter is woken, but for an auto-reset object the first to get the lock takes the
    // signal and the others sleep on. The pointers are valid here because a waiter takes itself
    // off the lists under this lock before it returns.
    for (ThreadState* t : waiters_)
        t->wake();
}

void Waitable::unsignal()
{
    std::lock_guard<std::mutex> g(sync_mutex());
    signalled_ = false;
}

uint32_t current_thread_id()
{
    return this_thread_state().tid;
}

namespace {
bool queue_entry(uint32_t thread_id, ApcEntry&& entry)
{
    std::lock_guard<std::mutex> g(sync_mutex());
    auto it = registry().find(thread_id);
    if (it == registry().end())
        return false;
    // Holding a strong reference keeps the state, and its descriptor, alive through the push and
    // the wake.
    std::shared_ptr<ThreadState> t = it->second.lock();
    if (!t)
        return false;
    // A wait that is not alertable is woken as well but leaves the entry queued for a later
    // alertable one.
    t->apcs.push_back(std::move(entry));
    t->wake();
    return true;
}

void run_plain(const ApcCall& call)
{
    // Undoes the packing in queue_apc: arg[0] holds the routine's address and arg[1] its data.
    reinterpret_cast<ApcRoutine>(call.arg[0])(call.arg[1]);
}
} // namespace

bool queue_apc(uint32_t thread_id, std::function<void()> routine)
{
    ApcEntry e;
    e.fn = std::move(routine);
    return queue_entry(thread_id, std::move(e));
}

bool queue_apc(uint32_t thread_id, const ApcCall& call)
{
    ApcEntry e;
    e.call = call;
    return queue_entry(thread_id, std::move(e));
}

bool queue_apc(uint32_t thread_id, ApcRoutine routine, uintptr_t data)
{
    return queue_apc(thread_id, ApcCall{run_plain, {reinterpret_cast<uintptr_t>(routine), data}});
}

void set_input_wait_source(const InputWaitSource& source)
{
    std::lock_guard<std::mutex> g(sync_mutex());
    g_input = source;
}

uint32_t wait_multiple(Waitable* const* handles, int n, bool wait_all, uint32_t timeout_ms,
                       bool alertable, bool with_input)
{
    // No handles at all is allowed and makes the call a plain sleep, which sleep_ex relies on.
    if (n < 0 || n > max_wait_objects || (n > 0 && !handles))
        return wait_failed;
    ThreadState& self = this_thread_state();
    using clock = std::chrono::steady_clock;
    const bool forever = timeout_ms == infinite;
    // Fixed once, so that wakes which lead to nothing do not lengthen the wait.
    const auto deadline = clock::now() + std::chrono::milliseconds(forever ? 0 : timeout_ms);

    std::unique_lock<std::mutex> lock(sync_mutex());
    for (;;) {
        // Completions come before handles: when both are ready the wait returns wait_io_completion
        // and leaves the handles signalled for the next call.
        if (alertable && !self.apcs.empty()) {
            // The routines queued so far, taken one at a time from the front:
            // a routine that waits alertably runs the next ones there, still
            // in order. Routines queued meanwhile wait for the next wait.
            for (size_t left = self.apcs.size(); left > 0 && !self.apcs.empty(); --left) {
                ApcEntry e = std::move(self.apcs.front());
                self.apcs.pop_front();
                // Routines run unlocked, since they may signal, queue or wait themselves, all of
                // which take this mutex.
                lock.unlock();
                if (e.fn)
                    e.fn();
                else
                    e.call.routine(e.call);
                // Released before locking again, because destroying what the function captured may
                // also call into this layer.
                e.fn = nullptr;
                lock.lock();
            }
            return wait_io_completion;
        }
        if (wait_all && n > 0) {
            bool all = std::all_of(handles, handles + n, [](Waitable* w) { return w->signalled_; });
            // Nothing is consumed until all are signalled; a wait for two events of which one is
            // set leaves that one set for others.
            if (all) {
                for (int i = 0; i < n; ++i)
                    if (!handles[i]->manual_)
                        handles[i]->signalled_ = false;
                return wait_object_0;
            }
        } else {
            // The lowest index wins. With handles 1 and 2 signalled, the result is wait_object_0 +
            // 1 and handle 2 keeps its signal.
            for (int i = 0; i < n; ++i) {
                if (handles[i]->signalled_) {
                    if (!handles[i]->manual_)
                        handles[i]->signalled_ = false;
                    return wait_object_0 + static_cast<uint32_t>(i);
                }
            }
        }
        InputWaitSource input = with_input ? g_input : InputWaitSource{};
        if (input.pending) {
            // The callback belongs to other code and may use this layer, so it must not run under
            // the lock. Pending input answers n, one past the last handle index.
            lock.unlock();
            bool pending = input.pending();
            lock.lock();
            if (pending)
                return static_cast<uint32_t>(n);
        }

        // The time left in nanoseconds: rounded to milliseconds it would end
        // the wait early, and the caller would go round again and again
        // through the last millisecond.
        int64_t wait_ns = -1;
        if (!forever) {
            wait_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - clock::now())
                          .count();
            if (wait_ns <= 0)
                return wait_timeout;
        }
        constexpr int64_t input_poll_ns = 2'000'000;
        // A source without a descriptor cannot end the poll, so the sleep is cut into slices: with
        // 50 ms left, or no limit, it lasts 2 ms at most before input is asked for again.
        if (input.pending && input.fd < 0)
            wait_ns = wait_ns < 0 ? input_poll_ns : std::min(wait_ns, input_poll_ns);
        timespec ts{};
        if (wait_ns >= 0) {
            // ppoll wants the nanoseconds below one second: 1,500,000,000 becomes 1 s and
            // 500,000,000 ns.
            ts.tv_sec = static_cast<time_t>(wait_ns / 1'000'000'000);
            ts.tv_nsec = static_cast<long>(wait_ns % 1'000'000'000);
        }

        for (int i = 0; i < n; ++i)
            WaitList::add(handles[i], &self);
        // A signal that arrives between here and the poll is kept in the eventfd counter, so ppoll
        // returns at once.
        lock.unlock();

        pollfd fds[2] = {{self.wake_fd, POLLIN, 0}, {input.fd, POLLIN, 0}};
        ::ppoll(fds, input.fd >= 0 ? 2 : 1, wait_ns >= 0 ? &ts : nullptr, nullptr);
        // A wake that comes after the poll stays readable for the next one.
        if (fds[0].revents & POLLIN)
            self.drain();

        lock.lock();
        // Taken off after every sleep, since the handles may outlive this thread and must not keep
        // a pointer to its state. The handles themselves must live until the wait returns.
        for (int i = 0; i < n; ++i)
            WaitList::remove(handles[i], &self);
        if (forever)
            continue;
        if (clock::now() >= deadline && !(alertable && !self.apcs.empty())) {
            // One last look, so that a handle signalled at the deadline still counts.
            bool any = false;
            for (int i = 0; i < n && !any; ++i)
                any = handles[i]->signalled_;
            // Something ready sends the loop round again instead of returning here, so that the
            // code at the top consumes the signal and works out the result.
            if (!any && !(input.pending && input.fd >= 0 && (fds[1].revents & POLLIN)))
                return wait_timeout;
        }
    }
}

uint32_t sleep_ex(uint32_t ms, bool alertable)
{
    uint32_t r = wait_multiple(nullptr, 0, false, ms, alertable);
    return r == wait_io_completion ? wait_io_completion : 0;
}

// Thread

struct Thread::Shared
{
    // Must stay signalled once set, because running() tests it again and again. Shared is held by
    // both the Thread object and the thread, so either may go first.
    Event done{true, false};
    std::function<void()> fn;
};

namespace {
void* thread_entry(void* arg)
{
    auto* holder = static_cast<std::shared_ptr<Thread::Shared>*>(arg);
    std::shared_ptr<Thread::Shared> shared = std::move(*holder);
    // The heap-made holder passes to the new thread, which frees it; start() frees it only when no
    // thread was created.
    delete holder;
    shared->fn();
    // The order matters: captured objects are gone and the thread is off the registry before done
    // is set, so whoever waited for the end finds both settled.
    shared->fn = nullptr;
    forget_this_thread();
    shared->done.set();
    return nullptr;
}
} // namespace

// Neither stops nor joins the thread, which is detached and runs on with its own reference to
// Shared.
Thread::~Thread() = default;

bool Thread::start(std::function<void()> fn, size_t stack_size)
{
    if (running())
        return false;
    auto shared = std::make_shared<Shared>();
    Event started;
    uint32_t tid = 0;
    // started and tid are locals of start(), captured by reference; the lambda does not touch them
    // after the signal that lets start() return.
    shared->fn = [f = std::move(fn), &started, &tid]() mutable {
        tid = current_thread_id();
        started.set();
        f();
    };
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (stack_size) {
        // The C library needs more than a Windows thread did; a probe thread
        // asking for a tiny stack still gets a working one.
        size_t min = static_cast<size_t>(PTHREAD_STACK_MIN) + 64 * 1024;
        pthread_attr_setstacksize(&attr, std::max(stack_size, min));
    }
    auto* holder = new std::shared_ptr<Shared>(shared);
    pthread_t th;
    int rc = pthread_create(&th, &attr, thread_entry, holder);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete holder;
        return false;
    }
    // After this the id is known and the thread is registered, so completions can be queued to it
    // as soon as start() returns.
    wait_single(&started, infinite);
    shared_ = std::move(shared);
    id_ = tid;
    return true;
}

bool Thread::running() const
{
    // A zero timeout makes this a test that does not block.
    return shared_ && wait_single(&shared_->done, 0) != wait_object_0;
}

Waitable* Thread::handle() const
{
    // Still owned by the shared state; a later successful start() replaces it with a new one.
    return shared_ ? &shared_->done : nullptr;
}

} // namespace plat
