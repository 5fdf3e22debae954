/*
 * Checks file requests that are either read at once or handed to a loader thread, through the
 * shared async_io object. A request is opened, then read, and its owner polls done before using
 * the buffer; the loader takes queued requests by priority. The fixtures set the mode before init
 * and shut down after each test, since async_io outlives them. Named pipes hold the loader at a
 * chosen request, which makes the queue order and the effects of close and shutdown repeatable.
 */
#include "ilib/AsyncFile.h"

#include "ilib/Reslx.h"

#include "ArchiveBytes.h"
#include "support/TempDir.h"
#include "win32/Sync.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// 13 is odd, so the bytes repeat only after 256 places and a read from a slightly wrong offset
// shows up. With seed 3 the bytes start 3, 16, 29.
std::string pattern(int n, int seed)
{
    std::string s(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>(seed + i * 13);
    return s;
}

std::string got(const AsyncFile& r)
{
    return std::string(reinterpret_cast<const char*>(r.buffer), static_cast<size_t>(r.bytes_read));
}

// The owner's side: poll in short alertable sleeps, as the game does. The
// bound only keeps a broken loader from hanging the test.
bool wait_done(const AsyncFile& r)
{
    for (int i = 0; i < 4000 && !r.done; ++i)
        plat::sleep_ex(5, true);
    return r.done != 0;
}

// The lock covers only the reading of the pointer; the loader may move on right after. The result
// is meant for comparing, not for following.
AsyncFile* current_request()
{
    plat::CsLock lock(async_io.current_lock);
    return async_io.current;
}

// Dependable only for a request the loader can't finish yet, such as one on an unfed pipe; a quick
// one could come and go between two polls.
bool wait_current(AsyncFile* r)
{
    for (int i = 0; i < 4000 && current_request() != r; ++i)
        plat::sleep_ex(5, false);
    return current_request() == r;
}

// Lists the waiting requests, next to be served first. The lock is held for the whole walk because
// the loader and close unlink entries.
std::vector<AsyncFile*> queue_order()
{
    plat::CsLock lock(async_io.queue_lock);
    std::vector<AsyncFile*> order;
    for (AsyncFile* r = async_io.front; r; r = r->toward_back)
        order.push_back(r);
    return order;
}

// A named pipe holds the loader in its open until the test feeds it.
struct Pipe
{
    std::string path;
    explicit Pipe(std::string p) : path(std::move(p)) { ::mkfifo(path.c_str(), 0600); }

    // Waits for the loader to open the pipe for reading, then writes.
    bool feed(const std::string& bytes) const
    {
        int fd = -1;
        for (int i = 0; i < 4000 && fd < 0; ++i) {
            // Without O_NONBLOCK the open would hang until a reader came. With it, the open fails
            // while nobody reads, so success shows that the loader has reached this pipe.
            fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd < 0)
                plat::sleep_ex(5, false);
        }
        if (fd < 0)
            return false;
        // Closing after the write gives the reader its end of file; the bytes already written stay
        // in the pipe for it.
        bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(fd);
        return ok;
    }
};

struct Calls
{
    int count = 0;
    uint32_t thread = 0;
    int32_t bytes = -1;
    static void note(void* user, uint8_t*, int32_t bytes)
    {
        auto* c = static_cast<Calls*>(user);
        ++c->count;
        c->thread = plat::current_thread_id();
        c->bytes = bytes;
    }
};

class AsyncFileTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // init reads the mode and may replace it, so it has to be set first.
        async_io.mode = GetParam();
        async_io.init();
        ASSERT_EQ(async_io.mode, GetParam() == 0 ? 0 : 1);
        dir.write("k.bin", pattern(1000, 3));
    }
    void TearDown() override
    {
        // The loader has to stop before the fixture's members are destroyed. Mode -1 leaves the
        // next init to choose.
        async_io.shutdown();
        async_io.mode = -1;
    }

    // Starts a read and, in the synchronous mode, checks it is done at once.
    void start(AsyncFile& r, void* into, int32_t offset, int32_t length, Calls* calls = nullptr)
    {
        r.read(into, offset, length, calls ? Calls::note : nullptr, calls);
        // In mode 0 read returns with the request finished, so done is checked before any waiting.
        if (async_io.mode == 0) {
            EXPECT_EQ(r.done, 1);
        }
        ASSERT_TRUE(wait_done(r));
    }

    TempDir dir;
};

