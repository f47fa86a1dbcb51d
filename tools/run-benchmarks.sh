#!/bin/bash
# Runs every benchmark of a build tree once, in a short form, and fails when one
# exits with a non-zero code or reports an error (Google Benchmark exits 0 after a
# benchmark skipped with an error). The figures are not the point: the documented
# runs in docs/performance.md take longer forms. About 7 minutes on 4 cores.
#
#   tools/run-benchmarks.sh [build folder, default build] [log folder, default a new one in /tmp]
set -u
build=${1:-build}
logs=${2:-$(mktemp -d /tmp/pem-benchmarks.XXXXXX)}
mkdir -p "$logs"
failed=0
while read -r program; do
    name=$(basename "$program")
    case $name in
    # The references the benchmarks start themselves.
    bench_gui_minimal_window | bench_gui_minimal_ussd | bench_gui_form_window) continue ;;
    esac
    start=$(date +%s)
    PEM_REST_BENCH_SECONDS=20 PEM_AT_BENCH_REPS=41 timeout 900 "$program" --benchmark_min_time=0.05 >"$logs/$name.log" 2>&1
    code=$?
    verdict=ok
    if [ $code -ne 0 ]; then
        verdict="exit code $code"
    elif grep -q "ERROR OCCURRED" "$logs/$name.log"; then
        verdict="$(grep -c "ERROR OCCURRED" "$logs/$name.log") benchmark(s) reported an error"
    fi
    [ "$verdict" = ok ] || failed=1
    echo "$name: $verdict ($(($(date +%s) - start)) s)"
done < <(find "$build/bench" -mindepth 2 -maxdepth 2 -type f -executable -name 'bench_*' | sort)
echo "logs: $logs"
exit $failed
