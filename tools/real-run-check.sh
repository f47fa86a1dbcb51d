#!/usr/bin/env bash
# Checks that this user can run pemdash against the machine's own modem, before the
# run starts, and says what is missing. What a real run touches:
#   - the modem's serial ports, /dev/<role>ttyUSB<n> (roles at, extat, modem, diag,
#     voice): read and write; their group (dialout on Debian) gives it
#   - /var/run/fennoDaemon.pid (one program at a time), /var/run/PemAtChannel.lock and
#     /var/run/PemAtChannel_Diag.lock (one command at a time on a port),
#     /var/run/pemdash-pppd.pid: created and written
#   - dial-up: pppd is started (/usr/sbin/pppd, or PEM_PPPD; set-uid root, run by the
#     members of its group, dip on Debian) with the files the SDK writes in /etc/ppp
#     (options, chap-secrets, pap-secrets, chat-kvisp), and /etc/resolv.conf is replaced
#     with the link's name servers (a new file renamed into /etc)
# Two ways to have them: run as root, or give the user these rights.
# Exit status: 0 when everything is there, 1 when something is missing (listed).
# PEM_SYSROOT, when set, prefixes every system path (as in the SDK).
#
#   tools/real-run-check.sh
set -uo pipefail

sysroot="${PEM_SYSROOT:-}"
user="$(id -un 2>/dev/null || id -u)"
missing=()
rights=()

# A file the run creates or writes: the file when it is there, else its folder.
can_write() {
  local file="$sysroot$1"
  if [ -e "$file" ] || [ -L "$file" ]; then
    [ -w "$file" ] && [ ! -L "$file" ]
  else
    [ -w "$(dirname "$file")" ]
  fi
}

in_group() {
  id -nG 2>/dev/null | tr ' ' '\n' | grep -qx "$1"
}

# The serial ports, through their role links.
ports=()
for role in at extat modem diag voice; do
  for link in "$sysroot/dev/${role}ttyUSB"*; do
    [ -e "$link" ] && ports+=("$link")
  done
done
port_group=dialout
if [ ${#ports[@]} -eq 0 ]; then
  missing+=("no modem: no AT port $sysroot/dev/atttyUSB<n> (is the modem plugged in, and its driver's role links made?)")
else
  port_group="$(stat -L -c %G "${ports[0]}" 2>/dev/null || echo dialout)"
  for port in "${ports[@]}"; do
    if [ ! -r "$port" ] || [ ! -w "$port" ]; then
      missing+=("read and write access to $port (owner $(stat -L -c %U:%G "$port" 2>/dev/null), mode $(stat -L -c %a "$port" 2>/dev/null))")
    fi
  done
fi
if [ "$(id -u)" -ne 0 ] && ! in_group "$port_group"; then
  rights+=("membership of group $port_group, which owns the serial ports: sudo usermod -aG $port_group $user (then log in again)")
fi

for file in /var/run/fennoDaemon.pid /var/run/PemAtChannel.lock /var/run/PemAtChannel_Diag.lock /var/run/pemdash-pppd.pid; do
  can_write "$file" || missing+=("the right to create and write $sysroot$file (the lock folder $sysroot/var/run)")
done

for file in /etc/ppp/options /etc/ppp/chap-secrets /etc/ppp/pap-secrets /etc/ppp/chat-kvisp; do
  can_write "$file" || missing+=("the right to write $sysroot$file (dial-up's options, secrets and chat script)")
done
# The resolver file is replaced whole: a new file is renamed into its folder.
[ -w "$sysroot/etc" ] || missing+=("the right to replace $sysroot/etc/resolv.conf (write access to $sysroot/etc; dial-up sets the name servers there)")

pppd="${PEM_PPPD:-/usr/sbin/pppd}"
if [ ! -e "$pppd" ]; then
  missing+=("$pppd, which dial-up starts (Debian package ppp)")
elif [ "$(id -u)" -ne 0 ]; then
  pppd_group="$(stat -c %G "$pppd" 2>/dev/null)"
  if [ ! -u "$pppd" ]; then
    missing+=("$pppd is not set-uid root: only root can bring a link up with it")
  elif [ ! -x "$pppd" ] || ! in_group "$pppd_group"; then
    rights+=("membership of group $pppd_group, which may start $pppd: sudo usermod -aG $pppd_group $user")
  fi
fi

missing+=("${rights[@]}")
if [ ${#missing[@]} -eq 0 ]; then
  echo "The real modem run has what it needs."
  exit 0
fi
{
  echo "The real modem run cannot start as $user; missing:"
  for item in "${missing[@]}"; do echo "  - $item"; done
  if [ "$(id -u)" -ne 0 ]; then
    echo "Either run it as root (sudo tools/run-pemdash.sh --real), or give $user the rights"
    echo "above (see \"With a real modem\" in README.md)."
  fi
} >&2
exit 1
