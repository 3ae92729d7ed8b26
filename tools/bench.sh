#!/usr/bin/env bash
# Prints the start, decode, repaint and memory figures of the program as ratios
# against their anchors, measured side by side on the offscreen platform.
# Usage: tools/bench.sh <build directory>; goals, not tests.
set -euo pipefail
build=${1:-build}
runs=${BENCH_RUNS:-21}
root=$(cd "$(dirname "$0")/.." && pwd)
bench="$build/bench"
pictures=(portrait crystals penguins computer)

cmake --build "$build" --target bench_exec bench_bare_window bench_decode bench_first_paint \
    -j "${JOBS:-4}" >/dev/null
command -v djpeg >/dev/null || { echo "djpeg (libjpeg-turbo-progs) is needed" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen QT_ENABLE_HIGHDPI_SCALING=0

calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }
ratio() { calc "($1) / ($2)"; }

# bench_exec prints: median ms, median peak kB, then the program's further output.
read -r program_ms program_kb repaint_ms < <("$bench/bench_exec" "$runs" "$bench/bench_first_paint")
read -r bare_ms bare_kb < <("$bench/bench_exec" "$runs" "$bench/bench_bare_window")
djpeg_total_ms=0
declare -A djpeg_ms
for picture in "${pictures[@]}"; do
    read -r ms _ < <("$bench/bench_exec" "$runs" --until-exit \
        djpeg -dct float -outfile /dev/null "$root/assets/$picture.jpg")
    djpeg_ms[$picture]=$ms
    djpeg_total_ms=$(calc "$djpeg_total_ms + $ms")
done

echo "start to first complete paint: ${program_ms} ms; bare window ${bare_ms} ms + djpeg ${djpeg_total_ms} ms"
echo "  ratio $(ratio "$program_ms" "$bare_ms + $djpeg_total_ms")   (goal <= 1.10)"

echo "decode, ours against djpeg -dct float (whole process) and against a plain libjpeg loop:"
for picture in "${pictures[@]}"; do
    read -r _ ours floor < <("$bench/bench_decode" "$runs" "$root/assets/$picture.jpg")
    echo "  $picture: ${ours} ms; djpeg ${djpeg_ms[$picture]} ms, ratio $(ratio "$ours" "${djpeg_ms[$picture]}")   (goal <= 1.05); libjpeg loop ${floor} ms, ratio $(ratio "$ours" "$floor")"
done

echo "full repaint after decoding: ${repaint_ms} ms   (goal <= 0.2 ms)"

bitmaps_kb=$(calc "6300000 / 1024")
extra_mb=$(calc "($program_kb - $bare_kb - $bitmaps_kb) / 1024")
printf 'peak resident memory: %s kB; bare window %s kB + bitmaps %.0f kB; extra %+.2f MB   (goal <= +3 MB)\n' \
    "$program_kb" "$bare_kb" "$bitmaps_kb" "$extra_mb"
