#!/usr/bin/env bash
# Measures the program against its floors and prints each figure as
# median [min-max] with its ratio against the goal, saying when a goal is missed.
#
# The floors are built in bench/: a bare Qt window that draws one line of
# DejaVu Sans text ("text"), and the same window that also decodes the four
# photographs with plain libjpeg inside its first paint and draws them shrunk by
# nearest samples ("floor"). Program and anchors run interleaved, their order
# rotated each round, pinned to a few processors, offscreen and on a real X
# server (Xvfb with openbox, started here). Ratios are taken per round.
#
# Usage: tools/bench.sh <build directory>
# BENCH_ROUNDS (default 21, at least 15), BENCH_CPUS (default 2,3): the processors.
# Goals, not tests.
set -euo pipefail
build=${1:-build}
rounds=${BENCH_ROUNDS:-21}
((rounds >= 15)) || rounds=15
cpus=${BENCH_CPUS:-2,3}
root=$(cd "$(dirname "$0")/.." && pwd)
bench="$build/bench"
pictures=(portrait crystals penguins computer)

cmake --build "$build" --target bench_all -j "${JOBS:-4}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export QT_ENABLE_HIGHDPI_SCALING=0
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

pinned=()
if command -v taskset >/dev/null; then
    pinned=(taskset -c "$cpus")
fi
# The X server the X11 figures are taken on: Xvfb with openbox, for the
# measurement only.
on_x_desktop=(/usr/bin/python3 "$root/tests/x11/x11session.py" --screen 1280x1024x24 --)

# Statistics over the runner's lines "<name> <round> <values...>".
# values FILE NAME COLUMN: median [min-max] of that column.
# ratio FILE A B COLUMN: the same of A / B, round by round.
# difference FILE A B COLUMN SCALE [DIGITS]: the same of (A - B) / SCALE, round by round.
stats() {
    awk -v mode="$1" -v a="$3" -v b="$4" -v col="$5" -v scale="${6:-1}" -v digits="${7:-3}" '
        $1 == a { x[$2] = $col }
        $1 == b { y[$2] = $col }
        END {
            n = 0
            for (r in x) {
                if (mode == "values") v[n++] = x[r]
                else if (!(r in y)) continue
                else if (mode == "ratio") v[n++] = x[r] / y[r]
                else v[n++] = (x[r] - y[r]) / scale
            }
            for (i = 1; i < n; i++) {
                t = v[i]
                for (j = i - 1; j >= 0 && v[j] > t; j--) v[j + 1] = v[j]
                v[j + 1] = t
            }
            m = n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2
            f = "%." digits "f"
            printf f " [" f "-" f "]", m, v[0], v[n - 1]
        }' "$2"
}
values() { stats values "$1" "$2" "" "$3" 1 "${4:-3}"; }
kilobytes() { values "$1" "$2" 4 0; }
ratio() { stats ratio "$@"; }
difference() { stats difference "$@"; }

# verdict "median [min-max]" GOAL: the median against an upper goal.
verdict() {
    awk -v m="${1%% *}" -v goal="$2" 'BEGIN {
        printf "goal <= %s: %s (%.2f of the goal)", goal, m <= goal ? "met" : "MISSED", m / goal }'
}

# startup_figures RAW WHERE [COMMAND THE MEASUREMENT RUNS UNDER ...]
startup_figures() {
    local raw=$1 where=$2
    shift 2
    "$@" "${pinned[@]}" "$bench/bench_exec" "$rounds" \
        -- program "$bench/bench_first_paint" \
        -- floor "$bench/bench_floor_window" \
        -- text "$bench/bench_text_window" >"$raw"
    echo "== $where, $rounds interleaved rounds"
    local start repaint memory
    start=$(ratio "$raw" program floor 3)
    echo "start to complete first paint: program $(values "$raw" program 3) ms;" \
        "floor $(values "$raw" floor 3) ms; text window $(values "$raw" text 3) ms"
    echo "  ratio to the floor $start   ($(verdict "$start" 1.03))"
    repaint=$(ratio "$raw" program text 5)
    echo "full repaint: program $(values "$raw" program 5) ms; text window $(values "$raw" text 5) ms;" \
        "floor $(values "$raw" floor 5) ms"
    echo "  ratio to the text window $repaint   ($(verdict "$repaint" 4))"
    memory=$(difference "$raw" program floor 4 1024)
    echo "peak resident memory: program $(kilobytes "$raw" program) kB; floor $(kilobytes "$raw" floor) kB"
    echo "  above the floor $memory MiB   ($(verdict "$memory" 1))"
}

