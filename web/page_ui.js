// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own controls around the game (page.js runs the game): the
// page's language, the controls listed with the keys the game reads, the
// mute and the volumes of the effects and the tune, the keys chosen for the
// game's states, the keyboard kept by the page's buttons, the pause while
// the page is in the background, and the end of the game.
'use strict';

(function () {
  const Module = window.Module;
  const params = new URLSearchParams(location.search);

  // Czech, unless the browser puts English before it.
  const lang = (() => {
    for (const tag of navigator.languages || [navigator.language || '']) {
      const l = String(tag).toLowerCase().split('-')[0];
      if (l === 'cs' || l === 'sk') return 'cs';
      if (l === 'en') return 'en';
    }
    return 'cs';
  })();
  const text = (cs, en) => (lang === 'en' ? en : cs);
  // The page is written in Czech; each text has its English beside it.
  function translate(root) {
    if (lang !== 'en') return;
    for (const e of root.querySelectorAll('[data-en]')) e.innerHTML = e.dataset.en;
  }
  document.documentElement.lang = lang;
  translate(document);

  const store = {
    get(name, fallback) {
      try {
        const v = JSON.parse(localStorage.getItem('obrana.' + name));
        return v === null ? fallback : v;
      } catch (e) {
        return fallback;
      }
    },
    set(name, value) {
      try {
        if (value === null) localStorage.removeItem('obrana.' + name);
        else localStorage.setItem('obrana.' + name, JSON.stringify(value));
      } catch (e) {
        // A page without storage keeps its settings until it closes.
      }
    },
  };

  // The game's states and their keys, as the program tells them at its
  // start (platform/web/backend.cpp); the touch controls take the bits.
  const states = {
    bits: {}, // name -> bit
    keys: {}, // name -> KeyboardEvent.code of the keys bound
    state(bit, name) {
      this.bits[name] = bit;
      this.keys[name] = [];
    },
    key(bit, code) {
      for (const name in this.bits) if (this.bits[name] === bit) this.keys[name].push(code);
      showKeys();
    },
  };
  Module.obranaStates = states;

  // --- Sound: the mute and the two volumes, kept. ---
  const audio = Module.obranaAudio;
  const kept = store.get('sound', {}) || {};
  const percent = (v) => (Number.isFinite(Number(v)) ? Math.min(100, Math.max(0, Number(v))) : 100);
  const sound = { muted: kept.muted === true, effects: percent(kept.effects), music: percent(kept.music) };
  const mute = document.getElementById('mute');
  const effectsVolume = document.getElementById('sound-volume');
  const musicVolume = document.getElementById('music-volume');
  function applySound() {
    mute.setAttribute('aria-pressed', String(sound.muted));
    mute.textContent = sound.muted ? text('Zapnout zvuk', 'Unmute') : text('Ztlumit', 'Mute');
    effectsVolume.value = sound.effects;
    musicVolume.value = sound.music;
    if (!audio.context) return;
    audio.master.gain.value = sound.muted ? 0 : 1;
    audio.buses.effects.gain.value = sound.effects / 100;
    audio.buses.music.gain.value = sound.music / 100;
  }
  mute.addEventListener('click', () => {
    sound.muted = !sound.muted;
    store.set('sound', sound);
    applySound();
  });
  for (const [input, name] of [
    [effectsVolume, 'effects'],
    [musicVolume, 'music'],
  ]) {
    input.addEventListener('input', () => {
      sound[name] = Number(input.value);
      store.set('sound', sound);
      applySound();
    });
  }
  audio.onStart = applySound;
  applySound();

  // --- The keys: listed, and chosen for each state (kept; the program reads
  // them as its settings file at its next start, platform/web/settings.cpp). ---
  const stateWords = {
    up: ['nahoru', 'up'],
    down: ['dolů', 'down'],
    left: ['doleva', 'left'],
    right: ['doprava', 'right'],
    fire: ['střelba', 'fire'],
    bomb: ['bomba, potvrzení v nabídce', 'bomb, confirm in the menu'],
    pause: ['pauza', 'pause'],
    toggle: ['řízení myší nebo klávesnicí', 'mouse or keyboard steering'],
  };
  const keyWords = {
    ArrowUp: '↑', ArrowDown: '↓', ArrowLeft: '←', ArrowRight: '→',
    Space: text('mezerník', 'Space'), Enter: 'Enter', NumpadEnter: 'Num Enter',
    ShiftLeft: text('levý Shift', 'left Shift'), ShiftRight: text('pravý Shift', 'right Shift'),
    ControlLeft: text('levý Ctrl', 'left Ctrl'), ControlRight: text('pravý Ctrl', 'right Ctrl'),
    AltLeft: 'Alt', AltRight: 'AltGr',
  };
  const keyName = (code) =>
    keyWords[code] || code.replace(/^Key(.)$/, '$1').replace(/^Digit(.)$/, '$1').replace(/^Numpad/, 'Num ');
  // The page's own keys, never the game's states'.
  const pageKeys = ['Escape', 'F2', 'F11', 'F12'];
  // The keys kept (the program read them at its start, and bound those it
  // could) and the keys chosen since (from the next start on).
  const chosen = store.get('keys', {});
  const pending = {};
  const shownKeys = (name) => pending[name] || states.keys[name];
  let waiting = null; // the state and place whose key is awaited

  function showKeys() {
    const body = document.querySelector('#keys tbody');
    body.textContent = '';
    for (const name in stateWords) {
      if (!(name in states.bits)) continue;
      const keys = shownKeys(name);
      const row = body.insertRow();
      row.insertCell().textContent = text(...stateWords[name]);
      const cell = row.insertCell();
      for (let i = 0; i < Math.min(3, keys.length + 1); i++) {
        const button = document.createElement('button');
        button.type = 'button';
        button.dataset.state = name;
        button.dataset.place = i;
        const awaited = waiting && waiting.state === name && waiting.place === i;
        button.className = awaited ? 'waiting' : '';
        button.textContent = awaited ? text('stiskněte klávesu…', 'press a key…') : i < keys.length ? keyName(keys[i]) : '+';
        button.title = i < keys.length ? text('změnit nebo odebrat (Delete)', 'change, or take away (Delete)') : text('přidat klávesu', 'add a key');
        button.addEventListener('click', () => {
          waiting = { state: name, place: i };
          showKeys();
          body.querySelector('button.waiting').focus();
        });
        cell.appendChild(button);
      }
    }
  }
  // The key pressed while one is awaited is the state's, not the game's.
  window.addEventListener(
    'keydown',
    (e) => {
      if (!waiting) return;
      // Tab goes on to the next button, and Escape leaves the key as it was.
      if (e.code === 'Tab') {
        const button = document.querySelector('#keys button.waiting');
        const keys = shownKeys(waiting.state);
        waiting = null;
        if (button) {
          button.className = '';
          button.textContent = button.dataset.place < keys.length ? keyName(keys[button.dataset.place]) : '+';
        }
        return;
      }
      e.preventDefault();
      e.stopImmediatePropagation();
      const name = waiting.state;
      const keys = shownKeys(name).slice();
      const place = waiting.place;
      waiting = null;
      if (e.code === 'Escape' || !e.code) {
        showKeys();
        return;
      }
      if (e.code === 'Delete' || e.code === 'Backspace') {
        keys.splice(place, 1);
      } else if (pageKeys.includes(e.code)) {
        say(text('Klávesa ' + e.code + ' patří stránce.', 'The key ' + e.code + ' is the page\'s own.'));
        showKeys();
        return;
      } else {
        keys[place] = e.code;
      }
      pending[name] = chosen[name] = keys.filter((k, i) => keys.indexOf(k) === i);
      store.set('keys', chosen);
      showKeys();
      const again = document.querySelector('#keys button[data-state="' + name + '"][data-place="' + place + '"]');
      if (again) again.focus();
    },
    true,
  );
  // The game's own keys again, at once.
  document.getElementById('keys-default').addEventListener('click', () => {
    store.set('keys', null);
    location.reload();
  });
  document.getElementById('keys-again').addEventListener('click', () => location.reload());

  // The kept keys as the program's settings file.
  const settings = Object.keys(chosen).filter((name) => name in stateWords);
  if (settings.length) {
    Module.arguments.push('--config', '/obrana.ini');
    Module.preRun.push(() => {
      const lines = ['[controls]'].concat(settings.map((name) => name + ' = ' + chosen[name].join(', ')));
      Module.FS.writeFile('/obrana.ini', lines.join('\n') + '\n');
    });
  }

  function say(what) {
    document.getElementById('message').textContent = what;
  }

  // --- The keyboard on the page's buttons: a control reached with Tab keeps
  // the keys it acts on (Enter, Space, the arrows on a slider) from the
  // game; a key that went down in the game still comes up there. ---
  const inGame = new Set();
  const controlFocused = () => {
    const a = document.activeElement;
    return a && a !== document.body && a.id !== 'screen' && a.matches('button, input, label, summary, a');
  };
  for (const type of ['keydown', 'keyup']) {
    window.addEventListener(
      type,
      (e) => {
        if (type === 'keyup' && inGame.delete(e.code)) return;
        if (controlFocused() && e.code !== 'F11' && e.code !== 'F2') {
          e.stopImmediatePropagation();
          if (e.code === 'Escape') document.activeElement.blur();
          return;
        }
        if (type === 'keydown') inGame.add(e.code);
      },
      true,
    );
  }
  // The replay chooser opens from the keyboard too.
  const chooser = document.querySelector('#bar label[tabindex]');
  chooser.addEventListener('keydown', (e) => {
    if (e.code === 'Enter' || e.code === 'Space') {
      e.preventDefault();
      document.getElementById('open').click();
    }
  });

  // --- The page in the background: the game pauses as a window without
  // focus does (the program's frame timer stands still), the audio with it;
  // a replay plays on, as on the desktop. ---
  const paused = document.getElementById('paused');
  function background(away) {
    if (!Module.calledRun || ended || Module.arguments.includes('--input')) return;
    paused.hidden = !away;
    audio.holdAll(away);
  }
  window.addEventListener('blur', () => background(true));
  window.addEventListener('focus', () => background(false));
  document.addEventListener('visibilitychange', () => background(document.hidden || !document.hasFocus()));
  paused.addEventListener('click', () => window.focus());

  // --- The end of the game (the menu's quit): a friendly end and a new game. ---
  let ended = false;
  const end = document.getElementById('end');
  const again = document.getElementById('again');
  again.addEventListener('click', () => {
    // A new game of the page's own, not the replay that ended.
    const keep = new URLSearchParams();
    for (const name of ['level', 'seed']) if (params.has(name)) keep.set(name, params.get(name));
    const query = keep.toString();
    location.href = location.pathname + (query ? '?' + query : '');
  });

  window.obranaUi = {
    lang: lang,
    text: text,
    translate: translate,
    ended() {
      ended = true;
      paused.hidden = true;
      end.hidden = false;
      audio.holdAll(true);
      if (document.fullscreenElement) document.exitFullscreen();
      again.focus();
    },
  };
})();
