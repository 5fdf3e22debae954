// The firm exchange over loopback: the server's answers byte for byte, a
// whole fetch into a new firm, the restart after replaced packs, the
// request pacing, admission, and hostile peers on both sides with what each
// side is left with.
#include "FirmExchangeLoop.h"
#include "FirmFileFixture.h"

#include "firms/FirmList.h"
#include "firms/GameFirmServices.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/ErrorHandler.h"
#include "tables/UserData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace exchange_test;
using firm_file_test::FirmFileFixture;
using firm_file_test::read_bytes;
namespace fs = std::filesystem;

// Every file below the folder, relative, with forward slashes.
std::vector<std::string> files_below(const std::string& root)
{
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            out.push_back(fs::relative(e.path(), root).string());
    // A directory is walked in no fixed order, and callers compare two of these lists as a whole.
    std::sort(out.begin(), out.end());
    return out;
}

// The bytes repeat every 251, which does not divide 1024, so neighbouring chunks differ. With seed
// 1, chunk 0 starts with 1 and chunk 1 with (1024 * 7 + 1) % 251 = 141, so a chunk put in the
// wrong place shows up in a comparison.
std::string pattern(size_t n, int seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) % 251);
    return s;
}

// Server, client and raw peers share one thread, so nothing moves on any side until a test pumps.
// Anything sent just waits in the sockets until then.
class FirmExchangeTest : public FirmFileFixture
{
public:
    FirmServer server;
    FirmClient client;
    // The start_game callback captures nothing, so it reaches the running fixture through this
    // pointer.
    static inline FirmExchangeTest* self = nullptr;
    struct Start
    {
        int32_t town_row = 0, place = 0, type = 0, firm = 0;
    };
    // One entry for each game the client starts. Tests read it for what was asked, and expect it
    // to stay empty when an answer must be refused.
    std::vector<Start> starts;

    void SetUp() override
    {
        FirmFileFixture::SetUp();
        self = this;
        // Errors are swallowed here. A test that wants to count them installs its own catcher, and
        // TearDown removes whichever is set.
        error_handler.catcher = [](const char*) {};
        // Rows 1..4 are towns to play; row 5 is the main menu's backdrop.
        for (int32_t n = 1; n <= 5; ++n) {
            auto& r = *reinterpret_cast<TownRecord*>(town_res.append(nullptr, 0, 0));
            std::snprintf(r.head.name, sizeof r.head.name, n == 5 ? "MainMenuWorld" : "T%d", n);
        }
        town_res.loaded = 1;
        Town* t = town_array.add_empty();
        // The firm's town is number 1 in the town array but stands on row 3 of the town table. The
        // two differ on purpose, so an answer that sent the array number in place of the row would
        // be noticed.
        t->town_row = 3;
        firm->town = 1;
        firm->place = 2;
        // The firm is fitted out before the server starts, because the files on offer describe the
        // firm as it stands.
        fit_out();
        server.bind_address = "127.0.0.1";
        // Port 0 lets the system choose a free port, so tests must ask port() for the real one.
        server.start(firm->number, 0);
        ASSERT_EQ(server.listening, 1);
        client.init();
        // Stands in for the game's own start: it makes a second firm, notes the arguments and
        // returns the number of the firm the fetched files are to be built into.
        client.start_game = [](int32_t town_row, int32_t place, int32_t type) {
            Firm& f = self->twin();
            self->starts.push_back({town_row, place, type, f.number});
            return f.number;
        };
    }
    void TearDown() override
    {
        // Both ends are closed while the towns, packs and tables they use still exist. The base
        // fixture goes last because it was set up first.
        client.close();
        server.close();
        user_data_list.clear();
        town_array.clear();
        town_res.unload();
        error_handler.catcher = nullptr;
        FirmFileFixture::TearDown();
    }
    uint16_t port() const { return server.transport->port(); }
    std::string server_frm() const { return dir.path() + "/TEMP/DUZA_001.frm"; }
    // Pumps the server, the client and the raw peers.
    bool run(const std::function<bool()>& done, std::vector<poll_fd_array*> more = {},
             int rounds = 2000)
    {
        more.push_back(server.poll_set.get());
        more.push_back(client.poll_set.get());
        // The client is stepped only when it is connected as this call begins. A test that
        // connects later needs another call.
        return pump(more, done, client.connected ? &client : nullptr, rounds);
    }
    bool served(RawClient& c, size_t n, int rounds = 400)
    {
        run([&] { return c.got.size() >= n; }, {&c.list}, rounds);
        return c.got.size() == n;
    }
    // Four clients, each served its firm answer: every place taken.
    void serve_four(std::vector<std::unique_ptr<RawClient>>& four)
    {
        for (int i = 0; i < 4; ++i) {
            four.push_back(std::make_unique<RawClient>(port()));
            four.back()->send(bytes_of(FirmRequest{}));
            ASSERT_TRUE(served(*four.back(), 1)) << i;
        }
    }
    void connect_to(uint16_t p)
    {
        client.connect(0, "127.0.0.1", p);
        ASSERT_EQ(client.connected, 1);
    }
};

