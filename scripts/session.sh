#!/usr/bin/env bash
# A session: an X server with the PM desktop, a few PM and X programs spread over several desks
# of a 3 by 3 desktop, and Zevrindo with its hook library. Ends everything it started when
# Zevrindo ends or the script is interrupted (Ctrl+C).
#   scripts/session.sh [--xvfb] [--screenshot FILE [--notebook]]
# The X server is a nested Xephyr window when DISPLAY is set, Xvfb otherwise (or with --xvfb).
# Zevrindo runs from build/session/, a copy beside the build, so its ZEVRINDO.INI lives there
# ($ZEVRINDO_BUILD instead of build/ when set);
# on its first start it shows boxes for you to answer.
# --screenshot FILE runs the session on Xvfb with a fresh configuration, answers the first-start
# boxes, closes the settings notebook that the first start opens, writes a PNG of the screen to
# FILE once the pager shows, and ends; with --notebook the picture shows the notebook open.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${ZEVRINDO_BUILD:-$root/build}"  # another build directory may be given
bin="$build/bin"
use_xvfb=0
shot=""
notebook=0
while [ $# -gt 0 ]; do
  case "$1" in
    --xvfb) use_xvfb=1 ;;
    --screenshot) [ $# -ge 2 ] || { echo "--screenshot needs a file name" >&2; exit 2; }
                  shot=$(realpath -m -- "$2"); use_xvfb=1; shift ;;
    --notebook) notebook=1 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done
for program in Zevrindo zevrindo.so pmdesktop pmsample; do
  [ -e "$bin/$program" ] || { echo "$bin/$program is missing: build first (scripts/build.sh)" >&2; exit 1; }
done
[ -z "$shot" ] || [ -x "$bin/pmxshot" ] || { echo "$bin/pmxshot is missing" >&2; exit 1; }

# Where Zevrindo runs: build/session for a session of your own (the configuration stays
# between sessions), build/session-shot, emptied first, for a screenshot (so the first start
# is shown).
if [ -n "$shot" ]; then
  session="$build/session-shot"
  rm -rf "$session"
else
  session="$build/session"
fi
mkdir -p "$session/logs"
# A new copy is written beside the old file and renamed over it, never copied into it: a PM
# program still running has the old hook library mapped, and rewriting that file in place
# would change the code under its feet.
replace_file() {
  local name tmp
  name=$(basename "$1")
  tmp="$2/.$name.new.$$"
  cp -f "$1" "$tmp" && mv -f "$tmp" "$2/$name"
}
replace_file "$bin/Zevrindo" "$session"
replace_file "$bin/zevrindo.so" "$session"

pids=()
cleanup() {
  trap - EXIT INT TERM
  # Newest first: Zevrindo, then the programs, the X server last.
  local i p
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    p=${pids[i]}
    kill "$p" 2>/dev/null || continue
    for _ in $(seq 30); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$p" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The X server reports the display it took on a file descriptor.
dispfile="$session/logs/display"
: >"$dispfile"
if [ -n "${DISPLAY:-}" ] && [ "$use_xvfb" -eq 0 ]; then
  echo "Starting a nested X server (Xephyr) in a window on $DISPLAY"
  setsid Xephyr -displayfd 3 -screen 1024x768 -nolisten tcp -title "Zevrindo session" \
    3>"$dispfile" >"$session/logs/xserver.log" 2>&1 &
else
  echo "Starting a virtual X server (Xvfb)"
  setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp +extension XTEST \
    3>"$dispfile" >"$session/logs/xserver.log" 2>&1 &
fi
pids+=($!)
for _ in $(seq 100); do grep -q '[0-9]' "$dispfile" && break; sleep 0.1; done
num=$(tr -dc '0-9' <"$dispfile")
[ -n "$num" ] || { echo "the X server did not start:" >&2; cat "$session/logs/xserver.log" >&2; exit 1; }
export DISPLAY=":$num"
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
echo "Session on DISPLAY=$DISPLAY (logs in $session/logs)"

# start NAME PROGRAM ARGS...: runs a program in the background, its output in logs/NAME.log,
# in a session of its own so that Ctrl+C reaches only this script and Zevrindo, and cleanup
# ends the rest in order.
start() {
  local name=$1
  shift
  setsid "$@" >"$session/logs/$name.log" 2>&1 &
  pids+=($!)
}
# wait_for TITLE: until a window named TITLE exists (at most 10 seconds). A screenshot of a
# session that lacks one of its windows is no use: then the script ends with an error.
wait_for() {
  for _ in $(seq 100); do xwininfo -name "$1" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "no window \"$1\" appeared (logs in $session/logs)" >&2
  [ -z "$shot" ] || exit 1
}

start pmdesktop "$bin/pmdesktop"
wait_for Desktop

# The screen is the top-left desk; the desks to its right lie at x 1024 and 2048, the rows
# below it 768 and 1536 pixels further down. PM positions count from the bottom-left corner
# (y up), X geometries from the top-left corner (y down).
start sample "$bin/pmsample" "PM Sample" --pos 300 380 360 220
start notes "$bin/pmsample" "Notes on the right" --pos 1300 330 400 240
start below "$bin/pmsample" "Notes below" --pos 320 -520 380 220
start corner "$bin/pmsample" "Far corner" --pos 2350 -1250 360 220
start clock xclock -geometry 150x150+780+60 -title "Clock"
start clock2 xclock -geometry 140x140+2250+150 -title "Clock on the far right"
start term xterm -geometry 80x24+1250+430 -T "Terminal on the right"
start term2 xterm -geometry 70x20+1400+1000 -T "Terminal below right"
start term3 xterm -geometry 70x20+240+1700 -T "Terminal at the bottom"
for title in "PM Sample" "Notes on the right" "Notes below" "Far corner" "Clock" "Terminal on the right"; do
  wait_for "$title"
done

cd "$session"
if [ -n "$shot" ]; then
  ./Zevrindo >"$session/logs/zevrindo.log" 2>&1 &
  pids+=($!)
  if [ "$notebook" = 1 ]; then
    last=(wait "Zevrindo Settings" settle 700 shot "$shot")
  else
    last=(wait "Zevrindo Settings" key Escape gone "Zevrindo Settings" class Zevrindo settle 700 shot "$shot")
  fi
  "$bin/pmxshot" --timeout 30000 \
    answer "About Zevrindo" \
    answer $'New INI file created\nConfigure settings through the notebook' \
    "${last[@]}"
  echo "Screenshot written to $shot"
else
  echo "Zevrindo runs; close it (or press Ctrl+C here) to end the session."
  # In the background, so that a signal to this script ends the session at once.
  ./Zevrindo &
  pids+=($!)
  wait $! || true
fi
