#!/usr/bin/env bash
# Installs what is missing, builds a Release tree and runs every test, then builds a second tree
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test there too, then builds
# the phone configuration and runs its bridge, touch and GLES tests. (The fuzz targets replay their
# seed corpora as tests in the first two trees; scripts/fuzz.sh fuzzes them.)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
# One compiler cache for the trees: the phone tree differs from the Release tree in a few files, so
# it builds from the cache. Paths are hashed relative to the checkout, so every tree shares it.
export CCACHE_DIR="$PWD/build/ccache" CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The suite runs real sockets, real windows and real processes, many at once on what may be a
# loaded 2-core machine: a test that fails gets one more try. Its failed output still shows in the
# log (--output-on-failure); a test that fails twice fails the run.
retry=(--repeat until-pass:2)

echo "== Release build and tests"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOXSAND_WERROR=ON "${cache[@]}"
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure "${retry[@]}" -j "$jobs"

echo "== Sanitizer build (address, undefined) and tests"
# -O1 -g1: enough optimisation for the tests to run briskly, line tables for the reports.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" -DVOXSAND_WERROR=ON \
  -DVOXSAND_SANITIZE=ON -DVOXSAND_BENCH=OFF "${cache[@]}"
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure "${retry[@]}" -j "$jobs"

echo "== Phone build (OpenGL ES only, touch controls, Android bridge) and its tests"
cmake -S . -B build/mobile -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOXSAND_WERROR=ON -DVOXSAND_MOBILE=ON \
  -DVOXSAND_BENCH=OFF "${cache[@]}"
# Only the programs and the test binaries of those tests.
cmake --build build/mobile -j "$jobs" --target voxsand voxsand-bots screenshot_tests jni_tests android_tests touch_tests
# The bridge (JNI against a real JVM, rewards, incoming calls, stored settings, ad objects), the
# touch controls, and the pictures drawn through GLES (the world, the touch controls).
phone_tests='^(JniBridge|RewardRegistry|IncomingCalls|StoredSettingsFile|AdObjectsTest|WatchVideoTest|TouchJoystick|TouchOnAHost)\.'
phone_tests+='|^ScreenshotTest\.(ShowsTheWorldAroundTheHostsPlayerThroughGles|TheTouchControlsShowWithTouchAndOnlyThen)$'
ctest --test-dir build/mobile --output-on-failure "${retry[@]}" -j "$jobs" -R "$phone_tests"