TEST_P(AsyncFileTest, ReadsPlainFilesAndFailsShortOrMissingOnes)
{
    const std::string k = pattern(1000, 3);
    const std::string file = dir / "k.bin";

    struct Case
    {
        const char* what;
        const char* name;
        int32_t offset;
        int32_t length;
        uint8_t error;
        std::string bytes;
    };
    // Length -1 means up to the end, so offset 100 gives 900 bytes. A fixed length must be met in
    // full: 900 + 200 passes the 1000 bytes and fails with error 2, leaving bytes_read at 0 and
    // not 100. Error 1 marks a file that isn't there.
    const Case cases[] = {
        {"all from 100", "k.bin", 100, -1, 0, k.substr(100)},
        {"the whole file", "k.bin", 0, -1, 0, k},
        {"a piece", "k.bin", 10, 20, 0, k.substr(10, 20)},
        {"the last byte", "k.bin", 999, 1, 0, k.substr(999)},
        {"running past the end", "k.bin", 900, 200, 2, ""},
        {"behind the end", "k.bin", 2000, -1, 2, ""},
        {"nothing at an offset", "k.bin", 10, 0, 2, ""},
        {"a missing file", "none.bin", 0, -1, 1, ""},
        {"in a missing folder", "no/where.bin", 0, 10, 1, ""},
        {"a folder", "", 0, 10, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AsyncFile r;
        // With 1 as the second argument a missing file doesn't stop the program here: open
        // succeeds and the read reports the error.
        ASSERT_TRUE(r.open((dir / c.name).c_str(), 1));
        Calls calls;
        start(r, nullptr, c.offset, c.length, &calls);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.state, AsyncFile::state_done);
        if (c.error == 0) {
            EXPECT_EQ(got(r), c.bytes);
            EXPECT_EQ(r.read_length, static_cast<int32_t>(c.bytes.size()));
            // A null destination makes the request provide its own buffer, which close gives up.
            EXPECT_EQ(r.owns_buffer, 1);
        } else {
            EXPECT_EQ(r.bytes_read, 0);
        }
        // The loader never calls back: the owner does, on its own thread.
        EXPECT_EQ(calls.count, 0);
        r.callback(r.user_data, r.buffer, r.bytes_read);
        EXPECT_EQ(calls.count, 1);
        EXPECT_EQ(calls.thread, plat::current_thread_id());
        r.close();
        EXPECT_EQ(r.buffer, nullptr);
        EXPECT_EQ(r.state, AsyncFile::state_closed);
    }

    // Into the caller's buffer, twice with the same request.
    AsyncFile r;
    r.open(file.c_str(), 0);
    // The ten characters past the 40 requested show that the read stays within its length.
    std::string mine(50, '#');
    start(r, mine.data(), 500, 40);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.owns_buffer, 0);
    EXPECT_EQ(mine, k.substr(500, 40) + std::string(10, '#'));
    start(r, nullptr, 0, 5);
    EXPECT_EQ(got(r), k.substr(0, 5));
}

TEST_P(AsyncFileTest, ReadsArchiveEntries)
{
    const std::string data = pattern(300, 9);
    dir.write("a.res", archive_bytes::reslx({{"ONE", "first"}, {"TWO", data}, {"EMPTY", ""}}));
    const std::string archive = dir / "a.res";

    Reslx res;
    ASSERT_EQ(res.open(archive.c_str(), 1, 0), 1);
    AsyncFile r;
    // Entries count from 1, so with three of them 0 and 4 are refused.
    ASSERT_TRUE(r.file_open_from_res_index(&res, 2));
    EXPECT_EQ(r.entry_size, 300);
    start(r, nullptr, 0, -1);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(got(r), data);
    // Offsets count from the start of the entry. The index takes 4 + 38 * 4 = 156 bytes and ONE
    // another 5, so this reads from byte 161 + 50 = 211 of the archive.
    start(r, nullptr, 50, 10);
    EXPECT_EQ(got(r), data.substr(50, 10));
    EXPECT_FALSE(r.file_open_from_res_index(&res, 4));
    EXPECT_FALSE(r.file_open_from_res_index(&res, 0));

    AsyncFile byname;
    ASSERT_TRUE(byname.open_in_archive(archive.c_str(), "ONE"));
    start(byname, nullptr, 0, -1);
    EXPECT_EQ(got(byname), "first");
    // Nothing read at an offset other than 0 counts as a failure, even for
    // an empty entry.
    ASSERT_TRUE(byname.open_in_archive(archive.c_str(), "EMPTY"));
    start(byname, nullptr, 0, -1);
    EXPECT_EQ(byname.error, AsyncFile::error_other);
    EXPECT_FALSE(byname.open_in_archive(archive.c_str(), "THREE"));
}