decode_figures() {
    local raw=$work/decode
    local files=()
    for picture in "${pictures[@]}"; do
        files+=("$root/assets/$picture.jpg")
    done
    "${pinned[@]}" "$bench/bench_decode" "$rounds" "${files[@]}" >"$raw"
    echo "== decode, ours against a plain libjpeg loop in the same process, fresh memory"
    for picture in "${pictures[@]}"; do
        local file=$root/assets/$picture.jpg
        awk -v f="$file" '$1 == f { print "ours", $2, $3; print "floor", $2, $4 }' "$raw" >"$raw.$picture"
        local r
        r=$(ratio "$raw.$picture" ours floor 3)
        echo "  $picture: ours $(values "$raw.$picture" ours 3) ms; libjpeg $(values "$raw.$picture" floor 3) ms;" \
            "ratio $r   ($(verdict "$r" 1.01))"
    done
}

# How start-up and memory grow with the large picture's pixels: per added
# million pixels from 1x to 4x and from 4x to 16x; linear growth keeps both alike.
growth_figures() {
    local raw=$work/growth
    "${pinned[@]}" "$bench/bench_exec" "$rounds" \
        -- program1 "$bench/bench_first_paint" -- program4 "$bench/bench_first_paint_4x" \
        -- program16 "$bench/bench_first_paint_16x" -- floor1 "$bench/bench_floor_window" \
        -- floor4 "$bench/bench_floor_window_4x" -- floor16 "$bench/bench_floor_window_16x" >"$raw"
    echo "== growth with the large picture's pixels (1.92, 7.68, 30.72 Mpixel), offscreen"
    for size in 1 4 16; do
        echo "  ${size}x: program $(values "$raw" "program$size" 3) ms, $(kilobytes "$raw" "program$size") kB;" \
            "floor $(values "$raw" "floor$size" 3) ms, $(kilobytes "$raw" "floor$size") kB;" \
            "ratio $(ratio "$raw" "program$size" "floor$size" 3)"
    done
    for who in program floor; do
        echo "  $who per added Mpixel: 1x-4x $(difference "$raw" "${who}4" "${who}1" 3 5.76) ms," \
            "$(difference "$raw" "${who}4" "${who}1" 4 5.76 0) kB;" \
            "4x-16x $(difference "$raw" "${who}16" "${who}4" 3 23.04) ms," \
            "$(difference "$raw" "${who}16" "${who}4" 4 23.04 0) kB"
    done
}

# The error box for an entry of 64 KiB, 1 MiB and 8 MiB of digits: from the
# click to the box on the screen, and that time per added MiB from 64 KiB to
# 1 MiB and from 1 MiB to 8 MiB (linear growth keeps both alike).
error_box_figures() {
    local raw=$1 where=$2
    local box_rounds=${BENCH_BOX_ROUNDS:-5}
    "${pinned[@]}" "$bench/bench_exec" "$box_rounds" --until-exit \
        -- 64KiB "$bench/bench_error_box" 65536 -- 1MiB "$bench/bench_error_box" 1048576 \
        -- 8MiB "$bench/bench_error_box" 8388608 >"$raw"
    echo "== error box for a long entry, $where, $box_rounds interleaved rounds"
    local one early late
    for size in 64KiB 1MiB 8MiB; do
        echo "  $size: click to box on the screen $(values "$raw" "$size" 5) ms;" \
            "peak memory $(kilobytes "$raw" "$size") kB"
    done
    one=$(values "$raw" 1MiB 5)
    echo "  1 MiB   ($(verdict "$one" 500))"
    early=$(difference "$raw" 1MiB 64KiB 5 0.9375 1)
    late=$(difference "$raw" 8MiB 1MiB 5 7 1)
    echo "  per added MiB: 64 KiB-1 MiB $early ms; 1-8 MiB $late ms;" \
        "ratio $(awk -v a="${late%% *}" -v b="${early%% *}" 'BEGIN { printf "%.2f", a / b }')" \
        "  ($(verdict "$(awk -v a="${late%% *}" -v b="${early%% *}" 'BEGIN { printf "%.3f", a / b }')" 1.5))"
}

