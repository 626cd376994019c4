#!/usr/bin/env bash
# Synthesizes the game's sound effects and music loops into Resources/Sounds/.
# Needs sox and lame; the build does not, the output is committed.
# sox runs with -R (fixed seeds) so the noise bursts come out the same every run.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
OUT="${1:-$HERE/../../Resources/Sounds}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"

for tool in sox lame; do
    command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing (apt-get install sox lame)" >&2; exit 1; }
done

WORK="$(mktemp -d "${TMPDIR:-/tmp}/make_sounds.$$.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

RATE=44100
SOX=(sox -R -q --no-dither)
MIXV=0.5

# ---------------------------------------------------------------- helpers
# syn FILE DUR SYNTH-ARGS... [-- EFFECTS...]: one mono clip.
syn() {
    local file="$1" dur="$2"; shift 2
    local synth=() fx=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do synth+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    fx=(gain -10 "$@")   # headroom: filters overshoot on full-scale square and saw waves
    "${SOX[@]}" -r "$RATE" -c 1 -n -b 32 "$WORK/$file.wav" synth "$dur" "${synth[@]}" "${fx[@]}"
}
# cat OUT IN...: clips one after another.
cat_() { local out="$1"; shift; local in=("${@/#/$WORK/}"); "${SOX[@]}" "${in[@]/%/.wav}" "$WORK/$out.wav"; }
# mix OUT IN...: clips summed at MIXV each, padded to the longest; levels are normalized at the end.
mix() {
    local out="$1"; shift
    local args=() f
    for f in "$@"; do args+=(-v "$MIXV" "$WORK/$f.wav"); done
    if [ $# -eq 1 ]; then cp "$WORK/$1.wav" "$WORK/$out.wav"; else "${SOX[@]}" -m "${args[@]}" "$WORK/$out.wav"; fi
}
# delay OUT IN SECONDS: the clip shifted later by silence.
delay() { "${SOX[@]}" "$WORK/$2.wav" "$WORK/$1.wav" pad "$3"; }
# effect NAME CLIP: normalize and encode as a mono mp3.
effect() {
    "${SOX[@]}" "$WORK/$2.wav" -b 16 "$WORK/final_$1.wav" norm -3
    lame --quiet --noreplaygain -m m -b 64 "$WORK/final_$1.wav" "$OUT/$1.mp3"
}

# ---------------------------------------------------------------- effects
# Buttons: a short click, and a soft falling two-tone for closing/back.
syn c1 0.035 square 1800 -- fade 0 0.035 0.03 lowpass 5000
syn c2 0.04 sine 900 -- fade 0 0.04 0.035
mix click c1 c2
effect sound_bt_touch_down click

syn t1 0.09 sine 880 -- fade q 0.005 0.09 0.06
syn t2 0.14 sine 587 -- fade q 0.005 0.14 0.11
cat_ twotone t1 t2
effect sound_bt_touch_down_2 twotone

# Warning: a siren sweeping up and down twice.
"${SOX[@]}" -r $RATE -c 1 -n -b 32 "$WORK/siren.wav" synth 1.2 sawtooth 700 sine fmod 1.67 gain -10 lowpass 2200 fade q 0.03 1.2 0.15
effect sound_warning siren

# Skill ready: a quick rising chime.
for i in 0 1 2 3; do
    f=(784 988 1175 1568); d=$(awk "BEGIN{print 0.07*$i}")
    syn rs$i 0.5 sine "${f[$i]}" sine mix "$(( ${f[$i]} * 2 ))" -- fade 0 0.5 0.45 vol 0.5
    delay rsd$i rs$i "$d"
done
mix ready rsd0 rsd1 rsd2 rsd3
effect sound_ready_skill ready

# Win: a small fanfare, three short notes and a held chord.
syn wn1 0.14 sawtooth 523 -- lowpass 3000 fade q 0.01 0.14 0.04
syn wn2 0.14 sawtooth 659 -- lowpass 3000 fade q 0.01 0.14 0.04
syn wn3 0.14 sawtooth 784 -- lowpass 3000 fade q 0.01 0.14 0.04
syn wn4 0.9 sawtooth 1047 sawtooth mix 784 sawtooth mix 659 -- lowpass 3200 fade q 0.01 0.9 0.6 vol 0.6
cat_ win wn1 wn2 wn3 wn4
effect sound_win win

# Pick-ups: sparkles, each a few high pings.
sparkle() {   # NAME BASEHZ STEP
    local name="$1" base="$2" step="$3" parts=() i f d
    for i in 0 1 2 3 4; do
        f=$(awk "BEGIN{print $base*(1+$step*$i)}")
        d=$(awk "BEGIN{print 0.045*$i}")
        syn sp_${name}_$i 0.22 sine "$f" sine mix "$(awk "BEGIN{print $f*2.01}")" -- fade 0 0.22 0.2 vol 0.5
        delay spd_${name}_$i sp_${name}_$i "$d"
        parts+=(spd_${name}_$i)
    done
    mix "$name" "${parts[@]}"
}
sparkle gem 1400 0.18
effect sound_get_gem gem
sparkle diamon 1800 0.25
effect sound_get_diamon diamon
sparkle fragment 1100 -0.08
effect sound_get_fragment fragment

# Building a fighter: a mechanical ratchet then a confirming tone.
syn bf1 0.3 square 55 -- lowpass 1200 fade 0 0.3 0.05
syn bf2 0.25 sine 660 sine mix 990 -- fade q 0.01 0.25 0.2
cat_ build bf1 bf2
effect sound_build_fighter build

# Explosions: filtered noise with a falling thump.
boom() {   # NAME LEN LOWPASS THUMP_FROM THUMP_TO
    syn bn_$1 "$2" brownnoise -- lowpass "$3" fade 0 "$2" "$(awk "BEGIN{print $2*0.9}")"
    syn bt_$1 "$2" sine "$4":"$5" -- fade 0 "$2" "$(awk "BEGIN{print $2*0.8}")"
    mix "$1" bn_$1 bt_$1
}
boom bomb 1.2 900 110 30
effect sound_bomb_explode bomb
boom fighterx 0.7 2000 160 45
effect sound_fighter_explode fighterx
boom missilex 0.9 1400 130 35
effect sound_missile_explode missilex

# Missile launch: a rising hiss.
syn ms1 0.6 pinknoise -- highpass 800 lowpass 5000 fade q 0.05 0.6 0.3
syn ms2 0.6 sawtooth 180:420 -- lowpass 1500 fade q 0.05 0.6 0.3 vol 0.5
mix missile ms1 ms2
effect sound_missile_start missile

# Shots: zaps.
syn laser 0.25 sawtooth 2400:300 -- lowpass 4000 fade 0 0.25 0.2
effect sound_bullet_laser laser
syn light 0.12 sine 3200:1200 sine mix 1600:600 -- fade 0 0.12 0.1
effect sound_bullet_light light
syn b1 0.08 square 900:250 -- lowpass 3000 fade 0 0.08 0.07
effect sound_bullet_1 b1
syn b2n 0.1 whitenoise -- bandpass 1800 800 fade 0 0.1 0.09
syn b2t 0.1 square 500:150 -- lowpass 2000 fade 0 0.1 0.09
mix b2 b2n b2t
effect sound_bullet_2 b2

# Magnetic weapon: a wobbling hum, and a buzzing pop.
"${SOX[@]}" -r $RATE -c 1 -n -b 32 "$WORK/mag.wav" synth 0.5 sawtooth 220 sine fmod 18 gain -10 lowpass 1800 fade q 0.02 0.5 0.2
effect sound_magnetic_shoot mag
"${SOX[@]}" -r $RATE -c 1 -n -b 32 "$WORK/magx1.wav" synth 0.8 square 140:40 sine amod 30 gain -10 lowpass 1500 fade 0 0.8 0.7
syn magx2 0.8 whitenoise -- lowpass 2500 fade 0 0.8 0.75 vol 0.6
mix magx magx1 magx2
effect sound_magnetic_explode magx

# Stage list: a soft swish and a slightly higher one.
syn sl 0.3 pinknoise -- bandpass 1800 1500 fade h 0.08 0.3 0.2
effect sound_stage_list sl
syn sl2 0.3 pinknoise -- bandpass 2400 900 fade h 0.08 0.3 0.2
effect sound_stage_list2 sl2

# Medal tip: a bell.
syn medal 0.9 sine 1318 sine mix 3295 sine mix 1975 -- fade 0 0.9 0.85
effect sound_show_medal_tip medal

# Fighter upgrade: a rising sweep ending on a bright note.
syn up1 0.45 square 300:1200 -- lowpass 3000 fade q 0.02 0.45 0.05 vol 0.6
syn up2 0.4 sine 1568 sine mix 2349 -- fade 0 0.4 0.35
cat_ upgrade up1 up2
effect sound_fighter_upgrade upgrade

# Fighter reform: a down-up warble.
syn rf1 0.25 triangle 900:450 -- fade q 0.01 0.25 0.02
syn rf2 0.3 triangle 450:1100 -- fade q 0.01 0.3 0.2
cat_ reform rf1 rf2
effect sound_fighter_reform reform

# Cutting a diamond: a short grind and a glint.
syn cd1 0.2 whitenoise -- highpass 3000 fade 0 0.2 0.15 vol 0.5
syn cd2 0.3 sine 2637 sine mix 3951 -- fade 0 0.3 0.28
cat_ cut cd1 cd2
effect sound_cut_diamon cut

# Achievement: a bright arpeggio and a bell.
for i in 0 1 2; do
    f=(1047 1319 1568)
    syn ac$i 0.1 triangle "${f[$i]}" -- fade q 0.005 0.1 0.03
done
syn ac3 0.7 sine 2093 sine mix 3136 sine mix 1568 -- fade 0 0.7 0.65
cat_ achieve ac0 ac1 ac2 ac3
effect sound_get_achievement achieve

# ---------------------------------------------------------------- music
# A loop is rendered longer than its length; the tail that rings past the end is
# folded back onto the start, so the last sample leads into the first.
hz() { awk "BEGIN{printf \"%.3f\", 440*2^(($1-69)/12)}"; }   # MIDI note -> Hz

# track NAME BEAT_SECONDS "CHORDS" ARP_PATTERN PAD_TYPE ARP_TYPE BASS_TYPE REPEATS LOWPASS
# CHORDS is a list of bars, each "root,n2,n3" in MIDI notes; a bar lasts 8 beats.
track() {
    local name="$1" beat="$2" chords="$3" pattern="$4" padtype="$5" arptype="$6" basstype="$7" reps="$8" lp="$9"
    local bar len tail parts=() i=0 r chord notes n t f k
    bar=$(awk "BEGIN{print $beat*8}")
    tail=3
    for ((r = 0; r < reps; r++)); do
        for chord in $chords; do
            IFS=, read -ra notes <<<"$chord"
            t=$(awk "BEGIN{print $bar*$i}")
            # pad: the chord held across the bar, swelling in and ringing out past it
            local padlen; padlen=$(awk "BEGIN{print $bar+2}")
            syn "${name}_pad$i" "$padlen" "$padtype" "$(hz "${notes[0]}")" "$padtype" mix "$(hz "${notes[1]}")" "$padtype" mix "$(hz "${notes[2]}")" \
                -- lowpass "$lp" fade q 1.0 "$padlen" 2.5 vol 0.35
            delay "${name}_padd$i" "${name}_pad$i" "$t"
            parts+=("${name}_padd$i")
            # bass: the root, an octave down, on the first and fifth beat
            for k in 0 4; do
                syn "${name}_bs${i}_$k" "$(awk "BEGIN{print $beat*3.5}")" "$basstype" "$(hz $(( notes[0] - 24 )))" \
                    -- lowpass 600 fade q 0.02 "$(awk "BEGIN{print $beat*3.5}")" "$(awk "BEGIN{print $beat*2}")" vol 0.5
                delay "${name}_bsd${i}_$k" "${name}_bs${i}_$k" "$(awk "BEGIN{print $t+$beat*$k}")"
                parts+=("${name}_bsd${i}_$k")
            done
            # arpeggio: pattern digits index the chord (0-2) or its octave (3-5); '.' rests
            local arp=() c
            for ((k = 0; k < ${#pattern}; k++)); do
                c="${pattern:$k:1}"
                local stepLen; stepLen=$(awk "BEGIN{print $beat*8/${#pattern}}")
                if [ "$c" = "." ]; then
                    syn "${name}_a${i}_$k" "$stepLen" sine 1 -- vol 0   # a rest
                else
                    n=$(( notes[c % 3] + 12 * (c / 3) + 12 ))
                    f=$(hz "$n")
                    syn "${name}_a${i}_$k" "$stepLen" "$arptype" "$f" -- lowpass 3500 fade q 0.005 "$stepLen" "$(awk "BEGIN{print $stepLen*0.7}")" vol 0.3
                fi
                arp+=("${name}_a${i}_$k")
            done
            cat_ "${name}_arp$i" "${arp[@]}"
            delay "${name}_arpd$i" "${name}_arp$i" "$t"
            parts+=("${name}_arpd$i")
            i=$((i + 1))
        done
    done
    len=$(awk "BEGIN{print $bar*$i}")
    # sum in batches to keep the command line short
    local batch=() sums=() j=0 p
    for p in "${parts[@]}"; do
        batch+=("$p")
        if [ ${#batch[@]} -ge 24 ]; then mix "${name}_sum$j" "${batch[@]}"; sums+=("${name}_sum$j"); batch=(); j=$((j + 1)); fi
    done
    [ ${#batch[@]} -gt 0 ] && { mix "${name}_sum$j" "${batch[@]}"; sums+=("${name}_sum$j"); }
    mix "${name}_all" "${sums[@]}"
    # stereo room, then fold the tail past the loop length back onto the start
    "${SOX[@]}" "$WORK/${name}_all.wav" -c 2 "$WORK/${name}_room.wav" reverb 40 50 70 100 10 pad 0 "$tail"
    "${SOX[@]}" "$WORK/${name}_room.wav" "$WORK/${name}_head.wav" trim 0 "$len"
    "${SOX[@]}" "$WORK/${name}_room.wav" "$WORK/${name}_tail.wav" trim "$len"
    mix "${name}_loop" "${name}_head" "${name}_tail"
    "${SOX[@]}" "$WORK/${name}_loop.wav" -b 16 "$WORK/${name}_final.wav" trim 0 "$len" norm -2
    lame --quiet --noreplaygain -m j -b 80 "$WORK/${name}_final.wav" "$OUT/$name.mp3"
}

# Title: bright and open, major, moderate tempo.
track music_title 0.42 "60,64,67 57,60,64 65,69,72 67,71,74" "0123.2130.21" sawtooth triangle sine 2 1800
# Space station: calm, slow, soft sine pads.
track music_spacestation 0.7 "62,65,69 58,62,65 60,64,67 57,60,64" "0.2.1.3." sine sine sine 1 1200
# Galaxy battle: driving minor, fast sixteenth arpeggios.
track music_galaxy 0.28 "57,60,64 53,57,60 55,59,62 52,56,59" "0120312031203123" sawtooth square sawtooth 3 2400
# Black hole: tense, low, dissonant clusters, sparse pings.
track music_blackhole 0.5 "45,46,52 44,47,50 45,48,51 43,49,50" "0..5..1..4....." square sine sawtooth 2 900

echo "make_sounds: wrote $(ls "$OUT"/*.mp3 | wc -l) files, $(du -ch "$OUT"/*.mp3 | tail -1 | cut -f1) to $OUT"
