#!/bin/sh
# Plays one alert sound, the file given as the only argument, on the default sound
# device. Quiet and harmless where no player or no sound card is present.
[ $# -eq 1 ] && [ -f "$1" ] || exit 0
if command -v aplay >/dev/null 2>&1; then
  exec aplay -q -- "$1" >/dev/null 2>&1
fi
if command -v paplay >/dev/null 2>&1; then
  exec paplay -- "$1" >/dev/null 2>&1
fi
exit 0
