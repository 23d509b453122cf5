// Run before the test page's program (--pre-js): what the test program chose
// for this load, from window.slidixTest, which it sets before the page's
// scripts run. Never part of the published page.
//   draws:   the random draws, in order (scripted_rand.c); then `after` for ever
//   missing: data files to remove before the game starts, as on a player's disk
//   held:    pictures of the page's end screens whose blocks the page reads only
//            when the test calls slidixRelease(name), as if still on their way
//   unpainted: the page never learns that its first board was painted (as in a
//            tab hidden from the start): the end screens' pictures wait for
//            the game to ask for them
Module.scriptedRand = (function() {
  var test = window.slidixTest || {};
  return {draws: test.draws || [], after: test.after === undefined ? 1 : test.after, next: 0, calls: 0};
})();

(function() {
  var test = window.slidixTest || {};
  var started = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function() {
    // The file, and the picture that the browser decoded from it as the page
    // loaded: once decoded, which an end screen's picture may not be yet when
    // the game starts (this comes before the game's own wait for it).
    (test.missing || []).forEach(function(name) {
      slidixPayload.whenReady(name, function() {
        if (FS.analyzePath('/' + name).exists)
          FS.unlink('/' + name);
        delete Module.preloadedImages['/' + name];
      });
    });
    if (started)
      started();
  };
})();

(function() {
  var test = window.slidixTest || {};
  var arrived = slidixPayload.arrived;
  var held = {};
  slidixPayload.arrived = function(name) {
    if ((test.held || []).indexOf(name) >= 0)
      held[name] = true;
    else
      arrived(name);
  };
  window.slidixRelease = function(name) {
    if (held[name]) {
      delete held[name];
      arrived(name);
    }
  };
})();

(function() {
  var test = window.slidixTest || {};
  if (test.unpainted)
    slidixPayload.boardShown = function() {};
})();
