#!/usr/bin/env bash
# Builds Zarn Calculator with every test and benchmark, and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each step's start, in seconds since this command began: where CI's time goes.
step() { printf '== [%4d s] %s\n' "$SECONDS" "$*"; }

bash scripts/install-deps.sh g++ cmake make qt6-base-dev libgl-dev libxcb1-dev \
  fonts-dejavu-core fonts-liberation2 fonts-urw-base35 \
  libgtest-dev libbenchmark-dev libfast-float-dev locales clang-14 libclang-rt-14-dev \
  xvfb xauth x11-utils xdotool xclip libxtst-dev python3 desktop-file-utils appstream \
  dbus-daemon at-spi2-core python3-pyatspi qt6-translations-l10n qt6-gtk-platformtheme \
  git clang-format-14 clang-tidy-14

# The manual page's generator, and the tools that build, check, install and
# purge the Debian package.
bash scripts/install-deps.sh scdoc build-essential debhelper lintian man-db

step "formatting check"
# Every C++ file in the layout of .clang-format, before anything is built.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror

# The locale tests need a locale whose decimal separator is a comma.
if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
  if [[ $(id -u) -eq 0 ]]; then
    localedef -i pt_BR -f UTF-8 pt_BR.UTF-8
  else
    echo "The locale pt_BR.UTF-8 is missing; its tests will be skipped. Generate it with:" >&2
    echo "  sudo localedef -i pt_BR -f UTF-8 pt_BR.UTF-8" >&2
  fi
fi

step "native build and tests"
# Optimised as released, without debug information: on two cores it would
# nearly double the builds of this command.
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_WARNINGS_AS_ERRORS=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build build/test -j "$(nproc)"
ctest --test-dir build/test --output-on-failure -j "$(nproc)"

step "clang-tidy, in the background"
# clang-tidy (.clang-tidy) over the program's own sources, with the compile
# database of the build above. It takes minutes on two cores, so it runs at
# the lowest priority beside the steps below, on the time they leave idle
# (the emulated and desktop checks' waits, the package's installs); its
# verdict is read at the end. The tests' sources would take several minutes
# more: the README gives the command for them.
nice -n 19 run-clang-tidy-14 -quiet -j "$(nproc)" -p build/test "^$PWD/(calc|ui)/[^/]*\.cpp\$" \
  >build/test/clang-tidy.log 2>&1 &
tidy_run=$!
trap 'kill "$tidy_run" 2>/dev/null || true' EXIT

step "other processors under qemu-user"
# Other processors under qemu-user: the calculation tests cross-built for arm64
# and for s390x (big-endian), each with the differential of calc-probe against
# the native one above; the arm64 build also takes the window, its Qt tests and
# the desktop check. GoogleTest comes from Debian's sources. No debug
# information: on two cores it would nearly double these builds.
bash scripts/install-deps.sh qemu-user googletest g++-aarch64-linux-gnu g++-s390x-linux-gnu \
  qt6-base-dev:arm64 libgl-dev:arm64 libxcb1-dev:arm64
for target in aarch64 s390x; do
  window=OFF
  [[ $target == aarch64 ]] && window=ON
  cmake -S . -B "build/cross-$target" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$target-linux-gnu.cmake" \
    -DZARN_BUILD_UI=$window -DZARN_WARNINGS_AS_ERRORS=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" \
    -DZARN_NATIVE_PROBE="$PWD/build/test/tests/calc-probe" >/dev/null
  cmake --build "build/cross-$target" -j "$(nproc)"
  # The checks of the session's end, the settings portal, the accessibility
  # bus and the GTK theme drive host services around the native program; the
  # emulated window runs its own Qt tests and the desktop check, but for the
  # three long random and large-input runs, which take minutes under the
  # emulator and exercise no processor-specific code (they run natively and
  # under the sanitizers above; ctest without -E runs them here too).
  ctest --test-dir "build/cross-$target" --output-on-failure -j "$(nproc)" \
    -E '^(desktop[.](session|accessibility|gtk_theme)|ui[.](settings_portal|monkey|field_input|out_of_memory)_test)$'

  echo "$target: $(grep '^probe differential' "build/cross-$target/Testing/Temporary/LastTest.log")"
done

step "sanitizers on the software unit"
# The whole test suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# (valgrind cannot judge x87 code); any report fails its test. This build runs
# on the software floating-point unit, the one of every processor but x86-64:
# one build checks both the sanitizers and that unit (its checks compare it
# with the x87 unit), where a build of its own would add minutes on two cores;
# the x87 unit has the build above.
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# Line tables only, enough for a report to name the file and line.
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_WARNINGS_AS_ERRORS=ON \
  -DZARN_BUILD_BENCHMARKS=OFF -DZARN_SOFTWARE_UNIT=ON "-DCMAKE_CXX_FLAGS=$sanitizers" \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build/sanitize -j "$(nproc)"
# A failure here still lets the fuzz runs below go ahead; the script fails at the end.
robustness_failed=0
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt \
  ctest --test-dir build/sanitize --output-on-failure -j "$(nproc)" || robustness_failed=1

step "fuzzing"
# Each fuzz target for 60 seconds, side by side, from its seed corpus; new
# inputs go to the build tree, not to the repository's corpus. Each target
# also runs its input on the software unit and compares it with the x87 unit.
CXX=clang++-14 cmake -S fuzz -B build/fuzz >/dev/null
cmake --build build/fuzz -j "$(nproc)"
declare -A fuzz_run
for target in parse_operand format_result commands; do
  mkdir -p "build/fuzz/runs/$target"
  build/fuzz/${target}_fuzz -max_total_time=60 -max_len=8192 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/runs/$target-" "build/fuzz/runs/$target" "fuzz/corpus/$target" \
    >"build/fuzz/runs/$target.log" 2>&1 &
  fuzz_run[$target]=$!
done
for target in "${!fuzz_run[@]}"; do
  log="build/fuzz/runs/$target.log"
  if wait "${fuzz_run[$target]}"; then
    echo "fuzz $target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)"
  else
    robustness_failed=1
    echo "fuzz $target FAILED; its input is in build/fuzz/runs/$target-*" >&2
    tail -n 40 "$log" >&2
  fi
done

step "Debian package"
# The Debian package: built from a copy of the tree with its own headless test
# run, its files and lintian checked, and as root installed, used and purged.
bash scripts/package-check.sh

step "clang-tidy's verdict"
checks_failed=0
if ! wait "$tidy_run"; then
  checks_failed=1
  sed 's/\x1b\[[0-9;]*m//g' build/test/clang-tidy.log | grep -E -A3 'error:|warning:' >&2 || true
  echo "clang-tidy found faults; its whole output is in build/test/clang-tidy.log" >&2
fi

step "done"
exit $((robustness_failed | checks_failed))
