#!/bin/sh
# Plays the game in a real window on a virtual X server with the X pointer: the opening
# and the title by clicks, through the station's galaxy map and stage list into stage
# 1-1, fighters built from the build bar, pause and resume, double speed and back. The
# window is resized to a shape with bars at the sides on the way, so every later click
# goes through the window-to-design mapping of a scaled window. Each step waits for the
# trace line that proves it; time is real, the waits generous.
#   check-window-mouse.sh PROGRAM WORKDIR
# Skipped (status 77) without xvfb-run or xdotool. With xwd and netpbm, pictures of the
# window at each step are left in WORKDIR/pictures.
set -u

fail() { echo "FAIL: $*"; exit 1; }

if [ "${1:-}" != --inside ]; then
  program=$1 work=$2
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed (scripts/install-deps adds it): skipped"; exit 77; }
  done
  rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
  # A save past the tutorial battle, the station's guide and the speed button's step.
  "$program" --headless --frames 1 --clock 1700000000 --writable-dir "$work/data" >/dev/null 2>&1 ||
    fail "cannot make the save"
  for key in tutorial1 tutorial2 tutorial3 tutorial4; do
    sed -i "s/^\( *\"$key\": \)[-0-9]*/\11/" "$work/data/settings.json"
    grep -q "\"$key\": 1\b" "$work/data/settings.json" || fail "no setting $key in the save"
  done
  # See check-screenshot.sh for the display and the bus.
  exec env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}" \
    xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" --inside "$program" "$work"
fi

program=$2 work=$3
trace=$work/trace
pictures=$work/pictures
mkdir -p "$pictures"
: >"$trace"
# The engine's clock moves one frame time per frame: the battle goes by frames, the
# window by real time.
"$program" --writable-dir "$work/data" --clock 1700000000 --trace "$trace" >"$work/log" 2>&1 &
pid=$!
stop() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
trap stop EXIT
die() {
  stop; trap - EXIT
  echo "--- log"; tail -n 20 "$work/log"; echo "--- trace"; tail -n 5 "$trace"
  fail "$*"
}

mark() { wc -l <"$trace"; }
# Waits up to SECONDS (default 20) for a frame line after line FROM on which the awk
# condition COND holds, and keeps it in $found (no subshell, so a failure ends the
# run). COND sees frame and scene, and on battle lines state, clock, money and own
# (live own units). "expect" prints the line too.
wait_until() {
  cond=$1 from=$2 seconds=${3:-20}
  tries=$((seconds * 10))
  while [ "$tries" -gt 0 ]; do
    line=$(tail -n +"$((from + 1))" "$trace" | awk '
      $1 == "F" && NF >= 3 {
        frame = $2 + 0; scene = $3; state = clock = money = own = -1
        for (i = 4; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] + 0 }
        if (NF > 3) { state = v["state"]; clock = v["clock"]; money = v["money"]; own = v["own"] }
        if ('"$cond"') { print; exit }
      }')
    [ -n "$line" ] && { found=$line; return 0; }
    kill -0 "$pid" 2>/dev/null || die "the game quit while waiting for: $cond"
    sleep 0.1
    tries=$((tries - 1))
  done
  die "no frame line where $cond within $seconds s"
}
expect() { wait_until "$@"; printf '%s\n' "$found"; }
# Waits until N more frames have run: the game's animations go by frames, so a busy
# machine only makes the wait longer.
frames() {
  now=$(tail -n 50 "$trace" | awk '$1 == "F" { f = $2 } END { print f + 0 }')
  wait_until "frame >= $now + $1" "$(mark)" 30
}
# A value of the last battle line: field NAME (state, clock, money, own) or the frame.
last() {
  tail -n 200 "$trace" | awk -v want="$1" '$1 == "F" && $3 == "battle" {
    if (want == "frame") { got = $2; next }
    for (i = 4; i <= NF; i++) { split($i, kv, "="); if (kv[1] == want) got = kv[2] + 0 } }
    END { print got }'
}

wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || die "no window"

# Design points (640 x 1136, origin bottom left) to window pixels (origin top left): the
# design is shown whole, scaled to fit and centred, with bars on the long side.
to_window() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    dw = 640; dh = 1136; s = w / dw; if (h / dh < s) s = h / dh
    printf "%d %d\n", (w - dw * s) / 2 + x * s, h - ((h - dh * s) / 2 + y * s) }'
}
# A click as a hand makes it, held for a few frames...
click() {
  set -- $(to_window "$1" "$2")
  xdotool mousemove --window "$wid" "$1" "$2" mousedown 1 sleep 0.15 mouseup 1
}
# ... and a quick one, whose press and release may come in the same frame.
quick_click() {
  set -- $(to_window "$1" "$2")
  xdotool mousemove --window "$wid" "$1" "$2" click 1
}
shot() {
  command -v xwd >/dev/null 2>&1 && command -v xwdtopnm >/dev/null 2>&1 || return 0
  # From the screen: the window's own visual has a colour map that the converter misreads.
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xwd -silent -root | xwdtopnm 2>/dev/null | pnmcut -left "$X" -top "$Y" -width "$WIDTH" -height "$HEIGHT" |
    pnmtopng >"$pictures/$1.png" 2>/dev/null
}
step() { echo "- $*"; }

