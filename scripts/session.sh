#!/usr/bin/env bash
# A session: an X server with the PM desktop, a few PM and X programs spread over several desks,
# and Zevrindo. Ends everything it started when Zevrindo ends or the script is interrupted.
#   scripts/session.sh [--xvfb] [--screenshot FILE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/bin"
use_xvfb=0
shot=""
while [ $# -gt 0 ]; do
  case "$1" in
    --xvfb) use_xvfb=1 ;;
    --screenshot) shot="$2"; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM

# The X server: a nested Xephyr window when there is a display to show it on, Xvfb otherwise.
exec {fd}<> <(:)
dispfile=$(mktemp)
if [ -n "${DISPLAY:-}" ] && [ "$use_xvfb" -eq 0 ]; then
  echo "Starting a nested X server (Xephyr) on $DISPLAY"
  Xephyr -displayfd 3 -screen 1024x768 -nolisten tcp 3>"$dispfile" &
else
  echo "Starting a virtual X server (Xvfb)"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dispfile" &
fi
pids+=($!)
for _ in $(seq 100); do [ -s "$dispfile" ] && break; sleep 0.1; done
num=$(tr -dc '0-9' < "$dispfile")
rm -f "$dispfile"
[ -n "$num" ] || { echo "the X server did not start" >&2; exit 1; }
export DISPLAY=":$num"
echo "Session on DISPLAY=$DISPLAY"

start() { "$@" >/dev/null 2>&1 & pids+=($!); }
wait_for() { # title
  for _ in $(seq 100); do xwininfo -name "$1" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 0
}

[ -x "$bin/pmdesktop" ] && { start "$bin/pmdesktop"; wait_for Desktop; }
# Programs on several desks of a 3 by 3 desktop (the screen is one desk).
[ -x "$bin/pmsample" ] && start "$bin/pmsample" "PM Sample" --pos 120 380 360 240
[ -x "$bin/pmsample" ] && start "$bin/pmsample" "Notes on the right" --pos 1200 300 400 260
start xclock -geometry 160x160+600+80 -title "Clock"
start xterm -geometry 80x24+-900+200 -T "Terminal on the left"
start xterm -geometry 70x20+200+900 -T "Terminal below"

if [ -x "$bin/Zevrindo" ]; then
  cd "$bin"
  if [ -n "$shot" ]; then
    ./Zevrindo & zpid=$!
    pids+=($zpid)
    wait_for Zevrindo
    xwd -root -silent | convert xwd:- "$shot" 2>/dev/null || true
  else
    ./Zevrindo || true
  fi
else
  echo "Zevrindo is not built yet; the session runs until you press Ctrl+C."
  wait
fi
