// SPDX-License-Identifier: GPL-3.0-or-later
// The touch controls over the page: a stick on the left for the four
// directions, Fire and Bomb on the right, Pause, the menu (the game's
// Escape) and the page's buttons at the top. They hold the game's states as
// a gamepad does (the program reads Module.obranaTouch.states at each
// sample, platform/web/input.cpp); several fingers at once each hold their
// own. Shown on a touch screen only (a coarse pointer, or a touch seen): the
// mouse keeps the game's own mouse steering.
'use strict';

(function () {
  const Module = window.Module;
  const layer = document.getElementById('touch');
  const stick = document.getElementById('stick');
  const knob = document.getElementById('knob');
  const touch = { states: 0 };
  Module.obranaTouch = touch;

  // Each finger's states: the stick's directions or a button's state.
  const fingers = new Map(); // Touch.identifier -> { names: [...] }
  const bit = (name) => (Module.obranaStates && Module.obranaStates.bits[name]) || 0;
  function update() {
    let states = 0;
    for (const f of fingers.values()) for (const name of f.names) states |= bit(name);
    touch.states = states;
    for (const b of layer.querySelectorAll('[data-state]')) {
      b.classList.toggle('on', [...fingers.values()].some((f) => f.element === b));
    }
  }

  // The stick: past a fifth of its reach from the centre it holds the
  // directions of the finger's eighth of the circle.
  function steer(f, t) {
    const r = stick.getBoundingClientRect();
    const reach = r.width / 2;
    let dx = t.clientX - (r.left + reach);
    let dy = t.clientY - (r.top + reach);
    const distance = Math.hypot(dx, dy);
    f.names = [];
    if (distance > reach * 0.2) {
      // 22.5 degrees either side of an axis: that direction alone.
      const edge = distance * Math.sin(Math.PI / 8);
      if (dx < -edge) f.names.push('left');
      if (dx > edge) f.names.push('right');
      if (dy < -edge) f.names.push('up');
      if (dy > edge) f.names.push('down');
    }
    if (distance > reach) {
      dx = (dx * reach) / distance;
      dy = (dy * reach) / distance;
    }
    knob.style.transform = 'translate(' + dx + 'px, ' + dy + 'px)';
  }

  function startAudio() {
    // A finger lifted lets the page start its audio (browsers wait for it).
    const audio = Module.obranaAudio;
    audio.start();
    if (audio.context && audio.context.state === 'suspended' && document.hasFocus()) audio.context.resume();
  }

  function press(element, t) {
    const f = { element: element, names: [] };
    if (element === stick) steer(f, t);
    else if (element.dataset.state) f.names = [element.dataset.state];
    fingers.set(t.identifier, f);
  }
  function listen(element) {
    element.addEventListener(
      'touchstart',
      (e) => {
        e.preventDefault();
        for (const t of e.changedTouches) press(element, t);
        update();
      },
      { passive: false },
    );
    element.addEventListener(
      'touchmove',
      (e) => {
        e.preventDefault();
        for (const t of e.changedTouches) {
          const f = fingers.get(t.identifier);
          if (f && f.element === stick) steer(f, t);
        }
        update();
      },
      { passive: false },
    );
    const lift = (e) => {
      e.preventDefault();
      for (const t of e.changedTouches) {
        const f = fingers.get(t.identifier);
        fingers.delete(t.identifier);
        if (f && f.element === stick) knob.style.transform = '';
      }
      update();
      if (e.type === 'touchend') startAudio();
    };
    element.addEventListener('touchend', lift, { passive: false });
    element.addEventListener('touchcancel', lift, { passive: false });
  }
  for (const element of [stick, ...layer.querySelectorAll('[data-state]')]) listen(element);

  // The menu: the game's Escape (in full screen too: it is the game's Back).
  const back = document.getElementById('back');
  back.addEventListener(
    'touchstart',
    (e) => {
      e.preventDefault();
      if (Module.calledRun) Module._obrana_escape();
    },
    { passive: false },
  );
  // The page's buttons and the controls listed, over the game.
  const panel = document.getElementById('panel');
  panel.addEventListener(
    'touchstart',
    (e) => {
      e.preventDefault();
      document.body.classList.toggle('panel');
    },
    { passive: false },
  );
  for (const b of [back, panel]) b.addEventListener('touchend', startAudio);

  // A finger the page stops following lets its states go.
  window.addEventListener('blur', () => {
    fingers.clear();
    knob.style.transform = '';
    update();
  });

  // Shown on a touch screen; the whole screen is the game's then.
  function show() {
    if (!layer.hidden) return;
    layer.hidden = false;
    document.body.classList.add('touch');
    window.dispatchEvent(new Event('resize'));
  }
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) show();
  window.addEventListener('touchstart', show, { capture: true, passive: true });
  // No zoom by two fingers or a double tap while playing.
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener(
    'touchmove',
    (e) => {
      if (document.body.classList.contains('touch') && !e.target.closest('#help')) e.preventDefault();
    },
    { passive: false },
  );
})();
