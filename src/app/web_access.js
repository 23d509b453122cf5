// The web page's part of the platform layer, for screen readers (run before the
// program, --pre-js, by the EMSCRIPTEN branch of CMakeLists.txt).
//
// The canvas is named, described and in the application role (shell.html), so
// that a screen reader hands it the arrow keys. What the screen shows is told in
// text, from the game's own state after each frame (src/app/web.cpp calls
// `shown`; the first board's once it is painted), in the sentences that the
// desktop game speaks (src/board/words.h): never from a model of the rules,
// nor words, of its own.
//   - the live region (#slidix-said): after each turn, a short announcement:
//     the key, the numbers that merges made, the new tiles, the score; or that
//     nothing moved; the win or the loss with the final score when its picture
//     shows; the last wait; and, after the program's end, the new game's key.
//     Each announcement is a new paragraph replacing the last: an engine that
//     announces nothing when a text changes (WebKitGTK) announces an added element.
//   - the table (#slidix-board): the board, 4 x 4, its body replaced in one
//     change after each turn (a screen reader drops announcements in a flood of
//     cell-by-cell changes).
//   - the reading keys, taken by the page before the game can hear them:
//     B the whole board, 1 to 4 a row, S the score.
//   - the four slide controls, for a phone's screen reader, whose gestures never
//     reach the page: each plays the turn of its arrow key.
var slidixAccess = (function() {
  var said = document.getElementById('slidix-said');
  var table = document.getElementById('slidix-board');
  // The latest frame's state, as web.cpp tells it: the board (16 numbers, row
  // by row, 0 for empty), the stage ('playing', 'won' or 'lost' while the
  // end's picture shows, 'last wait'), the number of turns (0 before the
  // first), and the sentences: what the frame showed (said), and what the
  // reading keys read (whole, score, rows).
  var latest = null;
  var told = {turn: -1, stage: ''};

  function cellName(value) {
    return value === 0 ? 'empty' : String(value);
  }
  function say(text) {
    var line = document.createElement('p');
    line.textContent = text;
    said.replaceChildren(line);
  }

  function fillTable(state) {
    var body = document.createElement('tbody');
    for (var row = 0; row < 4; ++row) {
      var line = body.insertRow();
      var head = document.createElement('th');
      head.scope = 'row';
      head.textContent = 'Row ' + (row + 1);
      line.appendChild(head);
      for (var column = 0; column < 4; ++column)
        line.insertCell().textContent = cellName(state.board[4 * row + column]);
    }
    table.replaceChild(body, table.tBodies[0]);
  }

  function tell(state) {
    fillTable(state);
    say(state.said);
  }

  // The first board's text waits until that board is painted (the page calls
  // `boardShown`): written in the game's turn, its layout came before the
  // board's first paint. Until then the latest frame to tell waits here.
  var painted = false;
  var untold = null;

  // Called by the game after each frame. `queued` events wait in SDL's queue: a
  // player typing ahead; the next frame follows at once, and the latest is told.
  function shown(state, queued) {
    var stage = state.stage;
    if (state.turn === told.turn && stage === told.stage)
      return;  // a redraw of the same board
    latest = state;
    if (queued > 0)
      return;
    if (painted)
      tell(state);
    else
      untold = state;
    told = {turn: state.turn, stage: stage};
  }

  // The reading keys: the page's, never the game's (nor the end's wait).
  var reading = {
    KeyB: function() { return latest.whole; },
    KeyS: function() { return latest.score; },
    Digit1: function() { return latest.rows[0]; },
    Digit2: function() { return latest.rows[1]; },
    Digit3: function() { return latest.rows[2]; },
    Digit4: function() { return latest.rows[3]; },
  };
  function readingKey(event) {
    return !event.ctrlKey && !event.altKey && !event.metaKey && reading.hasOwnProperty(event.code) &&
           !(event.target instanceof Element && event.target.closest('button, input, textarea'));
  }
  window.addEventListener('keydown', function(event) {
    if (!readingKey(event))
      return;
    event.stopImmediatePropagation();
    event.preventDefault();
    if (latest && !event.repeat)
      say(reading[event.code]());
  }, {capture: true});
  ['keyup', 'keypress'].forEach(function(type) {
    window.addEventListener(type, function(event) {
      if (readingKey(event)) {
        event.stopImmediatePropagation();
        event.preventDefault();
      }
    }, {capture: true});
  });

  // The slide controls play the arrow key's turn, as a swipe does; the keys
  // that press them (Enter, Space) are the control's, not the game's.
  var keyCodes = {ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40};
  Array.prototype.forEach.call(document.querySelectorAll('#slidix-controls button'), function(control) {
    var name = control.getAttribute('data-key');
    control.addEventListener('click', function() {
      ['keydown', 'keyup'].forEach(function(type) {
        control.dispatchEvent(new KeyboardEvent(type, {key: name, code: name, keyCode: keyCodes[name], which: keyCodes[name],
                                                       bubbles: true, cancelable: true, view: window}));
      });
    });
    ['keydown', 'keyup', 'keypress'].forEach(function(type) {
      control.addEventListener(type, function(event) {
        if (event.isTrusted && !(event.code in keyCodes))
          event.stopPropagation();
      });
    });
  });

  return {
    shown: shown,
    // The first board is painted (the page's shell).
    boardShown: function() {
      painted = true;
      if (untold !== null)
        tell(untold);
    },
    // After the program's end (web_page.js).
    ended: function(text) { say(text); },
  };
})();
