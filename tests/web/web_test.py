#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page of make web in a headless Chromium, held to the desktop program
(run headless here with the same replays):

- pictures: the canvas after frame N of a replay against the desktop's
  --screenshot N of it: every pixel the same outside the texts, the texts
  within a small tolerance;
- state: the state dump's line after a whole boss-6 replay against the
  desktop's;
- sound: the Web Audio calls of a replay (every effect the desktop plays, in
  its order and from the same frames, in a voice of its own or joining the
  copy started at the same instant; the tune started once, looping, as long
  as the desktop's tune check says, and kept through Escape's stop and the
  notify's play);
- mix: the desktop's mix rules in the Web Audio calls of that replay (back
  to back) and of fire held in time: each voice at its sound's level from
  the game's sound table, starts at one instant one louder copy, never more
  copies of a sound at once than its share, the oldest copy faded out over
  10 ms for each start beyond it;
- recording: a game played on the page with keys and the mouse, saved with
  the page's button, replayed by the desktop to the page's own end state;
- addresses: replays that cannot be had or read and wrong options each give
  one message saying why and no game; an empty ?replay= is no replay;
- fit: in full screen the picture at the desktop's fit, whole steps left
  sharp, a fitted one widened by whole pixels and filtered, the mouse
  mapped through the canvas shown;
- SIMD: the module's vectors in WebAssembly SIMD;
- requests: every address the browsers' pages asked for is a local
  server's (Chromium starts with its own traffic off);
- viewer: a replay watched on the page, paused, stepped, sought and taken
  over with the keys, saved and replayed by the desktop to the page's end.

It prints the page's speed (first frame after load, main-thread time of a
frame) and the compressed size of the page's folder. Exit status 0 when every
check holds, 1 when one fails, 77 when a tool is missing."""
import argparse
import base64
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.parse
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', '..', 'web'))
import cdp  # noqa: E402

W, H = 640, 480
SKIP = 77

# Records what the page asks of Web Audio, and passes it on: each voice's
# start (its sound's slot, the gain node it plays through) and stop, and the
# gains set and ramped, each with the time on the audio's clock it is asked
# for; and a gamepad that the test
# holds (window.obranaPad: its axes and pressed buttons).
PAGE_HOOKS = r'''
(() => {
  window.obranaPad = null;
  navigator.getGamepads = () => {
    const pad = window.obranaPad;
    if (!pad) return [];
    return [{ connected: true, index: 0, id: 'test pad', mapping: 'standard', timestamp: performance.now(),
              axes: pad.axes, buttons: pad.pressed.map((b) => ({ pressed: b, value: b ? 1 : 0 })) }];
  };
})();
(() => {
  const log = (window.obranaAudioLog = []);
  const Real = window.AudioContext;
  if (!Real) return;
  let nodes = 0;
  window.AudioContext = class extends Real {
    constructor(...a) { super(...a); log.push({ call: 'context' }); }
    createGain() {
      const node = super.createGain();
      const id = (node.obranaId = ++nodes), param = node.gain;
      const set = param.setValueAtTime.bind(param), ramp = param.linearRampToValueAtTime.bind(param);
      param.setValueAtTime = (v, t) => { log.push({ call: 'gain', node: id, value: v, t: t }); return set(v, t); };
      param.linearRampToValueAtTime = (v, t) => { log.push({ call: 'ramp', node: id, value: v, t: t }); return ramp(v, t); };
      return node;
    }
    createBufferSource() {
      const voice = super.createBufferSource(), context = this;
      const start = voice.start.bind(voice), stop = voice.stop.bind(voice), connect = voice.connect.bind(voice);
      const frames = () => (voice.buffer ? voice.buffer.length : 0);
      const slot = () => (window.Module && Module.obranaAudio ? Module.obranaAudio.buffers.indexOf(voice.buffer) : -1);
      voice.connect = (to, ...a) => { voice.obranaTo = to.obranaId; return connect(to, ...a); };
      voice.start = (...a) => {
        log.push({ call: 'start', frames: frames(), loop: voice.loop, offset: a[1] || 0, slot: slot(), node: voice.obranaTo,
                   t: a[0] || 0, seconds: voice.buffer ? voice.buffer.duration : 0 });
        return start(...a);
      };
      voice.stop = (...a) => { log.push({ call: 'stop', frames: frames(), loop: voice.loop }); return stop(...a); };
      return voice;
    }
  };
})();
'''


def read_png(path):
    """An 8-bit RGB PNG (as the desktop's screenshots are) as bytes, RGB per pixel."""
    data = open(path, 'rb').read()
    at, idat, width, height = 8, b'', 0, 0
    while at < len(data):
        n = int.from_bytes(data[at:at + 4], 'big')
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + n]
        at += 12 + n
        if kind == b'IHDR':
            width, height = int.from_bytes(body[0:4], 'big'), int.from_bytes(body[4:8], 'big')
            if body[8] != 8 or body[9] != 2 or body[12] != 0:
                raise ValueError('%s: not an 8-bit RGB PNG without interlace' % path)
        elif kind == b'IDAT':
            idat += body
    raw, stride, out = zlib.decompress(idat), width * 3, bytearray()
    previous = bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = previous[i]
            c = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        previous = line
    return width, height, bytes(out)


class Checks:
    def __init__(self):
        self.failures = []

    def check(self, ok, what):
        print('  %s %s' % ('ok  ' if ok else 'FAIL', what))
        if not ok:
            self.failures.append(what)


class Run:
    """The desktop program and the page, side by side."""

    def __init__(self, args, scratch):
        self.args = args
        self.scratch = scratch
        self.server = cdp.Server({'/': os.path.abspath(args.web), '/t/': scratch}, hang='/hang/')
        self.browser = cdp.Browser(args.chromium)
        self.speeds = []
        self.slow_first_frame = None

    def close(self):
        self.browser.close()
        self.server.close()

    def native(self, options, name):
        dump = os.path.join(self.scratch, name + '.jsonl')
        subprocess.run([self.args.obrana, '--headless', '--dump-state', dump] + options, check=True,
                       stdout=subprocess.DEVNULL)
        with open(dump) as f:
            return [json.loads(line) for line in f]

    def page(self, query, click=False, keys=None, download=None, timeout=120):
        """Opens the page, clicks it at once to start the audio when asked,
        plays `keys` (a function of the page) and waits for the game's end.
        Returns the page and the console lines it printed."""
        page = cdp.Page(self.browser, PAGE_HOOKS)
        page.call('Emulation.setDeviceMetricsOverride', width=800, height=700, deviceScaleFactor=1, mobile=False)
        if download:
            self.browser.call('Browser.setDownloadBehavior', behavior='allow', downloadPath=download)
        page.open(self.server.url('/index.html?' + query))
        lines = {'first-frame': page.console_line('obrana-first-frame', 30)}
        if lines['first-frame'] is None:
            raise RuntimeError('the page showed no frame: ' + query)
        if click:
            # On the line that asks for it, beside the canvas.
            x, y = page.evaluate('''(() => { const r = document.getElementById('notice').getBoundingClientRect();
                                              return [r.left + r.width / 2, r.top + r.height / 2]; })()''')
            page.click(x, y)
        if keys:
            keys(page)
        lines['ended'] = page.console_line('obrana-ended', timeout)
        if lines['ended'] is None:
            raise RuntimeError('the game on the page did not end: ' + query)
        # The speed of the game alone: the runs without the state dump.
        if 'dump' not in query:
            self.speeds.append((float(lines['first-frame']), json.loads(lines['ended']), 'fast' in query))
        if 'dump' in query:
            lines['state'] = page.console_line('obrana-state', 10)
        return page, lines

    def canvas(self, page):
        data = page.evaluate('''(() => {
            const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
            let s = '';
            for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
            return btoa(s);
        })()''')
        rgba = base64.b64decode(data)
        return bytes(b for i, b in enumerate(rgba) if i % 4 != 3)


def text_boxes(dump_line):
    """Where the frame's texts fall on the screen, generously: from each text
    call's place and size."""
    left, top = dump_line['playArea'][0], dump_line['playArea'][1]
    boxes = []
    for call in dump_line.get('calls', []):
        if call[0] == 'text':
            x, y, text, size = call[1] + left, call[2] + top, call[3], call[4]
            boxes.append((x - 2, y - 2, x + len(text) * size + 4, y + size * 2 + 4))
    return boxes


