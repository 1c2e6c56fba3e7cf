// The page around the game: the program's options from the address
// (?level=N, ?seed=N, ?replay=URL, ?replay-timeout=S, ?frames=N, ?fast, ?dump, ?dump-from=N), the canvas laid
// out sharp and whole, full screen, the replay of the game played for
// download, a dropped replay file, and the audio that starts at the first key
// press or click.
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

  // The options of the program, as on its command line.
  const args = ['--record', recording];
  const number = (name) => {
    const v = params.get(name);
    return v !== null && /^\d+$/.test(v) ? v : null;
  };
  const replay = params.get('replay');

  for (const name of ['level', 'seed', 'frames', 'dump-from']) {
    if (number(name) !== null) args.push('--' + name, number(name));
  }
  if (params.has('dump') || number('dump-from') !== null) args.push('--dump-state', dumpPath);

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
    message.textContent = text;
  }
  // The page's own words in the page's language (page_ui.js picks it).
  const words = (cs, en) => (window.obranaUi ? window.obranaUi.text(cs, en) : cs);

  // Sharp pixels at the largest size that fits, the shape kept.
  function layout() {
    const scale = Math.min(stage.clientWidth / W, stage.clientHeight / H);
    canvas.style.width = Math.max(1, Math.floor(W * scale)) + 'px';
    canvas.style.height = Math.max(1, Math.floor(H * scale)) + 'px';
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

  // A replay file, dropped or chosen, plays from a fresh start of the page:
  // it waits for it in the page's IndexedDB, which holds files of any size
  // the browser allows the page (sessionStorage holds a few megabytes only).
  const dropped = {
    open() {
      return new Promise((resolve, reject) => {
        const request = indexedDB.open('obrana', 1);
        request.onupgradeneeded = () => request.result.createObjectStore('replays');
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
    },
    // The store's one step ('readonly' get or 'readwrite' put) on the kept file.
    step(mode, act) {
      return this.open().then(
        (db) =>
          new Promise((resolve, reject) => {
            const t = db.transaction('replays', mode);
            const request = act(t.objectStore('replays'));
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
    keep(text) {
      return this.step('readwrite', (store) => store.put(text, 'dropped'));
    },
    read() {
      return this.step('readonly', (store) => store.get('dropped'));
    },
  };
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
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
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
    present(pointer) {
      const heap = Module.HEAPU8;
      if (!image || image.data.buffer !== heap.buffer || image.pointer !== pointer) {
        image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, W * H * 4), W, H);
        image.pointer = pointer;
      }
      context.putImageData(image, 0, 0);
      if (!stats.firstFrameMs) {
        stats.firstFrameMs = performance.now();
        console.log('obrana-first-frame ' + stats.firstFrameMs.toFixed(1));
      }
    },
    logical(clientX, clientY) {
      const r = canvas.getBoundingClientRect();
      return [Math.floor(((clientX - r.left) * W) / r.width), Math.floor(((clientY - r.top) * H) / r.height)];
    },
    cursor(crossHair) {
      canvas.style.cursor = crossHair ? 'crosshair' : 'none';
    },
    toggleFullScreen: toggleFullScreen,
    saveReplay: saveReplay,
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
      if (params.has('dump') || number('dump-from') !== null) console.log('obrana-state ' + dump.last());
      console.log('obrana-ended ' + JSON.stringify(stats));
    },
  };

  // Web Audio: created at the first key press or click, as browsers require.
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
      this.master.connect(this.context.destination);
      this.buses = { effects: this.context.createGain(), music: this.context.createGain() };
      for (const bus of Object.values(this.buses)) bus.connect(this.master);
      if (this.onStart) this.onStart();
      this.sounds.forEach((s, slot) => this.makeBuffer(slot));
      this.decodeMusic();
      notice.textContent = '';
      notice.hidden = true;
      window.obranaAudioStartedAfter = stats.frames;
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
      m.bytes = Module.FS.readFile(path);
      m.buffer = null;
      m.offset = 0;
      this.decodeMusic();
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
      level.gain.setValueAtTime(m.gain, this.context.currentTime);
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
      m.offset = (this.context.currentTime - m.startedAt) % m.buffer.duration;
      m.source.stop();
      m.source.disconnect();
      m.level.disconnect();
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
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      if (text.startsWith('obrana:')) say(text);
    },
    preRun: [
      () => {
        if (params.has('dump') || number('dump-from') !== null) dump.open();
      },
      () => {
        if (replay === null) return;
        // The script is read as the desktop reads it: its `level` line and
        // its seed lines say how it starts, its comments are only comments.
        // The program waits for it; a replay that cannot be had says why and
        // the program never starts, so no game is played in its place.
        Module.addRunDependency('replay');
        const play = (text) => {
          Module.FS.writeFile(replayPath, text);
          args.push('--input', replayPath);
          Module.removeRunDependency('replay');
        };
        const refuse = (why) => {
          const text = 'obrana: the replay ' + replay + ' ' + why + '; no game is started';
          console.error(text);
          say(text);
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
          .then((r) => (r.ok ? r.text() : Promise.reject(new Error(r.status + ' ' + r.statusText))))
          .then(play, (e) =>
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
  stats.loadMs = performance.now();
})();
