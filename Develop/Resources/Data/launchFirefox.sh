#!/bin/sh
# Opens one URL (the only argument) in the user's browser. Ends within two seconds,
# leaving the browser running: 0 when it started, non-zero when none could be started.
[ $# -eq 1 ] || exit 2
command -v xdg-open >/dev/null 2>&1 || exit 3
xdg-open "$1" >/dev/null 2>&1 &
opener=$!
tries=0
while [ "$tries" -lt 20 ]; do
  if ! kill -0 "$opener" 2>/dev/null; then
    wait "$opener"
    exit $?
  fi
  sleep 0.1
  tries=$((tries + 1))
done
exit 0
