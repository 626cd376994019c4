#!/bin/sh
# Runs the host twice with the same fixed clock and touches, each from a fresh save
# folder, and checks that both runs give byte-identical traces and screenshots.
#   check-replay.sh [--touches-show] PROGRAM WORKDIR TOUCHES FRAMES LAST_LINE [HOST OPTIONS...]
# LAST_LINE is the trace's last line. With --touches-show, a third run without the
# touches must end on another picture, so the touches did reach the program.
set -u
show=0
if [ "${1:-}" = --touches-show ]; then show=1; shift; fi
program=$1 work=$2 touches=$3 frames=$4 last=$5
shift 5

fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
: >"$work/no-touches"
runs="1 2"
[ "$show" = 1 ] && runs="1 2 3"
for run in $runs; do
  script=$touches
  [ "$run" = 3 ] && script=$work/no-touches
  "$program" --headless --frames "$frames" --frame-size 90x160 --clock 1700000000 --touches "$script" \
    --writable-dir "$work/data$run" --trace "$work/trace$run" --screenshot "$work/shot$run.png" "$@" \
    >"$work/log$run" 2>&1
  rc=$?
  [ "$rc" -eq 0 ] || { cat "$work/log$run"; fail "run $run exited with $rc"; }
done

cmp "$work/trace1" "$work/trace2" || { diff "$work/trace1" "$work/trace2" | head -20; fail "the traces differ"; }
cmp "$work/shot1.png" "$work/shot2.png" || fail "the screenshots differ"
if [ "$show" = 1 ] && cmp -s "$work/shot1.png" "$work/shot3.png"; then
  fail "the run without touches ends on the same picture"
fi

# The frame lines count 1, 2, 3... and the last is the one expected.
awk '$1 == "F" { n++; if ($2 != n) { print "frame line " NR " is " $0 ", expected F " n; bad = 1 } }
     END { exit bad }' "$work/trace1" || fail "frames out of order"
got=$(tail -n 1 "$work/trace1")
[ "$got" = "$last" ] || fail "the trace's last line is '$got', expected '$last'"
# Every line is a frame or an event line.
if grep -Ev '^(F [0-9]+ [a-z][a-z0-9]*( .*)?|E [0-9]+ -?[0-9]+)$' "$work/trace1"; then fail "lines of neither kind"; fi
echo "ok: $(wc -l <"$work/trace1") identical trace lines, identical screenshots"
