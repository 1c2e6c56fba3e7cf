#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the sizes of the page's files in obrana-sizes.json (the page's
progress bar counts the bytes of the program and its data against them),
and FILE.gz beside each file of the page's folder that gzip makes smaller (the program, its data, the scripts, the page), for a server that
sends a file's .gz with Content-Encoding: gzip to a browser that takes it;
removes a .gz whose file is gone or no longer gains from it. The bytes
depend on the file only (no time or name in them).

    precompress.py FOLDER"""
import gzip
import json
import os
import sys

SIZES = 'obrana-sizes.json'


def main():
    folder = sys.argv[1]
    sizes = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if not name.endswith('.gz') and name != SIZES:
                sizes[os.path.relpath(path, folder).replace(os.sep, '/')] = os.path.getsize(path)
    text = json.dumps(sizes, indent=1, sort_keys=True) + '\n'
    sizes_path = os.path.join(folder, SIZES)
    if not os.path.exists(sizes_path) or open(sizes_path).read() != text:
        with open(sizes_path, 'w') as f:
            f.write(text)
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if name.endswith('.gz'):
                if not os.path.exists(path[:-3]):
                    os.remove(path)
                continue
            packed = path + '.gz'
            if os.path.exists(packed) and os.path.getmtime(packed) >= os.path.getmtime(path):
                continue
            with open(path, 'rb') as f:
                data = f.read()
            squeezed = gzip.compress(data, 9, mtime=0)
            # Pictures and the tune are compressed already.
            if len(squeezed) < len(data) * 0.95:
                with open(packed + '.part', 'wb') as f:
                    f.write(squeezed)
                os.replace(packed + '.part', packed)
            elif os.path.exists(packed):
                os.remove(packed)


if __name__ == '__main__':
    main()
