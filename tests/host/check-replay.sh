#!/bin/sh
# Runs the host twice with the same fixed clock and touches, each from a fresh save
# folder, and checks that both runs give byte-identical traces and screenshots.
#   check-replay.sh [--touches-show] [--setting KEY=VALUE]... [--scenes "NAME..."]
#                   PROGRAM WORKDIR TOUCHES FRAMES LAST_LINE [HOST OPTIONS...]
# LAST_LINE is the trace's last line. With --touches-show, a third run without the
# touches must end on another picture, so the touches did reach the program. Each
# --setting is written into the fresh save (made by a one-frame run) before a run.
# --scenes lists the scenes the frame lines name in order, each once, transitions left out.
set -u
show=0
settings=""
scenes=""
while :; do
  case "${1:-}" in
    --touches-show) show=1; shift ;;
    --setting) settings="$settings $2"; shift 2 ;;
    --scenes) scenes=$2; shift 2 ;;
    *) break ;;
  esac
done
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
  if [ -n "$settings" ]; then
    "$program" --headless --frames 1 --clock 1700000000 --writable-dir "$work/data$run" >/dev/null 2>&1 ||
      fail "cannot make the save of run $run"
    for pair in $settings; do
      key=${pair%%=*} value=${pair#*=}
      sed -i "s/^\( *\"$key\": \)[-0-9]*/\1$value/" "$work/data$run/settings.json"
      grep -q "\"$key\": $value\b" "$work/data$run/settings.json" || fail "no setting $key in the save"
    done
  fi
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
if [ -n "$scenes" ]; then
  got=$(awk '$1 == "F" && $3 != "transition" && $3 != prev { printf "%s%s", sep, $3; sep = " "; prev = $3 }' "$work/trace1")
  [ "$got" = "$scenes" ] || fail "the scenes ran in the order '$got', expected '$scenes'"
fi
# Every line is a frame or an event line.
if grep -Ev '^(F [0-9]+ [a-z][a-z0-9]*( .*)?|E [0-9]+ -?[0-9]+)$' "$work/trace1"; then fail "lines of neither kind"; fi
echo "ok: $(wc -l <"$work/trace1") identical trace lines, identical screenshots"
