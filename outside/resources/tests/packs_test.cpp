// The generated packs hold every resource the system looks up in them, each well formed: the style
// libraries, the picture library, the head-icon library and the table control's compiled-in resources.
#include <platform/gdi_image.h>
#include <platform/windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Selects which loader ExpectHeld uses. The enum is this test's own, apart from the generator's,
// so a new kind needs an entry here and a case in the switch below.
enum class Kind { Bitmap, Icon, String, Wave };

// One expected resource. A nonzero id wins over the name; with id 0 the name must not be null,
// since ExpectHeld builds a std::string from it. String entries need an id, because LoadString
// takes numbers only.
struct Name {
    Kind kind;
    int id; // or 0 with a name
    const char* name;
};

// A failed load is recorded but does not end the test: the null handle goes back to the caller and
// the lookups that follow still run. The caller frees the handle it gets.
HMODULE Open(const std::string& file) {
    std::string path = std::string(PACK_DIR) + "\\" + file;
    HMODULE m = LoadLibrary(path.c_str());
    EXPECT_TRUE(m) << plat::LastResourceError();
    return m;
}

// Finds the resource and checks that it makes what it is meant to be.
void ExpectHeld(HMODULE m, const Name& n, const std::string& where) {
    // MAKEINTRESOURCE puts the number in the pointer itself, so this value cannot be read as text
    // when an id is used. The label for failures is therefore built from n.id or n.name instead.
    LPCSTR name = n.id ? MAKEINTRESOURCE(n.id) : n.name;
    std::string what = where + " " + (n.id ? std::to_string(n.id) : std::string(n.name));
    switch (n.kind) {
    case Kind::Bitmap: {
        HBITMAP b = LoadBitmap(m, name);
        EXPECT_TRUE(b) << what;
        if (b) DeleteObject(b);
        break;
    }
    case Kind::Icon: {
        HICON i = LoadIcon(m, name);
        EXPECT_TRUE(i) << what;
        if (i) DestroyIcon(i);
        break;
    }
    case Kind::String: {
        char buf[256];
        // LoadString returns the count of characters copied, so an empty string fails here just as
        // a missing one does.
        EXPECT_GT(LoadString(m, UINT(n.id), buf, sizeof buf), 0) << what;
        break;
    }
    case Kind::Wave: {
        // "WAVE" is a named resource type without a loader of its own in the Windows API, hence
        // the find, load and lock steps.
        HRSRC r = FindResource(m, name, "WAVE");
        // ASSERT leaves only this function, so the loop in the calling test goes on to its next
        // resource.
        ASSERT_TRUE(r) << what;
        const void* data = LockResource(LoadResource(m, r));
        EXPECT_TRUE(plat::PlaySoundBytes(data, SizeofResource(m, r), SND_ASYNC | SND_MEMORY)) << what;
        break;
    }
    }
}