TEST_F(FirmExchangeTest, ChunksOfA2500ByteFileComeInThreeMessages)
{
    const std::string data = pattern(2500, 1);
    // The file is replaced after the server has started, and the new bytes are what comes back.
    // The server therefore reads the file when it is asked and not from a copy made at the start.
    dir.write("TEMP/DUZA_001.frm", data);
    RawClient c(port());
    // The last chunk number is included, so this asks for ten. Only three exist: 2500 = 1024 +
    // 1024 + 452.
    c.send(chunk_request(firm_id, 0, 9));
    ASSERT_TRUE(served(c, 3));
    const int32_t sizes[] = {1024, 1024, 452};
    for (int32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const std::string& m = c.got[static_cast<size_t>(k)];
        const ChunkHead h = head_of<ChunkHead>(m);
        EXPECT_EQ(+h.kind, kind_chunk);
        EXPECT_EQ(+h.id, firm_id);
        EXPECT_EQ(+h.chunk, k);
        EXPECT_EQ(+h.chunk_again, k);
        EXPECT_EQ(+h.chunk_size, 1024);
        EXPECT_EQ(+h.n, sizes[k]);
        // The head is packed: one byte of kind and five 32-bit numbers, 1 + 5 * 4 = 21 bytes, with
        // the data right behind it.
        ASSERT_EQ(m.size(), 21u + static_cast<size_t>(sizes[k]));
        EXPECT_EQ(m.substr(21), data.substr(static_cast<size_t>(k) * 1024, sizes[k]));
    }
    c.got.clear();
    c.send(chunk_request(firm_id, 3, 12));
    EXPECT_TRUE(served(c, 0, 100)) << "a request past the end gets nothing";
}

TEST_F(FirmExchangeTest, TheListOfAFirmWithoutPacksAndTheFirmAnswer)
{
    RawClient c(port());
    c.send(bytes_of(ListRequest{}));
    // Without packs the list is just the pair, one message each, with the layout before the firm.
    ASSERT_TRUE(served(c, 2));
    const FileEntryHead lay = head_of<FileEntryHead>(c.got[0]);
    const FileEntryHead frm = head_of<FileEntryHead>(c.got[1]);
    EXPECT_EQ(+lay.id, layout_id);
    EXPECT_EQ(+frm.id, firm_id);
    // The entry head is 1 byte of kind, 2 of name length, 4 of id and 4 of size, so the name
    // starts at byte 11. The name length counts the closing zero: the 17 characters of the path
    // make 18.
    EXPECT_EQ(c.got[0].substr(11), std::string("TEMP\\DUZA_001.lay") + '\0');
    EXPECT_EQ(c.got[1].substr(11), std::string("TEMP\\DUZA_001.frm") + '\0');
    EXPECT_EQ(+frm.size, static_cast<int32_t>(fs::file_size(server_frm())));
    EXPECT_EQ(+frm.name_length, 18);

    c.got.clear();
    c.send(bytes_of(FirmRequest{}));
    ASSERT_TRUE(served(c, 1));
    // The answer has a fixed size whatever the lengths of the strings in it. Any change to the
    // struct changes what goes over the wire.
    ASSERT_EQ(c.got[0].size(), 123u);
    const FirmAnswer a = head_of<FirmAnswer>(c.got[0]);
    EXPECT_EQ(+a.kind, kind_answer);
    EXPECT_EQ(+a.town_row, 3);
    EXPECT_EQ(+a.place, 2);
    EXPECT_STREQ(a.firm_type, "Duzav");
    EXPECT_EQ(std::string(a.frm_path, sizeof a.frm_path), std::string(80, '\0'))
        << "the host's paths stay its own";
}

TEST_F(FirmExchangeTest, OnlyThePacksTheFirmUsesAreListedAndServed)
{
    dir.write("USERDATA/a.res", archive_bytes::reslx({}));
    dir.write("USERDATA/b.res", archive_bytes::reslx({}));
    dir.write("USERDATA/c.res", archive_bytes::reslx({}));
    // The scan numbers the packs from 1 in name order here, so a, b and c are 1, 2 and 3. Those
    // numbers are also the ids under which they are listed and requested.
    user_data_list.scan();
    ASSERT_EQ(user_data_list.count(), 3);
    // An item on a floor, and the building's own base model.
    tables.defs[static_cast<size_t>(plain - 1)].user_pack = 2;
    tables.defs[static_cast<size_t>(lift_door - 1)].user_pack = 3;
    // The building's model is reached through the firm definition and not through any item on a
    // floor, so the marking has to follow both ways.
    firm_defs[0].base = static_cast<uint32_t>(lift_door);
    // The server was started in SetUp, before these packs existed, so the marks are brought up to
    // date by hand.
    server.mark_user_data(firm->number);
    EXPECT_EQ(user_data_list.pack(1)->in_use, 0);
    EXPECT_EQ(user_data_list.pack(2)->in_use, 1);
    EXPECT_EQ(user_data_list.pack(3)->in_use, 1);

    RawClient c(port());
    c.send(bytes_of(ListRequest{}));
    ASSERT_TRUE(served(c, 4));
    EXPECT_EQ(+head_of<FileEntryHead>(c.got[0]).id, 3) << "the highest pack first";
    EXPECT_EQ(+head_of<FileEntryHead>(c.got[1]).id, 2);
    EXPECT_EQ(c.got[1].substr(11), std::string("USERDATA\\b.res") + '\0');
    EXPECT_EQ(+head_of<FileEntryHead>(c.got[2]).id, layout_id);
    EXPECT_EQ(+head_of<FileEntryHead>(c.got[3]).id, firm_id);
    c.got.clear();
    c.send(chunk_request(2, 0, 9));
    ASSERT_TRUE(served(c, 1));
    // An empty archive is smaller than one chunk, so a single message carries the whole file.
    EXPECT_EQ(c.got[0].substr(21), read_bytes(dir.path() + "/USERDATA/b.res"));
    c.got.clear();
    c.send(chunk_request(1, 0, 9));
    EXPECT_TRUE(served(c, 0, 100)) << "a pack the firm does not use is not served";
}

