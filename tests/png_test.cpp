// The PNG copy of a screen page, read back by a decoder of its own (Python's PIL): the same
// palette indexes and colours as the console page and as the BMP of the same page.
#include "formats/png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "formats/bmp.h"
#include "platform/console.h"
#include "tests/support/scratch_dir.h"
#include "ui/page_picture.h"

namespace {

// Copies all 256 entries in index order, so a pixel's index still selects the same colour in the
// PNG as on the console, even where entries repeat.
std::vector<PngColour> paletteOf(const Console& con) {
    std::vector<PngColour> p(256);
    for (int i = 0; i < 256; ++i) {
        const Rgb c = con.getPaletteEntry(i);
        p[i] = {c.r, c.g, c.b};
    }
    return p;
}

// The full palette of 256 entries goes in whatever the page uses, which is why the size check on a
// blank page can count on 768 bytes of colours.
std::vector<uint8_t> pagePng(const Console& con, int page) {
    const std::vector<PngColour> palette = paletteOf(con);
    return encodePng(con.page(page), Console::kWidth, Console::kHeight, palette.data(), 256);
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the
// calling test carries on.
void writeFile(const std::string& path, const uint8_t* data, size_t n) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
    ASSERT_TRUE(out.good()) << path;
}

// PNG stores its integers high byte first: 00 00 04 00 reads as 4 << 8 = 1024. The top byte is
// widened to unsigned before its shift, since 255 << 24 does not fit an int. The caller makes sure
// that at + 3 lies inside b.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// A page that uses every index, with text, lines and scattered pixels, under a palette of
// distinct colours in which some indexes share a colour (a decoder or encoder that works by
// colour instead of by index would mix those up).
void drawBusyPage(Console& con, int page) {
    // Drawing goes to the work page, here the given one, while page 0 stays the visible one; the
    // test must then encode this same page number.
    con.setPages(page, 0);
    uint32_t salt = 12345;
    // A fixed seed and unsigned wrap-around repeat the same sequence in every run. Callers shift
    // the result right because the low bits of such a generator have short periods.
    auto next = [&salt] { return salt = salt * 1103515245u + 12345u; };
    for (int i = 0; i < 256; ++i)
        con.setPaletteEntry(i, (next() >> 16) & 255, (next() >> 16) & 255, (next() >> 16) & 255);
    for (int i = 200; i < 210; ++i) {
        const Rgb c = con.getPaletteEntry(7);
        con.setPaletteEntry(i, c.r, c.g, c.b);
    }
    // Index i fills columns 4i to 4i + 3, so index 255 ends at column 1023. Everything drawn later
    // stays at row 41 or below, which keeps all 256 indexes on the page.
    for (int i = 0; i < 256; ++i) con.fillBox(4 * i, 0, 4 * i + 3, 40, i);
    con.drawLine(0, 767, 1023, 41, 14);
    // Index 200 has the colour of index 7, so matching by colour could turn this box into 7.
    con.drawBox(10, 50, 1013, 700, 200);
    con.moveTextCursor(10, 5);
    con.setTextColour(15, 1);
    con.printText("Save \xEA 50 Hz \xB3 s11");
    for (int k = 0; k < 20000; ++k)
        con.setPixel(static_cast<int>((next() >> 8) % 1024),
                     41 + static_cast<int>((next() >> 8) % 727),
                     static_cast<int>((next() >> 16) & 255));
}

TEST(Png, DecodesToThePixelsAndPaletteOfTheBmp) {
    if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3 with PIL (python3-pil) is not installed";
    Console con;
    drawBusyPage(con, 2);
    const std::vector<uint8_t> png = pagePng(con, 2);
    // 33 bytes are the signature (8) and the whole IHDR chunk: length 4, type 4, data 13, checksum
    // 4. The fixed offsets read below, up to 28, rely on this.
    ASSERT_GT(png.size(), 33u);
    // Signature, then IHDR: 1024 x 768, 8 bits, colour type 3 (palette), no interlace.
    const uint8_t signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(be32(png, 16), 1024u);
    EXPECT_EQ(be32(png, 20), 768u);
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 3);
    EXPECT_EQ(png[28], 0);

