// The manager of the background reads and its loader thread. Lock order:
// the current lock before the queue lock, wherever both are held.
#include "ilib/AsyncFile.h"

#include "win32/Clock.h"
#include "win32/Path.h"

#include <cstdio>
#include <cstring>

AsyncIo async_io;

namespace {
uint8_t system_error()
{
    return plat::file_last_error() == plat::FileError::not_found ? AsyncFile::error_not_found
                                                                 : AsyncFile::error_other;
}
} // namespace

// Reads.

uint8_t AsyncIo::error_of(const AsyncFile& request, AsyncOutcome outcome)
{
    if (outcome.code != 0)
        return outcome.code == AsyncFile::error_not_found ? AsyncFile::error_not_found
                                                          : AsyncFile::error_other;
    if (outcome.bytes == 0 && request.read_offset != 0)
        return AsyncFile::error_other;
    return AsyncFile::error_none;
}

AsyncOutcome AsyncIo::read_block_from(AsyncFile& request, plat::FileHandle handle)
{
    uint8_t len[2];
    uint32_t got = 0;
    if (!plat::file_read(handle, len, 2, &got) || got != 2)
        return {AsyncFile::error_other, 0};
    const int32_t total = len[0] | (len[1] << 8);
    if (total < 10)
        return {AsyncFile::error_other, 0};
    if (request.owns_buffer && !request.alloc(total))
        return {AsyncFile::error_other, 0};
    if (!request.buffer)
        return {AsyncFile::error_other, 0};
    std::memcpy(request.buffer, len, 2);
    if (!plat::file_read(handle, request.buffer + 2, 8, &got) || got != 8)
        return {AsyncFile::error_other, 0};
    const uint32_t rest = static_cast<uint32_t>(total - 10);
    if (!plat::file_read(handle, request.buffer + 10, rest, &got) || got != rest)
        return {AsyncFile::error_other, 0};
    return {AsyncFile::error_none, total};
}

AsyncOutcome AsyncIo::perform(AsyncFile& request, plat::FileHandle& handle, bool keep_open)
{
    const bool reused = keep_open && handle != plat::invalid_file;
    if (!reused) {
        if (handle != plat::invalid_file)
            plat::file_close(handle);
        handle = plat::file_open(request.path);
    }
    if (handle == plat::invalid_file)
        return {system_error(), 0};
    if (request.block_read)
        return read_block_from(request, handle);

    // A block read before moves every later read behind the block.
    const int64_t start = int64_t(request.read_offset) + (request.skip > 0 ? request.skip : 0);
    if (request.read_length == -1) {
        uint32_t size = plat::file_size(handle);
        if (size == plat::invalid_file_size)
            return {system_error(), 0};
        const int64_t length = int64_t(size) - start;
        if (length < 0 || length > INT32_MAX)
            return {AsyncFile::error_other, 0};
        if (request.owns_buffer || !request.buffer) {
            if (!request.alloc(static_cast<int32_t>(length)))
                return {AsyncFile::error_other, 0};
        } else {
            request.read_length = static_cast<int32_t>(length);
        }
    }
    if (request.read_length < 0 || start < 0 || start > INT32_MAX ||
        (request.read_length > 0 && !request.buffer))
        return {AsyncFile::error_other, 0};
    uint32_t got = 0;
    const uint32_t want = static_cast<uint32_t>(request.read_length);
    if (reused) {
        // A handle kept from the last request: one positioned read.
        if (!plat::file_read_at(handle, request.buffer, want, static_cast<uint32_t>(start), &got))
            return {system_error(), 0};
    } else {
        // A fresh handle reads as any file does, a pipe too.
        if (start != 0 &&
            plat::file_seek(handle, static_cast<int32_t>(start), plat::seek_begin) < 0)
            return {system_error(), 0};
        if (!plat::file_read(handle, request.buffer, want, &got))
            return {system_error(), 0};
    }
    // Fewer bytes than asked is a failed request, not a short success.
    if (got < want)
        return {AsyncFile::error_other, static_cast<int32_t>(got)};
    return {AsyncFile::error_none, static_cast<int32_t>(got)};
}