TEST_F(FirmExchangeTest, HostileRequestsGetNothingAndLeaveTheServerServing)
{
    // The file is 30 chunks long, numbered 0 to 29, so that a request for a huge range has more
    // than ten chunks to draw on.
    dir.write("TEMP/DUZA_001.frm", pattern(30 * 1024, 2));
    // Chunk 2^21 would start at byte 2^21 * 1024 = 2^31, the first offset that no longer fits a
    // signed 32-bit number. The request for a million chunks is in order apart from its length,
    // and ten answers are expected for it. The strings with a length argument need it because they
    // contain zero bytes.
    const struct
    {
        const char* what;
        std::string request;
        size_t answers;
    } cases[] = {
        {"long firm request", std::string("\x01\x00", 2), 0},
        {"short list request", std::string(266, '\0').replace(0, 1, "\x03"), 0},
        {"short chunk request", chunk_request(firm_id, 0, 9).substr(0, 20), 0},
        {"unknown kind", std::string("\x09\x00\x00", 3), 0},
        {"first -1", chunk_request(firm_id, -1, 8), 0},
        {"first 2^21", chunk_request(firm_id, 1 << 21, (1 << 21) + 9), 0},
        {"last before first", chunk_request(firm_id, 5, 4), 0},
        {"a million chunks", chunk_request(firm_id, 0, 1000000), 10},
        {"no such pack", chunk_request(12345, 0, 9), 0},
        {"pack 1 not offered", chunk_request(1, 0, 9), 0},
    };
    RawClient c(port());
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        c.got.clear();
        c.send(cs.request);
        EXPECT_TRUE(served(c, cs.answers, 150)) << c.got.size();
    }
    // Still serving the same client afterwards.
    c.got.clear();
    // Only chunk 29 exists of the range 29 to 40, so one answer is due.
    c.send(chunk_request(firm_id, 29, 40));
    EXPECT_TRUE(served(c, 1));
    EXPECT_EQ(server.listening, 1);
    // The requests must also leave the file on disk as it was.
    EXPECT_EQ(read_bytes(server_frm()), pattern(30 * 1024, 2));
}

// Kept outside the fixture because the catcher that counts into it captures nothing.
int boxes_shown = 0;

TEST_F(FirmExchangeTest, AMissingFileIsNeitherListedNorServedAndShowsNoBox)
{
    dir.write("USERDATA/gone.res", archive_bytes::reslx({}));
    user_data_list.scan();
    ASSERT_EQ(user_data_list.count(), 1);
    tables.defs[static_cast<size_t>(plain - 1)].user_pack = 1;
    server.mark_user_data(firm->number);
    ASSERT_EQ(user_data_list.pack(1)->in_use, 1);
    // The files go only after the pack is marked as in use. The server thus believes it can offer
    // them and finds out at the time of the request.
    fs::remove(dir.path() + "/USERDATA/gone.res");
    fs::remove(server_frm());
    boxes_shown = 0;
    error_handler.catcher = [](const char*) { ++boxes_shown; };

    RawClient c(port());
    c.send(bytes_of(ListRequest{}));
    ASSERT_TRUE(served(c, 1));
    // The layout is the one file left, so it is the only entry. The list goes on past the missing
    // ones instead of stopping at the first.
    EXPECT_EQ(+head_of<FileEntryHead>(c.got[0]).id, layout_id);
    for (const int32_t id : {firm_id, 1}) {
        SCOPED_TRACE(id);
        c.got.clear();
        c.send(chunk_request(id, 0, 9));
        EXPECT_TRUE(served(c, 0, 100));
    }
    // Still serving what is there.
    c.got.clear();
    // First and last are the same chunk, the smallest range that can be asked.
    c.send(chunk_request(layout_id, 0, 0));
    EXPECT_TRUE(served(c, 1));
    // A missing file is an ordinary case for a server that runs beside a game, so it must not stop
    // the host's player with a box.
    EXPECT_EQ(boxes_shown, 0);
    EXPECT_EQ(server.admitted, 1);
}

TEST_F(FirmExchangeTest, AFifthClientIsTurnedAwayUntilOneLeaves)
{
    std::vector<std::unique_ptr<RawClient>> four;
    ASSERT_NO_FATAL_FAILURE(serve_four(four));
    EXPECT_EQ(server.admitted, 4);
    RawClient fifth(port());
    fifth.send(bytes_of(FirmRequest{}));
    run(
        [&] {
            // Both sides have to agree before the wait ends: the fifth client sees its connection
            // gone, and the server is back to four.
            return fifth.client.state() != CommClient::state_connected && fifth.got.empty() &&
                   server.transport->connection_count() == 4;
        },
        {&fifth.list}, 400);
    EXPECT_TRUE(fifth.got.empty());
    EXPECT_EQ(server.transport->connection_count(), 4);
    // Destroying the client closes its connection. The server learns of it only when it is pumped,
    // so the place is waited for before anybody new connects.
    four[0].reset();
    run([&] { return server.admitted == 3; }, {}, 400);
    EXPECT_EQ(server.admitted, 3);
    RawClient again(port());
    again.send(bytes_of(FirmRequest{}));
    EXPECT_TRUE(served(again, 1));
    EXPECT_EQ(server.admitted, 4);
}