// What the client, the table window, the table control and the score board look up by name.
const Name kStyleLibrary[] = {
    {Kind::Bitmap, 0, "CARDS_LARGE"},   {Kind::Bitmap, 0, "CARDS_SMALL"},   {Kind::Bitmap, 0, "CARDS_BACK"},
    {Kind::Bitmap, 0, "TABLE_BK2"},     {Kind::Bitmap, 0, "IDB_LISTLEFT"},  {Kind::Bitmap, 0, "IDB_LISTMID"},
    {Kind::Bitmap, 0, "IDB_LISTRIGHT"}, {Kind::Wave, 0, "IDW_SEND"},        {Kind::Wave, 0, "IDW_ISYOU"},
    {Kind::Wave, 0, "IDW_FAIL"},        {Kind::Wave, 0, "IDW_ONLINE"},      {Kind::Wave, 0, "IDW_OFFLINE"},
    {Kind::Wave, 0, "IDW_ADV"},         {Kind::Wave, 0, "IDW_FINDMESSAGE"},
};
// String 1311 is also the head-icon library's base name, which a test below turns into a path.
const Name kPictureLibrary[] = {{Kind::String, 1311, nullptr}};
// These are looked up in the test's own module rather than a pack. The ids have gaps, such as 215,
// 219 and 222, so the list can't be replaced by a range.
const Name kTableControl[] = {
    {Kind::Icon, 202, nullptr},  {Kind::Icon, 203, nullptr},   {Kind::Icon, 204, nullptr},
    {Kind::Icon, 205, nullptr},  {Kind::Icon, 206, nullptr},   {Kind::Icon, 207, nullptr},
    {Kind::Icon, 208, nullptr},  {Kind::Icon, 209, nullptr},   {Kind::Icon, 210, nullptr},
    {Kind::Icon, 211, nullptr},  {Kind::Icon, 212, nullptr},   {Kind::Icon, 213, nullptr},
    {Kind::Icon, 214, nullptr},  {Kind::Icon, 216, nullptr},   {Kind::Icon, 217, nullptr},
    {Kind::Icon, 218, nullptr},  {Kind::Icon, 220, nullptr},   {Kind::Icon, 221, nullptr},
    {Kind::Icon, 223, nullptr},  {Kind::Icon, 253, nullptr},   {Kind::Icon, 254, nullptr},
    {Kind::Icon, 255, nullptr},  {Kind::Icon, 256, nullptr},   {Kind::Icon, 420, nullptr},
    {Kind::Icon, 421, nullptr},  {Kind::Bitmap, 280, nullptr}, {Kind::Bitmap, 281, nullptr},
    {Kind::Wave, 0, "IDW_PING"},
};

TEST(GeneratedPacks, StyleLibrariesHoldCardsTableListAndSounds) {
    for (const char* file : {"landres01.dll", "landres11.dll", "landres21.dll"}) {
        HMODULE m = Open(file);
        for (const Name& n : kStyleLibrary) ExpectHeld(m, n, file);
        // Face sheets are 13 x 5 cells.
        for (auto [name, w, h] : {std::tuple{"CARDS_LARGE", 71, 96}, std::tuple{"CARDS_SMALL", 48, 64}}) {
            // The sheet is loaded again because ExpectHeld checks only that it loads. CARDS_LARGE
            // must be 13 * 71 = 923 by 5 * 96 = 480 pixels, CARDS_SMALL 624 by 320.
            HBITMAP b = LoadBitmap(m, name);
            // Zeroed so that a failed GetObject gives sizes of 0, which fail the comparisons.
            BITMAP bm{};
            GetObject(b, sizeof bm, &bm);
            EXPECT_EQ(bm.bmWidth, 13 * w) << name;
            EXPECT_EQ(bm.bmHeight, 5 * h) << name;
            DeleteObject(b);
        }
        FreeLibrary(m);
    }
}

TEST(GeneratedPacks, PictureLibraryNamesTheHeadIconLibraryThatHoldsItsIcons) {
    HMODULE picture = Open("picture11.dll");
    for (const Name& n : kPictureLibrary) ExpectHeld(picture, n, "picture11.dll");
    char name[32];
    // ASSERT, because the path below is built from this name. The text is copied into the local
    // buffer, so the library can be freed straight after.
    ASSERT_GT(LoadString(picture, 1311, name, sizeof name), 0);
    FreeLibrary(picture);
    // "%s\\%s\\%s%c.dll": the folder, "room", the library name and a letter.
    std::string file = std::string("room\\") + name + "a.dll";
    HMODULE heads = Open(file);
    char count[8];
    ASSERT_GT(LoadString(heads, 1, count, sizeof count), 0);
    // The count is stored as text, and atoi gives 0 for text that is not a number, which the next
    // check rejects. A count of "12" means icons IDI_0 to IDI_11.
    int n = std::atoi(count);
    EXPECT_GT(n, 0);
    for (int i = 0; i < n; ++i) {
        std::string icon = "IDI_" + std::to_string(i);
        ExpectHeld(heads, {Kind::Icon, 0, icon.c_str()}, file);
    }
    FreeLibrary(heads);
}

TEST(GeneratedPacks, TableControlsOwnResourcesAreCompiledIn) {
    for (const Name& n : kTableControl) ExpectHeld(plat::ThisModule(), n, "compiled-in");
}

} // namespace
