/*
 * Checks that pictures survive being written and read as PNG, that SVG files are turned into
 * pixels, and that unreadable files give an empty result instead of an error. It also fixes the
 * byte order of packed colours, which the pixel comparisons elsewhere build on.
 */
#include <gtest/gtest.h>

#include "platform/render/image.h"
#include "render/render_fixture.h"

using engine::Image;
using engine::PackRgba;

TEST(Image, PngKeepsEveryChannelAndAlpha) {
    testing_support::TempResources folder;
    Image image(3, 2);
    image.at(0, 0) = PackRgba(255, 0, 0);
    image.at(1, 0) = PackRgba(0, 255, 0, 128);
    // Blue under zero alpha must come back as blue: colours are stored as they are, not multiplied
    // by alpha.
    image.at(2, 0) = PackRgba(0, 0, 255, 0);
    image.at(0, 1) = PackRgba(10, 20, 30, 40);
    image.at(1, 1) = PackRgba(200, 150, 100, 255);
    image.at(2, 1) = PackRgba(1, 2, 3, 4);
    // The folder sub does not exist yet, so WritePng has to create it.
    const auto file = folder.root() / "sub" / "p.png";
    ASSERT_TRUE(engine::WritePng(file, image));

    auto read = engine::DecodeImage(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 3);
    EXPECT_EQ(read->height, 2);
    EXPECT_EQ(read->pixels, image.pixels);
}

TEST(Image, MissingOrBrokenFilesDecodeToNothing) {
    testing_support::TempResources folder;
    EXPECT_FALSE(engine::DecodeImage(folder.root() / "none.png"));
    // A folder in place of a file must also decode to nothing.
    EXPECT_FALSE(engine::DecodeImage(folder.root()));
    std::FILE* f = std::fopen((folder.root() / "bad.png").c_str(), "wb");
    std::fputs("not a picture", f);
    std::fclose(f);
    EXPECT_FALSE(engine::DecodeImage(folder.root() / "bad.png"));
}

TEST(Image, SvgIsRasterisedAtItsOwnSize) {
    testing_support::TempResources folder;
    const auto file = folder.root() / "box.svg";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fputs("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
               "<rect x='0' y='0' width='10' height='10' fill='#ff0000'/></svg>",
               f);
    std::fclose(f);
    auto image = engine::DecodeImage(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 20);
    EXPECT_EQ(image->height, 10);
    EXPECT_EQ(image->at(5, 5), PackRgba(255, 0, 0));
    // The red box ends at x = 10, so the right half stays clear.
    EXPECT_EQ(engine::AlphaOfRgba(image->at(15, 5)), 0);
}

TEST(Image, ColorsPackWithRedInTheHighByte) {
    EXPECT_EQ(PackRgba(engine::Color{1, 0, 0, 1}), 0xFF0000FFu);
    // 0.5 * 255 = 127.5 is rounded up to 128, which is 0x80.
    EXPECT_EQ(PackRgba(engine::Color{0, 0.5f, 1, 0}), 0x0080FF00u);
    EXPECT_EQ(PackRgba(engine::Color{2, -1, 1, 1}), 0xFF00FFFFu);  // out of range clamps
}
