#!/bin/bash
# Builds the test build (clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# the libFuzzer targets) and runs every test under a virtual display where no
# display is set.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug \
  -DMARROWIN_TESTS=ON -DMARROWIN_SANITIZE=ON -DMARROWIN_FUZZ=ON -DMARROWIN_BENCH=ON
cmake --build build-test -j"$jobs"
# The physics tests again in the shipped build (the README's build: the
# default compiler, Release), where the fast step must still match the
# described one bit for bit; only their program is built there.
cmake -S . -B build-release-test -DCMAKE_BUILD_TYPE=Release -DMARROWIN_TESTS=ON >/dev/null
cmake --build build-release-test -j"$jobs" --target test_physics
SDL_AUDIODRIVER=dummy build-release-test/tests/test_physics --gtest_brief=1
# Leaks are checked (the default on Linux); the pixel tests' program turns it off.
# The libraries' own leaks are suppressed for every program, the game included.
export ASAN_OPTIONS=abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan-suppressions.txt
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  display=:$(( 90 + RANDOM % 400 ))
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  sleep 1
fi
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
cd build-test && ctest --output-on-failure -j"$jobs"
