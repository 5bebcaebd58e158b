// The registry file's reader. The input is the file without its end line, which is added with the right
// digest, so the fuzzer reaches past the digest check; what parses must write back as it was read.
#include "fuzz_main.h"
#include "platform/registry.h"
#include "registry/store.h"

#include <cinttypes>
#include <string_view>

namespace {

using namespace plat::reg;

std::string WithEndLine(std::string text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    char end[32];
    std::snprintf(end, sizeof end, "end %016" PRIx64 "\n", h);
    return text + end;
}

void Run(const uint8_t* data, size_t size) {
    std::string text = WithEndLine(std::string(reinterpret_cast<const char*>(data), size));
    Tree tree;
    std::string error;
    if (!Parse(text, &tree, &error)) return;
    std::string again = Serialize(tree);
    Tree back;
    fuzz::Check(Parse(again, &back, &error), "a written file reads back");
    fuzz::Check(Serialize(back) == again, "a file read back writes the same");
}

fuzz::Seeds MakeSeeds() {
    std::string text = "orvane-registry 1\n"
                       "key \"HKEY_CURRENT_USER\\Software\\qortix\\insound\"\n"
                       "value \"\" sz \"1\"\n"
                       "value \"Count\" dword 12\n"
                       "value \"Blob\" hex:3 0a0b0c\n"
                       "key \"HKEY_CLASSES_ROOT\\CLSID\\{X}\\InprocServer32\"\n"
                       "value \"ThreadingModel\" expand_sz \"%25MODULE%25 \xD5\\\"\n";
    return {{"registry", fuzz::Input(text.begin(), text.end())}};
}

} // namespace

int main(int argc, char** argv) {
    return fuzz::Main(argc, argv, Run, MakeSeeds);
}
