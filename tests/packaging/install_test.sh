#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program finds its data from its own folder: installed with
# `cmake --install --prefix` and staged with DESTDIR under a prefix that does
# not exist on this machine, it runs headless from another folder, makes the
# same picture as the program in the build folder, and reads the data of the
# copy it belongs to.
#   install_test.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/elsewhere"
fail() { echo "install_test: $*" >&2; exit 1; }

# Made by the program in the build folder, with the data beside it.
"$build/obrana" --headless --seed 7 --frames 150 --screenshot "150:$scratch/built.png"

play() {  # play PROGRAM NAME: 150 frames headless from another folder
    (cd "$scratch/elsewhere" && "$1" --headless --seed 7 --frames 150 \
        --screenshot "150:$scratch/$2.png" --dump-state "$scratch/$2.jsonl")
}

# 1. An ordinary install into a prefix chosen at install time.
cmake --install "$build" --prefix "$scratch/prefix" > /dev/null
play "$scratch/prefix/bin/obrana" prefix || fail "the program installed in $scratch/prefix exited with $?"
cmp -s "$scratch/built.png" "$scratch/prefix.png" ||
    fail "the installed program's frame 150 differs from the build's ($scratch/prefix.png)"
[ "$(wc -l < "$scratch/prefix.jsonl")" -eq 151 ] ||
    fail "the state dump $scratch/prefix.jsonl does not have the 151 lines of frames 0 to 150"

# 2. A staged install: the prefix exists only inside DESTDIR.
stage=$scratch/stage
DESTDIR=$stage cmake --install "$build" --prefix /nonexistent/obrana > /dev/null
program=$stage/nonexistent/obrana/bin/obrana
play "$program" staged || fail "the staged program $program exited with $?"
cmp -s "$scratch/built.png" "$scratch/staged.png" ||
    fail "the staged program's frame 150 differs from the build's ($scratch/staged.png)"

# 3. It reads the pictures of its own copy: spoil them there and it must
# stop naming a file of that copy.
for f in "$stage"/nonexistent/obrana/share/obrana/back/*.bmp; do echo spoilt > "$f"; done
status=0
(cd "$scratch/elsewhere" && "$program" --headless --frames 150) 2> "$scratch/spoilt.txt" || status=$?
[ "$status" -eq 1 ] || fail "with its pictures spoilt the staged program exited with $status, not 1"
grep -q "$stage/nonexistent/obrana/share/obrana/back/" "$scratch/spoilt.txt" ||
    fail "the staged program did not read its own data: $(cat "$scratch/spoilt.txt")"
echo "install_test: the installed and the staged program found their own data"
