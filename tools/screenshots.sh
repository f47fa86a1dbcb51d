#!/usr/bin/env bash
# Renders every form of the program under Xvfb into docs/screenshots/ (one PNG per
# form, named by its object name; message boxes once per kind), and every form again
# as each edition builds it (its registry and its staged folder) into
# docs/screenshots/R19K/ and docs/screenshots/Quenta/. A window that expands is also
# rendered expanded (<name>-expanded.png).
#
#   tools/screenshots.sh [--build-dir DIR] [--out DIR] [--edition base|r19k|quenta] [object name ...]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
out="$here/docs/screenshots"
editions=(base r19k quenta)
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="$(realpath -m "$2")"; shift ;;
    --out) out="$(realpath -m "$2")"; shift ;;
    --edition) editions=("$2"); shift ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) names+=("$1") ;;
  esac
  shift
done

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEM_BENCH=OFF
fi

for edition in "${editions[@]}"; do
  case "$edition" in
    base) shots=pem-form-shots; folder=pemdash-base; dest="$out" ;;
    r19k) shots=pem-form-shots-r19k; folder=pemdash-r19k; dest="$out/R19K" ;;
    quenta) shots=pem-form-shots-quenta; folder=pemdash; dest="$out/Quenta" ;;
    *) echo "unknown edition: $edition (base, r19k or quenta)" >&2; exit 2 ;;
  esac
  cmake --build "$build" -j4 --target "$shots" "${folder}_stage" pemdash-web

  # A private copy of the staged folder, so the forms' logs and settings stay out of it.
  work="$(mktemp -d /tmp/pem-shots.XXXXXX)"
  cp -r "$build/$folder/." "$work/"
  cp "$build/pemdash/pemdash-web.so" "$work/" 2>/dev/null || true
  mkdir -p "$dest"
  status=0
  xvfb-run -a -s "-screen 0 1280x800x24" \
    env QT_QPA_PLATFORM=xcb "$build/Develop/Form/$shots" "$work" "$dest" "${names[@]}" || status=$?
  rm -rf "$work"
  [ "$status" -eq 0 ] || exit "$status"
done
