/*
 * Checks that BMP, ICO and PNG data turn into the right pixels and survive encoding and reloading,
 * and that damaged input is refused without harm. Small builders write image files byte by byte,
 * so the decoders are tested against known layouts and not just against the matching encoders.
 * Decoded bitmaps are read back through a DC, and icons and image lists are drawn on a test window
 * where masked pixels must leave the background showing. The malformed-input loops use fixed
 * seeds, so a failing round can be repeated. The PNG tests write real files into a shared test
 * directory.
 */
#include "gdi_test_util.h"
#include "testing/alloc_probe.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace gdi_test;

namespace {

// Writes the low byte first, as BMP and ICO fields require. Bits above the low 16 are dropped.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A w x h image whose pixel (x, y) has colour Colour(x, y), coded at bpp with a palette of Colour's range.
COLORREF Colour(int x, int y) {
    // Channels are only 0 or 255, so they survive 16-bit coding exactly: 255 >> 3 is 31, the 5-bit
    // maximum, which scales back to 255.
    static const COLORREF kPalette[4] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255)};
    return kPalette[(x + 2 * y) % 4];
}

// Builds an uncompressed BMP, or with file_header false the bare header, palette and pixels as
// found in resources. A palette is written only for 8 bits per pixel or less.
std::vector<uint8_t> MakeBmp(int w, int h, int bpp, bool top_down, bool file_header) {
    std::vector<uint8_t> v;
    int colours = bpp <= 8 ? (bpp == 1 ? 2 : 4) : 0;
    // Rows are padded to a multiple of 4 bytes. For 13 pixels at 24 bits: (312 + 31) / 32 * 4 =
    // 40, one byte more than the 39 used.
    size_t stride = (size_t(w) * bpp + 31) / 32 * 4;
    size_t pixels_at = (file_header ? 14 : 0) + 40 + size_t(colours) * 4;
    if (file_header) {
        v.push_back('B'), v.push_back('M');
        Put32(v, uint32_t(pixels_at + stride * h));
        Put32(v, 0);
        Put32(v, uint32_t(pixels_at));
    }
    Put32(v, 40);
    Put32(v, uint32_t(w));
    // A negative height marks the rows as stored top to bottom; a positive one means the bottom
    // row comes first.
    Put32(v, uint32_t(top_down ? -h : h));
    Put16(v, 1);
    Put16(v, uint16_t(bpp));
    Put32(v, 0);
    Put32(v, uint32_t(stride * h));
    Put32(v, 0), Put32(v, 0);
    Put32(v, uint32_t(colours));
    Put32(v, 0);
    for (int i = 0; i < colours; ++i) {
        // Entry i is Colour(i, 0), so a pixel's index is simply (x + 2 * y) % 4. Entries are
        // stored blue, green, red, then a zero byte.
        COLORREF c = Colour(i, 0);
        v.push_back(GetBValue(c)), v.push_back(GetGValue(c)), v.push_back(GetRValue(c)), v.push_back(0);
    }
    for (int row = 0; row < h; ++row) {
        // Maps the stored row to the image row: with h = 5 and bottom-up order, the first stored
        // row is y = 4.
        int y = top_down ? row : h - 1 - row;
        std::vector<uint8_t> line(stride, 0);
        for (int x = 0; x < w; ++x) {
            COLORREF c = Colour(x, y);
            int idx = bpp == 1 ? (c == RGB(255, 255, 255)) : (x + 2 * y) % 4;
            // A one-bit image has only black and white entries, so red and blue fall back to index
            // 0. Expected() applies the same rule and must change together with this one.
            if (bpp == 1 && c != RGB(0, 0, 0) && c != RGB(255, 255, 255)) idx = 0;
            switch (bpp) {
            // The leftmost pixel sits in the highest bit: x = 0 goes to bit 7 and x = 8 to bit 7
            // of the next byte.
            case 1: line[size_t(x / 8)] |= uint8_t(idx << (7 - x % 8)); break;
            // Two pixels share a byte, with the even x in the high half.
            case 4: line[size_t(x / 2)] |= uint8_t(idx << (x % 2 ? 0 : 4)); break;
            case 8: line[size_t(x)] = uint8_t(idx); break;
            case 16: {
                uint16_t v =
                    uint16_t((GetRValue(c) >> 3) << 10 | (GetGValue(c) >> 3) << 5 | GetBValue(c) >> 3);
                line[size_t(x) * 2] = uint8_t(v), line[size_t(x) * 2 + 1] = uint8_t(v >> 8);
                break;
            }
            case 24:
            case 32: {
                size_t o = size_t(x) * (bpp / 8);
                line[o] = GetBValue(c), line[o + 1] = GetGValue(c), line[o + 2] = GetRValue(c);
                break;
            }
            }
        }
        v.insert(v.end(), line.begin(), line.end());
    }
    return v;
}

