#!/usr/bin/env python3
"""Renders the game's MIDI tune for the browser: FluidSynth with the soundfont
into samples, cut to the tune's own length with whatever still rings after its
end laid over its start (the tune loops, so that is where it sounds), then
Ogg Vorbis by oggenc.

    render_tune.py TUNE.mid SOUNDFONT.sf2 OUT.ogg
"""
import array
import os
import subprocess
import sys
import tempfile
import wave

RATE = 44100


def read_number(body, i):
    """A MIDI variable-length number at i: its value and where it ends."""
    n = 0
    while True:
        b = body[i]
        i += 1
        n = (n << 7) | (b & 0x7F)
        if not b & 0x80:
            return n, i


def tune_seconds(path):
    """The time of the last track's end, through the tempo changes."""
    data = open(path, 'rb').read()
    if data[:4] != b'MThd':
        sys.exit('render_tune: %s: not a MIDI file' % path)
    division = int.from_bytes(data[12:14], 'big')
    if division & 0x8000:
        sys.exit('render_tune: %s: SMPTE time is not read' % path)
    at, tempos, end_tick = 14, [], 0
    while at + 8 <= len(data):
        kind, length = data[at:at + 4], int.from_bytes(data[at + 4:at + 8], 'big')
        body, at = data[at + 8:at + 8 + length], at + 8 + length
        if kind != b'MTrk':
            continue
        i, tick, status = 0, 0, 0
        while i < len(body):
            delta, i = read_number(body, i)
            tick += delta
            if body[i] & 0x80:
                status = body[i]
                i += 1
            if status == 0xFF:
                meta = body[i]
                n, i = read_number(body, i + 1)
                if meta == 0x51:
                    tempos.append((tick, int.from_bytes(body[i:i + 3], 'big')))
                i += n
                if meta == 0x2F:
                    break
            elif status in (0xF0, 0xF7):
                n, i = read_number(body, i)
                i += n
            else:
                i += 1 if status & 0xF0 in (0xC0, 0xD0) else 2
        end_tick = max(end_tick, tick)
    tempos.sort()
    seconds, last_tick, tempo = 0.0, 0, 500000
    for tick, new_tempo in tempos:
        if tick >= end_tick:
            break
        seconds += (tick - last_tick) * tempo / division / 1e6
        last_tick, tempo = tick, new_tempo
    return seconds + (end_tick - last_tick) * tempo / division / 1e6


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    tune, soundfont, out = sys.argv[1:]
    with tempfile.TemporaryDirectory() as tmp:
        rendered, looped = os.path.join(tmp, 'rendered.wav'), os.path.join(tmp, 'looped.wav')
        subprocess.run(['fluidsynth', '-n', '-i', '-q', '-F', rendered, '-r', str(RATE), '-T', 'wav',
                        soundfont, tune], check=True, stdout=subprocess.DEVNULL)
        with wave.open(rendered) as w:
            channels = w.getnchannels()
            if w.getsampwidth() != 2 or w.getframerate() != RATE:
                sys.exit('render_tune: fluidsynth gave an unexpected format')
            samples = array.array('h', w.readframes(w.getnframes()))
        if sys.byteorder == 'big':
            samples.byteswap()
        frames = round(tune_seconds(tune) * RATE)
        loop = array.array('h', samples[:frames * channels])
        loop.extend([0] * (frames * channels - len(loop)))
        for i in range(frames * channels, len(samples)):
            j = i % (frames * channels)
            loop[j] = max(-32768, min(32767, loop[j] + samples[i]))
        if sys.byteorder == 'big':
            loop.byteswap()
        with wave.open(looped, 'wb') as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(loop.tobytes())
        subprocess.run(['oggenc', '-Q', '-q', '3', '-o', out, looped], check=True)


if __name__ == '__main__':
    main()
