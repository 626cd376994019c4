#!/bin/sh
# Runs the host twice with the same fixed clock and touches, each from a fresh save
# folder, and checks that both runs give byte-identical traces and screenshots.
#   check-replay.sh [--touches-show] [--setting KEY=VALUE]... [--scenes "NAME..."] [--shots]
#                   [--events "ID:COUNT..."] [--save-dump TOOL [--save-has LINE]... [--save-lacks TEXT]...]
#                   PROGRAM WORKDIR TOUCHES FRAMES LAST_LINE [HOST OPTIONS...]
# LAST_LINE is the trace's last line. With --touches-show, a third run without the
# touches must end on another picture, so the touches did reach the program. Each
# --setting is written into the fresh save (made by a one-frame run) before a run.
# --scenes lists the scenes the frame lines name in order, each once, transitions left out.
# With --shots each run writes the touches file's shots into WORKDIR/shotsN, and both
# runs must write every one of them, byte for byte the same. --events gives how many
# times each event id is dispatched. --save-dump names the program that prints the save
# (save_dump); the save after run 1 must print each --save-has line and no line that
# begins with a --save-lacks text.
set -u
show=0
settings=""
scenes=""
shots=0
events=""
dump=""
has_file=$(mktemp) lacks_file=$(mktemp)
trap 'rm -f "$has_file" "$lacks_file"' EXIT
while :; do
  case "${1:-}" in
    --touches-show) show=1; shift ;;
    --setting) settings="$settings $2"; shift 2 ;;
    --scenes) scenes=$2; shift 2 ;;
    --shots) shots=1; shift ;;
    --events) events=$2; shift 2 ;;
    --save-dump) dump=$2; shift 2 ;;
    --save-has) printf '%s\n' "$2" >>"$has_file"; shift 2 ;;
    --save-lacks) printf '%s\n' "$2" >>"$lacks_file"; shift 2 ;;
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
  shot_options=""
  [ "$shots" = 1 ] && [ "$run" != 3 ] && shot_options="--shots $work/shots$run"
  # shellcheck disable=SC2086 # shot_options is one option and a folder without spaces, or nothing
  "$program" --headless --frames "$frames" --frame-size 90x160 --clock 1700000000 --touches "$script" \
    --writable-dir "$work/data$run" --trace "$work/trace$run" --screenshot "$work/shot$run.png" $shot_options "$@" \
    >"$work/log$run" 2>&1
  rc=$?
  [ "$rc" -eq 0 ] || { cat "$work/log$run"; fail "run $run exited with $rc"; }
done

cmp "$work/trace1" "$work/trace2" || { diff "$work/trace1" "$work/trace2" | head -20; fail "the traces differ"; }
cmp "$work/shot1.png" "$work/shot2.png" || fail "the screenshots differ"
if [ "$show" = 1 ] && cmp -s "$work/shot1.png" "$work/shot3.png"; then
  fail "the run without touches ends on the same picture"
fi
if [ "$shots" = 1 ]; then
  wanted=$(grep -Ec '^[[:space:]]*[0-9]+[[:space:]]+shot[[:space:]]' "$touches")
  [ "$wanted" -gt 0 ] || fail "the touches file asks for no shot"
  for run in 1 2; do
    got=$(find "$work/shots$run" -name '*.png' | wc -l)
    [ "$got" -eq "$wanted" ] || fail "run $run wrote $got of the $wanted shots"
  done
  diff -r "$work/shots1" "$work/shots2" || fail "the shots differ"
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
for pair in $events; do
  id=${pair%%:*} want=${pair#*:}
  got=$(grep -c "^E [0-9]* $id\$" "$work/trace1")
  [ "$got" -eq "$want" ] || fail "event $id was dispatched $got times, expected $want"
done
if [ -n "$dump" ]; then
  "$dump" "$work/data1" >"$work/save1" 2>"$work/save1.log" || { cat "$work/save1.log"; fail "the save of run 1 does not read"; }
  while IFS= read -r line; do
    grep -qxF "$line" "$work/save1" || { cat "$work/save1"; fail "the save lacks '$line'"; }
  done <"$has_file"
  while IFS= read -r text; do
    if awk -v t="$text" 'index($0, t) == 1 { found = 1 } END { exit !found }' "$work/save1"; then
      cat "$work/save1"; fail "the save has a line beginning '$text'"
    fi
  done <"$lacks_file"
fi
# Every line is a frame or an event line.
if grep -Ev '^(F [0-9]+ [a-z][a-z0-9]*( .*)?|E [0-9]+ -?[0-9]+)$' "$work/trace1"; then fail "lines of neither kind"; fi
echo "ok: $(wc -l <"$work/trace1") identical trace lines, identical screenshots"
