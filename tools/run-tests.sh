#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: tools/run-tests.sh [extra ctest arguments]
# Every phase prints its wall-clock and CPU time as it ends, and the whole
# table is printed again at the end (also when a phase fails).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

# --- phase timing -------------------------------------------------------------
clk_tck=$(getconf CLK_TCK)
phase_rows=()
run_start=$EPOCHREALTIME
# CPU seconds (user, system) used so far by the finished children of the shell
# whose phases are timed (the script, or the subshell that builds in the
# background); it is asked from a subshell of its own, hence the number kept.
timed_shell=$$
children_cpu() {
  local st
  read -r -a st < /proc/$timed_shell/stat
  # Fields 16 and 17 (cutime, cstime), counted after the ")" that ends the name.
  local rest=${st[*]}; rest=${rest##*) }
  read -r -a st <<<"$rest"
  echo "${st[13]} ${st[14]}"
}
phase_summary() {
  local rc=${1:-$?}
  echo
  echo "== Phase times ($(nproc) CPUs available):"
  printf '%-28s %9s %9s %9s\n' phase "wall s" "user s" "sys s"
  local r
  for r in "${phase_rows[@]}"; do echo "$r"; done
  local u s
  read -r u s < <(children_cpu)
  awk -v a="$run_start" -v b="$EPOCHREALTIME" -v u="$u" -v s="$s" -v t="$clk_tck" \
    'BEGIN{printf "%-28s %9.0f %9.0f %9.0f\n", "total", b-a, u/t, s/t}'
  [ "$rc" = 0 ] || echo "== stopped with status $rc ($(disk_free_mb) MB left free on the disk)"
}
trap phase_summary EXIT
# phase <name> <command...>: runs the command as one timed phase.
phase() {
  local name=$1; shift
  local t0=$EPOCHREALTIME u0 s0 u1 s1 row
  read -r u0 s0 < <(children_cpu)
  local rc=0
  "$@" || rc=$?
  read -r u1 s1 < <(children_cpu)
  row=$(awk -v n="$name" -v a="$t0" -v b="$EPOCHREALTIME" -v u=$((u1 - u0)) -v s=$((s1 - s0)) -v t="$clk_tck" \
    'BEGIN{printf "%-28s %9.0f %9.0f %9.0f", n, b-a, u/t, s/t}')
  [ "$rc" = 0 ] || row+="  (failed: $rc)"
  phase_rows+=("$row")
  echo "== phase $row"
  return "$rc"
}
# ------------------------------------------------------------------------------

# A run writes some 6 GB (three build trees and the tests' files), and a disk
# that fills up shows as tests failing at random: the space is looked at first,
# and told again at the end of a run that failed.
disk_free_mb() { df -Pm "$here" | awk 'NR == 2 { print $4 }'; }
free_mb=$(disk_free_mb)
if [ "$free_mb" -lt 2048 ]; then
  echo "== only $free_mb MB free on the disk of $here: a run needs about 6 GB; nothing was run" >&2
  exit 1
fi
[ "$free_mb" -ge 8192 ] || echo "== warning: only $free_mb MB free on the disk of $here; a run needs about 6 GB"

phase install bash tools/install-deps.sh

export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
# The trees' configuration, shared with the run command.
source "$here/tools/build-config.sh"
build=${PEM_BUILD_DIR:-build}
# PEM_JOBS: parallel build and test jobs (default: the CPUs this run may use).
jobs=${PEM_JOBS:-$(nproc)}
# PEM_TEST_JOBS: tests run at once. Most tests spend their time waiting on the
# simulator's timers and use under a third of a core, so a machine with fewer
# than eight CPUs still runs eight at a time (on two cores the main tests took
# 164 s at eight against 287 s at four, the same CPU seconds and no repeats).
test_jobs=${PEM_TEST_JOBS:-$(( jobs < 8 ? 8 : jobs ))}

# --- jobs in the background ----------------------------------------------------
# bg_start <name> <nice> <command...>: runs the command at the given niceness in
# a subshell of its own, its output in <build>-<name>.log and its phase rows in
# <build>-<name>.rows; the subshell's pid is left in bg_pid. Each job is a
# process group of its own, so a run that stops ends its jobs whole.
bg_pids=()
bg_start() {
  local name=$1 niceness=$2; shift 2
  local log="$here/$build-$name.log" rows="$here/$build-$name.rows"
  rm -f "$rows"
  set -m
  (
    timed_shell=$BASHPID
    [ "$niceness" = 0 ] || renice -n "$niceness" -p "$BASHPID" >/dev/null 2>&1 || true
    phase_rows=()
    trap - EXIT
    rc=0
    "$@" || rc=$?
    printf '%s\n' "${phase_rows[@]}" >"$rows"
    exit "$rc"
  ) >"$log" 2>&1 &
  bg_pid=$!
  set +m
  bg_pids+=("$bg_pid")
}
# Ends the background jobs not yet waited for (the run stopped early).
bg_stop_all() {
  local pid
  for pid in "${bg_pids[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
}
# Each test phase writes a JUnit report; at the end of the run the failed
# tests are named again, with the last lines of their output, below the table
# (where a reader of a long log looks first).
test_reports=()
report_failures() {
  local r
  for r in "${test_reports[@]}"; do
    [ -f "$r" ] || continue
    python3 "$here/tools/failed-tests.py" "$r" 40 || true
  done
}
on_exit() {
  local rc=$?
  bg_stop_all
  phase_summary "$rc"
  [ "$rc" = 0 ] || report_failures
}
# bg_end <name> <pid> <whole|tail> <note>: waits for the job, prints its log
# (all of it, or its last lines unless it failed) and adds its rows to the
# table, marked with the note. Returns the job's status.
bg_end() {
  local name=$1 pid=$2 show=$3 note=$4
  local log="$here/$build-$name.log" rows="$here/$build-$name.rows" rc=0 row
  wait "$pid" || rc=$?
  local p kept=()
  for p in "${bg_pids[@]}"; do [ "$p" = "$pid" ] || kept+=("$p"); done
  bg_pids=("${kept[@]}")
  echo "== $name ended with status $rc (log: $log):"
  if [ "$show" = whole ] || [ "$rc" != 0 ]; then cat "$log"; else tail -n 40 "$log"; fi
  if [ -f "$rows" ]; then
    while IFS= read -r row; do [ -z "$row" ] || phase_rows+=("$row  ($note)"); done <"$rows"
  fi
  return "$rc"
}
trap on_exit EXIT
# ------------------------------------------------------------------------------

# Sanitizer runs of the SDK's unit, sim and net tests (label "sanitize"):
# ThreadSanitizer and AddressSanitizer with UndefinedBehaviorSanitizer, each
# in a tree of its own without the benchmarks. The ThreadSanitizer tree also
# runs the tests of the GUI's own libraries that are listed in
# cmake/PemTest.cmake (label "sanitize-gui", target pem_gui_san_tests: core,
# database, service and form tests, the log writer's among them; Qt's own
# races are left out by tests/support/tsan-qt.supp), built after its SDK
# tests and run as a phase of their own. Any report fails the test.
# PEM_SANITIZE=0 leaves them out.
sanitizers=()
if [ "${PEM_SANITIZE:-1}" != 0 ]; then sanitizers=(thread address,undefined); fi
san_dir_of() { echo "$here/$build-san-${1%%,*}"; }
# gui_san <san>: true for the tree that also runs the GUI's tests.
gui_san() { [ "$1" = thread ]; }
# Only the tests labelled "sanitize" (and "sanitize-gui") run in a sanitizer
# tree: only they, what they link and the programs they start are built. A
# tree leaves a mark once its SDK tests are built, and another once its GUI
# tests are, so its tests can start while the next tree builds.
build_sanitizer_trees() {
  local san san_dir san_flags gui
  for san in "${sanitizers[@]}"; do
    san_dir=$(san_dir_of "$san")
    san_flags="-fsanitize=$san -fno-sanitize-recover=all -fno-omit-frame-pointer"
    gui=(-DPEM_GUI=OFF)
    if gui_san "$san"; then gui=(-DPEM_GUI=ON -DPEM_GUI_TEST_EXTRA_LABELS=sanitize-gui); fi
    phase "${san%%,*}san configure" cmake -S . -B "$san_dir" "${pem_checked_flags[@]}" "${gui[@]}" -DPEM_BENCH=OFF \
      -DPEM_SDK_TEST_EXTRA_LABELS=sanitize -DCMAKE_C_FLAGS="$san_flags" -DCMAKE_CXX_FLAGS="$san_flags" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$san" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=$san" || return
    phase "${san%%,*}san build" cmake --build "$san_dir" --target pem_sdk_tests -j"$jobs" || return
    touch "$san_dir/pem-tree-built"
  done
  # The GUI's tests after every tree's SDK tests: those start sooner.
  for san in "${sanitizers[@]}"; do
    gui_san "$san" || continue
    san_dir=$(san_dir_of "$san")
    phase "${san%%,*}san GUI build" cmake --build "$san_dir" --target pem_gui_san_tests -j"$jobs" || return
    touch "$san_dir/pem-gui-built"
  done
}
sanitizer_tests() {
  local san=$1 san_dir
  san_dir=$(san_dir_of "$san")
  export TSAN_OPTIONS="halt_on_error=1 die_after_fork=0" ASAN_OPTIONS="detect_leaks=1"
  # The leak check's tracer crashed scanning a thread's TLS blocks of the
  # dlopen'd SDK libraries (after the test had passed). Without TLS roots the
  # check only reports more, never less; the loader's own list is suppressed.
  export LSAN_OPTIONS="use_tls=0:suppressions=$here/tools/lsan.supp"
  export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1"
  phase "${san%%,*}san tests" ctest --test-dir "$san_dir" --output-on-failure -j"$test_jobs" \
    --output-junit pem-tests.xml --repeat until-pass:2 -L '^sanitize$'
}
# The GUI's tests of a tree (their TSAN_OPTIONS, with the Qt suppressions, come
# with each test's command).
sanitizer_gui_tests() {
  local san=$1 san_dir
  san_dir=$(san_dir_of "$san")
  phase "${san%%,*}san GUI tests" ctest --test-dir "$san_dir" --output-on-failure -j"$test_jobs" \
    --output-junit pem-gui-tests.xml --repeat until-pass:2 -L '^sanitize-gui$'
}

# The sanitizer trees are built from the start, in the background at the
# lowest priority (`renice 19`): the fuzz and main builds and the main tests
# get every CPU they ask for, and the sanitizer builds take what is left (the
# links and steps the main build waits on, and the main tests' waits on the
# simulator's timers). The phases overlap, so the total is less than the sum
# of the rows.
test_reports=("$here/$build/pem-tests.xml")
for san in "${sanitizers[@]}"; do
  test_reports+=("$(san_dir_of "$san")/pem-tests.xml")
  if gui_san "$san"; then test_reports+=("$(san_dir_of "$san")/pem-gui-tests.xml"); fi
done
rm -f "${test_reports[@]}"
san_build_pid=""
if [ "${#sanitizers[@]}" -gt 0 ]; then
  for san in "${sanitizers[@]}"; do rm -f "$(san_dir_of "$san")/pem-tree-built" "$(san_dir_of "$san")/pem-gui-built"; done
  bg_start san-build 19 build_sanitizer_trees
  san_build_pid=$bg_pid
fi

# The fuzz targets build with clang in a tree of their own; the main build runs
# a short pass of each as part of the tests.
fuzz_dir=""
main_rc=0
if command -v clang++ >/dev/null 2>&1; then
  fuzz_dir="$here/$build-fuzz"
  phase "fuzz configure" env CC=clang CXX=clang++ cmake -S . -B "$fuzz_dir" "${pem_checked_flags[@]}" \
    -DPEM_FUZZ=ON -DPEM_GUI=OFF -DPEM_BENCH=OFF || main_rc=$?
  [ "$main_rc" != 0 ] || phase "fuzz build" cmake --build "$fuzz_dir" --target pem_fuzzers -j"$jobs" || main_rc=$?
fi
# The SDK's tests run in both sanitizer trees; the main tree lists them only in a
# run without those trees (PEM_SANITIZE=0).
sdk_tests_in_main=ON
[ "${#sanitizers[@]}" = 0 ] || sdk_tests_in_main=OFF
[ "$main_rc" != 0 ] || phase "main configure" cmake -S . -B "$build" "${pem_main_flags[@]}" \
  -DPEM_FUZZ_BUILD_DIR="$fuzz_dir" -DPEM_SDK_TESTS=$sdk_tests_in_main || main_rc=$?
[ "$main_rc" != 0 ] || phase "main build" cmake --build "$build" -j"$jobs" || main_rc=$?
# A test that fails is run once more: a real fault fails twice, a test that
# lost a race with a loaded machine does not.
[ "$main_rc" != 0 ] || phase "main tests" ctest --test-dir "$build" --output-on-failure -j"$test_jobs" \
  --output-junit pem-tests.xml --repeat until-pass:2 "$@" || main_rc=$?

# Nothing waits for the sanitizer trees of a run that has already failed: the
# exit ends them.
[ "$main_rc" = 0 ] || exit "$main_rc"

# Each sanitizer tree's tests start once the main tests are done and the tree
# is built, at the normal priority, beside the next tree's build and beside
# each other (their tests wait on timers too); their output is printed whole
# when they end.
san_test_pids=()
for san in "${sanitizers[@]}"; do
  while [ ! -e "$(san_dir_of "$san")/pem-tree-built" ] && kill -0 "$san_build_pid" 2>/dev/null; do sleep 1; done
  [ -e "$(san_dir_of "$san")/pem-tree-built" ] || break
  bg_start "san-${san%%,*}-tests" 0 sanitizer_tests "$san"
  san_test_pids+=("$bg_pid")
done
# The GUI's tests of a tree start once its GUI tests are built, beside the
# SDK tests still running.
san_gui_pids=() san_gui_names=()
for san in "${sanitizers[@]}"; do
  gui_san "$san" || continue
  while [ ! -e "$(san_dir_of "$san")/pem-gui-built" ] && kill -0 "$san_build_pid" 2>/dev/null; do sleep 1; done
  [ -e "$(san_dir_of "$san")/pem-gui-built" ] || break
  bg_start "san-${san%%,*}-gui-tests" 0 sanitizer_gui_tests "$san"
  san_gui_pids+=("$bg_pid") san_gui_names+=("san-${san%%,*}-gui-tests")
done
rc=0
if [ -n "$san_build_pid" ]; then
  bg_end san-build "$san_build_pid" tail background || rc=$?
fi
i=0
for pid in "${san_test_pids[@]}"; do
  san=${sanitizers[$i]}; i=$((i + 1))
  bg_end "san-${san%%,*}-tests" "$pid" whole "beside other phases" || rc=$?
done
i=0
for pid in "${san_gui_pids[@]}"; do
  bg_end "${san_gui_names[$i]}" "$pid" whole "beside other phases" || rc=$?
  i=$((i + 1))
done
exit "$rc"
