// Run before the test page's program (--pre-js): what the test program chose
// for this load, from window.slidixTest, which it sets before the page's
// scripts run. Never part of the published page.
//   draws:   the random draws, in order (scripted_rand.c); then `after` for ever
//   missing: data files to remove before the game starts, as on a player's disk
Module.scriptedRand = (function() {
  var test = window.slidixTest || {};
  return {draws: test.draws || [], after: test.after === undefined ? 1 : test.after, next: 0, calls: 0};
})();

(function() {
  var test = window.slidixTest || {};
  var started = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function() {
    // The file, and the picture that the browser decoded from it as the page loaded.
    (test.missing || []).forEach(function(name) {
      FS.unlink('/' + name);
      delete Module.preloadedImages['/' + name];
    });
    if (started)
      started();
  };
})();
