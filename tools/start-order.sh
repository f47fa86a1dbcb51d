#!/bin/bash
# Writes Develop/start-order.txt and sdk/start-order.txt: the functions of the programs
# and of the SDK libraries that run from the start to the rest, which their links place
# side by side (Develop/CMakeLists.txt, cmake/PemSdkLibrary.cmake).
# Each edition runs once under callgrind on its own Xvfb against the simulated modem
# (standard profile), from a fresh copy of its folder, its window shown, for a while
# at rest; then tools/start-order.py merges what ran. Run it again when the start
# changes much; a list that lags behind the code only places less of it.
#   tools/start-order.sh [--build-dir DIR] [--seconds N]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build"
seconds=45
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="$(realpath -m "$2")"; shift ;;
    --seconds) seconds="$2"; shift ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
  shift
done
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 1; }

work="$(mktemp -d /tmp/pem-start-order.XXXXXX)"
pids=()
cleanup() {
  set +e
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

display=":$(( 300 + RANDOM % 200 ))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
sleep 1
if command -v trayer >/dev/null; then
  DISPLAY="$display" trayer --edge top --align right --widthtype request --height 24 > "$work/trayer.log" 2>&1 &
  pids+=($!)
fi
root="$work/root"
mkdir -p "$root/dev" "$root/var/run" "$root/etc/ppp"
exec 3> >(exec "$build/tools/modemsim/pem-modemsim" --root "$root" \
  --profile "$here/tools/modemsim/profiles/standard.ini" > "$work/modemsim.log" 2>&1)
for _ in $(seq 50); do grep -q '^ready' "$work/modemsim.log" 2>/dev/null && break; sleep 0.1; done

outputs=()
sdk_outputs=()
for program in pemdash-base pemdash-r19k pemdash; do
  folder="$work/$program"
  mkdir -p "$folder"
  # The program's own file is linked hard: it takes its folder from its own path.
  for entry in "$build/$program"/*; do
    case "$(basename "$entry")" in
      Log|OvDb) ;;
      Config|Data) cp -r "$entry" "$folder/" ;;
      "$program") ln "$entry" "$folder/" 2>/dev/null || cp "$entry" "$folder/" ;;
      *) ln -s "$entry" "$folder/" ;;
    esac
  done
  echo "$program under callgrind for $seconds s"
  env DISPLAY="$display" PEM_SYSROOT="$root" PEMDASH_SDK_DIR="$build/lib" QTWEBENGINE_DISABLE_SANDBOX=1 \
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/$program.cg" \
    "$folder/$program" > "$work/$program.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  sleep "$seconds"
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -s "$work/$program.cg" ]; then
    outputs+=("$program=$work/$program.cg")
    sdk_outputs+=("PemSdk.so,PemVousb.so,PemDevManager.so,PemCodec.so=$work/$program.cg")
  else
    echo "$program left no profile (see $work/$program.log)" >&2
  fi
done
echo quit >&3
"$here/tools/start-order.py" "$here/Develop/start-order.txt" "${outputs[@]}"
"$here/tools/start-order.py" "$here/sdk/start-order.txt" "${sdk_outputs[@]}"