def compare_pictures(checks, name, native_rgb, page_rgb, boxes):
    inside = lambda x, y: any(x0 <= x < x1 and y0 <= y < y1 for x0, y0, x1, y1 in boxes)
    outside_diff, text_pixels, text_diff, worst = 0, 0, 0, 0
    for y in range(H):
        for x in range(W):
            i = (y * W + x) * 3
            a, b = native_rgb[i:i + 3], page_rgb[i:i + 3]
            in_text = inside(x, y)
            text_pixels += in_text
            if a == b:
                continue
            if in_text:
                text_diff += 1
                worst = max(worst, max(abs(p - q) for p, q in zip(a, b)))
            else:
                outside_diff += 1
    checks.check(outside_diff == 0, '%s: every pixel outside the texts as on the desktop (%d differ)' % (name, outside_diff))
    checks.check(text_diff <= max(1, text_pixels // 100),
                 '%s: the texts within 1 %% of their pixels (%d of %d differ, by up to %d)' % (name, text_diff, text_pixels, worst))


def pictures_and_music(run, checks):
    print('Pictures and music: the first game of menu-to-level-11 to frame 400, then Escape to the menu')
    with open(os.path.join(run.args.replays, 'menu-to-level-11.txt')) as f:
        script = [line for line in f if line.startswith('#') or int(line.split()[0]) <= 400]
    script.append('401 key escape\n')
    with open(os.path.join(run.scratch, 'escape.txt'), 'w') as f:
        f.writelines(script)
    # The frames, and whether the page plays them back to back or in time.
    shots = {17: ('menu', True), 300: ('level 1, in time', False), 400: ('level 1', True),
             430: ('menu after Escape', True)}
    options = ['--input', os.path.join(run.scratch, 'escape.txt'), '--seed', '1', '--frames', '430', '--trace']
    for frame in shots:
        options += ['--screenshot', '%d:%s' % (frame, os.path.join(run.scratch, 'native-%d.png' % frame))]
    native = run.native(options, 'escape')
    for frame, (name, fast) in shots.items():
        page, _ = run.page('replay=/t/escape.txt&seed=1&frames=%d%s' % (frame, '&fast' if fast else ''),
                           click=frame == 430)
        width, height, native_rgb = read_png(os.path.join(run.scratch, 'native-%d.png' % frame))
        compare_pictures(checks, 'frame %d (%s)' % (frame, name), native_rgb, run.canvas(page),
                         text_boxes(native[frame]))
        if frame == 17:
            checks.check(page.evaluate("!document.getElementById('notice').hidden"),
                         'before a key or a click the page says that sound starts with one')
        if frame == 430:
            checks.check(page.evaluate("document.getElementById('notice').hidden"), 'the click took the line away')
            log = page.evaluate('window.obranaAudioLog')
            tunes = [e for e in log if e['call'] == 'start' and e['loop']]
            length = int(subprocess.run([run.args.tune_tool, '--frames', run.args.tune], check=True,
                                        capture_output=True, text=True).stdout)
            checks.check(len(tunes) == 1 and tunes[0]['frames'] == length,
                         "the tune started once, looping, as long as the desktop's tune check says (%s, %d frames)"
                         % (tunes, length))
            checks.check(not any(e['call'] == 'stop' and e['loop'] for e in log),
                         'Escape stops the tune and the notify plays it on at once: it never stopped')
        page.call('Page.close')


def state_and_sound(run, checks):
    print('State and sound: the whole boss-6 replay')
    script = os.path.join(run.args.replays, 'boss-6.txt')
    shutil.copy(script, os.path.join(run.scratch, 'boss-6.txt'))
    run_line = next(line for line in open(script) if line.startswith('# run: '))
    options = run_line[len('# run: '):].split()
    frames = int(options[options.index('--frames') + 1])
    # The script alone says where it starts (its level and seed lines), on
    # the desktop and on the page.
    native = run.native(['--input', script, '--frames', str(frames)], 'boss-6')
    page, lines = run.page('replay=/t/boss-6.txt&fast&dump&frames=%d' % frames, click=True)
    state, last = json.loads(lines['state']), dict(native[-1])
    for line in (state, last):
        line.pop('sounds', None)
        line.pop('calls', None)
    differing = sorted(k for k in set(state) | set(last) if state.get(k) != last.get(k))
    checks.check(not differing, 'the state after frame %d as on the desktop (differing: %s)' % (frames, differing[:8]))

    started = page.evaluate('window.obranaAudioStartedAfter')
    log = page.evaluate('window.obranaAudioLog')
    expected = [slot for line in native if line['frame'] > started for slot in line['sounds']]
    heard = effect_starts(log)
    checks.check(started is not None and log and log[0]['call'] == 'context',
                 'the audio started at the click, after frame %s' % started)
    checks.check(len(expected) > 0 and heard == expected,
                 'every effect from then on in the desktop\'s order, in a voice of its own or joining the copy '
                 'started at the same instant (%d, desktop %d)' % (len(heard), len(expected)))
    # Back to back, many frames fall in one instant of the audio's clock.
    mix_rules(checks, 'boss-6 back to back', log, sound_table(run.args.sounds), joins=True, fades=True)
    page.call('Page.close')


def effect_starts(log):
    """The slots of the effects' starts in the page's Web Audio calls: a voice
    started, or a gain set on a voice already playing (a start joined it); a
    gain set just before a ramp is the start of a fade."""
    playing, starts = {}, []
    for i, e in enumerate(log):
        if e['call'] == 'start' and not e['loop']:
            playing[e['node']] = e['slot']
            starts.append(e['slot'])
        elif e['call'] == 'gain' and e['node'] in playing:
            after = log[i + 1] if i + 1 < len(log) else {}
            if not (after.get('call') == 'ramp' and after.get('node') == e['node']):
                starts.append(playing[e['node']])
    return starts


def sound_table(path):
    """The game's sound table: each slot's level and share of copies."""
    text = open(path).read()
    return [(float(level), int(copies))
            for level, copies in re.findall(r'\{"\w+", ([0-9.]+)f, (\d+)\}', text[text.index('kSoundTable'):])]


def mix_rules(checks, what, log, table, joins, fades):
    """The desktop's mix rules in the page's Web Audio calls: each voice at
    its sound's level, starts at one instant one louder copy, never more
    copies of a sound at once than its share, the oldest let go over 10 ms.
    `joins` and `fades` say whether the run must show joined starts and
    copies let go."""
    # The voices in the order they started: their slot, start, natural end,
    # first gain, the later gains (starts joining them) and their fade.
    voices, by_node, first_gain = [], {}, {}
    for e in log:
        if e['call'] == 'gain':
            if e['node'] in by_node:
                by_node[e['node']]['gains'].append((e['value'], e['t']))
            else:
                first_gain.setdefault(e['node'], e['value'])
        elif e['call'] == 'ramp' and e['node'] in by_node:
            v = by_node[e['node']]
            begin = v['gains'].pop()[1]  # the fade's own start
            v['fade'] = (begin, e['t'] - begin, e['value'])
        elif e['call'] == 'start' and not e['loop']:
            v = {'slot': e['slot'], 't': e['t'], 'end': e['t'] + e['seconds'], 'gain': first_gain.get(e['node']),
                 'gains': [], 'fade': None}
            voices.append(v)
            by_node[e['node']] = v
    if not voices or any(v['slot'] < 0 or v['slot'] >= len(table) for v in voices):
        checks.check(False, '%s: the sounds started in voices of the game\'s slots (%d voices)' % (what, len(voices)))
        return
    wrong = [(v['slot'], v['gain']) for v in voices if v['gain'] is None or abs(v['gain'] - table[v['slot']][0]) > 1e-6]
    checks.check(not wrong, '%s: each of %d voices started at its sound\'s level (wrong: %s)'
                 % (what, len(voices), wrong[:5]))
    joined = [(v['slot'], [g for g, _ in v['gains']]) for v in voices if v['gains']]
    wrong = [(slot, gains) for slot, gains in joined
             if any(abs(g - table[slot][0] * min(2, (n + 2) ** 0.5)) > 1e-6 for n, g in enumerate(gains))]
    checks.check((joined or not joins) and not wrong,
                 '%s: starts at one instant are one copy, louder by the root of their number, at most twice '
                 '(%d copies joined, wrong: %s)' % (what, len(joined), wrong[:3]))
    # At each start, the copies of its sound still sounding and not let go:
    # at its share, the oldest fades out then; never more.
    over, beyond = [], 0
    for i, v in enumerate(voices):
        sounding = [w for w in voices[:i] if w['slot'] == v['slot'] and w['end'] - v['t'] > 1e-6
                    and (w['fade'] is None or w['fade'][0] >= v['t'])]
        let_go = [w for w in sounding if w['fade'] is not None and w['fade'][0] == v['t']]
        if len(sounding) >= table[v['slot']][1]:
            beyond += 1
            if let_go != [sounding[0]] or len(sounding) > table[v['slot']][1]:
                over.append((i, v['slot'], len(sounding), len(let_go)))
        elif let_go:
            over.append((i, v['slot'], len(sounding), len(let_go)))
    faded = [v['fade'] for v in voices if v['fade']]
    stray = [f for f in faded if abs(f[1] - 0.010) > 1e-6 or f[2] != 0]
    checks.check((beyond or not fades) and not over,
                 '%s: never more copies of a sound than its share: %d starts beyond it each let the oldest go '
                 '(wrong: %s)' % (what, beyond, over[:5]))
    checks.check(len(faded) == beyond and not stray,
                 '%s: each copy let go fades to silence over 10 ms (%d fades, wrong: %s)' % (what, len(faded), stray[:3]))


def mix(run, checks):
    print('Mix: fire held on level 5 in time, each sound at its level and within its share of copies')
    with open(os.path.join(run.scratch, 'fire.txt'), 'w') as f:
        f.write('16 hold up\n17 hold\n19 hold bomb\n21 hold fire\n')
    page, _ = run.page('replay=/t/fire.txt&level=5&seed=1&frames=140', click=True)
    playing = page.evaluate("document.getElementById('replaying').textContent")
    checks.check(playing == 'Playing the replay /t/fire.txt', 'the page says which replay plays (%s)' % playing)
    mix_rules(checks, 'fire held', page.evaluate('window.obranaAudioLog'), sound_table(run.args.sounds),
              joins=False, fades=True)
    page.call('Page.close')


def kept_replays(run, checks):
    print('The kept replays: each script alone plays its game on the page to the desktop\'s final state')
    for name in ('boss-12', 'menu-to-level-11', 'whole-game'):
        script = os.path.join(run.args.replays, name + '.txt')
        shutil.copy(script, os.path.join(run.scratch, name + '.txt'))
        run_line = next(line for line in open(script) if line.startswith('# run: '))
        frames = int(run_line.split()[-1])
        with open(os.path.join(run.args.replays, name + '.final.json')) as f:
            final = json.load(f)
        page, lines = run.page('replay=/t/%s.txt&fast&dump-from=%d&frames=%d' % (name, frames, frames),
                               timeout=300)
        state = json.loads(lines['state']) if lines['state'] else {}
        # The kept final state holds the game's fields (and the frame).
        differing = sorted(k for k in final if state.get(k, None) != final[k])
        checks.check(state and not differing, '%s: after frame %d as on the desktop (differing: %s)'
                     % (name, frames, differing[:8]))
        page.call('Page.close')


def save_replay(page, download):
    """Clicks the page's save button; the path of the file it downloads (one
    there from before is taken away first, so that only this one is seen)."""
    saved = os.path.join(download, 'obrana-replay.txt')
    if os.path.exists(saved):
        os.remove(saved)
    page.evaluate("document.getElementById('save').click()")
    deadline = time.time() + 10
    while not os.path.exists(saved) and time.time() < deadline:
        time.sleep(0.05)
    return saved


def recording(run, checks):
    print('Recording: a game played with keys and the mouse, saved with the button, replayed by the desktop')
    FRAMES = 1800
    full_screen = []
    download = os.path.join(run.scratch, 'download')
    os.makedirs(download, exist_ok=True)

    def play(page):
        # Each event once the game has reached its frame: the menu's Enter
        # starts level 1, then keys steer and fire, F1 hands the ship to the
        # mouse, which moves and fires.
        def at(frame):
            while True:
                reached = page.evaluate('Module.obranaPage.stats.frames')
                if reached >= frame:
                    return reached
                time.sleep(0.002)

        # A key or button let go once the game has seen it held: a frame after
        # the one it went down in, whenever that came.
        def until(frame, since):
            at(max(frame, since + 1))

        def key(kind, code, vk):
            page.call('Input.dispatchKeyEvent', type=kind, code=code, key=code, windowsVirtualKeyCode=vk)

        for down, up, code, vk in [(20, 25, 'Enter', 13), (60, 120, 'ArrowLeft', 37), (130, 200, 'Space', 32),
                                   (210, 260, 'KeyL', 76), (300, 305, 'F1', 112)]:
            pressed = at(down)
            key('rawKeyDown', code, vk)
            until(up, pressed)
            key('keyUp', code, vk)
        for frame, x in zip(range(320, 420, 10), range(300, 500, 20)):
            at(frame)
            page.call('Input.dispatchMouseEvent', type='mouseMoved', x=x, y=300)
        at(430)
        page.call('Input.dispatchMouseEvent', type='mousePressed', x=500, y=300, button='left', clickCount=1)
        at(480)
        page.call('Input.dispatchMouseEvent', type='mouseReleased', x=500, y=300, button='left', clickCount=1)
        # The gamepad's stick down and its A button, Escape, then F11 in and
        # out of full screen while the game runs on.
        pressed = at(500)
        page.evaluate('window.obranaPad = { axes: [0, 0.9, 0, 0], pressed: [true].concat(Array(16).fill(false)) }')
        until(540, pressed)
        # Held until the game has sampled it (frames run back to back, and a
        # loaded machine may run them before the page looks at the pad).
        deadline = time.time() + 10
        while ' hold down fire\n' not in recorded(page) and time.time() < deadline:
            time.sleep(0.02)
        page.evaluate('window.obranaPad = null')
        # Escape: back to the menu.
        at(545)
        key('rawKeyDown', 'Escape', 27)
        key('keyUp', 'Escape', 27)
        at(550)
        for wanted in (True, False):
            key('rawKeyDown', 'F11', 122)
            key('keyUp', 'F11', 122)
            full_screen.append(full_screen_after(page, wanted))

    page, lines = run.page('level=2&seed=5&fast&dump&frames=%d' % FRAMES, keys=play, download=download)
    saved = save_replay(page, download)
    checks.check(os.path.exists(saved), 'the button saves the game as obrana-replay.txt')
    if not os.path.exists(saved):
        return
    text = open(saved).read()
    checks.check(' hold ' in text and ' mouse ' in text and ' seed 5\n' in text and ' key escape\n' in text,
                 'the saved game holds its keys, Escape, mouse moves and the seed of ?seed=5')
    header = text.split('\n', 1)[0]
    checks.check(header.endswith('--input obrana-replay.txt') and '\nlevel 2\n' in text,
                 'its first line says how to play it back, its "level 2" line keeps ?level=2 (%s)'
                 % header)
    checks.check(' hold down fire\n' in text, 'the gamepad\'s stick and A button give down and fire')
    checks.check(full_screen == ['stage', None], 'F11 puts the game in full screen and takes it out (%s)' % full_screen)
    native = run.native(['--input', saved, '--frames', str(FRAMES)], 'recorded')
    state, last = json.loads(lines['state']), dict(native[-1])
    for line in (state, last):
        line.pop('calls', None)
    differing = sorted(k for k in set(state) | set(last) if state.get(k) != last.get(k))
    checks.check(not differing, 'the desktop replays it to the page\'s state after frame %d (differing: %s)'
                 % (FRAMES, differing[:8]))
    page.call('Page.close')


def full_screen_after(page, wanted):
    """The id of the page's element in full screen (None: none) once full
    screen is as wanted, or as it is after 3 s: the browser switches it a
    moment after the key."""
    return page.evaluate('''new Promise((done) => { const t = Date.now();
        (function look() { const e = document.fullscreenElement;
          if (Boolean(e) === %s || Date.now() - t > 3000) done(e ? e.id : null); else setTimeout(look, 20); })(); })'''
                         % ('true' if wanted else 'false'))


def quick_taps(run, checks):
    print('Quick taps: a key pressed and let go between two frames still reaches the game')
    FRAMES = 120
    download = os.path.join(run.scratch, 'download-taps')
    os.makedirs(download, exist_ok=True)

    def play(page):
        # Down and up in one task of the page's: no frame can run between them.
        for frame, code in [(40, 'Space'), (70, 'KeyP')]:
            while page.evaluate('Module.obranaPage.stats.frames') < frame:
                time.sleep(0.002)
            page.evaluate("""['keydown', 'keyup'].forEach(type =>
                window.dispatchEvent(new KeyboardEvent(type, { code: '%s', bubbles: true })))""" % code)

    page, _ = run.page('frames=%d' % FRAMES, keys=play, download=download)
    saved = save_replay(page, download)
    holds = []
    if os.path.exists(saved):
        holds = [line.split(' ', 1) for line in open(saved).read().split('\n') if ' hold' in line]
    # Each tap holds its state for exactly one frame, then nothing is held.
    steps = [(int(f), what) for f, what in holds]
    ok = [what for (f, what), (g, after) in zip(steps, steps[1:]) if g == f + 1 and after == 'hold']
    checks.check(ok == ['hold fire', 'hold pause'],
                 'Space and P tapped between two frames each hold for one frame (%s)' % steps)
    page.call('Page.close')


def viewer(run, checks):
    print('Viewer: a replay on the page pauses with P, steps with the right arrow, seeks with Page Up, is taken over'
          ' with T, and the saved game replays on the desktop to the page\'s end')
    FRAMES = 150
    download = os.path.join(run.scratch, 'download-viewer')
    os.makedirs(download, exist_ok=True)
    with open(os.path.join(run.scratch, 'watched.txt'), 'w') as f:
        f.write('level 8\n19 hold bomb\n20 hold fire\n20 seed 8\n45 hold up fire\n65 hold down left fire\n'
                '125 hold fire\nend 185\n')
    counts = []

    def play(page):
        frames = lambda: page.evaluate('Module.obranaPage.stats.frames')

        def key(kind, code, vk):
            page.call('Input.dispatchKeyEvent', type=kind, code=code, key=code, windowsVirtualKeyCode=vk)

        def tap(code, vk):
            key('rawKeyDown', code, vk)
            key('keyUp', code, vk)

        def at(frame):
            while frames() < frame:
                time.sleep(0.002)

        at(40)
        tap('KeyP', 80)
        # Paused once the count stands for a moment.
        for _ in range(100):
            before = frames()
            time.sleep(0.3)
            if frames() == before:
                break
        counts.append(frames())
        for _ in range(3):
            tap('ArrowRight', 39)
        at(counts[0] + 3)
        time.sleep(0.5)
        counts.append(frames())
        tap('PageUp', 33)
        tap('KeyP', 80)
        at(counts[1] + 80)
        tap('KeyT', 84)
        time.sleep(0.2)
        key('rawKeyDown', 'ArrowLeft', 37)
        time.sleep(0.4)
        key('keyUp', 'ArrowLeft', 37)

    page, lines = run.page('replay=/t/watched.txt&dump&frames=%d' % FRAMES, keys=play, download=download)
    checks.check(len(counts) == 2 and counts[1] == counts[0] + 3,
                 'paused, three presses of the right arrow run three frames (%s)' % counts)
    saved = save_replay(page, download)
    text = open(saved).read() if os.path.exists(saved) else ''
    checks.check('\n20 seed 8\n45 hold up fire\n' in text and ' hold left\n' in text and '125 hold fire' not in text,
                 'the saved game holds the replay up to the take-over, then the player\'s left')
    if text:
        native = run.native(['--input', saved, '--frames', str(FRAMES)], 'viewer')
        state, last = json.loads(lines['state']), dict(native[-1])
        for line in (state, last):
            line.pop('calls', None)
        differing = sorted(k for k in set(state) | set(last) if state.get(k) != last.get(k))
        checks.check(not differing, 'the desktop replays it to the page\'s last state (differing: %s)' % differing[:8])
    page.call('Page.close')


def failed_replays(run, checks):
    """Runs before chosen_replay: the browser's profile keeps no chosen file yet."""
    print('Addresses that give no game: one message on the page saying why, no game started')
    other = cdp.Server({'/': run.scratch})
    for name, data in (('far.txt', b'level 2\n'), ('spoiled.txt', b'level 2\n10 hold up\nfoo bar\n'),
                       ('binary.txt', bytes(range(256)) * 4),
                       ('page.html', b'<!DOCTYPE html>\n<html><body>Not here</body></html>\n'),
                       ('page.txt', b'\n  <html><body>Not here</body></html>\n')):
        with open(os.path.join(run.scratch, name), 'wb') as f:
            f.write(data)
    cases = [
        # what, the address's query, the reason shown, the replay the page asks for, whether the page
        # itself refuses it (else the program does)
        ('another site', 'replay=' + other.url('/far.txt'), "the replay %s is not on this page's site"
         % other.url('/far.txt'), None, True),
        ('another site, relative to the scheme', 'replay=//localhost:%d/far.txt' % other.port,
         "is not on this page's site", None, True),
        ('a missing file', 'replay=/t/missing.txt', 'the replay /t/missing.txt cannot be loaded (404',
         '/t/missing.txt', True),
        ('a server that never answers', 'replay=/hang/boss-6.txt&replay-timeout=2', 'did not arrive within 2 s',
         '/hang/boss-6.txt', True),
        ('a chosen file that is not kept', 'replay=dropped', 'is not kept on this page', None, True),
        ('a spoiled replay', 'replay=/t/spoiled.txt', 'the replay /t/spoiled.txt cannot be played (line 3: a line '
         'must start with a frame number', '/t/spoiled.txt', False),
        ('a binary file', 'replay=/t/binary.txt', 'the replay /t/binary.txt is not a text file', '/t/binary.txt',
         True),
        ('a web page', 'replay=/t/page.html', 'the replay /t/page.html is a web page', '/t/page.html', True),
        ('a web page served as text', 'replay=/t/page.txt', 'is a web page', '/t/page.txt', True),
        ('a level that is not a number', 'level=abc', '--level needs a level from 1 to 12', None, False),
        ('a level beyond the last', 'level=99', '--level needs a level from 1 to 12', None, False),
        ('a seed that is not a number', 'seed=x1', '--seed', None, False),
    ]
    try:
        for what, query, reason, request, by_page in cases:
            page = cdp.Page(run.browser, PAGE_HOOKS)
            before = len(run.server.requests)
            page.open(run.server.url('/index.html?' + query))
            said = page.console_line('obrana:', 30)
            shown = page.evaluate("document.getElementById('message').textContent")
            checks.check(said is not None and reason in said and shown == 'obrana:' + ' ' + said,
                         '%s: the page says why (%s)' % (what, shown))
            # The program would have started by the next frames if the page let it.
            started = page.evaluate('''new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(
                () => done([Boolean(Module.calledRun), Module.obranaPage.stats.frames]))))''')
            frame = page.console_line('obrana-first-frame', 0)
            checks.check(started == [not by_page, 0] and frame is None and page.console_line('obrana:', 0) is None,
                         '%s: no game is started, no second message (%s by %s)'
                         % (what, 'refused', 'the page' if by_page else 'the program'))
            asked = [r[0] for r in run.server.requests[before:] if r[0].startswith(('/t/', '/hang/'))]
            checks.check(asked == ([request] if request else []) and not other.requests,
                         '%s: the page asks for %s (asked %s, the other site %s)'
                         % (what, request or 'no replay', asked, other.requests))
            page.call('Page.close')
    finally:
        other.close()
    # An empty ?replay= is no replay: the game starts as without it.
    page, lines = run.page('replay=&frames=30')
    arguments = page.evaluate('Module.arguments')
    shown = page.evaluate("[!document.getElementById('end').hidden, "
                          "document.getElementById('replaying').textContent]")
    checks.check('--input' not in arguments and shown == [True, ''],
                 'an empty ?replay= is left out: the game plays without one (%s; %s)' % (' '.join(arguments), shown))
    page.call('Page.close')


def chosen_replay(run, checks):
    print('A replay file chosen on the page (as one dropped on it)')
    boss = os.path.join(run.args.replays, 'boss-6.txt')
    # A replay of 12 MB: the game's own, long comments after it.
    big = os.path.join(run.scratch, 'big.txt')
    with open(big, 'w') as f:
        f.write(open(boss).read())
        line = '# ' + 'x' * 97 + '\n'
        f.write(line * (12 * 1024 * 1024 // len(line) + 1))
    for script in (boss, big):
        name = os.path.basename(script)
        page = cdp.Page(run.browser, PAGE_HOOKS)
        page.open(run.server.url('/index.html'))
        page.console_line('obrana-first-frame', 30)
        page.call('DOM.enable')
        document = page.call('DOM.getDocument')['root']['nodeId']
        chooser = page.call('DOM.querySelector', nodeId=document, selector='#open')['nodeId']
        page.call('DOM.setFileInputFiles', nodeId=chooser, files=[os.path.abspath(script)])
        checks.check(page.console_line('obrana-first-frame', 60) is not None, '%s: the page starts again with it' % name)
        arguments = page.evaluate('Module.arguments')
        played = page.evaluate('''crypto.subtle.digest('SHA-256', Module.FS.readFile('/replay.txt')).then(
            (d) => Array.from(new Uint8Array(d), (b) => b.toString(16).padStart(2, '0')).join(''))''')
        with open(script, 'rb') as f:
            wanted = hashlib.sha256(f.read()).hexdigest()
        checks.check(played == wanted and '--input' in arguments,
                     '%s (%d bytes): the program plays the chosen file (%s)'
                     % (name, os.path.getsize(script), ' '.join(arguments)))
        checks.check(' '.join(arguments).endswith('--record obrana-replay.txt --input /replay.txt'),
                     '%s: with no options taken from its comments (%s)' % (name, ' '.join(arguments)))
        page.call('Page.close')


def simd(run, checks):
    print("SIMD: the module's vector code in WebAssembly SIMD")
    dis = shutil.which('wasm-dis')  # binaryen's, which Emscripten needs
    if not dis:
        print('  (not checked: wasm-dis is not installed)')
        return
    text = subprocess.run([dis, os.path.join(run.args.web, 'obrana.wasm')], check=True, capture_output=True,
                          text=True).stdout
    count = len(re.findall(r'\b(?:v128|i8x16|i16x8|i32x4|i64x2|f32x4|f64x2)\.', text))
    checks.check(count > 0, 'the module has %d v128 instructions' % count)


def only_local(runs, checks):
    print('The browsers asked for nothing but the local servers')
    def local(url):
        parts = urllib.parse.urlsplit(url[len('blob:'):] if url.startswith('blob:') else url)
        return parts.scheme == 'data' or url == 'about:blank' or (
            parts.scheme in ('http', 'https', 'ws', 'wss') and parts.hostname == '127.0.0.1')
    requested = [u for run in runs for u in run.browser.requested]
    outside = sorted(set(u for u in requested if not local(u)))
    checks.check(all(run.browser.requested for run in runs) and not outside,
                 'every one of the pages\' %d requests went to 127.0.0.1 (others: %s)' % (len(requested), outside[:5]))


def frame_at(page, frame):
    """Waits until the game on the page has run `frame` frames; the frames run."""
    while True:
        reached = page.evaluate('Module.obranaPage.stats.frames')
        if reached >= frame:
            return reached
        time.sleep(0.002)


def press_key(page, kind, code, vk):
    page.call('Input.dispatchKeyEvent', type=kind, code=code, key=code, windowsVirtualKeyCode=vk)


def recorded(page):
    """The page's recording of the game so far."""
    return page.evaluate("Module._obrana_flush_files(), "
                         "new TextDecoder().decode(Module.FS.readFile('obrana-replay.txt'))")


def holds(text):
    """The states held, in the order they came, from a recording's hold lines."""
    return [line.split(' ', 2)[2] if line.count(' ') > 1 else '' for line in text.split('\n')
            if line[:1].isdigit() and ' hold' in line]


def touch_play(run, checks):
    print('Touch: a landscape phone plays level 2 by its stick and buttons as by the keys')
    FRAMES = 260
    # A touch control's centre and half its width.
    place = '''((id) => { const r = document.getElementById(id).getBoundingClientRect();
                          return [r.left + r.width / 2, r.top + r.height / 2, r.width / 2]; })'''
    layout = {}

    def play(page):
        stick_x, stick_y, reach = page.evaluate(place + "('stick')")
        fire_x, fire_y, _ = page.evaluate(place + "('fire')")
        bomb_x, bomb_y, _ = page.evaluate(place + "('bomb')")
        pause_x, pause_y, _ = page.evaluate(place + "('pause')")
        back_x, back_y, _ = page.evaluate(place + "('back')")
        at = lambda dx, dy: {'x': stick_x + dx * reach, 'y': stick_y + dy * reach, 'id': 1}
        fire, bomb = {'x': fire_x, 'y': fire_y, 'id': 2}, {'x': bomb_x, 'y': bomb_y, 'id': 3}
        # Each step: the fingers put on the screen (and where they move to),
        # and the keys of the same states; held for a few frames, then all
        # let go.
        steps = [
            ([at(-0.8, 0.1)], None, [('ArrowLeft', 37)]),
            ([at(0.6, -0.6)], None, [('ArrowUp', 38), ('ArrowRight', 39)]),
            ([at(0, 0)], [at(-0.7, 0.7)], [('ArrowDown', 40), ('ArrowLeft', 37)]),
            ([fire], None, [('Space', 32)]),
            ([at(0.1, 0.9), fire], None, [('ArrowDown', 40), ('Space', 32)]),
            ([bomb], None, [('Enter', 13)]),
            ([{'x': pause_x, 'y': pause_y, 'id': 4}], None, [('KeyP', 80)]),
        ]
        # Enter in the menu starts the level; then the steps.
        frame = frame_at(page, 20)
        press_key(page, 'rawKeyDown', 'Enter', 13)
        frame = frame_at(page, frame + 2)
        press_key(page, 'keyUp', 'Enter', 13)
        frame = frame_at(page, frame + 10)
        for way in ('touch', 'keys'):
            for fingers, moved, keys in steps:
                if way == 'touch':
                    # The fingers down together, each its own touch.
                    page.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=fingers)
                    if moved:
                        frame = frame_at(page, frame + 2)
                        page.call('Input.dispatchTouchEvent', type='touchMove', touchPoints=moved)
                else:
                    for code, vk in keys:
                        press_key(page, 'rawKeyDown', code, vk)
                frame = frame_at(page, frame + 4)
                if way == 'touch':
                    page.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])
                else:
                    for code, vk in keys:
                        press_key(page, 'keyUp', code, vk)
                frame = frame_at(page, frame + 3)
        # The menu button: the game's Escape.
        page.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': back_x, 'y': back_y, 'id': 5}])
        page.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])
        frame_at(page, frame + 2)
        layout.update(page.evaluate('''({ shown: !document.getElementById('touch').hidden,
            height: document.getElementById('screen').getBoundingClientRect().height,
            scrolls: document.scrollingElement.scrollHeight > innerHeight ||
                     document.scrollingElement.scrollWidth > innerWidth,
            action: getComputedStyle(document.body).touchAction })'''))
        layout['recording'] = recorded(page)

    page = cdp.Page(run.browser, PAGE_HOOKS)
    page.call('Emulation.setDeviceMetricsOverride', width=844, height=390, deviceScaleFactor=1, mobile=True)
    page.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
    page.open(run.server.url('/index.html?level=2&seed=5&dump&frames=%d' % FRAMES))
    if page.console_line('obrana-first-frame', 30) is None:
        checks.check(False, 'touch: the page showed a frame')
        return
    play(page)
    state = json.loads(page.console_line('obrana-state', 60) or '{}')
    shown = {k: v for k, v in layout.items() if k != 'recording'}
    checks.check(shown['shown'] and shown['action'] == 'none' and not shown['scrolls'] and shown['height'] == 390,
                 'a phone held sideways: the touch controls shown, the canvas as high as the screen, no scrolling '
                 'or zooming (%s)' % shown)
    held = [h for h in holds(layout['recording']) if h][1:]
    wanted = ['left', 'up right', 'down left', 'fire', 'down fire', 'bomb', 'pause']
    checks.check(held == wanted + wanted, 'the stick, Fire, Bomb and Pause (two fingers at once too) hold the '
                 'states that the keys hold, in the same order (%s)' % held)
    checks.check(layout['recording'].count(' key escape\n') == 1, 'the menu button is the game\'s Escape')
    page.call('Emulation.setDeviceMetricsOverride', width=390, height=844, deviceScaleFactor=1, mobile=True)
    upright = page.evaluate("getComputedStyle(document.getElementById('rotate')).display")
    checks.check(upright != 'none', 'held upright, the page asks to turn the phone (%s)' % upright)
    page.call('Page.close')
    script = os.path.join(run.scratch, 'touch.txt')
    with open(script, 'w') as f:
        f.write(layout['recording'])
    native = run.native(['--input', script, '--frames', str(FRAMES)], 'touch')
    last = dict(native[-1])
    for line in (state, last):
        line.pop('calls', None)
    differing = sorted(k for k in set(state) | set(last) if state.get(k) != last.get(k))
    checks.check(state and not differing, "the desktop plays the game played by touch to the page's state "
                 '(differing: %s)' % differing[:8])


