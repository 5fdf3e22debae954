/*
 * Checks ICMP echo sockets against the kernel it runs on: opening must agree with icmp_available,
 * and the echo test skips itself where the kernel refuses. The exchanges stay on loopback, with
 * one socket serving several rounds in turn.
 */
#include "sys/IcmpSocket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(IcmpSocket, NumericAddressesResolveWithoutLookUp)
{
    struct Case
    {
        const char* host;
        bool ok;
        const char* address;
    };
    const Case cases[] = {
        {"127.0.0.1", true, "127.0.0.1"}, {"10.1.2.3", true, "10.1.2.3"}, {"::1", false, nullptr},
        {"fe80::1", false, nullptr},      {"", false, nullptr},           {nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host ? c.host : "(null)");
        uint32_t a = 0;
        EXPECT_EQ(plat::resolve_ipv4(c.host, &a), c.ok);
        if (c.ok) {
            EXPECT_EQ(a, ::inet_addr(c.address));
        }
    }
}

TEST(IcmpSocket, OpensExactlyWhenTheKernelAllowsIt)
{
    plat::IcmpSocket s;
    EXPECT_EQ(s.open(), plat::icmp_available());
    EXPECT_EQ(s.is_open(), plat::icmp_available());
    s.close();
    EXPECT_FALSE(s.is_open());
    plat::IcmpReply reply;
    // The result counts replies, and after close it is 0 even where open had worked.
    EXPECT_EQ(s.send_echo(::inet_addr("127.0.0.1"), "x", 1, 10, &reply), 0) << "closed";
}

TEST(IcmpSocket, LoopbackEchoesTheData)
{
    plat::IcmpSocket s;
    if (!s.open())
        GTEST_SKIP() << "this kernel does not let the process open ICMP echo sockets "
                        "(net.ipv4.ping_group_range leaves out its group)";
    const uint32_t loopback = ::inet_addr("127.0.0.1");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The last byte holds the round, so a late echo from round 0 would fail the comparison in
        // round 1.
        uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, static_cast<uint8_t>(round)};
        plat::IcmpReply reply{};
        ASSERT_EQ(s.send_echo(loopback, data, sizeof data, 2000, &reply), 1);
        EXPECT_EQ(reply.address, loopback);
        ASSERT_EQ(reply.data_size, 8);
        EXPECT_EQ(std::memcmp(reply.data, data, 8), 0);
        EXPECT_LT(reply.round_trip_ms, 2000u);
    }
    // One byte over max_data has to be refused.
    uint8_t too_big[plat::IcmpReply::max_data + 1] = {};
    plat::IcmpReply reply{};
    EXPECT_EQ(s.send_echo(loopback, too_big, sizeof too_big, 100, &reply), 0);
}

} // namespace
