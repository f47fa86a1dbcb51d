#!/bin/sh
# Plays one sound file on the default sound device; the file is the only argument.
exec aplay -q -- "$1"