def picture_fit(run, checks):
    print("Picture fit: full screen, the page shows the picture by the desktop's rule")
    # The shown canvas, its size on the page and in pixels, how the browser
    # scales it, where two points on it fall on the screen, and the shown
    # pixels that differ from the screen's widened by whole steps.
    shown = r'''(() => {
        const e = [...document.querySelectorAll('#stage > canvas')].find((c) => getComputedStyle(c).display !== 'none');
        const r = e.getBoundingClientRect(), w = e.width / 640;
        const a = e.getContext('2d').getImageData(0, 0, e.width, e.height).data;
        const b = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
        let differ = 0;
        for (let y = 0; y < e.height; y++)
          for (let x = 0; x < e.width; x++) {
            const i = (y * e.width + x) * 4, j = (Math.floor(y / w) * 640 + Math.floor(x / w)) * 4;
            if (a[i] !== b[j] || a[i + 1] !== b[j + 1] || a[i + 2] !== b[j + 2]) differ++;
          }
        const at = (fx, fy) => Module.obranaPage.logical(r.left + fx * r.width, r.top + fy * r.height);
        return { id: e.id, size: [r.width, r.height], pixels: [e.width, e.height],
                 rendering: getComputedStyle(e).imageRendering, points: [at(160.5 / 640, 120.5 / 480), at(480.5 / 640, 432.5 / 480)], differ: differ };
    })()'''
    # The view (CSS pixels, device pixels a CSS pixel), the canvas shown, its
    # size on the page, its pixels and whether its pixels are left sharp.
    cases = [
        (1366, 768, 1, 'screen', [1024, 768], [640, 480], False),  # fitted, the whole step 1
        (1280, 960, 1, 'screen', [1280, 960], [640, 480], True),  # whole steps of 2
        (1600, 1400, 1, 'sharp', [1600, 1200], [1280, 960], False),  # widened twice, then fitted
        (1366, 768, 2, 'screen', [960, 720], [640, 480], True),  # 2732 x 1536 device pixels: steps of 3
    ]
    page = cdp.Page(run.browser, PAGE_HOOKS)
    page.call('Emulation.setDeviceMetricsOverride', width=1366, height=768, deviceScaleFactor=1, mobile=False)
    page.open(run.server.url('/index.html?level=1&seed=3&frames=100000'))
    if page.console_line('obrana-first-frame', 30) is None:
        checks.check(False, 'picture fit: the page showed a frame')
        return
    press_key(page, 'rawKeyDown', 'F11', 122)
    press_key(page, 'keyUp', 'F11', 122)
    for (width, height, dpr, element, size, pixels, sharp), key in zip(cases, [('ArrowDown', 40), ('ArrowUp', 38)] * 2):
        page.call('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=dpr,
                  mobile=False)
        frame_at(page, page.evaluate('Module.obranaPage.stats.frames') + 2)
        # The menu's choice moved: a band of the picture changes, shown.
        tap_key(page, *key)
        frame_at(page, page.evaluate('Module.obranaPage.stats.frames') + 3)
        got = page.evaluate(shown)
        stage = page.evaluate("(() => { const s = document.getElementById('stage'); "
                              "return [s.clientWidth, s.clientHeight]; })()")
        pixelated = got['rendering'] in ('pixelated', 'crisp-edges')
        checks.check(stage == [width, height] and got['id'] == element and got['size'] == size
                     and got['pixels'] == pixels and pixelated == sharp and got['differ'] == 0
                     and got['points'] == [[160, 120], [480, 432]],
                     'full screen at %d x %d (%d device pixels a pixel): #%s at %d x %d of %d x %d pixels, %s; '
                     'the mouse on it where it shows the screen (%s, stage %s)'
                     % (width, height, dpr, element, size[0], size[1], pixels[0], pixels[1],
                        'whole steps' if sharp else 'filtered', got, stage))
        # A right click on the canvas shown reaches the game.
        x, y = page.evaluate("(() => { const r = document.getElementById('%s').getBoundingClientRect(); "
                             "return [r.left + r.width / 2, r.top + r.height / 2]; })()" % element)
        for kind in ('mousePressed', 'mouseReleased'):
            page.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='right', clickCount=1)
        frame_at(page, page.evaluate('Module.obranaPage.stats.frames') + 2)
    clicks = recorded(page).count(' press right\n')
    checks.check(clicks == len(cases), 'a click on the canvas shown reaches the game (%d of %d)' % (clicks, len(cases)))
    page.call('Page.close')


