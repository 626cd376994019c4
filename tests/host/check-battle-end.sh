#!/bin/sh
# After check-replay.sh: how the first run's battle ended and what its save kept.
#   check-battle-end.sh WORKDIR won|lost [--setting KEY=VALUE]... [--no-event ID]...
# The trace must show a station destroyed (event 4) and, on the frame after it, no unit
# left on the losing side; each --setting must be in the run's settings; no event of a
# --no-event id may have been sent.
set -u
work=$1 outcome=$2
shift 2
fail() { echo "FAIL: $*"; exit 1; }
trace=$work/trace1
[ -f "$trace" ] || fail "no trace in $work"
frame=$(awk '$1 == "E" && $3 == "4" { print $2; exit }' "$trace")
[ -n "$frame" ] || fail "no station was destroyed"
line=$(awk -v f="$frame" '$1 == "F" && $2 == f && $3 == "battle"' "$trace")
[ -n "$line" ] || fail "no battle frame $frame"
case $outcome in
  won) loser=enemy ;;
  lost) loser=own ;;
  *) fail "won or lost, not $outcome" ;;
esac
printf '%s\n' "$line" | grep -q " $loser=0/0" || fail "the $loser side was not beaten at frame $frame: $line"
while [ $# -gt 0 ]; do
  case $1 in
    --setting)
      key=${2%%=*} value=${2#*=}
      grep -q "\"$key\": $value\b" "$work/data1/settings.json" || fail "setting $key is not $value"
      shift 2 ;;
    --no-event)
      ! awk -v id="$2" '$1 == "E" && $3 == id { found = 1 } END { exit !found }' "$trace" ||
        fail "event $2 was sent"
      shift 2 ;;
    *) fail "unknown option $1" ;;
  esac
done
echo "ok: $outcome at frame $frame"