// Peers that connect and say nothing, or trickle a request that never
// ends, take none of the four places: a client beside them is served, and
// they are let go when their time to ask is up.
TEST_F(FirmExchangeTest, SilentAndSlowPeersTakeNoPlaceAndAreLetGo)
{
    server.admit_ms = 600;
    std::vector<std::unique_ptr<BarePeer>> silent, slow;
    for (int i = 0; i < 4; ++i) {
        silent.push_back(std::make_unique<BarePeer>(port()));
        slow.push_back(std::make_unique<BarePeer>(port()));
        // A chunk request's frame announced: 21 bytes to come.
        slow.back()->send(std::string("\x15\x00", 2));
    }
    // The server's own poll is used here and in the other tests that shorten its time limits, in
    // place of waiting on its poll set alone. Those tests wait by the clock, since the limits are
    // in milliseconds and not in rounds.
    auto poll = [&] { server.poll(1); };
    ASSERT_TRUE(pump_for(
        {}, [&] { return server.transport->connection_count() == 8; }, std::chrono::seconds(5),
        poll));
    RawClient good(port());
    good.send(bytes_of(FirmRequest{}));
    ASSERT_TRUE(pump_for(
        {&good.list}, [&] { return good.got.size() == 1; }, std::chrono::seconds(5), poll));
    // Nine peers are connected but only one has sent a whole request. Places are counted by
    // requests, not by connections.
    EXPECT_EQ(server.admitted, 1);
    // The slow ones go on trickling, a byte at a time.
    int ticks = 0;
    pump_for(
        {&good.list}, [&] { return server.transport->connection_count() == 1; },
        std::chrono::seconds(5),
        [&] {
            poll();
            // A byte on every fiftieth round shows that partial data does not renew the time to
            // ask. Raising the rate much would let the announced 21 bytes arrive within the 600
            // ms, and the peers would then no longer be slow ones.
            if (++ticks % 50 == 0)
                for (auto& p : slow)
                    p->send(std::string(1, '\x04'));
        });
    EXPECT_EQ(server.transport->connection_count(), 1);
    // Checked from the peers' side as well, so that the server is known to have closed the sockets
    // and not merely dropped them from its count.
    for (auto* group : {&silent, &slow})
        for (auto& p : *group)
            EXPECT_TRUE(p->closed());
    // The served client stays and is served on.
    good.got.clear();
    // Two messages are due, the layout and the firm, since there are no packs.
    good.send(bytes_of(ListRequest{}));
    EXPECT_TRUE(pump_for(
        {&good.list}, [&] { return good.got.size() == 2; }, std::chrono::seconds(5), poll));
    EXPECT_EQ(server.admitted, 1);
}

TEST_F(FirmExchangeTest, TwoHundredIdleConnectionsLeaveAClientServed)
{
    // Longer than in the test before, so that the 200 are meant to be still connected while a
    // client is served among them, and are let go afterwards.
    server.admit_ms = 1500;
    std::vector<std::unique_ptr<BarePeer>> idle;
    for (int i = 0; i < 200; ++i)
        idle.push_back(std::make_unique<BarePeer>(port()));
    auto poll = [&] { server.poll(1); };
    ASSERT_TRUE(pump_for(
        {}, [&] { return server.transport->connection_count() == 200; }, std::chrono::seconds(10),
        poll))
        << server.transport->connection_count();
    // The second round shows that the first client's place was really given back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        RawClient good(port());
        good.send(bytes_of(FirmRequest{}));
        EXPECT_TRUE(pump_for(
            {&good.list}, [&] { return good.got.size() == 1; }, std::chrono::seconds(5), poll));
        EXPECT_EQ(server.admitted, 1);
        good.client.close_all();
        // Without this wait the next client could be counted beside the one just closed, and the
        // check for exactly one would fail.
        pump_for(
            {}, [&] { return server.admitted == 0; }, std::chrono::seconds(5), poll);
    }
    EXPECT_TRUE(pump_for(
        {}, [&] { return server.transport->connection_count() == 0; }, std::chrono::seconds(10),
        poll))
        << server.transport->connection_count();
    EXPECT_EQ(server.listening, 1);
}

// Left as it is, the server takes clients on every address of the host;
// the tests keep theirs to the loopback address. (Every 127.x.y.z address
// reaches this host, but only a server on every address answers 127.0.0.2.)
TEST_F(FirmExchangeTest, TheServerListensOnEveryAddressUnlessKeptToOne)
{
    // bind_address is left at its default here, while the fixture's server is bound to 127.0.0.1.
    FirmServer open;
    open.start(firm->number, 0);
    ASSERT_EQ(open.listening, 1);
    BarePeer far(open.transport->port(), "127.0.0.2");
    BarePeer kept(port(), "127.0.0.2");
    auto poll = [&] {
        open.poll(1);
        server.poll(1);
    };
    EXPECT_TRUE(pump_for(
        {}, [&] { return open.transport->connection_count() == 1; }, std::chrono::seconds(5),
        poll));
    // The peer's socket does not block, so a refusal is not known when connect returns. It appears
    // on a later read, which closed() counts as closed.
    pump_for(
        {}, [&] { return kept.closed(); }, std::chrono::seconds(5), poll);
    EXPECT_TRUE(kept.closed()) << "refused";
    EXPECT_EQ(server.transport->connection_count(), 0);
    open.close();
}

