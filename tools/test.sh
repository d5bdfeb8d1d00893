#!/usr/bin/env bash
# Installs what is missing, builds, runs every test, then runs every test suite again (engine,
# client and process tests, the program itself included) under AddressSanitizer with leak
# detection and UndefinedBehaviorSanitizer.
# Build and test jobs: JOBS if set, else one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZALVEK_SANITIZE=ON -DZALVEK_BENCHMARKS=OFF
cmake --build build-asan -j"$jobs"
# A sanitizer report ends the process with exit code 86, which no test expects, so a report
# fails the test also where the program is expected to exit with 1.
sanitizer_exit=exitcode=86
ASAN_OPTIONS="detect_leaks=1:$sanitizer_exit" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:$sanitizer_exit" \
LSAN_OPTIONS="suppressions=$PWD/tools/leak-suppressions.txt:print_suppressions=0" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"
