// The web page's part of the platform layer, for the page's life (run before the
// program, --pre-js, by the EMSCRIPTEN branch of CMakeLists.txt): leaving the
// page, the keys that move the focus, and another game after the program's end.

// Emscripten's SDL hears the page's `unload` to turn leaving the page into a
// quit. Browsers are removing that event, and a page that listens to it is kept
// out of the back/forward cache. SDL's listener hears `pagehide` instead, when
// the page is really left: a page kept in the back/forward cache is frozen as
// it is and goes on where it was when it comes back.
(function() {
  var addEventListener = window.addEventListener;
  window.addEventListener = function(type, listener, options) {
    if (type !== 'unload')
      return addEventListener.call(window, type, listener, options);
    addEventListener.call(window, 'pagehide', function(event) {
      if (!event.persisted)
        listener.call(window, {type: 'unload'});
    }, options);
  };
})();

// Tab and Shift+Tab are the page's, never the game's: they move the keyboard's
// focus from the canvas to the slide controls and whatever else the page or the
// browser can focus, and back. Emscripten's SDL hears every key on the document
// and prevents its default, which would keep the focus on the canvas for ever;
// here, first of all (capturing, on the window), Tab goes no further than the
// browser, which moves the focus. The game never hears it: it plays no turn,
// leaves no picture and ends no wait, and no new game starts on it.
(function() {
  function focusKey(event) {
    if (event.key === 'Tab' || event.keyCode === 9)
      event.stopImmediatePropagation();
  }
  ['keydown', 'keyup', 'keypress'].forEach(function(type) {
    window.addEventListener(type, focusKey, {capture: true});
  });
})();

// After the program's end the page holds its last frame, as the window does on
// the desktop until it closes. An installed page has no reload button: the next
// key, click or touch starts the program anew, as starting it again does on the
// desktop (one game a run, as ever). The page says so once the program has ended.
//
// The program has ended when, after an input event, it no longer sleeps in its
// event wait (Asyncify then holds no put-aside stack), having slept there before.
var slidixEnd = (function() {
  var slept = false;
  var ended = false;

  function look() {
    if (ended || typeof Asyncify === 'undefined')
      return;
    if (Asyncify.currData !== null) {
      slept = true;
    } else if (slept) {
      ended = true;
      var note = document.createElement('p');
      note.id = 'slidix-note';
      note.textContent = 'Tap or press a key for a new game';
      (document.querySelector('main') || document.body).appendChild(note);
      // Screen readers hear it too (web_access.js); the note itself is hidden
      // from them, to be heard once.
      note.setAttribute('aria-hidden', 'true');
      if (typeof slidixAccess !== 'undefined')
        slidixAccess.ended('The game has ended. ' + note.textContent + '.');
    }
  }

  // A key starts the new game as it goes down; a click or a tap as it lifts,
  // if it went down after the end (not the click that ended the program).
  var pressed = false;
  window.addEventListener('keydown', function(event) {
    if (ended && !event.repeat)
      location.reload();
    else
      setTimeout(look, 0);  // once the program has taken the key
  });
  window.addEventListener('pointerdown', function() {
    pressed = ended;
    setTimeout(look, 0);
  });
  // The touch layer's clicks and keys come as the finger lifts.
  window.addEventListener('pointerup', function() {
    if (pressed)
      location.reload();
    else
      setTimeout(look, 0);
  });

  return {ended: function() { return ended; }};
})();
