#!/usr/bin/env bash
# Renders every form of the program under Xvfb into docs/screenshots/ (one PNG per
# form, named by its object name; message boxes once per kind).
#
#   tools/screenshots.sh [--build-dir DIR] [--out DIR] [object name ...]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
out="$here/docs/screenshots"
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="$(realpath -m "$2")"; shift ;;
    --out) out="$(realpath -m "$2")"; shift ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) names+=("$1") ;;
  esac
  shift
done

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEM_BENCH=OFF
fi
cmake --build "$build" -j4 --target pem-form-shots pemdash_stage pemdash-smsweb

# A private copy of the staged folder, so the forms' logs and settings stay out of it.
work="$(mktemp -d /tmp/pem-shots.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cp -r "$build/pemdash/." "$work/"
mkdir -p "$out"

xvfb-run -a -s "-screen 0 1280x800x24" \
  env QT_QPA_PLATFORM=xcb "$build/Develop/Form/pem-form-shots" "$work" "$out" "${names[@]}"
