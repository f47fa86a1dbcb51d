#!/bin/sh
# pem-drop-arg.sh <argument> <command...>: runs the command with the first argument
# equal to <argument> left out. The header check's compiler launcher uses it to put
# another compiler in place of the one the build configured.
drop=$1
shift
dropped=
for a; do
  shift
  if [ -z "$dropped" ] && [ "$a" = "$drop" ]; then
    dropped=1
  else
    set -- "$@" "$a"
  fi
done
exec "$@"
