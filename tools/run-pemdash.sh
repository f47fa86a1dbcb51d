#!/usr/bin/env bash
# Builds and starts pemdash. By default against the modem simulator (standard
# profile, SIM PIN 1234) in a temporary system root; with --real against this
# machine's own modem. Without a display it runs under Xvfb and takes a screenshot.
# With the simulator and where the machine allows it (root), the run has a network
# namespace of its own: Connect dials the simulated modem through the stand-in pppd,
# whose ppp0 lives only in that namespace, so the machine's own network is never
# touched. Without one the connect page says why no link can come up.
#
#   tools/run-pemdash.sh [--real] [--once] [--edition E] [--build-dir DIR]
#     --real        use the machine's modem (/dev, /etc/ppp, /var/run as they are);
#                   tools/real-run-check.sh says first what this user lacks for it
#     --edition     the program to run: quenta (the shipped pemdash, default), r19k
#                   (pemdash-r19k) or base (pemdash-base, the base forms alone)
#     --once        quit after the first screenshot (headless runs only)
#     --build-dir   build folder (default: build)
#   PEMDASH_JOBS   parallel build jobs (default: all processors but one)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
real=0
once=0
edition=quenta
build="$here/build"
while [ $# -gt 0 ]; do
  case "$1" in
    --real) real=1 ;;
    --once) once=1 ;;
    --edition) edition="$2"; shift ;;
    --build-dir) build="$(realpath -m "$2")"; shift ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

case "$edition" in
  quenta) program=pemdash ;;
  r19k) program=pemdash-r19k ;;
  base) program=pemdash-base ;;
  *) echo "unknown edition: $edition (quenta, r19k or base)" >&2; exit 2 ;;
esac

# A real run needs rights to the modem's ports, the lock folder and dial-up's files:
# what is missing is said before anything is built or started.
if [ "$real" -eq 1 ]; then
  "$here/tools/real-run-check.sh" || exit 1
fi

# Inside the network namespace (second pass) everything is built already.
if [ -z "${PEMDASH_RUN_NETNS:-}" ]; then
  "$here/tools/install-deps.sh"

  # The main tree as the test command configures it (tools/build-config.sh): one
  # build serves both commands, whichever runs first.
  source "$here/tools/build-config.sh"
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" "${pem_main_flags[@]}"
  fi
  cmake --build "$build" -j"${PEMDASH_JOBS:-$(nproc --ignore=1 2>/dev/null || echo 2)}" \
    --target "$program" PemSdk PemDevManager PemCodec PemVousb pem-modemsim pem-pppd-standin

  # The simulator run goes on in a network namespace of its own when it can have one.
  if [ "$real" -eq 0 ] && unshare --net true 2>/dev/null; then
    args=(--build-dir "$build" --edition "$edition")
    [ "$once" -eq 1 ] && args+=(--once)
    exec env PEMDASH_RUN_NETNS=1 unshare --net -- "$0" "${args[@]}"
  fi
fi

program_dir="$build/$program"
work="$(mktemp -d /tmp/pemdash-run.XXXXXX)"
sim_pid=""
xvfb_pid=""
app_pid=""

cleanup() {
  set +e
  [ -n "$app_pid" ] && kill -TERM "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  if [ -n "$sim_pid" ]; then
    echo quit >&3 2>/dev/null
    exec 3>&-
    wait "$sim_pid" 2>/dev/null
  fi
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work/root"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export PEMDASH_SDK_DIR="$build/lib"
# The test hook drives the whole program: never on in a user's run, whatever the
# caller's environment holds.
unset PEMDASH_TEST_HOOK
if [ "$real" -eq 0 ]; then
  root="$work/root"
  mkdir -p "$root/dev" "$root/var/run" "$root/etc/ppp"
  export PEM_SYSROOT="$root"
  { cat "$here/tools/modemsim/profiles/standard.ini"; printf '\n[sim]\npin = 1234\n[ports]\nvoice = 3\n'; } > "$work/modem.ini"
  # Calls need a sound device; the simulated modem's voice goes to a silent one here
  # (this machine may have no sound card). With --real the machine's own is used.
  cat > "$work/alsa.conf" <<'ALSA'
# The demo run's sound device: silence in, nothing out.
pcm.!default {
  type null
}
ALSA
  export ALSA_CONFIG_PATH="$work/alsa.conf"
  mkfifo "$work/sim.in"
  "$build/tools/modemsim/pem-modemsim" --root "$root" --profile "$work/modem.ini" \
    < "$work/sim.in" > "$work/modemsim.log" 2>&1 &
  sim_pid=$!
  exec 3> "$work/sim.in"
  for _ in $(seq 100); do
    grep -q '^ready' "$work/modemsim.log" 2>/dev/null && break
    kill -0 "$sim_pid" 2>/dev/null || { cat "$work/modemsim.log" >&2; exit 1; }
    sleep 0.1
  done
  echo "Simulated modem (SIM PIN 1234) under $root; its log: $work/modemsim.log"
  printf '# system options\nlock\n' > "$root/etc/ppp/options"
  if [ -n "${PEMDASH_RUN_NETNS:-}" ]; then
    # Dial-up through the stand-in pppd: it runs the real chat program against the
    # simulated modem port and brings up ppp0 in this namespace only.
    ip link set lo up
    export PEM_PPPD="$build/tools/pppd-standin/pem-pppd-standin"
    echo "Own network namespace: Connect brings up ppp0 through the stand-in pppd ($PEM_PPPD)."
  else
    # No namespace: no link may come up, for it would change this machine's network.
    export PEM_PPPD=/bin/false
    export PEMDASH_NO_LINK_REASON="No data link in this demo: it needs a network namespace of its own (run as root), so that connecting never changes this computer's network."
    echo "No network namespace of its own (needs root): Connect stays off; the connect page says why."
  fi
else
  unset PEM_SYSROOT ALSA_CONFIG_PATH
  echo "Using this machine's modem and sound device."
fi

headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  display=":$(( 90 + RANDOM % 100 ))"
  # Only the holder of this run's fresh cookie may connect: the authority file lives in
  # the run's own folder (0700), so another local user can neither look nor type.
  export XAUTHORITY="$work/Xauthority"
  ( umask 077; : > "$XAUTHORITY" )
  xauth -q -f "$XAUTHORITY" add "$display" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
  Xvfb "$display" -auth "$XAUTHORITY" -screen 0 1280x800x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  echo "No display: running under Xvfb on $DISPLAY (its cookie in $XAUTHORITY)."
fi

# Lines of the network service's first mapping tell that the modem is up; the day's
# log may hold lines of an earlier run, so only new ones count.
count_ready() { cat "$program_dir"/Log/Service*.log 2>/dev/null | grep -c 'getNetworkInfo PLMN=' || true; }
ready_before="$(count_ready)"

"$program_dir/$program" > "$work/pemdash.out" 2>&1 &
app_pid=$!
echo "$program started (pid $app_pid); program folder $program_dir, logs in $program_dir/Log"

if [ "$headless" -eq 1 ]; then
  # The screenshot once the modem has started and the network is shown (or after 30 s).
  for _ in $(seq 300); do
    [ "$(count_ready)" -gt "$ready_before" ] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  shot="$work/pemdash.png"
  import -display "$DISPLAY" -window root "$shot"
  echo "Screenshot: $shot"
  if [ "$once" -eq 1 ]; then
    kill -TERM "$app_pid"
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    echo "$program ended with exit code $status"
    exit "$status"
  fi
  echo "Press Ctrl-C to stop."
fi

status=0
wait "$app_pid" || status=$?
app_pid=""
echo "$program ended with exit code $status"
exit "$status"