AsyncOutcome AsyncIo::read_block_on_loader(AsyncFile& request)
{
    return read_block_from(request, loader_file);
}

// The queue.

void AsyncIo::link(AsyncFile* r, int32_t value, bool before_equal)
{
    // r goes behind `after`: walk from the back past every request served
    // after it.
    AsyncFile* after = back;
    while (after && (before_equal ? after->priority >= value : after->priority > value))
        after = after->toward_front;
    r->toward_front = after;
    r->toward_back = after ? after->toward_back : front;
    if (after)
        after->toward_back = r;
    else
        front = r;
    if (r->toward_back)
        r->toward_back->toward_front = r;
    else
        back = r;
    r->queued = 1;
}

void AsyncIo::unlink(AsyncFile* r)
{
    if (!r->queued)
        return;
    if (r->toward_front)
        r->toward_front->toward_back = r->toward_back;
    else
        front = r->toward_back;
    if (r->toward_back)
        r->toward_back->toward_front = r->toward_front;
    else
        back = r->toward_front;
    r->toward_front = r->toward_back = nullptr;
    r->queued = 0;
}

void AsyncIo::enqueue(AsyncFile* request)
{
    plat::CsLock q(queue_lock);
    unlink(request);
    link(request, request->priority, false);
}

void AsyncIo::dequeue(AsyncFile* request)
{
    plat::CsLock q(queue_lock);
    unlink(request);
}

void AsyncIo::submit(AsyncFile* request)
{
    plat::CsLock c(current_lock);
    {
        plat::CsLock q(queue_lock);
        if (!current && !front && !stop) {
            current = request;
            request->state = AsyncFile::state_reading;
            work_event.set();
            return;
        }
    }
    enqueue(request);
}

void AsyncIo::reprioritize(AsyncFile* request, int32_t value)
{
    if (!request->queued)
        return;
    plat::CsLock q(queue_lock);
    if (!request->queued)
        return;
    unlink(request);
    // The same value again puts it first among its equals.
    link(request, value, value == request->priority);
    request->priority = value;
}

void AsyncIo::cancel(AsyncFile* request)
{
    current_lock.enter();
    {
        plat::CsLock q(queue_lock);
        if (request->queued) {
            unlink(request);
            current_lock.leave();
            return;
        }
    }
    const bool running = current == request;
    current_lock.leave();
    // Never wait while holding the lock the loader needs to finish it.
    while (running && !request->done)
        plat::wait_single(&done_event, cancel_slice_ms);
}

void AsyncIo::take_next()
{
    if (stop)
        return;
    plat::CsLock c(current_lock);
    plat::CsLock q(queue_lock);
    if (current || !front)
        return;
    AsyncFile* r = front;
    unlink(r);
    current = r;
    r->state = AsyncFile::state_reading;
    work_event.set();
}

void AsyncIo::finish_current(AsyncOutcome outcome)
{
    plat::CsLock c(current_lock);
    AsyncFile* r = current;
    current = nullptr;
    if (r) {
        uint8_t code = error_of(*r, outcome);
        if (code == AsyncFile::error_none)
            r->bytes_read = outcome.bytes;
        // After this the owner may free the request: it is not touched again.
        r->complete(code);
    }
    done_event.set();
    if (stop)
        stop_event.set();
}

bool AsyncIo::idle()
{
    plat::CsLock c(current_lock);
    plat::CsLock q(queue_lock);
    return !front && !current;
}

// The loader thread.