// A served client that falls silent gives its place back; one that keeps
// asking keeps it.
TEST_F(FirmExchangeTest, AServedClientThatFallsSilentGivesItsPlaceBack)
{
    // Four clients hold all the places. One asks every 100 ms, a fifth of this limit, while the
    // other three say nothing more after their first request.
    server.idle_ms = 500;
    std::vector<std::unique_ptr<RawClient>> four;
    ASSERT_NO_FATAL_FAILURE(serve_four(four));
    ASSERT_EQ(server.admitted, 4);
    RawClient& busy = *four[0];
    // The silent clients are pumped too. They read what comes and notice when they are cut off, so
    // it is only their lack of requests that costs them the place.
    std::vector<poll_fd_array*> lists;
    for (auto& c : four)
        lists.push_back(&c->list);
    // The busy one asks by the clock, well inside the idle time, however
    // fast or slow the loop turns.
    auto asked = std::chrono::steady_clock::now();
    pump_for(
        lists, [&] { return server.admitted == 1; }, std::chrono::seconds(5),
        [&] {
            server.poll(1);
            const auto now = std::chrono::steady_clock::now();
            if (now - asked >= std::chrono::milliseconds(100)) {
                busy.send(bytes_of(FirmRequest{}));
                asked = now;
            }
        });
    EXPECT_EQ(server.admitted, 1);
    EXPECT_EQ(busy.client.state(), CommClient::state_connected);
    for (int i = 1; i < 4; ++i)
        EXPECT_NE(four[static_cast<size_t>(i)]->client.state(), CommClient::state_connected) << i;
    RawClient next(port());
    next.send(bytes_of(FirmRequest{}));
    EXPECT_TRUE(served(next, 1));
    // The busy client and the new one.
    EXPECT_EQ(server.admitted, 2);
}

TEST_F(FirmExchangeTest, AClientThatStopsReadingIsDropped)
{
    // 1 MB is 1024 chunks, so every range asked below, up to 990 to 999, lies fully within the
    // file and is worth ten answers.
    dir.write("TEMP/DUZA_001.frm", pattern(1 << 20, 3));
    RawClient c(port());
    c.send(bytes_of(FirmRequest{}));
    ASSERT_TRUE(served(c, 1));
    // From here on the client's list is never waited on: it reads nothing.
    for (int i = 0; i < 2000; ++i)
        c.send(chunk_request(firm_id, (i * 10) % 1000, (i * 10) % 1000 + 9));
    // 2000 requests of ten chunks ask for about 20 MB, far more than waits comfortably in a socket
    // that nobody reads. Only the server's list is pumped, so the answers pile up until the server
    // gives up on this client.
    pump(
        {server.poll_set.get()}, [&] { return server.transport->connection_count() == 0; }, nullptr,
        5000);
    EXPECT_EQ(server.transport->connection_count(), 0);
    EXPECT_EQ(server.admitted, 0);
    EXPECT_EQ(server.listening, 1);
}

TEST_F(FirmExchangeTest, AFetchWithoutPacksBuildsTheFirmIntoTheNewGame)
{
    // One request for the list sets off the whole exchange. The stepped client then asks for the
    // files and the firm by itself, and client.firm turns nonzero once the firm is built.
    connect_to(port());
    client.send_list_request();
    ASSERT_TRUE(run([&] { return client.firm != 0; }));
    ASSERT_EQ(client.entries.size(), 2u);
    EXPECT_EQ(client.entries[0].id, layout_id);
    EXPECT_EQ(client.restart_pending, 0) << "no packs: the firm is asked for at once";
    ASSERT_EQ(starts.size(), 1u);
    // The town row and place come from the server's firm. The type is the number that the name in
    // the answer has in the client's own table.
    EXPECT_EQ(starts[0].town_row, 3);
    EXPECT_EQ(starts[0].place, 2);
    EXPECT_EQ(starts[0].type, 1);
    const Firm& built = *firm_list.get(client.firm);
    EXPECT_EQ(built.get_floor(1)->item_count(), firm->get_floor(1)->item_count());
    EXPECT_EQ(built.layout_count(), 2);
    // Both ends share one folder in this test. The client stores the file under a name of its own,
    // so it does not write over the file being served.
    EXPECT_EQ(read_bytes(dir.path() + "/TEMP/FETCH001.frm"), read_bytes(server_frm()));

    // The client deletes only what it made.
    client.close();
    EXPECT_FALSE(fs::exists(dir.path() + "/TEMP/FETCH001.frm"));
    EXPECT_FALSE(fs::exists(dir.path() + "/TEMP/FETCH001.lay"));
    EXPECT_TRUE(fs::exists(server_frm()));
}

// The main loop and the entry point reach the game's one server and client
// through the firm services.
TEST_F(FirmExchangeTest, TheFirmServicesReachTheGameServerAndClient)
{
    FirmServices& s = game_firm_services;
    s.client_set_host("127.0.0.1");
    EXPECT_STREQ(firm_client.host, "127.0.0.1");
    EXPECT_FALSE(s.server_poll(0)) << "not listening";
    EXPECT_FALSE(s.client_poll(0)) << "not connected";
    // The fixture's server offers the same firm under the same file names, so it is closed before
    // the game's server writes and later removes them.
    server.close();
    // firm_server outlives this test, so its address is put back as soon as it is listening. The
    // address matters only while start() binds.
    const std::string bound = firm_server.bind_address;
    firm_server.bind_address = "127.0.0.1";
    firm_server.start(firm->number, 0);
    firm_server.bind_address = bound;
    ASSERT_EQ(firm_server.listening, 1);
    firm_client.init();
    firm_client.connect(0, firm_client.host, firm_server.transport->port());
    ASSERT_EQ(firm_client.connected, 1);
    firm_client.send_list_request();
    // Only the service calls drive the two ends here, which is the point of the test: they must
    // reach the same objects the test looks at directly.
    for (int i = 0; i < 2000 && firm_client.entries.size() < 2; ++i) {
        s.server_poll(1);
        s.client_poll(1);
    }
    EXPECT_EQ(firm_client.entries.size(), 2u);
    EXPECT_FALSE(s.client_restart_requested());
    // Set by hand, since no pack is fetched here. Closing the client must also withdraw the
    // request to restart.
    firm_client.restart_pending = 1;
    EXPECT_TRUE(s.client_restart_requested());
    s.client_close();
    EXPECT_EQ(firm_client.connected, 0);
    EXPECT_FALSE(s.client_restart_requested());
    firm_server.close();
    EXPECT_FALSE(fs::exists(server_frm())) << "the server takes its pair away";
    // The host name belongs to the global client too, so it is cleared for whatever runs next.
    firm_client.set_host("");
}

