#include "engine/crypto/Bytes.h"

#include <gtest/gtest.h>

namespace {

TEST(Bytes, ConvertsTextBothWaysKeepingZeroAndHighBytes) {
    const std::string text("a\0\xff", 3);
    engine::Bytes bytes = engine::ToBytes(text);
    EXPECT_EQ(bytes, (engine::Bytes{'a', 0, 0xff}));
    EXPECT_EQ(engine::ToString(bytes), text);
    EXPECT_EQ(engine::ToHex(bytes), "6100ff");
    EXPECT_EQ(engine::ToHex({}), "");
}

} // namespace