void AsyncIo::serve_current()
{
    AsyncFile* r;
    {
        plat::CsLock c(current_lock);
        r = current;
    }
    if (!r)
        return;
    // Only the loader clears current, and the owner waits for done: r stays.
    // Requests that follow one another on the same file (the entries of an
    // archive) share one open handle: no new path look-up and open each.
    // A file made, renamed or deleted through the platform layer meanwhile
    // may have put another file at the path: then it is opened again.
    bool same_file = loader_file != plat::invalid_file && std::strcmp(loader_path, r->path) == 0 &&
                     loader_changes == plat::folder_changes();
    if (!same_file) {
        std::snprintf(loader_path, sizeof loader_path, "%s", r->path);
        loader_changes = plat::folder_changes();
    }
    AsyncOutcome outcome = perform(*r, loader_file, same_file && !r->block_read);
    finish_current(outcome);
    take_next();
    // Kept only while the next request is already waiting for it.
    plat::CsLock c(current_lock);
    if (loader_file != plat::invalid_file &&
        (!current || current->block_read || std::strcmp(current->path, loader_path) != 0)) {
        plat::file_close(loader_file);
        loader_file = plat::invalid_file;
    }
}

void AsyncIo::loader_main()
{
    // The loader would run above normal priority; an ordinary user cannot
    // raise a thread's priority here, so it runs at the default.
    bool busy = false;
    uint32_t busy_since = 0;
    auto has_current = [this] {
        plat::CsLock c(current_lock);
        return current != nullptr;
    };
    for (;;) {
        if (stop && !has_current())
            break;
        take_next();
        const uint32_t now = plat::get_tick_count();
        if (has_current() && (!busy || now - busy_since < busy_stretch_ms)) {
            // Consecutive requests are served without waiting, for a while.
            if (!busy) {
                busy = true;
                busy_since = now;
            }
            work_event.reset();
            serve_current();
            continue;
        }
        busy = false;
        plat::Waitable* events[3] = {&work_event, &stop_event, &spare_event};
        const uint32_t r = plat::wait_multiple(events, 3, false, idle_wake_ms, true);
        if (r == plat::wait_object_0) {
            serve_current();
        } else if (r == plat::wait_object_0 + 1) {
            if (!has_current())
                break;
            stop = 1;
            serve_current();
        } else if (r == plat::wait_object_0 + 2 || r == plat::wait_timeout) {
            continue;
        } else if (r == plat::wait_io_completion) {
            if (stop)
                break;
            take_next();
        } else {
            break;
        }
    }
    ended_event.set();
}

void AsyncIo::thread_entry(AsyncIo* self)
{
    self->loader_main();
}

// Start and stop.

void AsyncIo::init()
{
    shutdown();
    if (mode == -1 || mode == 2) {
        plat::Thread probe;
        mode = probe.start(probe_thread, 4096) ? 1 : 0;
        if (mode == 1)
            plat::wait_single(probe.handle(), plat::infinite);
    }
    if (mode == 1) {
        front = back = current = nullptr;
        stop = 0;
        work_event.reset();
        done_event.reset();
        spare_event.reset();
        stop_event.reset();
        ended_event.reset();
        loader = std::make_unique<plat::Thread>();
        if (!loader->start([this] { thread_entry(this); })) {
            loader.reset();
            mode = 0;
        }
    }
    initialized = 1;
}

void AsyncIo::shutdown()
{
    if (!initialized)
        return;
    if (mode == 1) {
        // Queued requests are withdrawn from the back, never closed under the lock.
        for (;;) {
            AsyncFile* r;
            {
                plat::CsLock q(queue_lock);
                r = back;
                if (r)
                    unlink(r);
            }
            if (!r)
                break;
            r->close();
        }
        AsyncFile* running;
        {
            plat::CsLock c(current_lock);
            running = current;
        }
        if (running)
            running->close(); // waits until the loader has finished it
        {
            plat::CsLock c(current_lock);
            current = nullptr;
        }
        stop_event.set();
        plat::wait_single(&ended_event, shutdown_wait_ms);
        if (loader && loader->handle())
            plat::wait_single(loader->handle(), shutdown_wait_ms);
        loader.reset();
        if (loader_file != plat::invalid_file) {
            plat::file_close(loader_file);
            loader_file = plat::invalid_file;
        }
    }
    initialized = 0;
}
