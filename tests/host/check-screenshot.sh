#!/bin/sh
# Runs the host for 30 frames with --screenshot and checks the PNG it leaves behind:
# exit status 0, a PNG signature, and the expected size in pixels.
#   check-screenshot.sh [--xvfb] PROGRAM WORKDIR WIDTH HEIGHT [HOST OPTIONS...]
# Without --xvfb the host runs --headless; with it, in a window on a virtual X server
# (skipped with status 77 when xvfb-run is not installed).
set -u
xvfb=0
if [ "${1:-}" = --xvfb ]; then xvfb=1; shift; fi
program=$1 work=$2 width=$3 height=$4
shift 4

fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
shot=$work/shot.png
if [ "$xvfb" = 1 ]; then
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed (scripts/install-deps adds it): the window test is skipped"
    exit 77
  fi
  # -a takes a free display number, so a desktop session or a parallel run is no bother.
  # The virtual server has no session bus; without "disabled:" the bus library tries to
  # launch one for SDL's screensaver call, and leaks on the way.
  env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --frames 30 --writable-dir "$work/data" --screenshot "$shot" "$@"
else
  "$program" --headless --frames 30 --writable-dir "$work/data" --screenshot "$shot" "$@"
fi
rc=$?
[ "$rc" -eq 0 ] || fail "the host exited with $rc"
[ -s "$shot" ] || fail "no screenshot at $shot"

signature=$(od -An -tx1 -N8 "$shot" | tr -d ' \n')
[ "$signature" = 89504e470d0a1a0a ] || fail "$shot is not a PNG (starts with $signature)"
# The IHDR chunk's width and height: big-endian, right after the signature and chunk header.
set -- $(od -An -tu1 -j16 -N8 "$shot")
w=$(( ($1 << 24) | ($2 << 16) | ($3 << 8) | $4 ))
h=$(( ($5 << 24) | ($6 << 16) | ($7 << 8) | $8 ))
[ "$w" -eq "$width" ] && [ "$h" -eq "$height" ] || fail "the screenshot is ${w}x${h}, expected ${width}x${height}"
echo "ok: ${w}x${h} screenshot"