    support::ScratchDir dir;
    writeFile(dir.file("page.png"), png.data(), png.size());
    const std::vector<uint8_t> bmp = encodeBmp(con, 2);
    writeFile(dir.file("page.bmp"), bmp.data(), bmp.size());
    // The raw indexes are the reference that both decoded pictures are compared with.
    writeFile(dir.file("page.raw"), con.page(2), Console::kPageBytes);
    std::vector<uint8_t> rgb;
    for (const PngColour& c : paletteOf(con)) rgb.insert(rgb.end(), {c.r, c.g, c.b});
    writeFile(dir.file("palette.raw"), rgb.data(), rgb.size());

    const std::string script = dir.file("check.py");
    // The unnamed stream closes at the end of this statement, so the script is completely written
    // before Python starts.
    std::ofstream(script) << R"(import sys
from PIL import Image
d = sys.argv[1]
png = Image.open(d + '/page.png')
png.load()
bmp = Image.open(d + '/page.bmp')
raw = open(d + '/page.raw', 'rb').read()
palette = list(open(d + '/palette.raw', 'rb').read())
problems = []
if png.format != 'PNG' or png.mode != 'P' or png.size != (1024, 768):
    problems.append('png is %s %s %s' % (png.format, png.mode, png.size))
if png.tobytes() != raw:
    problems.append('png indexes differ from the page')
if bmp.tobytes() != raw:
    problems.append('bmp indexes differ from the page')
if png.getpalette()[:768] != palette:
    problems.append('png palette differs')
if png.convert('RGB').tobytes() != bmp.convert('RGB').tobytes():
    problems.append('png colours differ from the bmp')
print('; '.join(problems))
sys.exit(1 if problems else 0)
)";
    const std::string cmd = "/usr/bin/python3 '" + script + "' '" + dir.path() + "'";
    // The script exits with 1 after printing its list of problems, and an uncaught Python
    // exception also gives a status other than 0.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

TEST(Png, ABlankPageIsSmallAndTheSameEveryTime) {
    Console con;
    const std::vector<uint8_t> a = pagePng(con, 0);
    EXPECT_EQ(a, pagePng(con, 0));
    // The page has 1024 x 768 = 786432 pixels of one byte, so the limit holds only if they are
    // really compressed.
    EXPECT_LT(a.size(), 10000u);
    // The 57 is 8 for the signature, 25 for IHDR and 12 each for the framing of PLTE and IEND;
    // IDAT must add to that.
    EXPECT_GT(a.size(), 57u + 768u);  // signature, IHDR, PLTE of 256 colours, IDAT, IEND
}

TEST(Png, RefusesSizesOutsideItsBounds) {
    const uint8_t pixels[4] = {0, 1, 1, 0};
    const PngColour palette[2] = {{0, 0, 0}, {255, 255, 255}};
    // The plain 2 x 2 picture has to be accepted first, or the refusals below would prove nothing.
    EXPECT_FALSE(encodePng(pixels, 2, 2, palette, 2).empty());
    const struct {
        const uint8_t* pixels;
        int width, height;
        const PngColour* palette;
        int entries;
    } refused[] = {
        {pixels, 0, 2, palette, 2},       {pixels, 2, -1, palette, 2}, {pixels, 2, 2, palette, 0},
        {pixels, 2, 2, palette, 257},     {nullptr, 2, 2, palette, 2}, {pixels, 2, 2, nullptr, 2},
        {pixels, 1 << 16, 1, palette, 2},
    };
    // The buffers hold just 4 pixels and 2 colours, so the width of 65536 and the 257 entries must
    // be refused before the data is read.
    for (const auto& r : refused)
        EXPECT_TRUE(encodePng(r.pixels, r.width, r.height, r.palette, r.entries).empty())
            << r.width << " x " << r.height << ", " << r.entries << " entries";
}

}  // namespace
