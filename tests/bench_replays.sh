#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Frames a second of headless play with rendering and texts on the kept
# whole games (from the menu through ten levels, and the whole game): each
# replay played ROUNDS times, the replays taking turns, on one core; the
# figure is the median of the runs' processor time (user and system).
#
#   bench_replays.sh OBRANA DATA REPLAYS [ROUNDS]   (default 3)
set -euo pipefail
obrana=$1 data=$2 replays=$3 rounds=${4:-3}
cpu=$(awk '{print $39}' /proc/self/stat)  # the core this runs on now
names=(menu-to-level-11 whole-game)
declare -A times
for ((r = 0; r < rounds; ++r)); do
  for name in "${names[@]}"; do
    script=$replays/$name.txt
    options=$(sed -n 's/^# run: //p' "$script")
    TIMEFORMAT='%3U %3S'
    t=$({ time taskset -c "$cpu" "$obrana" --headless --nosound --data "$data" \
            --input "$script" $options >/dev/null 2>&1; } 2>&1)
    times[$name]+="$(awk '{printf "%.3f", $1 + $2}' <<<"$t") "
  done
done
for name in "${names[@]}"; do
  script=$replays/$name.txt
  frames=$(sed -n 's/^# run: .*--frames \([0-9]*\).*/\1/p' "$script")
  median=$(tr ' ' '\n' <<<"${times[$name]}" | grep . | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
  awk -v n="$name" -v f="$frames" -v s="$median" -v r="$rounds" -v c="$cpu" 'BEGIN {
    printf "bench_replays: %s, %d frames on core %d: %.2f s of processor time (median of %d), %.0f frames a second\n",
      n, f, c, s, r, f / s }'
done
