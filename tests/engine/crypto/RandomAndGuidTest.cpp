#include "engine/crypto/Guid.h"
#include "engine/crypto/SecureRandom.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

TEST(SecureRandom, GivesTheRequestedNumberOfDistinctBytes) {
    EXPECT_TRUE(engine::SecureRandom::Bytes(0).empty());
    engine::Bytes first = engine::SecureRandom::Bytes(32);
    engine::Bytes second = engine::SecureRandom::Bytes(32);
    ASSERT_EQ(first.size(), 32u);
    ASSERT_EQ(second.size(), 32u);
    EXPECT_NE(first, second);
}

TEST(Guid, IsLowerCaseVersionFourTextAndUnique) {
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string guid = engine::Guid::NewGuid();
        EXPECT_TRUE(std::regex_match(guid, shape)) << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

} // namespace