TEST_P(AsyncFileTest, ReadsTheLeadingBlockAndThenWhatFollows)
{
    // A block: its 16-bit length (14), 8 header bytes, 4 data bytes; then the rest.
    const std::string block = std::string("\x0e\x00", 2) + "HEADER.." + "data";
    dir.write("b.bin", block + "after");
    AsyncFile r;
    r.open((dir / "b.bin").c_str(), 0);
    // read_block finishes before it returns in both modes, so nothing waits here. It leaves skip
    // at 14, and the next read's offset 0 then means byte 14 of the file.
    ASSERT_TRUE(r.read_block(nullptr, nullptr, nullptr));
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(got(r), block);
    EXPECT_EQ(r.skip, 14);
    start(r, nullptr, 0, -1);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(got(r), "after");

    // The length says 32 but the file has 15 bytes, so the block fails and done stays 0.
    dir.write("short.bin", std::string("\x20\x00", 2) + "only a little");
    AsyncFile s;
    s.open((dir / "short.bin").c_str(), 0);
    EXPECT_FALSE(s.read_block(nullptr, nullptr, nullptr));
    EXPECT_EQ(s.done, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, AsyncFileTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& p) {
                             return p.param == 0 ? std::string("Synchronous")
                                                 : std::string("LoaderThread");
                         });

class LoaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        async_io.mode = -1;
        async_io.init();
        ASSERT_EQ(async_io.mode, 1);
    }
    void TearDown() override
    {
        async_io.shutdown();
        async_io.mode = -1;
    }

    // A request on a pipe that holds the loader until it is fed.
    void start_on_pipe(AsyncFile& r, const Pipe& p, int32_t priority)
    {
        r.open(p.path.c_str(), 1);
        r.set_priority(priority);
        r.read(nullptr, 0, 4, nullptr, nullptr);
    }

    TempDir dir;
};

TEST_F(LoaderTest, ServesRequestsByPriorityThenInOrderOfSubmission)
{
    Pipe pa(dir / "a"), pb(dir / "b"), pc(dir / "c"), pd(dir / "d");
    AsyncFile a, b, c, d;
    start_on_pipe(a, pa, 100);
    ASSERT_TRUE(wait_current(&a)); // the loader is busy with a
    // With a holding the loader, these three stay queued: c first for its lower number, then b and
    // d in the order they came.
    start_on_pipe(b, pb, 100);
    start_on_pipe(c, pc, 50);
    start_on_pipe(d, pd, 100);
    EXPECT_EQ(queue_order(), (std::vector<AsyncFile*>{&c, &b, &d}));
    EXPECT_EQ(b.state, AsyncFile::state_queued);
    EXPECT_FALSE(async_io.idle());

    ASSERT_TRUE(pa.feed("aaaa"));
    ASSERT_TRUE(wait_current(&c));
    ASSERT_TRUE(pc.feed("cccc"));
    ASSERT_TRUE(wait_current(&b));
    ASSERT_TRUE(pb.feed("bbbb"));
    ASSERT_TRUE(wait_current(&d));
    ASSERT_TRUE(pd.feed("dddd"));
    for (AsyncFile* r : {&a, &b, &c, &d}) {
        ASSERT_TRUE(wait_done(*r));
        EXPECT_EQ(r->error, 0);
    }
    EXPECT_EQ(got(a), "aaaa");
    EXPECT_EQ(got(d), "dddd");
    // done can be seen before the loader is idle, so this polls for up to about a second.
    for (int i = 0; i < 200 && !async_io.idle(); ++i)
        plat::sleep_ex(5, false);
    EXPECT_TRUE(async_io.idle());
}

TEST_F(LoaderTest, ANewPriorityMovesAQueuedRequest)
{
    Pipe pa(dir / "a");
    AsyncFile a, b, c, d;
    start_on_pipe(a, pa, 100);
    ASSERT_TRUE(wait_current(&a));
    for (AsyncFile* r : {&b, &c, &d}) {
        r->open((dir / "none").c_str(), 1);
        r->read(nullptr, 0, 1, nullptr, nullptr);
    }
    ASSERT_EQ(queue_order(), (std::vector<AsyncFile*>{&b, &c, &d}));
    d.set_priority(100); // its own value again: first among its equals
    EXPECT_EQ(queue_order(), (std::vector<AsyncFile*>{&d, &b, &c}));
    b.set_priority(50);
    EXPECT_EQ(queue_order(), (std::vector<AsyncFile*>{&b, &d, &c}));
    c.set_priority(40);
    EXPECT_EQ(queue_order(), (std::vector<AsyncFile*>{&c, &b, &d}));
    b.set_priority(100); // behind the requests of its new value
    EXPECT_EQ(queue_order(), (std::vector<AsyncFile*>{&c, &d, &b}));
    a.set_priority(1); // not queued: only stored
    EXPECT_EQ(a.priority, 1);
    EXPECT_EQ(queue_order().size(), 3u);

    ASSERT_TRUE(pa.feed("aaaa"));
    for (AsyncFile* r : {&a, &b, &c, &d})
        ASSERT_TRUE(wait_done(*r));
    EXPECT_EQ(b.error, AsyncFile::error_not_found);
}

