/*
 * Checks image loading from files written into a temporary folder. One test draws an SVG at double
 * scale and samples its pixels; the other feeds in bad files and expects null with a reason.
 */
#include "engine/resources/Image.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

void Write(const std::filesystem::path& path, const std::string& text) {
    // The stream is a temporary, so the text is flushed and the file closed before the function
    // returns.
    std::ofstream(path) << text;
}

TEST(Image, DrawsAnSvgAtItsSizeTimesTheScale) {
    testing_support::TempFolder folder;
    const auto path = folder.Path() / "square.svg";
    Write(path, R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4">)"
                R"(<rect x="0" y="0" width="4" height="4" fill="#ff0000"/></svg>)");
    std::string error;
    auto image = engine::Image::Load(path, error, 2.0f);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(image->Width(), 16);
    EXPECT_EQ(image->Height(), 8);
    // At scale 2 the 4 x 4 square covers x and y from 0 to 7, so (2, 2) is inside and (12, 2)
    // beyond it.
    EXPECT_EQ(image->PixelAt(2, 2), 0xff0000ffu) << "straight red, opaque";
    EXPECT_EQ(image->PixelAt(12, 2), 0u) << "clear beside the square";
}

TEST(Image, RefusesBrokenFilesWithAReason) {
    testing_support::TempFolder folder;
    std::string error;
    EXPECT_EQ(engine::Image::Load(folder.Path() / "missing.png", error), nullptr);
    EXPECT_NE(error.find("cannot read the image"), std::string::npos);

    Write(folder.Path() / "text.png", "not a picture");
    // Cleared so that the previous message cannot satisfy the next check.
    error.clear();
    EXPECT_EQ(engine::Image::Load(folder.Path() / "text.png", error), nullptr);
    EXPECT_FALSE(error.empty());

    Write(folder.Path() / "broken.svg", "<svg");
    error.clear();
    EXPECT_EQ(engine::Image::Load(folder.Path() / "broken.svg", error), nullptr);
    EXPECT_NE(error.find("SVG"), std::string::npos);

    // This SVG is well formed; its width alone gets it refused.
    Write(folder.Path() / "huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="10"/>)");
    error.clear();
    EXPECT_EQ(engine::Image::Load(folder.Path() / "huge.svg", error), nullptr) << "refused, not allocated";
}

} // namespace
