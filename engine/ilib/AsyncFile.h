// Background reads. An AsyncFile is one read request on a plain file or on
// an entry of an indexed archive; the one global AsyncIo serves them, by
// default on a loader thread that takes requests from a queue ordered by
// priority (smaller values first, equal values in order of submission).
//
// The loader only reads and sets the request's done flag; it never calls
// the completion callback. The owner polls done on its own thread (each
// frame, or in 5 ms alertable sleeps when it must wait) and then calls the
// callback itself, so a completion is always handled on the owner's thread.
// The owner reads buffer and bytes_read only after done is set, and must not
// free or reuse a request before close() has returned.
//
// A failed open, size query or read, and a read that returns fewer bytes
// than asked, end the request with done set and error 1 (the file was not
// found) or 2 (anything else).
#pragma once

#include "win32/FileIo.h"
#include "win32/Sync.h"

#include <atomic>
#include <cstdint>
#include <memory>

class ResArchive;

class AsyncFile
{
public:
    using Callback = void (*)(void* user_data, uint8_t* buffer, int32_t bytes_read);

    static constexpr int path_size = 261;
    enum : uint8_t
    {
        state_closed = 0,
        state_open = 1,
        state_queued = 2,
        state_reading = 3,
        state_done = 4,
    };
    enum : uint8_t
    {
        source_file = 0,
        source_archive = 1,
    };
    enum : uint8_t
    {
        error_none = 0,
        error_not_found = 1,
        error_other = 2,
    };

    char path[path_size] = {}; // the file, or the archive of an entry
    std::atomic<uint8_t> state{state_closed};
    uint8_t source = source_file;
    std::atomic<uint8_t> done{0}; // set last, once the request has finished
    uint8_t error = error_none;
    uint8_t owns_buffer = 0;
    uint8_t* buffer = nullptr;
    int32_t entry_offset = 0;
    int32_t entry_size = 0;
    int32_t read_offset = 0;
    int32_t read_length = 0; // -1: up to the end of the file
    int32_t bytes_read = 0;
    int32_t priority = 100;
    Callback callback = nullptr; // stored for the owner, never called here
    void* user_data = nullptr;
    AsyncFile* toward_back = nullptr; // queue links
    AsyncFile* toward_front = nullptr;
    uint32_t queued = 0;
    uint8_t block_read = 0;
    int32_t skip = 0; // the next read starts this far behind its offset

    AsyncFile() = default;
    ~AsyncFile() { close(); }
    AsyncFile(const AsyncFile&) = delete;
    AsyncFile& operator=(const AsyncFile&) = delete;

    // A plain file; unless no_check is set a missing file is fatal.
    bool open(const char* file, int no_check);
    // An entry of an archive by name: a missing archive is fatal; false when
    // the entry is absent or the archive is damaged.
    bool open_in_archive(const char* archive, const char* entry);
    // An entry of an open archive by 1-based number; false when out of range.
    bool file_open_from_res_index(const ResArchive* archive, int32_t number);

    // Starts a read of length bytes (-1: all) at offset into buffer (null:
    // an owned one). Always true; the outcome is in done, error, buffer and
    // bytes_read. In synchronous mode it is done on return.
    bool read(void* into, int32_t offset, int32_t length, Callback cb, void* user);
    // Reads the file's leading length-prefixed block at once (plain files);
    // true when done.
    bool read_block(void* into, Callback cb, void* user);
    void set_priority(int32_t value);
    // Withdraws a queued request or waits for a running one; frees an owned
    // buffer. Any state.
    void close();

    // An owned buffer of size bytes (kept when it already has that size);
    // read_length = size. Null when memory ran out.
    uint8_t* alloc(int32_t size);
    void complete(uint8_t code);

private:
    void release_buffer();

    int32_t buffer_capacity_ = 0; // bytes of an owned buffer
};

// Outcome of one read as the file layer saw it: an error code (0, 1 not
// found, 2 other) and the bytes read.
struct AsyncOutcome
{
    uint8_t code;
    int32_t bytes;
};

class AsyncIo
{
public:
    static constexpr uint32_t busy_stretch_ms = 500;
    static constexpr uint32_t idle_wake_ms = 5000;
    static constexpr uint32_t cancel_slice_ms = 1000;
    static constexpr uint32_t shutdown_wait_ms = 10000;

    uint32_t initialized = 0;
    // -1 undecided, 0 synchronous, 1 loader thread. Mode 2 (overlapped
    // unbuffered reads) is served as mode 1.
    int32_t mode = -1;
    plat::CriticalSection queue_lock; // the queue links, front, back, queued flags
    AsyncFile* front = nullptr;       // served next
    AsyncFile* back = nullptr;
    plat::CriticalSection current_lock; // current, the loader file, finishing
    AsyncFile* current = nullptr;
    std::unique_ptr<plat::Thread> loader;
    plat::Event work_event;
    plat::Event done_event;
    plat::Event spare_event; // waited on, never signalled
    plat::Event stop_event;
    plat::Event ended_event;
    std::atomic<uint32_t> stop{0};
    plat::FileHandle loader_file = plat::invalid_file;
    char loader_path[AsyncFile::path_size] = {}; // the file loader_file has open
    uint64_t loader_changes = 0;                 // the platform's folder changes when it was opened

    AsyncIo() = default;
    ~AsyncIo() { shutdown(); }
    AsyncIo(const AsyncIo&) = delete;
    AsyncIo& operator=(const AsyncIo&) = delete;

    void init();
    // Closes every request and stops the loader thread.
    void shutdown();
    bool idle();

    void submit(AsyncFile* request);
    void cancel(AsyncFile* request);
    void reprioritize(AsyncFile* request, int32_t value);
    void take_next();
    void finish_current(AsyncOutcome outcome);
    void loader_main();
    static void thread_entry(AsyncIo* self);
    static void probe_thread() {}
    AsyncOutcome read_block_on_loader(AsyncFile& request);
    void enqueue(AsyncFile* request);
    void dequeue(AsyncFile* request);

    // One read as the loader does it, on the given handle: closed and the
    // request's file opened first, unless keep_open finds one open already.
    static AsyncOutcome perform(AsyncFile& request, plat::FileHandle& handle,
                                bool keep_open = false);
    // The block read on an open handle.
    static AsyncOutcome read_block_from(AsyncFile& request, plat::FileHandle handle);
    // The request's error for an outcome.
    static uint8_t error_of(const AsyncFile& request, AsyncOutcome outcome);

private:
    // Queue lock held.
    void link(AsyncFile* request, int32_t value, bool before_equal);
    void unlink(AsyncFile* request);
    void serve_current();
};

extern AsyncIo async_io;
