// The registry file's text form: round trip, and damaged input refused without reading out of bounds.
#include "platform/registry.h"
#include "registry/store.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace plat::reg;

Tree Sample() {
    Tree t;
    Key& cu = t.roots[kCurrentUser];
    auto& sw = cu.subkeys["SOFTWARE"];
    sw = std::make_unique<Key>();
    sw->name = "Software";
    auto& q = sw->subkeys["青未了"];
    q = std::make_unique<Key>();
    q->name = "青未了";
    q->values[""] = {"", REG_SZ, std::string("宋体 \"quoted\" 100%\n\0", 20)};
    q->values["COUNT"] = {"Count", REG_DWORD, std::string("\x07\0\0\0", 4)};
    q->values["BLOB"] = {"Blob", REG_BINARY, std::string("\0\x01\xff", 3)};
    q->values["RAW"] = {"Raw", REG_SZ, "no terminator"};
    t.roots[kClassesRoot].values["X"] = {"x", REG_EXPAND_SZ, std::string("%MODULE%\0", 9)};
    return t;
}

TEST(RegistryStore, RoundTrip) {
    std::string text = Serialize(Sample());
    Tree back;
    std::string error;
    ASSERT_TRUE(Parse(text, &back, &error)) << error;
    EXPECT_EQ(Serialize(back), text);
    Key* q = Find(&back.roots[kCurrentUser], {"software", "青未了"});
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->values["RAW"].data, "no terminator");
    EXPECT_EQ(q->values[""].data.size(), 20u);
}

TEST(RegistryStore, DamageIsRefused) {
    const std::string good = Serialize(Sample());
    Tree t;
    std::string error;
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(Parse(good.substr(0, n), &t, &error)) << n;
    for (size_t i = 0; i < good.size(); ++i) {
        for (int bit : {0, 5, 7}) {
            std::string bad = good;
            bad[i] = char(bad[i] ^ (1 << bit));
            EXPECT_FALSE(Parse(bad, &t, &error)) << "byte " << i;
        }
    }
}

// Lines are judged by the grammar before the digest at the end is checked, so mutated lines reach the
// line parser itself: nothing crashes or reads out of bounds (run under the sanitizers too).
TEST(RegistryStore, MutatedLinesNeverCrashTheParser) {
    const std::string good = Serialize(Sample());
    const std::string body = good.substr(0, good.rfind("end "));
    std::mt19937 rng(1234);
    const char alphabet[] = "\"%\\\n key value sz dword hex:0 1 a F Z \x01\xff";
    Tree t;
    std::string error;
    for (int round = 0; round < 5000; ++round) {
        std::string m = body;
        int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits && !m.empty(); ++e) {
            size_t at = rng() % m.size();
            switch (rng() % 3) {
            case 0: m[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
            case 1: m.erase(at, 1 + rng() % 8); break;
            default: m.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
            }
        }
        EXPECT_FALSE(Parse(m + "end 0000000000000000\n", &t, &error));
        EXPECT_FALSE(error.empty());
    }
}

// Depth is bounded before any key is made: a 300,000-level key would overflow the stack freeing the tree.
TEST(RegistryStore, DeepOrLongKeyLinesAreRefused) {
    Tree t;
    std::string error;
    for (size_t levels : {size_t(600), size_t(300000)}) {
        std::string line = "key \"HKEY_CLASSES_ROOT";
        for (size_t i = 0; i < levels; ++i) line += "\\k";
        EXPECT_FALSE(Parse("orvane-registry 1\n" + line + "\"\n", &t, &error));
        EXPECT_NE(error.find("too deep"), std::string::npos) << error;
    }
    std::string name(kMaxKeyPath + 1, 'n');
    EXPECT_FALSE(Parse("orvane-registry 1\nkey \"HKEY_CLASSES_ROOT\\" + name + "\"\n", &t, &error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
    name.pop_back();
    std::string ok = "orvane-registry 1\nkey \"HKEY_CLASSES_ROOT\\" + name + "\"\n";
    Parse(ok, &t, &error);
    EXPECT_NE(error.find("no end line"), std::string::npos) << error;
}

// "誠" (D5 5C) ends in the separator's byte: it is one name, not a name and a separator.
TEST(RegistryStore, SplitsPathsByCharacters) {
    EXPECT_EQ(SplitPath("Software\\誠\\a\\\\b\\"), (std::vector<std::string>{"Software", "誠", "a", "b"}));
}

} // namespace
