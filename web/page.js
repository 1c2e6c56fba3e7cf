// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game: the loading screen and the program's download,
// the program's options from the address
// (?level=N, ?seed=N, ?replay=URL, ?replay-timeout=S, ?frames=N, ?fast, ?dump, ?dump-from=N), the canvas laid
// out as the desktop fits it, full screen, the replay of the game played for
// download, a dropped replay file, the audio that starts at the first key
// press or click, and the service worker that keeps the page for offline.
'use strict';

(function () {
  const W = 640, H = 480;
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const context = canvas.getContext('2d', { alpha: false });
  const notice = document.getElementById('notice');
  const message = document.getElementById('message');
  const recording = 'obrana-replay.txt';
  const replayPath = '/replay.txt';
  const dumpPath = '/state.jsonl';
  // A replay fetched from the address is given this long to arrive.
  const replaySeconds = 15;

  // The options of the program, as on its command line. A value given goes
  // to the program as it is, which refuses a wrong one (?level=abc as
  // ?level=99) as the desktop does; an option left empty (?replay=) is not
  // given.
  const args = ['--record', recording];
  const given = (name) => {
    const v = params.get(name);
    return v === null || v === '' ? null : v;
  };
  const number = (name) => {
    const v = params.get(name);
    return v !== null && /^\d+$/.test(v) ? v : null;
  };
  const replay = given('replay');
  const dumping = params.has('dump') || given('dump-from') !== null;

  for (const name of ['level', 'seed', 'frames', 'dump-from']) {
    if (given(name) !== null) args.push('--' + name, given(name));
  }
  if (dumping) args.push('--dump-state', dumpPath);

  // The state dump (?dump, for tests) goes to a device that keeps only the
  // line being written and the last whole one: the dump of a whole game's
  // replay would not fit in the page's memory.
  const dump = {
    whole: [], // the last whole line, in pieces of bytes
    partial: [], // the line being written
    open() {
      const device = Module.FS.makedev(64, 0);
      Module.FS.registerDevice(device, {
        write: (stream, buffer, offset, length) => {
          // Only the bytes are kept here; the last line is decoded at the end.
          const bytes = new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length);
          const end = bytes.lastIndexOf(10);
          if (end < 0) {
            this.partial.push(bytes.slice());
            return length;
          }
          const start = end > 0 ? bytes.lastIndexOf(10, end - 1) : -1;
          this.whole = start < 0 ? this.partial.concat([bytes.slice(0, end)]) : [bytes.slice(start + 1, end)];
          this.partial = [bytes.slice(end + 1)];
          return length;
        },
      });
      Module.FS.mkdev(dumpPath, device);
    },
    last() {
      const decoder = new TextDecoder();
      return this.whole.map((piece) => decoder.decode(piece, { stream: true })).join('') + decoder.decode();
    },
  };

  function say(text) {
    loading.done();
    message.textContent = text;
  }
  // The page's own words in the page's language (page_ui.js picks it).
  const words = (cs, en) => (window.obranaUi ? window.obranaUi.text(cs, en) : cs);

  // Once the game runs, the service worker (service-worker.js) keeps the
  // page's files, so that the page plays offline after this visit.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service-worker.js').then(
      () => console.log('obrana-offline registered'),
      (e) => console.log('obrana-offline not kept (' + (e && e.message) + ')'),
    );
  }

  // The loading screen (#loading in index.html, there from the first paint):
  // the program and its data fetched side by side from the start (the page
  // preloads them), their progress on the bar against the sizes the build
  // wrote (obrana-sizes.json); the program is compiled as soon as it is in,
  // while the data still comes, and the program's script (preloaded too) runs
  // once the data is in. A file of the game's data folder left out of the
  // package (the tune) is fetched from the page's folder once the first frame
  // is shown.
  const loading = {
    parts: {}, // by file: the bytes in
    sizes: null, // by file: its bytes, once known
    screen: document.getElementById('loading'),
    bar: document.getElementById('progress'),
    shown: null, // a promise kept at the first frame
    showFrame: null,
    later: {}, // the files fetched after the first frame, by path
    start() {
      this.shown = new Promise((resolve) => (this.showFrame = resolve));
      fetch('obrana-sizes.json', { credentials: 'same-origin' })
        .then((r) => (r.ok ? r.json() : null))
        .then(
          (sizes) => {
            this.sizes = sizes;
            this.progress();
          },
          () => {},
        );
      const program = this.fetch('obrana.wasm').then((bytes) => WebAssembly.compile(bytes));
      Module.instantiateWasm = (imports, receive) => {
        program
          .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch((e) => this.failed(e));
        return {};
      };
      Promise.all([program, this.fetch('obrana.data')]).then(
        ([, data]) => {
          let package_ = data;
          Module.getPreloadedPackage = () => {
            const given = package_;
            package_ = null;
            return given;
          };
          const script = document.createElement('script');
          script.src = 'obrana.js';
          script.onerror = () => this.failed(new Error('obrana.js cannot be loaded'));
          document.body.appendChild(script);
        },
        (e) => this.failed(e),
      );
    },
    // A file's bytes (an ArrayBuffer), counted on the bar as they come.
    fetch(name) {
      return fetch(name, { credentials: 'same-origin' }).then((response) => {
        if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
        const reader = response.body.getReader();
        const pieces = [];
        this.parts[name] = 0;
        const read = () =>
          reader.read().then(({ done, value }) => {
            if (!done) {
              pieces.push(value);
              this.parts[name] += value.length;
              this.progress();
              return read();
            }
            const bytes = new Uint8Array(this.parts[name]);
            let at = 0;
            for (const piece of pieces) {
              bytes.set(piece, at);
              at += piece.length;
            }
            return bytes.buffer;
          });
        return read();
      });
    },
    progress() {
      if (!this.sizes) return;
      let have = 0, all = 0;
      for (const name of ['obrana.wasm', 'obrana.data']) {
        have += this.parts[name] || 0;
        all += this.sizes[name] || 0;
      }
      if (all > 0) this.bar.value = Math.min(1, have / all);
    },
    failed(e) {
      say('obrana: the game cannot be loaded (' + (e && e.message) + '); reload the page to try again');
    },
    // The loading screen gives way: to the first frame, or to a message.
    done() {
      this.screen.hidden = true;
    },
    firstFrame() {
      this.done();
      this.showFrame();
      keepForOffline();
    },
    // The bytes of a data file: from the package, or fetched from the page's
    // folder after the first frame (and kept in the package's place).
    dataFile(path) {
      if (Module.FS.analyzePath(path).exists) return Promise.resolve(Module.FS.readFile(path));
      if (!this.later[path]) {
        this.later[path] = this.shown
          .then(() => fetch(path.replace(/^\/+/, ''), { credentials: 'same-origin' }))
          .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.status + ' ' + r.statusText))))
          .then((buffer) => {
            const bytes = new Uint8Array(buffer);
            Module.FS.writeFile(path, bytes);
            return bytes;
          });
      }
      return this.later[path];
    },
  };

  // What a replay's text is not, said as the reason it is not played: a web
  // page (a wrong address that the site answered with one) or a file that
  // is not text. Null for text the program may read.
  function notAReplay(text, type) {
    if (/^text\/html\b/i.test(type || '') || /^\s*<(!doctype|html|head|body|\?xml)/i.test(text))
      return 'is a web page, not a replay';
    if (/[\u0000\uFFFD]/.test(text)) return 'is not a text file, so not a replay';
    return null;
  }

  // The program's message about the replay's file names the replay as the
  // address gave it, and its line.
  function replayNamed(text) {
    const at = 'obrana: ' + replayPath + ':';
    if (replay === null || !text.startsWith(at)) return text;
    const rest = text.slice(at.length);
    const line = /^(\d+): /.exec(rest);
    const why = line ? 'line ' + line[1] + ': ' + rest.slice(line[0].length) : rest.trim();
    return 'obrana: the replay ' + replay + ' cannot be played (' + why + '); no game is started';
  }

  // The line that says which replay plays.
  function showReplaying(name) {
    document.getElementById('replaying').textContent = 'Playing the replay ' + name;
  }

  // The picture as the desktop shows it full screen (the program's
  // obrana_fit, platform/core/picture_fit.cpp) on the stage's device pixels:
  // whole steps of sharp pixels, or the stage filled with the shape kept, the
  // picture widened by the whole step in whole pixels (#sharp, drawn from
  // #screen without smoothing) and the browser's linear filter doing only the
  // remaining fraction. Before the program runs (under the loading screen)
  // the picture is at its own size; a stage smaller than that shows it
  // shrunk to fit, filtered.
  const sharp = document.getElementById('sharp');
  const sharpContext = sharp.getContext('2d', { alpha: false });
  const shown = { element: canvas, whole: 1 };
  let programRuns = false; // its exports answer
  function widen(top, rows) {
    const k = shown.whole;
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(canvas, 0, top, W, rows, 0, top * k, W * k, rows * k);
  }
  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const areaW = Math.round(stage.clientWidth * dpr), areaH = Math.round(stage.clientHeight * dpr);
    let whole = 1, width = W, height = H;
    if (programRuns) {
      const at = Module._obrana_fit(areaW, areaH) >> 2;
      whole = Module.HEAP32[at];
      width = Module.HEAP32[at + 1];
      height = Module.HEAP32[at + 2];
    }
    if (width > areaW || height > areaH) {
      const scale = Math.min(areaW / width, areaH / height);
      width = Math.max(1, Math.floor(width * scale));
      height = Math.max(1, Math.floor(height * scale));
    }
    const steps = width === W * whole && height === H * whole;
    const element = !steps && whole > 1 ? sharp : canvas;
    if (element === sharp && (sharp.width !== W * whole || sharp.height !== H * whole)) {
      sharp.width = W * whole;
      sharp.height = H * whole;
    }
    const widened = element === sharp && (shown.element !== sharp || shown.whole !== whole);
    shown.element = element;
    shown.whole = whole;
    if (widened) widen(0, H);
    element.style.width = width / dpr + 'px';
    element.style.height = height / dpr + 'px';
    element.style.imageRendering = steps ? 'pixelated' : 'auto';
    canvas.hidden = element !== canvas;
    sharp.hidden = element !== sharp;
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  layout();

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    // Escape leaves full screen as everywhere in the browser (the game does
    // not see it then); out of full screen it is the game's.
    stage
      .requestFullscreen({ navigationUI: 'hide' })
      .catch(() => say(words('Celou obrazovku zde nelze zapnout.', 'Full screen is not allowed here.')));
  }
  document.getElementById('full').addEventListener('click', toggleFullScreen);

  function saveReplay() {
    if (!Module.calledRun) return;
    Module._obrana_flush_files();
    const bytes = Module.FS.readFile(recording);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = recording;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }
  document.getElementById('save').addEventListener('click', saveReplay);

  // The page's IndexedDB, which holds files of any size the browser allows
  // the page (sessionStorage holds a few megabytes only): a replay file,
  // dropped or chosen, waits there for a fresh start of the page to play
  // it ('replays'), and the files the player keeps from game to game, the
  // quick save, by their paths ('kept').
  const stores = {
    open() {
      return new Promise((resolve, reject) => {
        const request = indexedDB.open('obrana', 2);
        request.onupgradeneeded = () => {
          for (const name of ['replays', 'kept'])
            if (!request.result.objectStoreNames.contains(name)) request.result.createObjectStore(name);
        };
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
        // An older page in another tab holding the storage: the game starts
        // without what it keeps rather than wait for that tab.
        request.onblocked = () => reject(new Error('another tab of this page is using its storage'));
      });
    },
    // The store's one step ('readonly' get or 'readwrite' put) on its files.
    step(name, mode, act) {
      return this.open().then(
        (db) =>
          new Promise((resolve, reject) => {
            const t = db.transaction(name, mode);
            const request = act(t.objectStore(name));
            t.oncomplete = () => {
              db.close();
              resolve(request.result);
            };
            t.onabort = t.onerror = () => {
              db.close();
              reject(t.error || request.error);
            };
          }),
      );
    },
  };
  const dropped = {
    keep(text) {
      return stores.step('replays', 'readwrite', (store) => store.put(text, 'dropped'));
    },
    read() {
      return stores.step('replays', 'readonly', (store) => store.get('dropped'));
    },
  };
  // A kept file as the program wrote it, and all of them back before it starts.
  function keepFile(path) {
    const bytes = Module.FS.readFile(path);
    stores
      .step('kept', 'readwrite', (store) => store.put(bytes, path))
      .catch((e) => say('obrana: ' + path + ' is not kept for the next visit (' + (e && e.message) + ')'));
  }
  function putKeptFiles() {
    Module.addRunDependency('kept');
    const paths = stores.step('kept', 'readonly', (store) => store.getAllKeys());
    const files = stores.step('kept', 'readonly', (store) => store.getAll());
    Promise.all([paths, files])
      .then(
        ([paths, files]) =>
          paths.forEach((path, n) => {
            Module.FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
            Module.FS.writeFile(path, files[n]);
          }),
        (e) => console.error('obrana: the files kept on this page cannot be read back (' + (e && e.message) + ')'),
      )
      .finally(() => Module.removeRunDependency('kept'));
  }
  function playFile(file) {
    file
      .text()
      .then((text) => dropped.keep(text))
      .then(
        () => {
          location.search = '?replay=dropped';
        },
        (e) => say('obrana: the replay ' + file.name + ' cannot be kept for playing (' + (e && e.message) + ')'),
      );
  }
  document.getElementById('open').addEventListener('change', (e) => {
    if (e.target.files.length) playFile(e.target.files[0]);
  });
  window.addEventListener('dragover', (e) => {
    e.preventDefault();
    document.body.classList.add('dragging');
  });
  window.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  window.addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    if (e.dataTransfer.files.length) playFile(e.dataTransfer.files[0]);
  });
  for (const c of [canvas, sharp]) c.addEventListener('contextmenu', (e) => e.preventDefault());
  // The game's keys go to the game, never to a button clicked before (one
  // reached with Tab keeps the keyboard, page_ui.js).
  for (const control of document.querySelectorAll('#bar button, #bar input')) {
    control.addEventListener('click', (e) => {
      if (e.detail > 0) setTimeout(() => control.blur());
    });
  }

  // What the program asks of the page (platform/web/backend.cpp).
  let image = null;
  // The main thread's time per frame: a refresh's time over its frames
  // (one in play; many when frames run back to back).
  const stats = { loadMs: 0, firstFrameMs: 0, frames: 0, frameMsTotal: 0, frameMsMax: 0, framesOver2Ms: 0 };
  const page = {
    flatOut: params.has('fast'),
    stats: stats,
    // The screen's RGBA pixels at `pointer`; only its rows from `top` on
    // changed (none when `rows` is 0).
    present(pointer, top, rows) {
      const heap = Module.HEAPU8;
      if (!image || image.data.buffer !== heap.buffer || image.pointer !== pointer) {
        image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, W * H * 4), W, H);
        image.pointer = pointer;
      }
      if (rows > 0) {
        context.putImageData(image, 0, 0, 0, top, W, rows);
        if (shown.element === sharp) widen(top, rows);
      }
      if (!stats.firstFrameMs) {
        loading.firstFrame();
        stats.firstFrameMs = performance.now();
        console.log('obrana-first-frame ' + stats.firstFrameMs.toFixed(1));
      }
    },
    logical(clientX, clientY) {
      const r = shown.element.getBoundingClientRect();
      return [Math.floor(((clientX - r.left) * W) / r.width), Math.floor(((clientY - r.top) * H) / r.height)];
    },
    cursor(crossHair) {
      canvas.style.cursor = sharp.style.cursor = crossHair ? 'crosshair' : 'none';
    },
    toggleFullScreen: toggleFullScreen,
    saveReplay: saveReplay,
    keepFile: keepFile,
    error(text) {
      say(text);
    },
    frameTime(ms, frames) {
      stats.frames += frames;
      stats.frameMsTotal += ms;
      stats.frameMsMax = Math.max(stats.frameMsMax, ms / frames);
      if (ms / frames > 2) stats.framesOver2Ms += frames;
    },
    ended() {
      if (window.obranaUi) window.obranaUi.ended();
      if (dumping) console.log('obrana-state ' + dump.last());
      console.log('obrana-ended ' + JSON.stringify(stats));
    },
  };

  // Web Audio: created at the first key press or click, as browsers require.
  const kFade = 0.005; // seconds: a sound cut or started mid-way fades, so that it does not click
  const audio = {
    context: null,
    sounds: [],
    buffers: [],
    voices: [],
    music: { bytes: null, buffer: null, source: null, gain: 1, wanted: false, offset: 0, startedAt: 0, told: 0 },
    start() {
      if (this.context) return;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
      this.context.resume();
      // The effects and the tune each through a volume of the page's, both
      // through the mute (page_ui.js sets them).
      this.master = this.context.createGain();
      this.holdGain = this.context.createGain();
      this.master.connect(this.holdGain);
      this.holdGain.connect(this.context.destination);
      this.buses = { effects: this.context.createGain(), music: this.context.createGain() };
      for (const bus of Object.values(this.buses)) bus.connect(this.master);
      if (this.onStart) this.onStart();
      this.sounds.forEach((s, slot) => this.makeBuffer(slot));
      this.decodeMusic();
      notice.textContent = '';
      notice.hidden = true;
      window.obranaAudioStartedAfter = stats.frames;
    },
    // The page in the background: the whole output fades out over 5 ms, as
    // the desktop's does, and the audio stands until the page is back, when
    // it fades in again where it stood.
    holdAll(away) {
      if (!this.context) return;
      clearTimeout(this.holdTimer);
      const now = this.context.currentTime, gain = this.holdGain.gain;
      gain.cancelScheduledValues(now);
      gain.setValueAtTime(gain.value, now);
      gain.linearRampToValueAtTime(away ? 0 : 1, now + kFade);
      if (away) this.holdTimer = setTimeout(() => this.context.suspend(), 30);
      else this.context.resume();
    },
    makeBuffer(slot) {
      const s = this.sounds[slot];
      if (!s || !this.context) return;
      const buffer = this.context.createBuffer(s.channels, Math.max(1, s.frames), s.rate);
      for (let c = 0; c < s.channels; c++) buffer.copyToChannel(s.data.subarray(c * s.frames, (c + 1) * s.frames), c);
      this.buffers[slot] = buffer;
    },
    sound(slot, rate, channels, frames, pointer) {
      const start = pointer >> 2;
      const data = Module.HEAPF32.slice(start, start + channels * frames);
      this.sounds[slot] = { rate: rate, channels: channels, frames: frames, data: data };
      this.makeBuffer(slot);
    },
    // The clock of the voice book (platform/core/voices.h): the audio's
    // time in frames of 44100 a second, -1 before the audio starts.
    now() {
      return this.context ? Math.round(this.context.currentTime * 44100) : -1;
    },
    // A voice of the slot's sound at the gain from the time `at` (seconds of
    // the audio's clock, as now() gave it), in place of whatever sounded in
    // that voice.
    startVoice(voice, slot, gain, at) {
      const buffer = this.buffers[slot];
      if (!this.context || !buffer) return;
      this.cutVoice(voice);
      const source = this.context.createBufferSource();
      const level = this.context.createGain();
      level.gain.setValueAtTime(gain, at);
      source.buffer = buffer;
      source.connect(level);
      level.connect(this.buses.effects);
      const v = { source: source, level: level, gain: gain, fading: false };
      source.onended = () => {
        if (this.voices[voice] === v) this.cutVoice(voice);
      };
      this.voices[voice] = v;
      source.start(at);
    },
    // The voice's gain from `at` (a start joined it).
    levelVoice(voice, gain, at) {
      const v = this.voices[voice];
      if (!v || v.fading) return;
      v.gain = gain;
      v.level.gain.setValueAtTime(gain, at);
    },
    // The voice falls silent over the seconds from `at`, and ends.
    fadeVoice(voice, at, seconds) {
      const v = this.voices[voice];
      if (!v || v.fading) return;
      v.fading = true;
      v.level.gain.setValueAtTime(v.gain, at);
      v.level.gain.linearRampToValueAtTime(0, at + seconds);
      v.source.stop(at + seconds);
    },
    cutVoice(voice) {
      const v = this.voices[voice];
      if (!v) return;
      delete this.voices[voice];
      v.source.onended = null;
      v.source.stop();
      v.source.disconnect();
      v.level.disconnect();
    },
    musicOpen(path, gain) {
      this.musicPause();
      const m = this.music;
      m.gain = gain;
      m.path = path;
      m.bytes = null;
      m.buffer = null;
      m.offset = 0;
      loading.dataFile(path).then(
        (bytes) => {
          if (m.path !== path) return;
          m.bytes = bytes;
          this.decodeMusic();
        },
        (e) => say('obrana: the music is silent (' + path + ': ' + (e && e.message) + ')'),
      );
      return 1;
    },
    decodeMusic() {
      const m = this.music;
      if (!this.context || !m.bytes) return;
      const bytes = m.bytes;
      this.context.decodeAudioData(bytes.slice().buffer).then(
        (buffer) => {
          if (m.bytes !== bytes) return;
          m.buffer = buffer;
          if (m.wanted) this.musicPlay();
        },
        () => say(words('Tento prohlížeč neumí přehrát hudbu.', 'The music cannot be decoded by this browser.')),
      );
    },
    musicPlay() {
      const m = this.music;
      m.wanted = true;
      if (!m.buffer || m.source) return;
      const voice = this.context.createBufferSource();
      const level = this.context.createGain();
      const now = this.context.currentTime;
      // Played on from where it stood, it fades in.
      level.gain.setValueAtTime(m.offset > 0 ? 0 : m.gain, now);
      if (m.offset > 0) level.gain.linearRampToValueAtTime(m.gain, now + kFade);
      level.connect(this.buses.music);
      voice.buffer = m.buffer;
      voice.loop = true;
      voice.connect(level);
      voice.start(0, m.offset);
      m.source = voice;
      m.level = level;
      m.startedAt = this.context.currentTime - m.offset;
      m.told = 0;
    },
    musicPause() {
      const m = this.music;
      m.wanted = false;
      if (!m.source) return;
      // It fades out and stands where the fade ends.
      const now = this.context.currentTime, source = m.source, level = m.level;
      m.offset = (now + kFade - m.startedAt) % m.buffer.duration;
      level.gain.cancelScheduledValues(now);
      level.gain.setValueAtTime(m.gain, now);
      level.gain.linearRampToValueAtTime(0, now + kFade);
      source.onended = () => {
        source.disconnect();
        level.disconnect();
      };
      source.stop(now + kFade);
      m.source = null;
    },
    // The times the tune went round since the last call.
    musicEnds() {
      const m = this.music;
      if (!m.source) return 0;
      const rounds = Math.floor((this.context.currentTime - m.startedAt) / m.buffer.duration);
      const ends = rounds - m.told;
      m.told = rounds;
      return ends;
    },
  };
  const startAudio = () => audio.start();
  window.addEventListener('keydown', startAudio, true);
  window.addEventListener('pointerdown', startAudio, true);

  window.Module = {
    arguments: args,
    canvas: canvas,
    obranaPage: page,
    obranaAudio: audio,
    // The program's exports answer from here on: the picture laid out by its rule.
    onRuntimeInitialized: () => {
      programRuns = true;
      layout();
    },
    print: (text) => console.log(text),
    printErr: (text) => {
      text = replayNamed(text);
      console.error(text);
      if (text.startsWith('obrana:')) say(text);
    },
    preRun: [
      () => {
        if (dumping) dump.open();
      },
      putKeptFiles,
      () => {
        if (replay === null) return;
        // The script is read as the desktop reads it: its `level` line and
        // its seed lines say how it starts, its comments are only comments.
        // The program waits for it; a replay that cannot be had says why and
        // the program never starts, so no game is played in its place.
        Module.addRunDependency('replay');
        const refuse = (why) => {
          const text = 'obrana: the replay ' + replay + ' ' + why + '; no game is started';
          console.error(text);
          say(text);
        };
        const play = (text, type) => {
          const not = notAReplay(text, type);
          if (not !== null) {
            refuse(not);
            return;
          }
          Module.FS.writeFile(replayPath, text);
          args.push('--input', replayPath);
          showReplaying(replay === 'dropped' ? 'chosen on this page' : replay);
          Module.removeRunDependency('replay');
        };
        if (replay === 'dropped') {
          dropped.read().then(
            (text) => (typeof text === 'string' ? play(text) : refuse('is not kept on this page (choose the file again)')),
            (e) => refuse('cannot be read back (' + (e && e.message) + ')'),
          );
          return;
        }
        // Only a replay of the page's own site is fetched: an address given to
        // the page never makes it ask another site, nor be played from one.
        let url = null;
        try {
          url = new URL(replay, location.href);
        } catch (e) {
          url = null;
        }
        if (url === null || url.origin !== location.origin) {
          refuse('is not on this page\'s site (' + location.origin + '), so it is not fetched');
          return;
        }
        const timeout = number('replay-timeout') !== null ? Number(number('replay-timeout')) : replaySeconds;
        const abort = new AbortController();
        const timer = setTimeout(() => abort.abort(), timeout * 1000);
        fetch(url.href, { mode: 'same-origin', credentials: 'same-origin', signal: abort.signal })
          .then((r) =>
            r.ok
              ? r.text().then((text) => [text, r.headers.get('Content-Type')])
              : Promise.reject(new Error(r.status + ' ' + r.statusText)),
          )
          .then(([text, type]) => play(text, type), (e) =>
            refuse(
              abort.signal.aborted
                ? 'did not arrive within ' + timeout + ' s'
                : 'cannot be loaded (' + (e && e.message) + ')',
            ),
          )
          .finally(() => clearTimeout(timer));
      },
    ],
  };
  loading.start();
  stats.loadMs = performance.now();
})();
