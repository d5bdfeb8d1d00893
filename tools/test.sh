#!/usr/bin/env bash
# Installs what is missing, builds, runs every test, then the engine tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j8
ctest --test-dir build --output-on-failure -j8
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZALVEK_SANITIZE=ON
cmake --build build-asan -j8 --target zalvek_engine_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ./build-asan/zalvek_engine_tests