def tap_key(page, code, vk):
    """A key pressed, held a frame of the game's, and let go."""
    press_key(page, 'rawKeyDown', code, vk)
    frame_at(page, page.evaluate('Module.obranaPage.stats.frames') + 2)
    press_key(page, 'keyUp', code, vk)


def click_notice(page):
    x, y = page.evaluate('''(() => { const r = document.getElementById('notice').getBoundingClientRect();
                                      return [r.left + r.width / 2, r.top + r.height / 2]; })()''')
    page.click(x, y)


def page_language(run, checks):
    print("The page's language: Czech, English when the browser puts it first")
    cases = [
        # the browser's languages, the page's language, its full screen button
        (['cs-CZ', 'cs', 'en'], 'cs', 'Celá obrazovka (F11)'),
        (['en-GB', 'en', 'cs'], 'en', 'Full screen (F11)'),
        (['de-DE', 'de', 'en-US'], 'en', 'Full screen (F11)'),
        (['de-DE', 'de'], 'cs', 'Celá obrazovka (F11)'),
        (['sk', 'en'], 'cs', 'Celá obrazovka (F11)'),
    ]
    for languages, lang, button in cases:
        page = cdp.Page(run.browser, "Object.defineProperty(navigator, 'languages', { get: () => %s });"
                        % json.dumps(languages))
        page.open(run.server.url('/index.html?frames=1'))
        page.console_line('obrana-first-frame', 30)
        shown = page.evaluate('''({ lang: document.documentElement.lang, full: document.getElementById('full').textContent,
            help: document.querySelector('#help h2').textContent,
            left: document.documentElement.lang !== 'en' ? 0
                : [...document.querySelectorAll('[data-en]')].filter((e) => e.innerHTML !== e.dataset.en).length })''')
        checks.check(shown['lang'] == lang and shown['full'] == button and shown['left'] == 0
                     and shown['help'] == ('Ovládání' if lang == 'cs' else 'Controls'),
                     '%s: the page in %s, every text of it (%s)' % (','.join(languages), lang, shown))
        page.call('Page.close')