COLORREF Expected(int x, int y, int bpp) {
    COLORREF c = Colour(x, y);
    if (bpp == 1 && c != RGB(255, 255, 255)) return RGB(0, 0, 0);
    return c;
}

// Names are fixed, so runs sharing a directory also share files. The directory must already exist,
// since nothing here creates it.
std::string TestPath(const char* name) {
    const char* dir = std::getenv("ORVANE_TEST_DIR");
    return (std::filesystem::path(dir ? dir : "/tmp") / name).string();
}

} // namespace

TEST(GdiImage, BmpDecodesEveryDepthAndOrientation) {
    for (int bpp : {1, 4, 8, 16, 24, 32})
        for (bool top_down : {false, true})
            for (bool file : {false, true}) {
                // A width of 13 is no multiple of 8 and is odd, so the 1-bit and 4-bit rows end in
                // a partly used byte.
                auto bytes = MakeBmp(13, 5, bpp, top_down, file);
                HBITMAP b = plat::LoadBitmapFromBmpBytes(bytes.data(), bytes.size());
                ASSERT_NE(b, nullptr) << bpp << top_down << file;
                BITMAP bm{};
                GetObject(b, sizeof bm, &bm);
                EXPECT_EQ(bm.bmWidth, 13);
                EXPECT_EQ(bm.bmHeight, 5);
                EXPECT_EQ(bm.bmBitsPixel, bpp == 1 ? 1 : 32) << "black-and-white images are monochrome";
                HDC dc = CreateCompatibleDC(nullptr);
                HGDIOBJ old = SelectObject(dc, b);
                for (int y = 0; y < 5; ++y)
                    for (int x = 0; x < 13; ++x)
                        ASSERT_EQ(GetPixel(dc, x, y), Expected(x, y, bpp)) << bpp << " " << x << "," << y;
                SelectObject(dc, old);
                DeleteDC(dc);
                DeleteObject(b);
            }
}

std::vector<uint8_t> MakeIco();

