#!/usr/bin/env python3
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
- viewer: a replay watched on the page, paused, stepped, sought and taken
  over with the keys, saved and replayed by the desktop to the page's end.

It prints the page's speed (first frame after load, main-thread time of a
frame) and the compressed size of the page's folder. Exit status 0 when every
check holds, 1 when one fails, 77 when a tool is missing."""
import argparse
import base64
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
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
            page.click(790, 690)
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
    """Clicks the page's save button; the path of the file it downloads."""
    page.evaluate("document.getElementById('save').click()")
    saved = os.path.join(download, 'obrana-replay.txt')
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
        page.evaluate('window.obranaPad = null')
        # Escape: back to the menu.
        at(545)
        key('rawKeyDown', 'Escape', 27)
        key('keyUp', 'Escape', 27)
        at(550)
        key('rawKeyDown', 'F11', 122)
        key('keyUp', 'F11', 122)
        time.sleep(0.3)
        full_screen.append(page.evaluate('document.fullscreenElement && document.fullscreenElement.id'))
        key('rawKeyDown', 'F11', 122)
        key('keyUp', 'F11', 122)
        time.sleep(0.3)
        full_screen.append(page.evaluate('document.fullscreenElement && document.fullscreenElement.id'))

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
    print('Replay addresses that give no replay: the reason on the page, no game started')
    other = cdp.Server({'/': run.scratch})
    with open(os.path.join(run.scratch, 'far.txt'), 'w') as f:
        f.write('level 2\n')
    cases = [
        # what, the address's replay, the reason shown, the request the page makes
        ('another site', other.url('/far.txt'), "is not on this page's site", None),
        ('another site, relative to the scheme', '//localhost:%d/far.txt' % other.port, "is not on this page's site",
         None),
        ('a missing file', '/t/missing.txt', 'cannot be loaded (404', '/t/missing.txt'),
        ('a server that never answers', '/hang/boss-6.txt&replay-timeout=2', 'did not arrive within 2 s',
         '/hang/boss-6.txt'),
        ('a chosen file that is not kept', 'dropped', 'is not kept on this page', None),
    ]
    try:
        for what, replay, reason, request in cases:
            page = cdp.Page(run.browser, PAGE_HOOKS)
            before = len(run.server.requests)
            page.open(run.server.url('/index.html?replay=' + replay))
            said = page.console_line('obrana: the replay', 30)
            shown = page.evaluate("document.getElementById('message').textContent")
            checks.check(said is not None and reason in said and shown.endswith(said),
                         '%s: the page says why (%s)' % (what, shown))
            # The program would have started by the next frames if the page let it.
            started = page.evaluate('''new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(
                () => done(Boolean(Module.calledRun)))))''')
            frame = page.console_line('obrana-first-frame', 0)
            checks.check(not started and frame is None, '%s: no game is started' % what)
            asked = [r[0] for r in run.server.requests[before:] if r[0].startswith(('/t/', '/hang/'))]
            checks.check(asked == ([request] if request else []) and not other.requests,
                         '%s: the page asks for %s (asked %s, the other site %s)'
                         % (what, request or 'no replay', asked, other.requests))
            page.call('Page.close')
    finally:
        other.close()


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


def folder_size(folder):
    raw = packed = 0
    for name in sorted(os.listdir(folder)):
        data = open(os.path.join(folder, name), 'rb').read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
    return raw, packed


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
    scratch = tempfile.mkdtemp(prefix='obrana-web-test-')
    run = Run(args, scratch)
    began = time.time()
    try:
        pictures_and_music(run, checks)
        state_and_sound(run, checks)
        kept_replays(run, checks)
        mix(run, checks)
        recording(run, checks)
        quick_taps(run, checks)
        viewer(run, checks)
        failed_replays(run, checks)
        chosen_replay(run, checks)
    finally:
        run.close()
        if not checks.failures:
            shutil.rmtree(scratch, ignore_errors=True)
    first = max(s[0] for s in run.speeds)
    timed = [s[1] for s in run.speeds if not s[2]]
    frames = sum(s['frames'] for s in timed)
    mean = sum(s['frameMsTotal'] for s in timed) / max(1, frames)
    worst = max(s['frameMsMax'] for s in timed)
    over = sum(s['framesOver2Ms'] for s in timed)
    flat = [s[1] for s in run.speeds if s[2]]
    flat_mean = sum(s['frameMsTotal'] for s in flat) / max(1, sum(s['frames'] for s in flat))
    raw, packed = folder_size(args.web)
    print('Speed: first frame at most %.0f ms after the page began loading; in time, a frame (shown) takes %.2f ms '
          'of main-thread time on average over %d frames, %.1f ms at most, %d over 2 ms; back to back %.2f ms'
          % (first, mean, frames, worst, over, flat_mean))
    print('Size: %s holds %d bytes, %d compressed (gzip -9 file by file)' % (args.web, raw, packed))
    print('web tests: %d checks failed in %.0f s' % (len(checks.failures), time.time() - began)
          if checks.failures else 'web tests: all passed in %.0f s' % (time.time() - began))
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
