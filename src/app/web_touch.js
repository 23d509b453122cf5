// The web page's part of the platform layer, for touch screens (run before the
// program, --pre-js, by the EMSCRIPTEN branch of CMakeLists.txt).
//
// On a phone the game has no keys: a swipe anywhere on the page, on the board or
// beside it, becomes the arrow key of its direction, a keydown and a keyup with
// the key's keyCode, dispatched where the keyboard's own go, so that Emscripten's
// SDL reads them as it reads the keyboard and the game plays its own turn. A tap
// becomes a click (a mouse button's press and release) where the finger lifted.
//
// How a touch is read, once the finger lifts (the longer axis, in CSS pixels):
//   under 10 px                    a tap, however long it was held
//   10 to 32 px                    nothing: neither a tap nor a swipe
//   32 px or more, one axis at
//   least twice the other          the arrow of that axis and sign
//   32 px or more, more slanted    nothing: a diagonal could be either turn
// There is no time limit: a slow swipe is a swipe. A second finger voids the
// touch in progress (nothing happens until every finger has lifted); a touch
// that the browser cancels (a finger leaving the screen, a system gesture) does
// nothing.
//
// The layer listens to Pointer Events, which every engine sends for touches
// (headless Firefox among them, though it reports no touch support), and takes
// the page's touch events away from Emscripten's SDL, which would make every
// touch a mouse press at once, a swipe included. The mouse is left to SDL.
// Script-dispatched pointer events take the same path as a finger's.
var slidixTouch = (function() {
  var tapSlop = 10;
  var swipeMinimum = 32;
  var slant = 2;
  var keyCodes = {ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40};

  // What a touch from (0, 0) to (dx, dy) means: 'tap', an arrow key's name, or null.
  function read(dx, dy) {
    var across = Math.abs(dx), along = Math.abs(dy);
    var longer = Math.max(across, along);
    if (longer < tapSlop)
      return 'tap';
    if (longer < swipeMinimum)
      return null;
    if (across >= slant * along)
      return dx > 0 ? 'ArrowRight' : 'ArrowLeft';
    if (along >= slant * across)
      return dy > 0 ? 'ArrowDown' : 'ArrowUp';
    return null;
  }

  // The arrow key, as the keyboard sends it: to the focused element, whence it
  // reaches SDL's listener on the document.
  function press(name) {
    var target = document.activeElement || document.body;
    ['keydown', 'keyup'].forEach(function(type) {
      target.dispatchEvent(new KeyboardEvent(type, {key: name, code: name, keyCode: keyCodes[name],
                                                    which: keyCodes[name], bubbles: true, cancelable: true,
                                                    view: window}));
    });
  }

  // A left click at (x, y), on the element that the finger touched (SDL hears
  // it only on the canvas, as a mouse's).
  function click(target, x, y) {
    ['mousedown', 'mouseup'].forEach(function(type) {
      target.dispatchEvent(new MouseEvent(type, {clientX: x, clientY: y, button: 0, buttons: type === 'mousedown' ? 1 : 0,
                                                 bubbles: true, cancelable: true, view: window}));
    });
  }

  var down = new Set();  // the touch pointers on the screen
  var touch = null;      // the touch being read: {id, x, y, target, void}

  // A touch on a control of the page (the button of a failed load) is the
  // browser's: a tap on it is its click.
  function isTouch(event) {
    return event.pointerType !== 'mouse' && !onControl(event);
  }
  function onControl(event) {
    return event.target instanceof Element && event.target.closest('button, a') !== null;
  }

  window.addEventListener('pointerdown', function(event) {
    if (!isTouch(event))
      return;
    // No mouse events made up from the touch: the click, if any, is made here.
    event.preventDefault();
    down.add(event.pointerId);
    if (down.size === 1)
      touch = {id: event.pointerId, x: event.clientX, y: event.clientY, target: event.target, void: false};
    else if (touch)
      touch.void = true;
  }, {capture: true});

  function lift(event, cancelled) {
    if (!isTouch(event) || !down.delete(event.pointerId))
      return;
    if (touch && touch.id === event.pointerId && !touch.void && !cancelled) {
      var meaning = read(event.clientX - touch.x, event.clientY - touch.y);
      if (meaning === 'tap')
        click(touch.target, event.clientX, event.clientY);
      else if (meaning)
        press(meaning);
    }
    if (touch && touch.id === event.pointerId)
      touch.void = true;
    if (down.size === 0)
      touch = null;
  }
  window.addEventListener('pointerup', function(event) { lift(event, false); }, {capture: true});
  window.addEventListener('pointercancel', function(event) { lift(event, true); }, {capture: true});

  // Touch events stop here, before SDL's listeners on the canvas; cancelling
  // them keeps the browser from scrolling, zooming or making mouse events.
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(type) {
    window.addEventListener(type, function(event) {
      if (onControl(event))
        return;
      event.stopPropagation();
      if (event.cancelable)
        event.preventDefault();
    }, {capture: true, passive: false});
  });

  return {read: read, tapSlop: tapSlop, swipeMinimum: swipeMinimum, slant: slant};
})();
