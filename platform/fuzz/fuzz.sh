#!/usr/bin/env bash
# fuzz.sh TARGET [SECONDS]   TARGET: registry, image, wave or regscript (default 600 seconds)
# Builds the fuzz targets with afl++'s GCC plugin (clang cannot build our sources: it has no GBK execution
# charset) into build-fuzz/, writes the target's seeds and runs afl-fuzz on it. Crashes are kept under
# build-fuzz/findings/TARGET/. Needs the afl++ package (and gcc's plugin headers it depends on).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
target=${1:?usage: fuzz.sh registry|image|wave|regscript [seconds]}
seconds=${2:-600}
if ! command -v afl-g++ >/dev/null; then
    echo "fuzz.sh: afl++ not found (apt-get install afl++)" >&2
    exit 1
fi
# The plugin refuses a GCC build other than the one it was made with; the assembler instrumentation
# (afl-g++) works with any.
cc=afl-gcc-fast cxx=afl-g++-fast
if ! echo 'int main() {}' | AFL_QUIET=1 afl-g++-fast -x c++ - -o /dev/null 2>/dev/null; then
    echo "fuzz.sh: afl's GCC plugin does not load with this GCC; using afl-g++" >&2
    cc=afl-gcc cxx=afl-g++
fi
build=$root/build-fuzz
CC=$cc CXX=$cxx cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target "platform_${target}_fuzz"
seeds=$build/seeds/$target
findings=$build/findings/$target
mkdir -p "$seeds" "$findings"
"$build/fuzz/platform_${target}_fuzz" --seeds "$seeds"
export ORVANE_DISPLAY=headless ORVANE_SOUND=off AFL_SKIP_CPUFREQ=1 AFL_NO_UI=1
exec afl-fuzz -V "$seconds" -i "$seeds" -o "$findings" -- "$build/fuzz/platform_${target}_fuzz"
