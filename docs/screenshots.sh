#!/usr/bin/env bash
# Makes docs/velmo.png and docs/veditor.png from the real programs in build/.
#
# Each program starts under xvfb-run (a virtual X display with a black background
# and no window manager) with fresh, empty data and runtime folders, so it seeds
# its data folder from build/VEditor Data as on a first start. Velmo is sent F2
# ("Новое задание") and mouse clicks with xdotool to show a question. docs/grab-screen.cpp, a small
# Qt program built here, then grabs the display and crops it to the window.
# The programs themselves have no command line and no hidden switches.
#
# Needs: a build (./run.sh or scripts/build.sh), xvfb, xauth, xdotool, qt6-base-dev.
# The question Velmo shows is drawn at random: run it again for another one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for program in velmo veditor; do
  [ -x "$build/$program" ] || { echo "$build/$program is missing: build first" >&2; exit 1; }
done
g++ -std=c++20 -fPIC -O1 "$top/docs/grab-screen.cpp" -o "$work/grab-screen" \
    $(pkg-config --cflags --libs Qt6Gui)

# shoot PROGRAM ACTIONS OUT.png: ACTIONS are xdotool commands run on the program's
# window (its id stands for %w) before the grab.
shoot() {
  local program=$1 actions=$2 out=$3
  mkdir -p "$work/$program/data" "$work/$program/run"
  chmod 700 "$work/$program/run"
  XDG_DATA_HOME="$work/$program/data" XDG_RUNTIME_DIR="$work/$program/run" \
  xvfb-run -a -s "-screen 0 1280x900x24 -br" bash -c '
    program=$1 actions=$2 grab=$3 out=$4
    QT_QPA_PLATFORM=xcb "$program" &
    pid=$!
    window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
    sleep 2
    while IFS= read -r action; do
      [ -n "$action" ] || continue
      xdotool ${action//%w/$window}
      sleep 1
    done <<< "$actions"
    QT_QPA_PLATFORM=xcb "$grab" "$out"
    kill "$pid"
    wait "$pid" || true' _ "$build/$program" "$actions" "$work/grab-screen" "$out"
}

# Velmo: choose the seventh list (shapes, mostly with pictures) in the list selector,
# start a task with F2 and press the show-answers button in the middle of the board.
velmo_actions='windowfocus --sync %w
mousemove --window %w 470 20 click 1
key Down Down Down Down Down Down Return
key F2
mousemove --window %w 389 439 click 1
mousemove --window %w 760 520'
shoot velmo "$velmo_actions" "$top/docs/velmo.png"
shoot veditor "" "$top/docs/veditor.png"
echo "Saved docs/velmo.png and docs/veditor.png"
