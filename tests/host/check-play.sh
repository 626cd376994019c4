#!/bin/sh
# Runs ./play without a display, with its set-up steps stubbed and the real program in
# place, and checks that it names the last frame only when the run wrote one.
#   check-play.sh PLAY PROGRAM WORKDIR
set -u
play=$1 program=$2 work=$3

fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$work" && mkdir -p "$work/scripts" "$work/build" "$work/bin" || fail "cannot make $work"
cp "$play" "$work/play"
printf '#!/bin/sh\nexit 0\n' >"$work/scripts/install-deps"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"   # the build is not play's to check here
chmod +x "$work/scripts/install-deps" "$work/bin/cmake"
ln -s "$program" "$work/build/voidmantle"   # finds its package beside the real file
shot=$work/build/last-frame.png

run() {
  env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" XDG_DATA_HOME="$work/data" \
    "$work/play" "$@" >"$work/out" 2>&1
  status=$?
  cat "$work/out"
}

run --help
[ "$status" -eq 0 ] || fail "./play --help exited with $status"
grep -q "usage:" "$work/out" || fail "./play --help printed no usage"
! grep -q "the last frame is in" "$work/out" || fail "./play --help names a last frame it never wrote"
[ ! -e "$shot" ] || fail "./play --help left $shot"

run --frames 3 --frame-size 90x160
[ "$status" -eq 0 ] || fail "./play --frames 3 exited with $status"
grep -q "play: the last frame is in $shot" "$work/out" || fail "./play did not name the frame it wrote"
[ -s "$shot" ] || fail "no frame at $shot"

# The run's own screenshot goes where it says; play keeps quiet about its frame, and the
# one it wrote before stays.
before=$(cksum <"$shot")
run --frames 2 --frame-size 90x160 --screenshot "$work/mine.png"
[ "$status" -eq 0 ] || fail "./play --screenshot exited with $status"
[ -s "$work/mine.png" ] || fail "no frame at $work/mine.png"
! grep -q "the last frame is in" "$work/out" || fail "./play names $shot, which this run did not write"
[ "$(cksum <"$shot")" = "$before" ] || fail "$shot changed"
echo "ok"