// The client against a raw host: a pack, then the pair.
class FetchFromHost : public FirmExchangeTest
{
public:
    // Held by pointer so that a test can swap in a fresh host, with a new port and an empty
    // record, for each case.
    std::unique_ptr<RawHost> host = std::make_unique<RawHost>();
    std::string frm, lay;

    void SetUp() override
    {
        FirmExchangeTest::SetUp();
        // The pair written by the fixture's server serves as valid content that the raw host can
        // hand out, so a fetch from it can really be built.
        frm = read_bytes(server_frm());
        lay = read_bytes(dir.path() + "/TEMP/DUZA_001.lay");
        connect_to(host->server.port());
        client.send_list_request();
        ASSERT_TRUE(run([&] { return host->got.size() == 1; }, {&host->list}));
        // The list request is taken out, so tests start with a record that holds only what the
        // client sends from here on.
        host->got.clear();
    }
    bool host_run(const std::function<bool()>& done, int rounds = 300)
    {
        return run(done, {&host->list}, rounds);
    }
    // Answers the chunk requests for the id the host got, in order.
    void answer(int32_t id, const std::string& data)
    {
        std::vector<std::string> rest;
        for (const std::string& r : host->got) {
            const ChunkRequest q = head_of<ChunkRequest>(r);
            // Requests for other ids are kept for a later call, so a test can answer one file at a
            // time without losing a request for the next.
            if (r[0] != kind_chunk || q.id != id) {
                rest.push_back(r);
                continue;
            }
            // Stops at the end of the data when the range asked goes beyond it, as the client asks
            // in tens. The offsets are compared in 64 bits so that a large chunk number cannot
            // wrap round. substr shortens the last chunk by itself.
            for (int32_t k = q.first; k <= q.last && int64_t(k) * 1024 < int64_t(data.size()); ++k)
                host->send(chunk(id, k, data.substr(static_cast<size_t>(k) * 1024, 1024)));
        }
        host->got = rest;
    }
    void list_pair()
    {
        // The names are made up. The client keeps the pair under its own names, so these need only
        // pass its checks.
        host->send(entry(layout_id, static_cast<int32_t>(lay.size()), "SERVER\\any.lay"));
        host->send(entry(firm_id, static_cast<int32_t>(frm.size()), "SERVER\\any.frm"));
    }
};

