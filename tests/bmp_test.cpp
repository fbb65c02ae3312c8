// The BMP copy of a screen page: header fields, the palette as colour table, rows bottom-up.
#include "formats/bmp.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/console.h"
#include "ui/page_picture.h"

namespace {

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint32_t le16(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8);
}

}  // namespace

TEST(Bmp, HeaderFieldsOfTheFixedLayout) {
    Console con;
    const auto bmp = encodeBmp(con, 0);
    ASSERT_EQ(bmp.size(), 787510u);
    EXPECT_EQ(bmp[0], 66);
    EXPECT_EQ(bmp[1], 77);
    struct Field {
        size_t offset, size;
        uint32_t value;
    };
    const Field fields[] = {{2, 4, 787510}, {6, 4, 0},  {10, 4, 1078}, {14, 4, 40}, {18, 4, 1024},
                            {22, 4, 768},   {26, 2, 1}, {28, 2, 8},    {30, 4, 0},  {34, 4, 0},
                            {38, 4, 0},     {42, 4, 0}, {46, 4, 256},  {50, 4, 256}};
    for (const Field& f : fields)
        EXPECT_EQ(f.size == 4 ? le32(bmp, f.offset) : le16(bmp, f.offset), f.value)
            << "offset " << f.offset;
}

TEST(Bmp, ColourTableHoldsThePaletteBlueGreenRed) {
    Console con;
    con.setPaletteEntry(0, 0, 0, 0);
    con.setPaletteEntry(14, 255, 255, 0);
    con.setPaletteEntry(200, 1, 2, 3);
    con.setPaletteEntry(255, 10, 20, 30);
    const auto bmp = encodeBmp(con, 0);
    for (int i = 0; i < 256; ++i) {
        const Rgb c = con.getPaletteEntry(i);
        const size_t at = 54 + 4 * static_cast<size_t>(i);
        ASSERT_EQ(bmp[at], c.b) << i;
        ASSERT_EQ(bmp[at + 1], c.g) << i;
        ASSERT_EQ(bmp[at + 2], c.r) << i;
        ASSERT_EQ(bmp[at + 3], 0) << i;
    }
    EXPECT_EQ(bmp[54 + 4 * 14 + 0], 0);
    EXPECT_EQ(bmp[54 + 4 * 14 + 2], 255);
    EXPECT_EQ(bmp[54 + 4 * 200 + 0], 3);
    EXPECT_EQ(bmp[54 + 4 * 200 + 2], 1);
}

TEST(Bmp, RowsAreStoredBottomRowFirst) {
    Console con;
    con.setPages(2, 0);        // a page that is not the visible one
    con.setPixel(0, 767, 5);   // bottom left: first byte of the pixel data
    con.setPixel(1023, 0, 6);  // top right: last byte of the file
    con.setPixel(0, 0, 7);     // top left: first byte of the last row
    con.setPixel(10, 766, 8);  // second row in the file
    const auto bmp = encodeBmp(con, 2);
    EXPECT_EQ(bmp[1078], 5);
    EXPECT_EQ(bmp[787509], 6);
    EXPECT_EQ(bmp[1078 + 767 * 1024], 7);
    EXPECT_EQ(bmp[1078 + 1024 + 10], 8);
    size_t nonZero = 0;
    for (size_t i = 1078; i < bmp.size(); ++i) nonZero += bmp[i] != 0;
    EXPECT_EQ(nonZero, 4u);
    EXPECT_EQ(encodeBmp(con, 0)[1078], 0);  // page 0 is still clear
}