TEST_F(LoaderTest, CloseWithdrawsAQueuedRequestAndWaitsForARunningOne)
{
    Pipe pa(dir / "a");
    dir.write("b.bin", "never read");
    AsyncFile a, b;
    start_on_pipe(a, pa, 100);
    ASSERT_TRUE(wait_current(&a));
    b.open((dir / "b.bin").c_str(), 0);
    b.read(nullptr, 0, -1, nullptr, nullptr);
    ASSERT_EQ(queue_order(), std::vector<AsyncFile*>{&b});

    // A waiting request is just unlinked, so close returns although the loader is still held by a.
    b.close();
    EXPECT_TRUE(queue_order().empty());
    EXPECT_EQ(b.queued, 0u);
    EXPECT_EQ(b.state, AsyncFile::state_closed);

    // The loader sits in a's open: close must wait until a is done.
    std::thread feeder([&] { pa.feed("aaaa"); });
    // close blocks here, so the feeding must come from another thread or neither would ever go on.
    a.close();
    EXPECT_EQ(a.done, 1);
    EXPECT_EQ(a.error, 0);
    EXPECT_EQ(a.state, AsyncFile::state_closed);
    feeder.join();

    for (int i = 0; i < 200 && !async_io.idle(); ++i)
        plat::sleep_ex(5, false);
    EXPECT_TRUE(async_io.idle());
    EXPECT_EQ(b.done, 0); // withdrawn, never read
}

TEST_F(LoaderTest, ShutdownClosesEveryRequestAndInitStartsAgain)
{
    Pipe pa(dir / "a");
    dir.write("b.bin", "bbbb");
    AsyncFile a, b;
    start_on_pipe(a, pa, 100);
    ASSERT_TRUE(wait_current(&a));
    b.open((dir / "b.bin").c_str(), 0);
    b.read(nullptr, 0, -1, nullptr, nullptr);
    ASSERT_EQ(queue_order(), std::vector<AsyncFile*>{&b});

    // a may finish only once shutdown has withdrawn b; fed any earlier, the
    // loader would go on to read b before shutdown reached the queue.
    std::thread feeder([&] {
        while (!queue_order().empty())
            plat::sleep_ex(1, false);
        pa.feed("aaaa");
    });
    // shutdown waits for a, and the feeder waits for shutdown to empty the queue; that fixes the
    // order, and b is closed unread.
    async_io.shutdown();
    feeder.join();
    EXPECT_EQ(async_io.initialized, 0u);
    EXPECT_FALSE(async_io.loader);
    EXPECT_EQ(a.done, 1);
    EXPECT_EQ(a.state, AsyncFile::state_closed);
    EXPECT_EQ(b.done, 0);
    EXPECT_EQ(b.state, AsyncFile::state_closed);
    EXPECT_TRUE(async_io.idle());

    async_io.init();
    ASSERT_EQ(async_io.mode, 1);
    // b is read without a second open: what open stored survives close and shutdown.
    b.read(nullptr, 0, -1, nullptr, nullptr);
    ASSERT_TRUE(wait_done(b));
    EXPECT_EQ(got(b), "bbbb");
}

TEST_F(LoaderTest, TheOverlappedModeIsServedByTheLoaderThread)
{
    async_io.shutdown();
    async_io.mode = 2;
    async_io.init();
    EXPECT_EQ(async_io.mode, 1);
    EXPECT_TRUE(async_io.loader);
}

TEST(AsyncFileDeathTest, MissingFilesAndArchivesAreFatal)
{
    TempDir dir;
    const std::string file = dir / "gone.bin";
    const std::string archive = dir / "gone.res";
    // EXPECT_EXIT runs the statement in a child process, so exit code 254 ends only that one, and
    // the pattern is matched against its error output.
    EXPECT_EXIT(
        {
            AsyncFile r;
            r.open(file.c_str(), 0);
        },
        testing::ExitedWithCode(254), "Cannot open .*gone.bin");
    // The message names the archive that is missing.
    EXPECT_EXIT(
        {
            AsyncFile r;
            r.open_in_archive(archive.c_str(), "ENTRY");
        },
        testing::ExitedWithCode(254), "Cannot open .*gone.res");
    EXPECT_EXIT(
        {
            AsyncFile r;
            r.file_open_from_res_index(nullptr, 1);
        },
        testing::ExitedWithCode(254),
        "null pointer resourceFile in AsyncFile::file_open_from_res_index");
}

} // namespace