TEST_F(FetchFromHost, ReplacedPacksRestartTheCycleThenTheFirmIsAsked)
{
    // 21 chunks, the last of 5 bytes, so the fetch takes more than two requests of ten and ends on
    // a short chunk.
    const std::string pack = pattern(20 * 1024 + 5, 4);
    host->send(entry(7, static_cast<int32_t>(pack.size()), "USERDATA\\sub\\p.res"));
    list_pair();
    // Three files are listed but one request is out: the client works on one file at a time, in
    // the order of the list.
    ASSERT_TRUE(host_run([&] { return host->got.size() == 1; }));
    ChunkRequest first = head_of<ChunkRequest>(host->got[0]);
    EXPECT_EQ(+first.id, 7);
    EXPECT_EQ(+first.first, 0);
    EXPECT_EQ(+first.last, 9);
    host->got.clear();
    // One chunk at a time: the next ten are asked only once six arrived.
    std::vector<std::string> later;
    for (int32_t k = 0; k < 10; ++k) {
        host->send(chunk(7, k, pack.substr(static_cast<size_t>(k) * 1024, 1024)));
        host_run([&] { return client.entries[0].received == k + 1; });
        // A short wait that may well end with nothing. It gives the client time to send a request
        // too early, which the checks below would catch.
        host_run([&] { return !host->got.empty(); }, 20);
        const int32_t outstanding = client.entries[0].next_chunk - client.entries[0].received;
        // At the start ten chunks are outstanding. After the sixth arrives the next ten are asked,
        // so 20 - 6 = 14 is the most there can be.
        EXPECT_LE(outstanding, 14);
        if (!host->got.empty()) {
            EXPECT_EQ(k + 1, 6);
            EXPECT_EQ(+head_of<ChunkRequest>(host->got[0]).first, 10);
            later.insert(later.end(), host->got.begin(), host->got.end());
            host->got.clear();
        }
    }
    EXPECT_EQ(later.size(), 1u);
    // The request collected during the loop was never answered, so it goes back into the record
    // for answer() to find.
    host->got = later;
    for (int round = 0; round < 20 && client.entries[0].status != FirmClientEntry::done; ++round) {
        answer(7, pack);
        host_run([&] { return !host->got.empty() || client.entries[0].status != 0; }, 50);
    }
    ASSERT_EQ(client.entries[0].status, FirmClientEntry::done);
    // The folder sub did not exist, so the client has made it on the way.
    EXPECT_EQ(read_bytes(dir.path() + "/USERDATA/sub/p.res"), pack);
    // The pair, answered as asked.
    for (int round = 0; round < 20 && !client.restart_pending; ++round) {
        host_run([&] { return !host->got.empty() || client.restart_pending; }, 50);
        answer(layout_id, lay);
        answer(firm_id, frm);
    }
    ASSERT_EQ(client.restart_pending, 1);
    // A new pack is on disk but not loaded yet, and the firm may use its items. The client
    // therefore asks for a restart in place of the firm.
    EXPECT_EQ(client.firm_requested, 0);
    EXPECT_TRUE(host->got.empty());

    // The cycle ends and begins again; the first step asks for the firm.
    client.init();
    EXPECT_EQ(client.restart_pending, 0);
    client.step();
    ASSERT_TRUE(host_run([&] { return !host->got.empty(); }));
    EXPECT_EQ(host->got[0], bytes_of(FirmRequest{}));
    // Answers that would start a game the player could not have chosen, or
    // one of another firm type than the file fetched, start none.
    const struct
    {
        int32_t town_row, place;
        const char* type;
    } refused[] = {{99, 9, "Duzav"}, {5, 9, "Duzav"}, {0, 9, "Duzav"}, {4, 0, "Duzav"},
                   {4, -1, "Duzav"}, {4, 9, "AB"},    {4, 9, "NOSUCH"}};
    for (const auto& r : refused) {
        FirmAnswer bad;
        bad.town_row = r.town_row, bad.place = r.place;
        std::snprintf(bad.firm_type, sizeof bad.firm_type, "%s", r.type);
        host->send(bytes_of(bad));
    }
    FirmAnswer unterminated;
    unterminated.town_row = 4, unterminated.place = 9;
    // The type fills its field with no closing zero, so it must not be read as an ordinary string.
    std::memset(unterminated.firm_type, 'D', sizeof unterminated.firm_type);
    host->send(bytes_of(unterminated));
    // The condition can't hold, so all 40 rounds run and an unwanted start has time to show
    // itself.
    host_run([] { return false; }, 40);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(client.firm, 0);
    FirmAnswer a;
    a.town_row = 4, a.place = 9;
    std::snprintf(a.firm_type, sizeof a.firm_type, "Duzav");
    host->send(bytes_of(a));
    // The request is still open after all the refused answers, so a bad answer does not use it up.
    ASSERT_TRUE(host_run([&] { return client.firm != 0; }));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].town_row, 4);
    EXPECT_EQ(starts[0].place, 9);
    EXPECT_EQ(starts[0].type, 1);
    EXPECT_EQ(firm_list.get(client.firm)->layout_count(), 2);
    // A second answer builds nothing more.
    host->send(bytes_of(a));
    // The type, town and place are good this time too. It is ignored because the request has been
    // answered already.
    host_run([] { return false; }, 30);
    EXPECT_EQ(starts.size(), 1u);
    client.close();
    EXPECT_EQ(read_bytes(dir.path() + "/USERDATA/sub/p.res"), pack) << "a fetched pack stays";
}

TEST_F(FetchFromHost, APackPresentAtItsSizeIsNeverAsked)
{
    // Only the size has to match the entry below for the pack to count as present.
    dir.write("USERDATA/p.res", pattern(3000, 5));
    for (const bool with_empty : {false, true}) {
        SCOPED_TRACE(with_empty);
        client.close();
        client.init();
        host = std::make_unique<RawHost>();
        connect_to(host->server.port());
        // The host writes to the player it noted on connecting, so nothing may be sent before that
        // is set.
        ASSERT_TRUE(host_run([&] { return host->player != 0; }));
        host->send(entry(7, 3000, "USERDATA\\p.res"));
        // An empty file completes at once, without a chunk, and is a new pack.
        if (with_empty)
            host->send(entry(8, 0, "USERDATA\\empty.res"));
        list_pair();
        for (int round = 0; round < 20 && !client.firm_requested && !client.restart_pending;
             ++round) {
            host_run([&] { return !host->got.empty() || client.firm_requested; }, 50);
            // Looked at in every round, before the record is changed, so a request for pack 7 at
            // any point in the fetch is noticed.
            for (const std::string& r : host->got)
                if (r[0] == kind_chunk)
                    EXPECT_NE(+head_of<ChunkRequest>(r).id, 7);
            answer(layout_id, lay);
            answer(firm_id, frm);
        }
        // With nothing new on disk the firm is asked for in the same cycle. The empty file counts
        // as a new pack although no byte was sent for it, so that pass ends in a restart.
        EXPECT_EQ(client.firm_requested, with_empty ? 0 : 1);
        EXPECT_EQ(client.restart_pending, with_empty ? 1 : 0);
        EXPECT_EQ(fs::exists(dir.path() + "/USERDATA/empty.res"), with_empty);
    }
    EXPECT_EQ(fs::file_size(dir.path() + "/USERDATA/empty.res"), 0u);
}