# What the program keeps after ten 1 MiB pastes into box a, each over the
# whole text before it (Ctrl+A, Ctrl+V), as a user pastes from another program:
# the program itself on the X server, its resident memory read from outside
# once it has settled. Against one paste, the difference is what nine more
# keep: the undo history holds the last change only.
resident_mb() {
    awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

# settled PID: the resident memory once it has not moved for two seconds.
settled() {
    local pid=$1 last="" now same=0
    for _ in $(seq 120); do
        sleep 0.25
        now=$(resident_mb "$pid")
        if [ "$now" = "$last" ]; then
            same=$((same + 1))
            ((same < 8)) || break
        else
            same=0
        fi
        last=$now
    done
    echo "$now"
}

paste_round() {
    local round=$1 owner program window idle one ten
    "$bench/bench_clipboard_owner" 1048576 >"$work/owner" 2>/dev/null &
    owner=$!
    for _ in $(seq 100); do
        grep -q ready "$work/owner" && break
        sleep 0.1
    done
    # Started directly (taskset execs it), so that $! is the program itself.
    if command -v taskset >/dev/null; then
        taskset -c "$cpus" "$build/mean" >/dev/null 2>&1 &
    else
        "$build/mean" >/dev/null 2>&1 &
    fi
    program=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
    xdotool windowactivate --sync "$window" >/dev/null
    idle=$(settled "$program")
    xdotool key --clearmodifiers ctrl+a ctrl+v
    one=$(settled "$program")
    for _ in $(seq 9); do
        xdotool key --clearmodifiers ctrl+a ctrl+v
        settled "$program" >/dev/null
    done
    ten=$(settled "$program")
    kill "$program" "$owner" 2>/dev/null || true
    wait "$program" "$owner" 2>/dev/null || true
    echo "paste $round $idle $one $ten"
}

paste_figures() {
    local raw=$work/paste rounds=${BENCH_PASTE_ROUNDS:-3} history
    : >"$raw"
    for round in $(seq "$rounds"); do
        paste_round "$round" >>"$raw"
    done
    echo "== ten 1 MiB pastes into box a from another program's clipboard, the program on the X" \
        "server, $rounds rounds"
    echo "  resident memory: window up $(values "$raw" paste 3 1) MB;" \
        "after one paste $(values "$raw" paste 4 1) MB; after ten $(values "$raw" paste 5 1) MB"
    awk '$1 == "paste" { print "ten", $2, $5; print "one", $2, $4 }' "$raw" >"$raw.pairs"
    history=$(difference "$raw.pairs" ten one 3 1 1)
    echo "  kept by nine more pastes (the undo history) $history MB   ($(verdict "$history" 40))"
}

# The figures taken on the X server, with the desktop's DISPLAY.
x_figures() {
    export QT_QPA_PLATFORM=xcb
    startup_figures "$work/x11" "X server (Xvfb $DISPLAY, openbox)"
    error_box_figures "$work/error-box" "X server"
    if command -v xdotool >/dev/null; then
        paste_figures
    else
        echo "== pastes: xdotool is needed; not measured"
    fi
}

if [ "${2:-}" = "--x-figures" ]; then
    x_figures
    exit 0
fi

echo "pinned to processors $cpus; load average $(cut -d' ' -f1-3 /proc/loadavg)"
export QT_QPA_PLATFORM=offscreen
startup_figures "$work/offscreen" offscreen
if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
    # One virtual desktop for all X11 figures: this script again, on it.
    "${on_x_desktop[@]}" "$0" "$build" --x-figures
else
    echo "== X server: Xvfb and openbox are needed; the pastes are not measured"
    error_box_figures "$work/error-box" offscreen
fi
decode_figures
growth_figures
echo "load average after $(cut -d' ' -f1-3 /proc/loadavg)"