def page_controls(run, checks):
    print("The page's controls: the keys listed, Tab to the buttons, mute and key choices kept")
    page = cdp.Page(run.browser, PAGE_HOOKS)
    page.call('Emulation.setDeviceMetricsOverride', width=800, height=700, deviceScaleFactor=1, mobile=False)
    address = run.server.url('/index.html?level=2&seed=5&frames=3000')
    page.open(address)
    page.console_line('obrana-first-frame', 30)
    frame_at(page, 5)
    listed = page.evaluate('''Object.fromEntries([...document.querySelectorAll('#keys tr')].map(
        (r) => [r.cells[0].textContent, [...r.querySelectorAll('button')].map((b) => b.textContent)]))''')
    checks.check(len(listed) == 8 and listed.get('fire') == ['Space', '+'] and 'K' in listed.get('up', [])
                 and 'Enter' in listed.get('bomb, confirm in the menu', []),
                 "the page lists the eight states with the game's keys (%s)" % listed)
    touch_hidden = page.evaluate("document.getElementById('touch').hidden && !document.body.classList.contains('touch')")
    checks.check(touch_hidden, 'with a mouse the touch controls stay hidden')
    # Tab from the page to the mute button, Enter on it: the page's, not the
    # game's (Enter would start the level).
    reached = []
    for _ in range(20):
        press_key(page, 'rawKeyDown', 'Tab', 9)
        press_key(page, 'keyUp', 'Tab', 9)
        reached.append(page.evaluate('document.activeElement.id || document.activeElement.tagName'))
        if reached[-1] == 'mute':
            break
    # Enter as a keyboard gives it (with its character), then Space, then
    # Enter again.
    muted = []
    for code, key, vk, text in [('Enter', 'Enter', 13, '\r'), ('Space', ' ', 32, ' '), ('Enter', 'Enter', 13, '\r')]:
        page.call('Input.dispatchKeyEvent', type='keyDown', code=code, key=key, windowsVirtualKeyCode=vk, text=text)
        frame_at(page, page.evaluate('Module.obranaPage.stats.frames') + 2)
        page.call('Input.dispatchKeyEvent', type='keyUp', code=code, key=key, windowsVirtualKeyCode=vk)
        muted.append(page.evaluate('''[document.getElementById('mute').getAttribute('aria-pressed'),
                                       JSON.parse(localStorage.getItem('obrana.sound') || '{}').muted]'''))
    text = recorded(page)
    checks.check(reached[-1] == 'mute' and muted == [['true', True], ['false', False], ['true', True]]
                 and ' hold' not in text,
                 'Tab reaches the buttons (%s); Enter and Space there mute the sound (%s), kept, and the game '
                 'sees no key' % (' '.join(reached), muted))
    # Fire gets X beside Space; the page keeps it, and the game reads it at
    # its next start.
    page.evaluate('''document.querySelector('#keys button[data-state="fire"][data-place="1"]').click()''')
    press_key(page, 'rawKeyDown', 'KeyX', 88)
    press_key(page, 'keyUp', 'KeyX', 88)
    kept = page.evaluate("JSON.parse(localStorage.getItem('obrana.keys'))")
    checks.check(kept == {'fire': ['Space', 'KeyX']}, 'a key chosen for fire is kept (%s)' % kept)
    # Tab while a key is awaited goes on to the next button and binds nothing.
    page.evaluate('''document.querySelector('#keys button[data-state="fire"][data-place="2"]').click()''')
    press_key(page, 'rawKeyDown', 'Tab', 9)
    press_key(page, 'keyUp', 'Tab', 9)
    moved = page.evaluate('''[JSON.parse(localStorage.getItem('obrana.keys')), document.activeElement.dataset.state,
                               document.activeElement.dataset.place, document.querySelectorAll('#keys button.waiting').length]''')
    checks.check(moved == [{'fire': ['Space', 'KeyX']}, 'bomb', '0', 0],
                 'Tab while a key is awaited moves on and binds nothing (%s)' % moved)
    page.evaluate('''(() => { const v = document.getElementById('music-volume');
                              v.value = 40; v.dispatchEvent(new Event('input')); })()''')
    page.open(address)
    page.console_line('obrana-first-frame', 30)
    frame_at(page, 5)
    tap_key(page, 'KeyX', 88)
    click_notice(page)
    frame_at(page, page.evaluate('Module.obranaPage.stats.frames') + 2)
    after = page.evaluate('''({ args: Module.arguments.join(' '), config: new TextDecoder().decode(Module.FS.readFile('/obrana.ini')),
        mute: document.getElementById('mute').getAttribute('aria-pressed'), gain: Module.obranaAudio.master.gain.value,
        music: [Number(document.getElementById('music-volume').value), Module.obranaAudio.buses.music.gain.value,
                Module.obranaAudio.buses.effects.gain.value],
        fire: [...document.querySelectorAll('#keys button[data-state="fire"]')].map((b) => b.textContent) })''')
    text = recorded(page)
    checks.check(' hold fire\n' in text and '--config /obrana.ini' in after['args'] and after['fire'] == ['Space', 'X', '+'],
                 'started again, X fires, and the page lists it (%s, %s)' % (after['config'].strip(), after['fire']))
    checks.check(after['mute'] == 'true' and after['gain'] == 0 and after['music'][0] == 40
                 and abs(after['music'][1] - 0.4) < 1e-6 and after['music'][2] == 1,
                 'the mute and the volumes are kept: the audio starts silent, the tune at 40 %% (%s)' % after)
    # Keys the program refuses, as the desktop's settings file does: the
    # reason on the page, the game's own keys kept.
    for chosen, reason in [({'fire': ['Escape']}, "stays the page's own key"),
                           ({'fire': ['KeyA', 'KeyB', 'KeyC', 'KeyD']}, 'at most three keys'),
                           ({'fire': ['Nothing']}, 'no key the page knows')]:
        page.evaluate("localStorage.setItem('obrana.keys', '%s')" % json.dumps(chosen))
        page.open(address)
        said = page.console_line('obrana: /obrana.ini:2: fire', 30)
        page.console_line('obrana-first-frame', 30)
        frame_at(page, 2)
        fire = page.evaluate('''[...document.querySelectorAll('#keys button[data-state="fire"]')].map((b) => b.textContent)''')
        bound = page.evaluate("Module.obranaStates.keys.fire")
        checks.check(said is not None and reason in said and bound == ['Space'] and fire == ['Space', '+'],
                     'fire = %s is refused (%s), fire stays on Space' % (','.join(chosen['fire']), said))
    page.evaluate('localStorage.clear()')
    page.call('Page.close')


