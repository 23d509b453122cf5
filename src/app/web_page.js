// The web page's part of the platform layer, for the page's life (run before the
// program, --pre-js, by the EMSCRIPTEN branch of CMakeLists.txt): leaving the
// page, and another game after the program's end.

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
      document.body.appendChild(note);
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