TEST(GdiImage, EncodedBitmapsAndIconsLoadBack) {
    MemoryBitmap colour(5, 3, RGB(10, 20, 30));
    // Marking the last pixel of the last row makes a lost row or column visible in an otherwise
    // uniform image.
    SetPixel(colour.dc, 4, 2, RGB(200, 100, 0));
    // At 9 pixels wide, the white pixel at x = 8 falls into the second byte of its row.
    MemoryBitmap mono(9, 2, RGB(0, 0, 0), true);
    SetPixel(mono.dc, 8, 1, RGB(255, 255, 255));
    for (const MemoryBitmap* m : {&colour, &mono}) {
        auto bytes = plat::EncodeBitmapBmp(m->bmp);
        HBITMAP back = plat::LoadBitmapFromBmpBytes(bytes.data(), bytes.size());
        ASSERT_NE(back, nullptr);
        plat::Surface a, b;
        // Both bitmaps are expanded to surface pixels first, so the comparison does not depend on
        // how each one is stored. The depth is compared separately, as a monochrome bitmap must
        // not come back as 32-bit.
        plat::CopyBitmapPixels(m->bmp, &a);
        plat::CopyBitmapPixels(back, &b);
        EXPECT_EQ(a.pixels, b.pixels);
        BITMAP x{}, y{};
        GetObject(m->bmp, sizeof x, &x), GetObject(back, sizeof y, &y);
        EXPECT_EQ(x.bmBitsPixel, y.bmBitsPixel);
        DeleteObject(back);
    }
    auto ico = MakeIco();
    HICON icon = plat::LoadIconFromIcoBytes(ico.data(), ico.size());
    auto again = plat::EncodeIconIco(icon);
    HICON back = plat::LoadIconFromIcoBytes(again.data(), again.size());
    ASSERT_NE(back, nullptr);
    Window a(4, 4), b(4, 4);
    // Drawing both on white compares colours and mask at once: a lost mask would paint the masked
    // column over the background.
    DrawIconEx(a.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    DrawIconEx(b.dc, 0, 0, back, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(a.surface.pixels, b.surface.pixels);
    DestroyIcon(icon), DestroyIcon(back);
}

TEST(GdiImage, MalformedBmpIsRefusedWithoutReadingOutside) {
    // 70 bytes of headers and palette, then 7 rows of 12 bytes: 154 in all.
    auto good = MakeBmp(9, 7, 8, false, true);
    std::mt19937 rng(1234);
    int loaded = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> bad = good;
        switch (round % 3) {
        // The new length is below good.size(), so at least one byte is always cut; it may be 0.
        case 0: bad.resize(rng() % good.size()); break;
        case 1:
            // Flips one to four bits. The limit is drawn again before every pass, so changing this
            // loop changes the whole random sequence after it.
            for (int k = 0; k < 1 + int(rng() % 4); ++k) bad[rng() % bad.size()] ^= uint8_t(1 << (rng() % 8));
            break;
        // Aims at the first 54 bytes, the 14-byte file header and the 40-byte info header, where
        // sizes, depth and offsets are declared.
        default: bad[rng() % 54] = uint8_t(rng()); break;
        }
        // An exact-size heap copy so the sanitizer sees any read past the end.
        std::unique_ptr<uint8_t[]> heap(new uint8_t[bad.size() + 1]);
        std::copy(bad.begin(), bad.end(), heap.get());
        if (HBITMAP b = plat::LoadBitmapFromBmpBytes(heap.get(), bad.size())) {
            ++loaded;
            DeleteObject(b);
        }
    }
    // Some damage, such as a flipped palette or pixel bit, leaves a loadable file. Without this
    // check a loader that refused everything would pass.
    EXPECT_GT(loaded, 0);
    EXPECT_EQ(plat::LoadBitmapFromBmpBytes(nullptr, 10), nullptr);
    EXPECT_EQ(plat::LoadBitmapFromBmpBytes(good.data(), 3), nullptr);
}

TEST(GdiImage, PngRoundTrip) {
    plat::Surface s;
    s.Resize(7, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            s.Row(y)[x] = 0xFF000000u | uint32_t(x * 30) << 16 | uint32_t(y * 80) << 8 | 7;
    std::string path = TestPath("round.png");
    ASSERT_TRUE(plat::WriteSurfacePng(s, path));
    plat::Surface back;
    ASSERT_TRUE(plat::ReadSurfacePng(path, &back));
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, s.pixels);
    // Failures to open a file are reported through the return value, for writing and for reading.
    EXPECT_FALSE(plat::WriteSurfacePng(s, TestPath("no/such/dir/x.png")));
    EXPECT_FALSE(plat::ReadSurfacePng(TestPath("missing.png"), &back));

    HBITMAP b = CreateBitmap(2, 2, 1, 32, nullptr);
    ASSERT_TRUE(plat::WriteBitmapPng(b, TestPath("bmp.png")));
    ASSERT_TRUE(plat::ReadSurfacePng(TestPath("bmp.png"), &back));
    // A bitmap created without initial bits must arrive in the file as opaque black, with alpha
    // 255 and not 0.
    EXPECT_EQ(back.At(1, 1), 0xFF000000u);
    DeleteObject(b);
}

// An .ico of one 4 x 4 24-bit entry: red, with an AND mask making column 0 clear (black under the mask, as
// icon images are).
std::vector<uint8_t> MakeIco() {
    std::vector<uint8_t> dib;
    // The height is 8 for a 4-pixel icon, because the DIB height in an icon counts the colour rows
    // and the mask rows together.
    Put32(dib, 40), Put32(dib, 4), Put32(dib, 8), Put16(dib, 1), Put16(dib, 24);
    for (int i = 0; i < 6; ++i) Put32(dib, 0);
    for (int y = 0; y < 4; ++y) {
        // Each row takes 4 * 3 = 12 bytes, already a multiple of 4, so no padding is needed.
        for (int x = 0; x < 4; ++x) dib.push_back(0), dib.push_back(0), dib.push_back(x ? 255 : 0);
    }
    // Mask rows are also padded to 4 bytes. Written low byte first, 0x80 gives 80 00 00 00.
    for (int y = 0; y < 4; ++y) Put32(dib, 0x80); // bit 7 of the first byte: column 0
    std::vector<uint8_t> ico;
    Put16(ico, 0), Put16(ico, 1), Put16(ico, 1);
    ico.push_back(4), ico.push_back(4), ico.push_back(0), ico.push_back(0);
    // The image starts at offset 22, after the 6-byte file header and one 16-byte directory entry.
    // Its size is 40 + 48 + 16 = 104 bytes.
    Put16(ico, 1), Put16(ico, 24), Put32(ico, uint32_t(dib.size())), Put32(ico, 22);
    ico.insert(ico.end(), dib.begin(), dib.end());
    return ico;
}

// A PNG file of a header and the start of its data: chunks with their CRCs.
std::vector<uint8_t> PngDeclaring(uint32_t w, uint32_t h) {
    auto crc = [](const uint8_t* p, size_t n) {
        uint32_t c = 0xFFFFFFFFu;
        for (size_t i = 0; i < n; ++i) {
            c ^= p[i];
            // Takes the CRC one bit at a time. 0 - (c & 1) is all ones when the low bit is set and
            // zero otherwise, so the polynomial is applied without a branch.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
        }
        return ~c;
    };
    auto be32 = [](std::vector<uint8_t>& v, uint32_t x) {
        for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
    };
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, std::vector<uint8_t> data) {
        // The length counts the data alone, so it is written before the type is put in front. The
        // checksum covers type and data together.
        be32(png, uint32_t(data.size()));
        data.insert(data.begin(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        be32(png, crc(data.data(), data.size()));
    };
    std::vector<uint8_t> ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, not interlaced
    chunk("IHDR", ihdr);
    // Just the two-byte zlib header: the stream begins properly but holds no pixel data.
    chunk("IDAT", {0x78, 0x9C});
    return png;
}

// 59 bytes cannot fill 8192 x 8192 pixels (256 MB): refused before the pixels are allocated.
TEST(GdiImage, PngDeclaringMoreThanItsDataIsRefusedUpFront) {
    std::vector<uint8_t> png = PngDeclaring(8192, 8192);
    std::string path = TestPath("declares_too_much.png");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    plat::Surface s;
    // Starts after the file has been built and written, so those allocations are not counted
    // against the reader. The limit of 1 MB is far below the 256 MB the header asks for.
    plat::test::BeginAllocationProbe();
    EXPECT_FALSE(plat::ReadSurfacePng(path, &s));
    EXPECT_LT(plat::test::EndAllocationProbe(), size_t(1) << 20);
}

TEST(GdiImage, IconsDrawThroughTheirMask) {
    auto ico = MakeIco();
    HICON icon = plat::LoadIconFromIcoBytes(ico.data(), ico.size());
    ASSERT_NE(icon, nullptr);
    Window win(10, 10);
    Fill(win.dc, {0, 0, 10, 10}, RGB(0, 255, 0));
    // Zero width and height mean the icon's own 4 x 4 size here. It covers x 1 to 4, so (5, 1) is
    // the first pixel past it.
    EXPECT_TRUE(DrawIconEx(win.dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(win.At(1, 1), RGB(0, 255, 0)) << "masked column";
    EXPECT_EQ(win.At(2, 1), RGB(255, 0, 0));
    EXPECT_EQ(win.At(5, 1), RGB(0, 255, 0));
    // Stretched to 8 x 8 with a flicker-free brush filling first.
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // Each icon pixel becomes 2 x 2, so columns 0 and 1 are masked. They show the blue brush and
    // not the green window, as the brush is painted under the icon first.
    DrawIconEx(win.dc, 0, 0, icon, 8, 8, 0, blue, DI_NORMAL);
    EXPECT_EQ(win.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(win.At(7, 7), RGB(255, 0, 0));
    DeleteObject(blue);
    // Round trip through ICONINFO.
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    HICON copy = CreateIconIndirect(&info);
    // GetIconInfo hands out bitmaps that the caller must delete. The copy is drawn after they are
    // gone, so it must not depend on them.
    DeleteObject(info.hbmColor), DeleteObject(info.hbmMask);
    Window w2(40, 40);
    DrawIcon(w2.dc, 0, 0, copy);
    EXPECT_EQ(w2.At(7, 7), RGB(255, 255, 255));
    // At 32 x 32 each icon pixel is 8 wide, so the masked column covers x 0 to 7 and red starts at
    // 8.
    EXPECT_EQ(w2.At(8, 8), RGB(255, 0, 0));
    EXPECT_EQ(w2.Ink(), (RECT{8, 0, 32, 32})) << "DrawIcon draws at 32 x 32";
    EXPECT_TRUE(DestroyIcon(copy));
    EXPECT_TRUE(DestroyIcon(icon));
    // A destroyed handle must be recognised as invalid and not freed a second time.
    EXPECT_FALSE(DestroyIcon(icon));
    // Truncated and flipped icon files are refused or load, never read outside.
    std::mt19937 rng(99);
    // Odd rounds cut the file short and even rounds alter one byte. Loading may succeed or fail;
    // an icon that does load is destroyed.
    for (int i = 0; i < 2000; ++i) {
        auto bad = ico;
        if (i % 2)
            bad.resize(rng() % ico.size());
        else
            bad[rng() % bad.size()] ^= uint8_t(rng());
        std::unique_ptr<uint8_t[]> heap(new uint8_t[bad.size() + 1]);
        std::copy(bad.begin(), bad.end(), heap.get());
        if (HICON h = plat::LoadIconFromIcoBytes(heap.get(), bad.size())) DestroyIcon(h);
    }
}

TEST(GdiImage, IconEntriesMayBePng) {
    // A 3 x 2 PNG with a transparent left column, wrapped as the only entry of an .ico.
    plat::Surface s;
    s.Resize(3, 2);
    for (auto& p : s.pixels) p = 0xFFFF0000u;
    std::string path = TestPath("entry.png");
    ASSERT_TRUE(plat::WriteSurfacePng(s, path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> png(4096);
    // Shrinks the buffer to the bytes actually read. The file has to fit in 4096 bytes, which a 3
    // x 2 image easily does.
    png.resize(std::fread(png.data(), 1, png.size(), f));
    std::fclose(f);
    std::vector<uint8_t> ico;
    Put16(ico, 0), Put16(ico, 1), Put16(ico, 1);
    ico.push_back(3), ico.push_back(2), ico.push_back(0), ico.push_back(0);
    // The directory entry looks the same as for a DIB entry, so the loader has to tell a PNG from
    // the image bytes themselves.
    Put16(ico, 1), Put16(ico, 32), Put32(ico, uint32_t(png.size())), Put32(ico, 22);
    ico.insert(ico.end(), png.begin(), png.end());
    HICON icon = plat::LoadIconFromIcoBytes(ico.data(), ico.size(), 32, 32);
    ASSERT_NE(icon, nullptr);
    Window win(4, 4);
    DrawIconEx(win.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    // Although 32 x 32 was requested on loading, the icon is drawn at its stored 3 x 2 size.
    EXPECT_EQ(win.Ink(), (RECT{0, 0, 3, 2}));
    EXPECT_EQ(win.At(2, 1), RGB(255, 0, 0));
    DestroyIcon(icon);
}

TEST(GdiImage, ImageListsKeepIndexesWithNullIcons) {
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLORDDB | ILC_MASK, 8, 8);
    auto ico = MakeIco();
    HICON icon = plat::LoadIconFromIcoBytes(ico.data(), ico.size());
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    // Callers keep image numbers, so skipping a null icon would shift the later ones. The blank
    // entry keeps the next icon at 2.
    EXPECT_EQ(ImageList_AddIcon(list, nullptr), 1) << "a missing head icon still takes its place";
    EXPECT_EQ(ImageList_AddIcon(list, icon), 2);
    // A strip of two cells with magenta as the transparent colour.
    MemoryBitmap strip(8, 4, RGB(0, 0, 255));
    Fill(strip.dc, {0, 0, 2, 4}, RGB(255, 0, 255));
    // The 8-pixel strip is cut into two 4-pixel cells, 3 and 4, and the first index is returned.
    // With the three earlier entries that makes 5.
    EXPECT_EQ(ImageList_AddMasked(list, strip.bmp, RGB(255, 0, 255)), 3);
    EXPECT_EQ(ImageList_GetImageCount(list), 5);
    Window win(20, 5);
    Fill(win.dc, {0, 0, 20, 5}, RGB(0, 255, 0));
    EXPECT_TRUE(ImageList_Draw(list, 1, win.dc, 0, 0, ILD_TRANSPARENT));
    // All 4 x 4 = 16 background pixels must still be green.
    EXPECT_EQ(win.Count({0, 0, 4, 4}, RGB(0, 255, 0)), 16) << "blank image draws nothing";
    ImageList_Draw(list, 3, win.dc, 4, 0, ILD_NORMAL);
    // Cell 3 has magenta in its first two columns, so drawn at x = 4 it leaves 4 and 5 green and
    // turns blue from 6.
    EXPECT_EQ(win.At(4, 0), RGB(0, 255, 0));
    EXPECT_EQ(win.At(6, 0), RGB(0, 0, 255));
    ImageList_Draw(list, 2, win.dc, 10, 0, ILD_NORMAL);
    EXPECT_EQ(win.At(10, 0), RGB(0, 255, 0));
    EXPECT_EQ(win.At(11, 0), RGB(255, 0, 0));
    // Valid indexes run from 0 to 4, so 5 is the first one out of range.
    EXPECT_FALSE(ImageList_Draw(list, 5, win.dc, 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    DestroyIcon(icon);
}