def fades(gains, ends):
    """Whether the gain calls ramp to each of `ends` in turn (None: any
    level) within 10 ms of the value they start from."""
    ramps = [(gains[i - 1], g) for i, g in enumerate(gains) if i and g['call'] == 'ramp']
    return len(ramps) == len(ends) and all(
        (end is None or g['value'] == end) and 0 < g['t'] - start['t'] <= 0.01
        for (start, g), end in zip(ramps, ends))


# The paths of the files the page keeps in its IndexedDB, once there are
# some (or after 5 s), each with a hash of its bytes; and the same hash of a
# file of the program's.
KEPT_FILES = r'''new Promise((done) => { const t = Date.now();
  const hash = (bytes) => bytes.reduce((h, b) => Math.imul(h ^ b, 16777619) >>> 0, 2166136261);
  const later = () => setTimeout(look, 50);
  function look() {
    const r = indexedDB.open('obrana');
    r.onsuccess = () => { const db = r.result;
      if (!db.objectStoreNames.contains('kept')) { db.close(); return Date.now() - t > 5000 ? done({}) : later(); }
      const store = db.transaction('kept').objectStore('kept'), keys = store.getAllKeys(), files = store.getAll();
      files.onsuccess = () => { db.close();
        if (!keys.result.length && Date.now() - t < 5000) return later();
        done(Object.fromEntries(keys.result.map((k, n) => [k, hash(files.result[n])]))); }; }; }
  look(); })'''
PROGRAM_FILE = r'''((path) => { try { return Module.FS.readFile(path).reduce(
    (h, b) => Math.imul(h ^ b, 16777619) >>> 0, 2166136261); } catch (e) { return null; } })'''


