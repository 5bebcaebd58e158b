// The registry-script interpreter: a script either fails to parse and changes nothing, or registers and
// unregisters; nothing crashes. The registry is a file of its own in memory-backed storage.
#include "fuzz_main.h"
#include "platform/com.h"

#include <cstdlib>
#include <unistd.h>

namespace {

// Both passes get this one table, so %MODULE% expands to the same path when registering and when
// unregistering.
const plat::ScriptReplacement kModule[] = {{"MODULE", "/opt/lib/libthing.so"}};

// The view covers the raw input without a copy, so a script may hold NUL bytes and has no
// terminator. Only a script that registered with S_OK is run again to unregister, against the keys
// it has just written.
void Run(const uint8_t* data, size_t size) {
    std::string_view script(reinterpret_cast<const char*>(data), size);
    if (plat::UpdateRegistryFromScript(script, true, kModule) == S_OK)
        plat::UpdateRegistryFromScript(script, false, kModule);
}

// A valid script to mutate from, with nested keys, NoRemove, ForceRemove, Delete and the s, d and
// b value kinds. The Note text reads as: it's 100% done.
fuzz::Seeds MakeSeeds() {
    std::string s = "HKCR\n{\n    Sample.Thing.1 = s 'Thing Class'\n    {\n        CLSID = s '{1}'\n    }\n"
                    "    NoRemove CLSID\n    {\n        ForceRemove {1} = s 'Thing'\n        {\n"
                    "            InprocServer32 = s '%MODULE%'\n            {\n"
                    "                val ThreadingModel = s 'Apartment'\n            }\n"
                    "            val Count = d '12'\n            val Bytes = b '0aff'\n        }\n    }\n"
                    "    Delete Sample.Stale\n}\nHKCU\n{\n    NoRemove Software\n    {\n"
                    "        val Note = s 'it''s 100%% done'\n    }\n}\n";
    return {{"script.rgs", fuzz::Input(s.begin(), s.end())}};
}

} // namespace

int main(int argc, char** argv) {
    // The process id gives fuzzers running side by side a registry each.
    std::string dir = "/dev/shm/orvane-fuzz-" + std::to_string(getpid());
    // Set before Main starts running inputs; the final 1 replaces a value inherited from the
    // environment.
    setenv("ORVANE_REGISTRY", (dir + "/registry").c_str(), 1);
    int rc = fuzz::Main(argc, argv, Run, MakeSeeds);
    // The files go first, since rmdir removes only an empty directory.
    unlink((dir + "/registry").c_str());
    unlink((dir + "/registry.lock").c_str());
    rmdir(dir.c_str());
    return rc;
}
