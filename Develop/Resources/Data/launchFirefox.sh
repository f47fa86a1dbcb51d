#!/bin/sh
# Opens one URL (the only argument) in the user's browser.
[ $# -eq 1 ] || exit 2
exec xdg-open "$1"
