// Resource packs read by LoadLibrary and the lookups over them, compiled-in module resources, and packs
// that are damaged: refused with a reason naming the file, never read out of bounds.
#include "platform/gdi.h"
#include "platform/gdi_image.h"
#include "platform/resource_pack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Encodes a 3x2 bitmap of one solid colour as BMP bytes, so reading a single pixel later is enough
// to tell which bitmap a lookup returned. The old object goes back into the DC before DeleteDC and
// DeleteObject, because GDI does not delete a bitmap that is still selected.
std::vector<uint8_t> SmallBmp(COLORREF c) {
    HBITMAP b = CreateBitmap(3, 2, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    plat::FillSolidRect(dc, RECT{0, 0, 3, 2}, c);
    SelectObject(dc, old);
    DeleteDC(dc);
    std::vector<uint8_t> bytes = plat::EncodeBitmapBmp(b);
    DeleteObject(b);
    return bytes;
}

// CreateIconIndirect copies both bitmaps into the icon, so colour and mask still belong to this
// function and are deleted along with the icon once the bytes are encoded.
std::vector<uint8_t> SmallIco() {
    HBITMAP colour = CreateBitmap(16, 16, 1, 32, nullptr), mask = CreateBitmap(16, 16, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    std::vector<uint8_t> bytes = plat::EncodeIconIco(icon);
    DestroyIcon(icon);
    DeleteObject(colour);
    DeleteObject(mask);
    return bytes;
}

// The smallest RIFF header: the length 4 is little-endian and covers just the "WAVE" tag. The
// tests compare these 12 bytes as raw data, and nothing here plays them.
const std::vector<uint8_t> kWave = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};

// A pack holding one of every kind, by id and by name.
plat::PackWriter GoodPack() {
    // Seven additions in all; the damage and mutation tests below compute offsets from that count
    // and from this order, so change them together.
    plat::PackWriter w;
    w.AddString(101, "12");
    w.AddString(1311, "头像库");
    w.Add(RT_BITMAP, "CARDS_BACK", SmallBmp(RGB(0, 0, 200)));
    w.Add(RT_BITMAP, MAKEINTRESOURCE(280), SmallBmp(RGB(200, 0, 0)));
    w.Add(RT_GROUP_ICON, "IDI_0", SmallIco());
    w.Add(RT_GROUP_ICON, MAKEINTRESOURCE(202), SmallIco());
    w.Add("WAVE", "IDW_SEND", kWave);
    return w;
}

class PackTest : public ::testing::Test {
protected:
    // ORVANE_TEST_DIR must be set, since its value goes straight into a path. The folder may be
    // left over from an earlier run; create_directories accepts that.
    void SetUp() override {
        dir = fs::path(std::getenv("ORVANE_TEST_DIR")) / "packs";
        fs::create_directories(dir);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path p = dir / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. Opening truncates, which lets a test write the same name again and
        // again.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return p.string();
    }
    fs::path dir;
};

// Selects the bitmap into a scratch DC to read its top-left pixel, then puts the old object back
// so that the caller can delete the bitmap.
COLORREF FirstPixel(HBITMAP b) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    COLORREF c = GetPixel(dc, 0, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

TEST_F(PackTest, EveryLookupKindByIdAndByName) {
    std::string path = Write("landres01.dll", GoodPack().Image());
    // A Windows-style name: backslashes, a dot segment, any case of the resource names.
    std::string windows = dir.string() + "\\.\\landres01.dll";
    // The file is opened here by its backslash spelling and further down by the plain path; both
    // must give the same handle, so spelling must not decide which pack is meant.
    HMODULE pack = LoadLibrary(windows.c_str());
    ASSERT_TRUE(pack) << plat::LastResourceError();

    char buf[16];
    // The result counts bytes without the terminator, so the three double-byte characters of
    // string 1311 give 6.
    EXPECT_EQ(LoadString(pack, 101, buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "12");
    EXPECT_EQ(LoadString(pack, 1311, buf, sizeof buf), 6);
    EXPECT_STREQ(buf, "头像库");
    // Cut to the buffer, never inside a double-byte character.
    EXPECT_EQ(LoadString(pack, 1311, buf, 4), 2);
    EXPECT_STREQ(buf, "头");
    // A missing id must still empty the buffer, which held text from the call before.
    EXPECT_EQ(LoadString(pack, 999, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");

    // The resource was added as "CARDS_BACK"; the lower-case name has to find it too.
    HBITMAP named = LoadBitmap(pack, "cards_back"), by_id = LoadBitmap(pack, MAKEINTRESOURCE(280));
    ASSERT_TRUE(named && by_id);
    EXPECT_EQ(FirstPixel(named), RGB(0, 0, 200));
    EXPECT_EQ(FirstPixel(by_id), RGB(200, 0, 0));
    BITMAP bm{};
    GetObject(named, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 3);
    DeleteObject(named);
    DeleteObject(by_id);
    // A name of "#" and digits stands for the integer id, so this is the same bitmap as
    // MAKEINTRESOURCE(280).
    HANDLE image = LoadImage(pack, "#280", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
    EXPECT_TRUE(image);
    DeleteObject(image);

    HICON icon = LoadIcon(pack, "IDI_0"), icon_id = LoadIcon(pack, MAKEINTRESOURCE(202));
    EXPECT_TRUE(icon && icon_id);
    DestroyIcon(icon);
    DestroyIcon(icon_id);
    HANDLE image_icon = LoadImage(pack, "IDI_0", IMAGE_ICON, 16, 16, 0);
    EXPECT_TRUE(image_icon);
    DestroyIcon(static_cast<HICON>(image_icon));

    // FindResource takes the name first and the type second, the reverse of PackWriter::Add.
    HRSRC res = FindResource(pack, "IDW_SEND", "WAVE");
    ASSERT_TRUE(res);
    EXPECT_EQ(SizeofResource(pack, res), kWave.size());
    const void* data = LockResource(LoadResource(pack, res));
    ASSERT_TRUE(data);
    EXPECT_EQ(std::memcmp(data, kWave.data(), kWave.size()), 0);

    // Missing names and wrong types find nothing, and a pack never falls back to the executable.
    EXPECT_FALSE(FindResource(pack, "IDW_NONE", "WAVE"));
    // The name exists, but under "WAVE": the type is part of the key.
    EXPECT_FALSE(FindResource(pack, "IDW_SEND", RT_BITMAP));
    EXPECT_FALSE(LoadBitmap(pack, "NO_SUCH"));
    EXPECT_FALSE(LoadIcon(pack, MAKEINTRESOURCE(999)));

    // A second load counts; the resources go stale only with the last FreeLibrary.
    HMODULE again = LoadLibrary(path.c_str());
    EXPECT_EQ(again, pack);
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_TRUE(LockResource(LoadResource(pack, res)));
    EXPECT_TRUE(FreeLibrary(pack));
    // From here the old pack and res values are used on purpose. After the last FreeLibrary each
    // call has to report failure, and a further FreeLibrary must return false.
    EXPECT_FALSE(LockResource(LoadResource(pack, res)));
    EXPECT_EQ(SizeofResource(pack, res), 0u);
    EXPECT_FALSE(LoadBitmap(pack, "CARDS_BACK"));
    EXPECT_FALSE(FreeLibrary(pack));
}

TEST_F(PackTest, OnlyRegularFilesThatArePacksOpen) {
    // At 64 bytes the file is longer than the 16-byte header, so it is not refused merely for
    // being short.
    Write("plain.dll", std::vector<uint8_t>(64, 'x'));
    fs::create_directories(dir / "folder.dll");
    for (std::string name : {"missing.dll", "plain.dll", "folder.dll"}) {
        std::string path = (dir / name).string();
        EXPECT_FALSE(LoadLibrary(path.c_str())) << name;
        EXPECT_NE(plat::LastResourceError().find(name), std::string::npos) << plat::LastResourceError();
    }
    EXPECT_FALSE(LoadLibrary(""));
    EXPECT_FALSE(LoadLibraryEx(nullptr, nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

// Damaged packs are refused whole, and the reason names the file and the fault.
TEST_F(PackTest, DamagedPacksAreRefusedNamingTheFile) {
    const std::vector<uint8_t> good = GoodPack().Image();
    // Takes the bytes by value, so each case damages its own copy and good stays intact. The value
    // is stored low byte first: 0x7FFFFFFF becomes FF FF FF 7F.
    auto put32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
        return b;
    };
    // Each case pairs a file name with a fragment of the expected reason. The offsets follow the
    // pack layout: magic at 0, version at 8, entry count at 12, then 16-byte entries from 16 on,
    // with the name at +4, data offset at +8 and size at +12. So 16 + 2 * 16 + 4 = 52 is the third
    // entry's name. The value 0xFFFFFFF0 is chosen because a 32-bit sum of offset and size could
    // wrap to a small number and seem to fit.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {"truncated.dll", std::vector<uint8_t>(good.begin(), good.end() - 10), "runs past the end"},
        {"header.dll", std::vector<uint8_t>(good.begin(), good.begin() + 12), "shorter than the pack header"},
        {"count.dll", put32(good, 12, 0x7FFFFFFF), "entry count"},
        {"size.dll", put32(good, 16 + 12, 0xFFFFFFF0), "runs past the end"},
        {"offset.dll", put32(good, 16 + 8, 0xFFFFFFF0), "runs past the end"},
        {"name.dll", put32(good, 16 + 2 * 16 + 4, 0x80000000u | 0xFFFFFF), "string outside the file"},
        {"magic.dll", put32(good, 0, 0), "bad magic"},
        {"version.dll", put32(good, 8, 2), "version"},
    };
    for (const Case& c : cases) {
        std::string path = Write(c.name, c.bytes);
        EXPECT_FALSE(LoadLibrary(path.c_str())) << c.name;
        std::string why = plat::LastResourceError();
        EXPECT_NE(why.find(c.name), std::string::npos) << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

// Truncations and flipped bytes of a good pack, many times: every pack either opens or is refused, and
// whatever opens answers every lookup from inside the file (the sanitizer build checks the reads).
TEST_F(PackTest, MutatedPacksNeverReadOutsideTheFile) {
    const std::vector<uint8_t> good = GoodPack().Image();
    // The fixed seed makes the mutations repeatable, so a failing round can be run again.
    std::mt19937 rng(12);
    int opened = 0, refused = 0;
    for (int round = 0; round < 600; ++round) {
        std::vector<uint8_t> bytes = good;
        // The new length runs from 0 to one less than the full size. It can be 0, which is why the
        // loop below tests for empty before taking a remainder.
        if (round % 3 == 0) bytes.resize(rng() % bytes.size());
        int flips = 1 + int(rng() % 4);
        for (int i = 0; i < flips && !bytes.empty(); ++i) {
            // Mostly the header and entries, where sizes and offsets live.
            size_t at =
                rng() % 2 ? rng() % std::min<size_t>(bytes.size(), 16 + 7 * 16) : rng() % bytes.size();
            // The new byte is random, so now and then it equals the old one. The upper bound above
            // is 16 + 7 * 16 = 128, or the file's size if it was cut shorter.
            bytes[at] = uint8_t(rng());
        }
        std::string path = Write("mutant.dll", bytes);
        HMODULE pack = LoadLibrary(path.c_str());
        if (!pack) {
            ++refused;
            continue;
        }
        ++opened;
        char buf[8];
        LoadString(pack, 101, buf, sizeof buf);
        LoadString(pack, 1311, buf, sizeof buf);
        // Each name is tried as a bitmap and as an icon, so lookups under the wrong type are
        // covered as well.
        for (LPCSTR name : {"CARDS_BACK", "IDI_0"}) {
            if (HBITMAP b = LoadBitmap(pack, name)) DeleteObject(b);
            if (HICON i = LoadIcon(pack, name)) DestroyIcon(i);
        }
        if (HBITMAP b = LoadBitmap(pack, MAKEINTRESOURCE(280))) DeleteObject(b);
        if (HRSRC r = FindResource(pack, "IDW_SEND", "WAVE")) {
            const uint8_t* p = static_cast<const uint8_t*>(LockResource(LoadResource(pack, r)));
            unsigned sum = 0;
            // Adding up the bytes reads the whole reported range, so a size reaching past the file
            // shows up under the sanitizer.
            for (DWORD i = 0; i < SizeofResource(pack, r); ++i) sum += p[i];
            (void)sum;
        }
        // The pack must be unloaded in every round: the next one reuses the path, and loading a
        // path that is still open gives back the existing handle.
        EXPECT_TRUE(FreeLibrary(pack));
    }
    // Both counts must be above zero, or the rounds would have exercised just one of the two
    // outcomes.
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

// A module's own resources, compiled in, found with its handle; the executable's with a null handle.
const std::vector<uint8_t>& CompiledImage() {
    // Built on the first call and kept until the program ends, so the separate data() and size()
    // calls below refer to one buffer.
    static const std::vector<uint8_t> image = [] {
        plat::PackWriter w;
        w.AddString(7, "自带");
        w.Add("WAVE", "IDW_PING", kWave);
        return w.Image();
    }();
    return image;
}

TEST(ModuleResourcesTest, FoundWithTheModulesOwnHandle) {
    HINSTANCE self = plat::ThisModule();
    ASSERT_TRUE(self);
    EXPECT_EQ(self, GetModuleHandle(nullptr)) << "the test program is the executable";
    ASSERT_TRUE(plat::RegisterModuleResources(self, CompiledImage().data(), CompiledImage().size()));
    char buf[16];
    EXPECT_EQ(LoadString(self, 7, buf, sizeof buf), 4);
    EXPECT_EQ(LoadString(nullptr, 7, buf, sizeof buf), 4);
    HRSRC r = FindResource(nullptr, "IDW_PING", "WAVE");
    ASSERT_TRUE(r);
    EXPECT_EQ(SizeofResource(nullptr, r), kWave.size());
    // After this the string is gone, and r, found earlier, must no longer lock.
    plat::UnregisterModuleResources(self);
    EXPECT_EQ(LoadString(self, 7, buf, sizeof buf), 0);
    EXPECT_FALSE(LockResource(LoadResource(nullptr, r)));

    // 20 bytes hold the header and a quarter of the first entry. The good image is already
    // unregistered, so the refusal comes from the damage and not from a second registration.
    std::vector<uint8_t> damaged(CompiledImage().begin(), CompiledImage().begin() + 20);
    EXPECT_FALSE(plat::RegisterModuleResources(self, damaged.data(), damaged.size()));
}

} // namespace