def kept_quick_save(run, checks):
    print('Quick save: F5 on the page keeps the game for the next visit, F9 loads it after a reload')
    page = cdp.Page(run.browser, PAGE_HOOKS)
    page.open(run.server.url('/index.html?level=2&seed=5&frames=100000'))
    page.console_line('obrana-first-frame', 30)
    frame_at(page, 20)
    tap_key(page, 'Enter', 13)
    frame_at(page, page.evaluate('Module.obranaPage.stats.frames') + 20)
    tap_key(page, 'F9', 120)
    refused = page.console_line('obrana: cannot load the quick save', 5)
    tap_key(page, 'F5', 116)
    kept = page.evaluate(KEPT_FILES)
    path = next(iter(kept), '')
    written = page.evaluate('%s(%s)' % (PROGRAM_FILE, json.dumps(path)))
    checks.check(refused is not None and len(kept) == 1 and path.endswith('/obrana/quicksave')
                 and kept[path] == written,
                 'with no quick save F9 is refused; F5 writes it and the page keeps it as written (%s, refused: %s)'
                 % (kept, refused))
    page.call('Page.reload')
    page.console_line('obrana-first-frame', 30)
    back = page.evaluate('%s(%s)' % (PROGRAM_FILE, json.dumps(path)))
    frame_at(page, 20)
    tap_key(page, 'Enter', 13)
    frame_at(page, page.evaluate('Module.obranaPage.stats.frames') + 5)
    tap_key(page, 'F9', 120)
    refused = page.console_line('obrana: cannot load the quick save', 2)
    checks.check(back == written and refused is None,
                 'after a reload the quick save is back as written and F9 loads it (%s, refused: %s)' % (back, refused))
    page.evaluate('''new Promise((done) => { const r = indexedDB.deleteDatabase('obrana'); r.onsuccess = r.onerror = done; })''')
    page.call('Page.close')
    # An older page in another tab that holds the storage open at its older
    # version: the game starts all the same, and says why nothing came back.
    holder = cdp.Page(run.browser, PAGE_HOOKS)
    holder.open(run.server.url('/obrana-sizes.json'))
    holder.evaluate('''new Promise((done) => { const r = indexedDB.open('obrana', 1);
        r.onupgradeneeded = () => r.result.createObjectStore('replays');
        r.onsuccess = () => { window.held = r.result; done(); }; })''')
    page = cdp.Page(run.browser, PAGE_HOOKS)
    page.open(run.server.url('/index.html?level=2&seed=5&frames=100'))
    said = page.console_line('obrana: the files kept on this page cannot be read back', 30)
    first = page.console_line('obrana-first-frame', 30)
    checks.check(said is not None and first is not None,
                 'with the storage held by an older page in another tab the game starts without it (%s)' % said)
    page.call('Page.close')
    holder.call('Page.close')


def page_conventions(run, checks):
    print('Conventions: the game pauses in the background, Escape leaves full screen first, the quit ends the page kindly')
    page = cdp.Page(run.browser, PAGE_HOOKS)
    page.call('Emulation.setDeviceMetricsOverride', width=800, height=700, deviceScaleFactor=1, mobile=False)
    page.open(run.server.url('/index.html?level=2&seed=5&frames=3000'))
    page.console_line('obrana-first-frame', 30)
    click_notice(page)
    frame_at(page, 20)
    tap_key(page, 'Enter', 13)
    frame_at(page, page.evaluate('Module.obranaPage.stats.frames') + 5)
    # Ten refreshes of the page in the background, then back.
    away = page.evaluate('''(async () => {
        const refresh = () => new Promise((done) => requestAnimationFrame(done));
        const from = window.obranaAudioLog.length;
        window.dispatchEvent(new FocusEvent('blur'));
        const before = Module.obranaPage.stats.frames;
        for (let i = 0; i < 10; i++) await refresh();
        const seen = { ran: Module.obranaPage.stats.frames - before, shown: !document.getElementById('paused').hidden,
                       audio: Module.obranaAudio.context.state };
        window.dispatchEvent(new FocusEvent('focus'));
        for (let i = 0; i < 10; i++) await refresh();
        const hold = Module.obranaAudio.holdGain.obranaId;
        return Object.assign(seen, { back: Module.obranaPage.stats.frames - before - seen.ran,
                                     gone: document.getElementById('paused').hidden, audioBack: Module.obranaAudio.context.state,
                                     holds: window.obranaAudioLog.slice(from).filter((e) => e.node === hold) });
    })()''')
    checks.check(away['ran'] == 0 and away['shown'] and away['audio'] == 'suspended',
                 'in the background no frame runs, the page says it waits, the audio is paused (%s)' % away)
    checks.check(away['back'] > 0 and away['gone'] and away['audioBack'] == 'running',
                 'back on the page the game and its audio go on (%s)' % away)
    checks.check(fades(away['holds'], [0, 1]),
                 'the whole output fades out over 5 ms as the page goes, and in as it comes back (%s)' % away['holds'])
    # Backspace held runs the game back with the tune standing: the tune
    # fades out where it stops and in where it plays on.
    page.evaluate('''new Promise((done) => { const t = Date.now();
        (function look() { if (Module.obranaAudio.music.source || Date.now() - t > 10000) done(); else setTimeout(look, 50); })(); })''')
    log = page.evaluate('window.obranaAudioLog')
    start = len(log)
    playing = [e for e in log if e['call'] == 'start' and e['loop']][-1]['node']
    press_key(page, 'rawKeyDown', 'Backspace', 8)
    time.sleep(0.5)
    press_key(page, 'keyUp', 'Backspace', 8)
    frame_at(page, page.evaluate('Module.obranaPage.stats.frames') + 30)
    log = page.evaluate('window.obranaAudioLog')[start:]
    tunes = [e for e in log if e['call'] == 'start' and e['loop']]
    gains = lambda node: [e for e in log if e.get('node') == node and e['call'] in ('gain', 'ramp')]
    stood, again = gains(playing), gains(tunes[0]['node']) if tunes else []
    checks.check(fades(stood, [0]) and len(tunes) == 1 and tunes[0]['offset'] > 0 and again
                 and again[0]['value'] == 0 and fades(again, [None]),
                 'a rewind fades the tune out as it stops and in where it plays on (stop %s, starts %s, start %s)'
                 % (stood, tunes, again))
    # Full screen, Escape: out of full screen, still in the level; Escape
    # again: the menu.
    press_key(page, 'rawKeyDown', 'F11', 122)
    press_key(page, 'keyUp', 'F11', 122)
    full = [full_screen_after(page, True) is not None]
    tap_key(page, 'Escape', 27)
    full.append(full_screen_after(page, False) is not None)
    first = recorded(page).count(' key escape')
    tap_key(page, 'Escape', 27)
    second = recorded(page).count(' key escape')
    checks.check(full == [True, False] and first == 0 and second == 1,
                 'in full screen Escape leaves it and is not the game\'s; the next Escape goes to the menu '
                 '(full screen %s, escapes %d then %d)' % (full, first, second))
    # The menu's quit (down, then confirm): the page's end, and a new game.
    tap_key(page, 'ArrowDown', 40)
    press_key(page, 'rawKeyDown', 'Enter', 13)
    press_key(page, 'keyUp', 'Enter', 13)
    ended = page.console_line('obrana-ended', 10)
    end = page.evaluate('''({ shown: !document.getElementById('end').hidden, focus: document.activeElement.id,
                             text: document.getElementById('end').textContent.trim() })''')
    checks.check(ended is not None and end['shown'] and end['focus'] == 'again',
                 'the quit shows the end with a button to play again (%s)' % end)
    page.evaluate("document.getElementById('again').click()")
    checks.check(page.console_line('obrana-first-frame', 30) is not None
                 and page.evaluate('location.search') == '?level=2&seed=5', 'the button starts a new game')
    page.call('Page.close')
    # A replay plays on in the background, as on the desktop.
    with open(os.path.join(run.scratch, 'away.txt'), 'w') as f:
        f.write('16 hold up\n17 hold\n')
    page = cdp.Page(run.browser, PAGE_HOOKS)
    page.open(run.server.url('/index.html?replay=/t/away.txt&frames=400'))
    page.console_line('obrana-first-frame', 30)
    away = page.evaluate('''(async () => {
        const refresh = () => new Promise((done) => requestAnimationFrame(done));
        window.dispatchEvent(new FocusEvent('blur'));
        const before = Module.obranaPage.stats.frames;
        for (let i = 0; i < 10; i++) await refresh();
        return { ran: Module.obranaPage.stats.frames - before, shown: !document.getElementById('paused').hidden };
    })()''')
    checks.check(away['ran'] > 0 and not away['shown'], 'a replay plays on in the background (%s)' % away)
    page.call('Page.close')

def folder_size(folder):
    """The bytes of the page's files, and the bytes a browser that takes gzip
    downloads (each file's .gz where it has one)."""
    raw = served = 0
    for root, _, names in os.walk(folder):
        for name in names:
            if name.endswith('.gz'):
                continue
            path = os.path.join(root, name)
            raw += os.path.getsize(path)
            served += os.path.getsize(path + '.gz' if os.path.exists(path + '.gz') else path)
    return raw, served


# The most the page may download, all its files compressed.
MOST_BYTES = 2500000

LOADING_STATE = '''(() => {
    const screen = document.getElementById('loading'), bar = document.getElementById('progress');
    const title = screen && screen.querySelector('h1');
    return { loading: Boolean(screen && !screen.hidden && getComputedStyle(screen).display !== 'none'),
             title: title ? title.textContent : '', bar: bar ? bar.value : -1,
             frame: window.Module && Module.obranaPage ? Module.obranaPage.stats.firstFrameMs : 0 };
})()'''