TEST_F(FetchFromHost, HostileEntriesAndChunksAreRefused)
{
    // These heads are filled in by hand because chunk() sets the length from the data it is given
    // and so can't claim a wrong one.
    ChunkHead long_chunk;
    long_chunk.id = firm_id, long_chunk.n = 1025;
    ChunkHead past_payload;
    past_payload.id = firm_id, past_payload.n = 100;
    FirmAnswer unsolicited;
    unsolicited.town_row = 1, unsolicited.place = 1;
    std::snprintf(unsolicited.firm_type, sizeof unsolicited.firm_type, "Duzav");
    std::string short_name = entry(5, 10, "USERDATA\\a.res");
    // Three bytes are cut off the end while the head still gives the full name length, so the name
    // would run past the message.
    short_name.resize(short_name.size() - 3);
    std::vector<std::string> many, huge;
    // One more than the 256 entries the client takes. The sizes are 1 byte, so the total plays no
    // part.
    for (int32_t k = 1; k <= 257; ++k)
        many.push_back(entry(k, 1, "USERDATA\\p" + std::to_string(k) + ".res"));
    // Each is exactly at the limit for one file, 64 MB. Eight make 512 MB and are taken, while the
    // ninth would go beyond the total.
    for (int32_t k = 1; k <= 9; ++k)
        huge.push_back(entry(k, 64 << 20, "USERDATA\\h" + std::to_string(k) + ".res"));
    // entries is how many the client should hold at the end, and received how many chunks of the
    // first one it has accepted. Where an entry is taken and a chunk refused, the entry is a valid
    // one of 3000 bytes, so chunk 0 must carry a full 1024 and 1000 is too short.
    const struct
    {
        const char* what;
        std::vector<std::string> messages;
        size_t entries;
        int32_t received;
    } cases[] = {
        {"more than 256 entries", many, 256, 0},
        {"more than the total limit", huge, 8, 0},
        {"dot dot", {entry(5, 10, "USERDATA\\..\\x.res")}, 0, 0},
        {"dot dot first", {entry(5, 10, "..\\x.res")}, 0, 0},
        {"a drive", {entry(5, 10, "C:\\USERDATA\\x.res")}, 0, 0},
        {"a leading separator", {entry(5, 10, "\\USERDATA\\x.res")}, 0, 0},
        {"a control character", {entry(5, 10, "USERDATA\\a\x01.res")}, 0, 0},
        {"a pack outside USERDATA", {entry(5, 10, "GAME\\x.res")}, 0, 0},
        {"an empty component", {entry(5, 10, "USERDATA\\\\x.res")}, 0, 0},
        {"size -1", {entry(5, -1, "USERDATA\\x.res")}, 0, 0},
        {"size above the limit", {entry(5, 64 * 1024 * 1024 + 1, "USERDATA\\x.res")}, 0, 0},
        {"a name past the payload", {short_name}, 0, 0},
        {"id 0", {entry(0, 10, "USERDATA\\x.res")}, 0, 0},
        {"the same id twice",
         {entry(firm_id, 3000, "A\\b.frm"), entry(firm_id, 10, "A\\c.frm")},
         1,
         0},
        {"a chunk for another id",
         {entry(firm_id, 3000, "A\\b.frm"), chunk(layout_id, 0, std::string(1024, 'x'))},
         1,
         0},
        {"a chunk out of order",
         {entry(firm_id, 3000, "A\\b.frm"), chunk(firm_id, 1, std::string(1024, 'x'))},
         1,
         0},
        {"a chunk of 1025 bytes",
         {entry(firm_id, 3000, "A\\b.frm"), bytes_of(long_chunk) + std::string(1025, 'x')},
         1,
         0},
        {"a chunk past its payload",
         {entry(firm_id, 3000, "A\\b.frm"), bytes_of(past_payload) + std::string(50, 'x')},
         1,
         0},
        {"a short middle chunk",
         {entry(firm_id, 3000, "A\\b.frm"), chunk(firm_id, 0, std::string(1000, 'x'))},
         1,
         0},
        {"an unsolicited answer", {bytes_of(unsolicited)}, 0, 0},
    };
    // Taken once for all cases. A case that left a file behind would also make the later ones
    // fail.
    const std::vector<std::string> before = files_below(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        client.close();
        // Each case gets a client in its first state and a new host, so entries from one case
        // can't count towards the limits of the next.
        client.init();
        host = std::make_unique<RawHost>();
        connect_to(host->server.port());
        ASSERT_TRUE(host_run([&] { return host->player != 0; }));
        for (const std::string& m : c.messages)
            host->send(m);
        // What should be taken, then a while longer for what should not.
        host_run([&] { return client.entries.size() >= c.entries; }, 1000);
        host_run([] { return false; }, 40);
        EXPECT_EQ(client.entries.size(), c.entries);
        if (!client.entries.empty())
            EXPECT_EQ(client.entries[0].received, c.received);
        EXPECT_TRUE(starts.empty());
        // Holds for the cases with an entry taken as well: no file is made for an entry before a
        // chunk of it has been accepted.
        EXPECT_EQ(files_below(dir.path()), before);
    }
}

TEST_F(FetchFromHost, ABadFrameClosesTheConnectionAndChangesNothing)
{
    client.close();
    client.init();
    // In raw mode the host adds no framing of its own, so the bytes below reach the client exactly
    // as written.
    host = std::make_unique<RawHost>(frame_mode_raw);
    connect_to(host->server.port());
    ASSERT_TRUE(host_run([&] { return host->player != 0; }));
    const std::vector<std::string> before = files_below(dir.path());
    // The client still expects frames, and these bytes do not make one. The length is given
    // because the test counts bytes and not characters up to a zero.
    host->send(std::string("\xff\xff\xff\xff\x03garbage", 12));
    host_run([&] { return client.transport->state() != CommClient::state_connected; });
    EXPECT_NE(client.transport->state(), CommClient::state_connected);
    // The damage must stop at the transport: no entry is taken and no file is touched.
    EXPECT_TRUE(client.entries.empty());
    EXPECT_EQ(files_below(dir.path()), before);
}

} // namespace
