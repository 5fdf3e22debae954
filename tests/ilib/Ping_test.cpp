/*
 * Sends echo requests to the loopback address and checks the shared result each one hands back.
 * Every request yields a shared PingResult; a test waits on its done event and then reads value,
 * which holds a round trip or one of the ping_ codes. Tests that need real echoes skip themselves
 * where the kernel refuses ICMP echo sockets, and one runs just there, so a single machine never
 * exercises both sides.
 */
#include "ilib/Ping.h"

#include "sys/IcmpSocket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char* const no_icmp = "this kernel does not let the process open ICMP echo sockets "
                            "(net.ipv4.ping_group_range leaves out its group)";

// Requests end by their own time-out; waiting for done is therefore bounded.
int32_t wait_for(const std::shared_ptr<PingResult>& r)
{
    // An ASSERT_ macro needs a void function, so a missed wait is only recorded here and the value
    // read afterwards may still be ping_pending.
    EXPECT_EQ(plat::wait_single(&r->done, 30000), plat::wait_object_0);
    return r->value.load();
}

TEST(Ping, LoopbackEchoReportsTheRoundTrip)
{
    if (!plat::icmp_available())
        GTEST_SKIP() << no_icmp;
    Ping p;
    std::shared_ptr<PingResult> r = p.ping("127.0.0.1", 2000);
    EXPECT_TRUE(p.ready());
    int32_t v = wait_for(r);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 2000);
}

TEST(Ping, HostWithoutIPv4AddressGivesMinus3)
{
    if (!plat::icmp_available())
        GTEST_SKIP() << no_icmp;
    Ping p;
    EXPECT_EQ(wait_for(p.ping("::1", 500)), ping_no_ipv4);
    EXPECT_EQ(wait_for(p.ping("", 500)), ping_no_ipv4);
    EXPECT_EQ(wait_for(p.ping(nullptr, 500)), ping_no_ipv4);
}

TEST(Ping, WithoutEchoSocketsEveryRequestFailsAtOnce)
{
    if (plat::icmp_available())
        GTEST_SKIP() << "this kernel allows ICMP echo sockets; the failure path cannot be seen";
    Ping p;
    std::shared_ptr<PingResult> r = p.ping("127.0.0.1", 1000);
    EXPECT_FALSE(p.ready());
    EXPECT_EQ(r->value.load(), ping_no_library);
    // A time-out of 0 only polls, so this passes only if the failed request had set done by now.
    EXPECT_EQ(plat::wait_single(&r->done, 0), plat::wait_object_0) << "done is set already";
}

TEST(Ping, ResultOutlivesThePingAndItsThread)
{
    std::shared_ptr<PingResult> r;
    {
        Ping p;
        r = p.ping("127.0.0.1", 2000);
        // The request may still be running here. The shared pointer held outside the block keeps
        // value and done alive for the wait below.
        p.release();
        EXPECT_FALSE(p.ready());
    }
    int32_t v = wait_for(r);
    EXPECT_NE(v, ping_pending);
    if (plat::icmp_available()) {
        EXPECT_GE(v, 0);
    } else {
        EXPECT_EQ(v, ping_no_library);
    }
}

TEST(Ping, RequestsInFlightTogetherEachGetTheirOwnReply)
{
    if (!plat::icmp_available())
        GTEST_SKIP() << no_icmp;
    Ping p;
    std::shared_ptr<PingResult> r[4];
    for (auto& x : r)
        x = p.ping("127.0.0.1", 2000);
    // Waiting starts only after all four requests are out; waiting inside the first loop would run
    // them one after another.
    for (auto& x : r)
        EXPECT_GE(wait_for(x), 0);
}

TEST(PingRequest, HostTextIsCutTo63Characters)
{
    const std::string eighty(80, 'h');
    PingRequest a;
    a.init(eighty.c_str(), 750);
    // strlen also proves that the cut text is terminated.
    EXPECT_EQ(std::strlen(a.host), 63u);
    EXPECT_EQ(std::string(a.host), eighty.substr(0, 63));
    EXPECT_EQ(a.timeout_ms, 750u);
    PingRequest b;
    b.init("127.0.0.1", 10);
    EXPECT_STREQ(b.host, "127.0.0.1");
    EXPECT_NE(a.id, b.id);
    PingRequest c;
    c.init(nullptr, 10);
    EXPECT_STREQ(c.host, "");
}

} // namespace