def slow_network(run, checks):
    print('Loading at 10 Mbit/s with 40 ms of latency: the title and the bar at once, then the game')
    raw, served = folder_size(run.args.web)
    checks.check(served <= MOST_BYTES, 'the page downloads %d bytes compressed, at most %d (%d uncompressed)'
                 % (served, MOST_BYTES, raw))
    # A site the browser has not seen: nothing of it kept; first, a blank
    # page, so that the time is the page's and not the browser's start.
    server = cdp.Server({'/': os.path.abspath(run.args.web)})
    try:
        blank = cdp.Page(run.browser)
        blank.evaluate('new Promise((done) => setTimeout(done, 300))')
        blank.call('Page.close')
        page = cdp.Page(run.browser, PAGE_HOOKS)
        page.call('Emulation.setDeviceMetricsOverride', width=800, height=700, deviceScaleFactor=1, mobile=False)
        page.call('Network.emulateNetworkConditions', offline=False, latency=40, downloadThroughput=1250000,
                  uploadThroughput=1250000)
        page.open(server.url('/index.html?frames=30'))
        states, deadline = [], time.time() + 60
        while time.time() < deadline:
            state = page.evaluate(LOADING_STATE)
            states.append(state)
            if state['frame']:
                break
            time.sleep(0.03)
        first = page.console_line('obrana-first-frame', 30)
        ended = page.console_line('obrana-ended', 30)
        before = [s for s in states if not s['frame'] and s['bar'] >= 0]
        checks.check(before and all(s['loading'] and s['title'] == 'OBRANA' for s in before),
                     'before the first frame the page shows the title and the bar (%d looks)' % len(before))
        bar = [round(s['bar'], 2) for s in before]
        between = sorted(set(b for b in bar if 0 < b < 1))
        checks.check(len(between) >= 3 and bar == sorted(bar),
                     'the bar fills step by step as the files arrive (%s)' % between[:12])
        checks.check(states and states[-1]['frame'] and not states[-1]['loading'],
                     'the first frame takes the loading screen away')
        checks.check({'/obrana.wasm', '/obrana.data'} <= set(server.gzipped),
                     'the program and its data came gzipped (%s)' % server.gzipped)
        checks.check(ended is not None, 'the game ran to its end')
        print('  first frame at 10 Mbit/s and 40 ms: %s ms after the page began loading' % first)
        run.slow_first_frame = first
        page.call('Page.close')
    finally:
        server.close()


def offline(run, checks):
    print('Offline: the page once visited plays again with no network and no server')
    server = cdp.Server({'/': os.path.abspath(run.args.web)})
    page = cdp.Page(run.browser, PAGE_HOOKS)
    try:
        page.open(server.url('/index.html?frames=30'))
        checks.check(page.console_line('obrana-first-frame', 30) is not None, 'the first visit plays')
        kept = page.console_line('obrana-offline', 30)
        # Ready once the worker is active, which is when it kept every file.
        scope = page.evaluate('navigator.serviceWorker.ready.then((r) => r.scope)')
        checks.check(kept == 'registered' and scope == server.url('/'),
                     'a service worker keeps the page (%s, scope %s)' % (kept, scope))
        manifest = page.evaluate("fetch(document.querySelector('link[rel=manifest]').href).then((r) => r.json())")
        icons = dict((i['sizes'], i['src']) for i in manifest.get('icons', []))
        checks.check(manifest.get('name') == 'Obrana' and manifest.get('display') == 'fullscreen'
                     and manifest.get('orientation') == 'landscape' and '256x256' in icons,
                     'the manifest names the game, full screen and landscape, with icons (%s)' % sorted(icons))
        for size, src in sorted(icons.items()):
            width, height = page.evaluate("fetch('%s').then((r) => r.blob()).then(createImageBitmap)"
                                          ".then((b) => [b.width, b.height])" % src)
            checks.check('%dx%d' % (width, height) == size, 'the icon %s is %s' % (src, size))
    finally:
        server.close()
    page.call('Network.emulateNetworkConditions', offline=True, latency=0, downloadThroughput=-1,
              uploadThroughput=-1)
    page.call('Page.reload')
    first = page.console_line('obrana-first-frame', 30)
    ended = page.console_line('obrana-ended', 30)
    checks.check(first is not None and ended is not None, 'offline, the page plays again after a reload')
    tune = page.evaluate('''new Promise((done) => { const t = Date.now();
        (function look() { const m = Module.obranaAudio.music;
          if (m.bytes || Date.now() - t > 10000) done(m.bytes ? m.bytes.length : 0); else setTimeout(look, 50); })(); })''')
    checks.check(tune > 0, 'offline, the tune comes too (%d bytes)' % tune)
    page.call('Page.close')




# The checks in two lanes that run at once, each with a browser, a server and
# a scratch folder of its own: the kept replays, played back to back, keep a
# processor busy for a minute, while the other checks mostly wait for the
# page's frames in time. Within a lane the checks run in this order (the
# refused replays before the chosen one: one profile keeps no chosen file
# before it).
LANES = [
    [kept_replays, state_and_sound, kept_quick_save],
    [simd, slow_network, pictures_and_music, mix, recording, quick_taps, touch_play, picture_fit, page_language,
     page_controls, page_conventions, viewer, failed_replays, chosen_replay, offline],
]


class LaneOutput:
    """Standard output while the lanes run: what a check prints is kept until
    it ends, then written whole, so that the lines of two checks never mix."""

    def __init__(self, out):
        self.out = out
        self.lock = threading.Lock()
        self.kept = {}

    def write(self, text):
        kept = self.kept.get(threading.get_ident())
        if kept is None:
            with self.lock:
                self.out.write(text)
        else:
            kept.append(text)

    def flush(self):
        with self.lock:
            self.out.flush()

    def keep(self):
        self.kept[threading.get_ident()] = []

    def release(self):
        text = ''.join(self.kept.pop(threading.get_ident()))
        with self.lock:
            self.out.write(text)
            self.out.flush()


def run_lanes(args, checks, lanes):
    """Runs each lane's checks in a thread of its own; the lanes' Runs. A
    check that fails with an exception ends its lane (the others go on) and
    fails the test."""
    output = LaneOutput(sys.stdout)
    runs = [None] * len(lanes)
    scratches = [tempfile.mkdtemp(prefix='obrana-web-test-') for _ in lanes]

    def lane(i):
        try:
            runs[i] = Run(args, scratches[i])
            for check in lanes[i]:
                output.keep()
                try:
                    check(runs[i], checks)
                finally:
                    output.release()
        except Exception:
            output.write('%s in the lane of %s:\n%s' % ('FAIL', lanes[i][0].__name__, traceback.format_exc()))
            checks.failures.append('an exception in the lane of %s' % lanes[i][0].__name__)
        finally:
            if runs[i]:
                runs[i].close()

    sys.stdout = output
    try:
        threads = [threading.Thread(target=lane, args=(i,)) for i in range(len(lanes))]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    finally:
        sys.stdout = output.out
    if checks.failures:
        print('web tests: the scratch folders are kept: %s' % ' '.join(scratches))
    else:
        for scratch in scratches:
            shutil.rmtree(scratch, ignore_errors=True)
    if not all(runs):
        raise RuntimeError('a lane could not start its browser')
    return runs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--web', required=True)
    parser.add_argument('--obrana', required=True)
    parser.add_argument('--replays', required=True)
    parser.add_argument('--tune', required=True, help="the game's MIDI tune")
    parser.add_argument('--tune-tool', required=True, help='obrana-tune-wav of the desktop build')
    parser.add_argument('--sounds', required=True, help="the game's sound table (game/assets/sounds.h)")
    parser.add_argument('--chromium', default='chromium')
    args = parser.parse_args()
    if not shutil.which(args.chromium):
        print('web tests skipped: %s is not installed (Debian package chromium)' % args.chromium)
        return SKIP
    for path in (os.path.join(args.web, 'index.html'), args.obrana):
        if not os.path.exists(path):
            print('web tests: %s is missing; run make web first' % path)
            return 1
    checks = Checks()
    began = time.time()
    runs = run_lanes(args, checks, LANES)
    only_local(runs, checks)
    speeds = [s for run in runs for s in run.speeds]
    first = max(s[0] for s in speeds)
    timed = [s[1] for s in speeds if not s[2]]
    frames = sum(s['frames'] for s in timed)
    mean = sum(s['frameMsTotal'] for s in timed) / max(1, frames)
    worst = max(s['frameMsMax'] for s in timed)
    over = sum(s['framesOver2Ms'] for s in timed)
    flat = [s[1] for s in speeds if s[2]]
    flat_mean = sum(s['frameMsTotal'] for s in flat) / max(1, sum(s['frames'] for s in flat))
    raw, served = folder_size(args.web)
    print('Speed: first frame at most %.0f ms after the page began loading; in time, a frame (shown) takes %.2f ms '
          'of main-thread time on average over %d frames, %.1f ms at most, %d over 2 ms; back to back %.2f ms'
          % (first, mean, frames, worst, over, flat_mean))
    print('Size: %s holds %d bytes, %d compressed as served (gzip -9 file by file); first frame at 10 Mbit/s '
          'and 40 ms: %s ms' % (args.web, raw, served, next((r.slow_first_frame for r in runs if r.slow_first_frame), None)))
    print('web tests: %d checks failed in %.0f s' % (len(checks.failures), time.time() - began)
          if checks.failures else 'web tests: all passed in %.0f s' % (time.time() - began))
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
