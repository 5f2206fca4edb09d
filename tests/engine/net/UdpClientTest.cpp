/*
 * Exercises the blocking UDP exchange, which sends one datagram and waits for one reply, against a
 * responder on the loopback address. A result holds either a reply or an error text, and the tests
 * check both outcomes.
 */
#include "engine/net/UdpClient.h"

#include "support/LocalUdpResponder.h"

#include <gtest/gtest.h>

using engine::Bytes;
using engine::UdpExchange;
using engine::UdpResult;
using testing_support::LocalUdpResponder;

namespace {

Bytes TimeQuery() {
    Bytes query(48, 0);
    query[0] = 0x1B;
    return query;
}

TEST(UdpExchange, SendsTheRequestAndReturnsTheAnswer) {
    // Sets bytes at the front, near the end and in the last place, so a cut or shifted reply would
    // differ.
    Bytes answer(48, 0);
    answer[0] = 0x1C;
    answer[40] = 0xE9;
    answer[47] = 0x01;
    LocalUdpResponder responder([&](const Bytes&) { return answer; });

    UdpResult result = UdpExchange("127.0.0.1", responder.Port(), TimeQuery(), 1000, 1000);

    ASSERT_TRUE(result.reply) << result.error;
    EXPECT_EQ(*result.reply, answer);
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(responder.Received(), std::vector<Bytes>{TimeQuery()});
}

TEST(UdpExchange, ResolvesHostNames) {
    LocalUdpResponder responder([](const Bytes& request) { return request; });

    UdpResult result = UdpExchange("localhost", responder.Port(), TimeQuery(), 1000, 1000);

    ASSERT_TRUE(result.reply) << result.error;
    EXPECT_EQ(*result.reply, TimeQuery());
}

TEST(UdpExchange, GivesUpWhenNoAnswerComesInTime) {
    LocalUdpResponder silent([](const Bytes&) { return std::nullopt; });

    // The last argument is the wait for the answer, and the error text has to quote it.
    UdpResult result = UdpExchange("127.0.0.1", silent.Port(), TimeQuery(), 1000, 150);

    EXPECT_FALSE(result.reply);
    EXPECT_NE(result.error.find("no answer within 150 ms"), std::string::npos) << result.error;
    // The request did go out, and it was not sent a second time.
    EXPECT_EQ(silent.Received().size(), 1u);
}

TEST(UdpExchange, ReportsWhyThereIsNoAnswer) {
    // The temporary responder is destroyed at the end of this statement, which leaves a port
    // number that nothing listens on.
    int closedPort = LocalUdpResponder([](const Bytes&) { return std::nullopt; }).Port();
    const struct {
        const char* name;
        std::string host;
        int port;
        const char* reason;
    } cases[] = {
        {"unknown host", "no-such-host.invalid", 123, "no-such-host.invalid"},
        {"port out of range", "127.0.0.1", 70000, "invalid port"},
        {"nobody listening", "127.0.0.1", closedPort, "refused"},
    };
    for (const auto& c : cases) {
        UdpResult result = UdpExchange(c.host, c.port, TimeQuery(), 500, 500);

        EXPECT_FALSE(result.reply) << c.name;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
    }
}

} // namespace
