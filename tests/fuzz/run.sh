#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of a fuzz build for SECONDS each, all at once, each on
# its own corpus seeded with the game's own files and scripts; prints the runs
# a second and the total runs of each. Findings go to BUILD/fuzz-findings and
# make the script fail.
#   tests/fuzz/run.sh BUILD SECONDS
set -uo pipefail
build=$(cd "${1:?usage: run.sh BUILD SECONDS}" && pwd)
seconds=${2:?usage: run.sh BUILD SECONDS}
source=$(cd "$(dirname "$0")/../.." && pwd)
findings="$build/fuzz-findings"
mkdir -p "$findings"

# The seeds of each target: folders or files, copied into its corpus.
seeds() {
    case "$1" in
        fuzz_script) echo "$source/tests/replays/"*.txt "$source/docs/"*.txt \
                          "$source/tests/fuzz/seeds/script/"* ;;
        fuzz_options) echo "$source/tests/fuzz/seeds/options/"* ;;
        fuzz_settings) echo "$source/tests/fuzz/seeds/settings/"* ;;
        fuzz_picture) echo "$build/data/back/"*.bmp "$build/data/aliens/"*.bmp ;;
        fuzz_tune) echo "$build/data/back/"*.mid ;;
        fuzz_wav) echo "$source/tests/fuzz/seeds/wav/"* ;;
        fuzz_quicksave) echo "$source/tests/fuzz/seeds/quicksave/"* ;;
    esac
}

# Longest inputs: a script line may be 4 KB (a little more finds the limit's
# edges); a command line is short, a settings file a few lines (long ones
# among them); pictures and tunes as large as the game's; sounds of a few
# thousand samples (the seeds are the game's own, cut short).
max_len() {
    case "$1" in
        fuzz_script) echo 4608 ;;
        fuzz_options) echo 1024 ;;
        fuzz_settings) echo 4096 ;;
        fuzz_wav) echo 8192 ;;
        fuzz_quicksave) echo 4096 ;;
        *) echo 0 ;;
    esac
}

status=0
pids=()
names=()
for target in fuzz_script fuzz_options fuzz_settings fuzz_picture fuzz_tune fuzz_wav fuzz_quicksave; do
    program="$build/tests/fuzz/$target"
    [ -x "$program" ] || { echo "$target: not built (its check is not in this tree)"; continue; }
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    for seed in $(seeds "$target"); do
        [ -f "$seed" ] && cp -n "$seed" "$corpus/seed-$(basename "$seed")"
    done
    "$program" -max_total_time="$seconds" -max_len="$(max_len "$target")" \
        -print_final_stats=1 -close_fd_mask=3 \
        -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
        -artifact_prefix="$findings/$target-" "$corpus" >"$build/$target.log" 2>&1 &
    pids+=($!)
    names+=("$target")
done
for i in "${!pids[@]}"; do
    target=${names[$i]}
    if ! wait "${pids[$i]}"; then
        status=1
        echo "$target: FINDING, see $build/$target.log and $findings"
        grep -m 3 -E "ERROR|SUMMARY|deadly" "$build/$target.log"
    fi
    runs=$(grep -m 1 -oE "stat::number_of_executed_units: *[0-9]+" "$build/$target.log" | grep -oE "[0-9]+$")
    time=$(grep -m 1 -oE "Done [0-9]+ runs in [0-9]+ second" "$build/$target.log" | grep -oE "in [0-9]+" | grep -oE "[0-9]+")
    [ -n "${time:-}" ] && [ "$time" -gt 0 ] || time=$seconds
    echo "$target: ${runs:-?} runs in ${time} s, $(( ${runs:-0} / time )) runs a second"
done
exit $status