step "the opening, then the title by a click"
wait_until 'scene == "opening"' 0
shot opening
at=$(mark); click 320 500
expect 'scene == "title"' "$at"
frames 10; shot title
step "the title's click leads to the station"
at=$(mark); click 320 500
expect 'scene == "station"' "$at" 30
frames 30
step "the window made wider than the design: bars at the sides"
xdotool windowsize "$wid" 720 900
frames 15; shot galaxy-wide
xdotool getwindowgeometry "$wid" | grep -q "Geometry: 720x900" || die "the window was not resized"
step "the first galaxy's stage list, and stage 1's start"
click 146 542
frames 60; shot stages
at=$(mark); click 497 936
wait_until 'scene == "loading"' "$at"
expect 'scene == "battle" && state == 1' "$at" 40
frames 15; shot battle

step "the gatherer and the gun fighter from the build bar"
# The stage's own collectors are out by the battle's second second.
wait_until 'scene == "battle" && clock >= 2' "$at"
money=$(last money) own=$(last own)
at=$(mark); quick_click 203 95
expect "scene == \"battle\" && money <= $money - 50" "$at"
money=$(last money)
at=$(mark); quick_click 300 95
expect "scene == \"battle\" && money <= $money - 100" "$at"
expect "scene == \"battle\" && own >= $own + 2" "$at" 30
shot builds

step "the map dragged, and a press let go outside the window"
shot before-drag
set -- $(to_window 320 800)
xdotool mousemove --window "$wid" "$1" "$2" mousedown 1
for y in 750 700 650 600 550 500; do
  set -- $(to_window 320 $y); xdotool mousemove --window "$wid" "$1" "$2" sleep 0.05
done
xdotool mouseup 1
frames 30; shot after-drag
set -- $(to_window 320 300)
xdotool mousemove --window "$wid" "$1" "$2" mousedown 1 sleep 0.1 mousemove 5 5 sleep 0.1 mouseup 1
frames 15
money=$(last money)
at=$(mark); quick_click 203 95
expect "scene == \"battle\" && money <= $money - 50" "$at"

step "pause: the pause window, the battle stands still"
at=$(mark); click 590 749
wait_until 'scene == "battle" && state == 2' "$at"
frames 30; shot paused
clock=$(last clock)
frames 45
[ "$(last state)" = 2 ] && [ "$(last clock)" = "$clock" ] || die "the paused battle ran on"
step "back to the battle from the pause window"
at=$(mark); click 320 539
expect "scene == \"battle\" && state == 1 && clock >= $clock + 2" "$at"
frames 15; shot resumed

# The battle clock counts whole seconds: at double speed one of them takes 15 frames.
frames_per_second() {
  from=$(mark)
  wait_until 'scene == "battle"' "$from"
  c=$(printf '%s\n' "$found" | awk '{ split($5, kv, "="); print kv[2] }')
  wait_until "scene == \"battle\" && clock >= $c + 1" "$from"
  f1=$(printf '%s\n' "$found" | awk '{ print $2 }')
  wait_until "scene == \"battle\" && clock >= $c + 2" "$from"
  f2=$(printf '%s\n' "$found" | awk '{ print $2 }')
  n=$((f2 - f1))
}
step "double speed"
click 590 679
frames 5; shot double-speed
frames_per_second
[ "$n" -ge 14 ] && [ "$n" -le 16 ] || die "at double speed a battle second took $n frames"
step "back to normal speed"
click 590 679
frames 5
frames_per_second
[ "$n" -ge 29 ] && [ "$n" -le 31 ] || die "at normal speed a battle second took $n frames"
shot normal-speed

step "stopped: the game saves on leaving"
kill -TERM "$pid"
wait "$pid"; rc=$?
trap - EXIT
[ "$rc" -eq 0 ] || { tail -n 20 "$work/log"; fail "the game exited with $rc"; }
scenes=$(awk '$1 == "F" && $3 != "transition" && $3 != prev { printf "%s%s", sep, $3; sep = " "; prev = $3 }' "$trace")
[ "$scenes" = "opening title loading station loading battle" ] || fail "the scenes ran in the order '$scenes'"
tail -n 1 "$trace" | grep -qx 'E [0-9]* 27' || fail "no save on leaving"
echo "ok: $(grep -c '^F ' "$trace") frames in the window"
