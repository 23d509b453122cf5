/* Linked into the test page only (build-web-test/), never into the published
 * page, as fixed_rand is preloaded into the desktop game by the window tests:
 * rand() returns the draws that the test program listed in scriptedRand.draws
 * (see test_hooks.js), then scriptedRand.after for ever (default 1: a draw that
 * never places a tile). srand() changes nothing. */
#include <emscripten.h>
#include <stdlib.h>

EM_JS(int, nextScriptedDraw, (void), {
    var script = Module.scriptedRand;
    script.calls++;
    return script.next < script.draws.length ? script.draws[script.next++] : script.after;
});

int rand(void)
{
    return nextScriptedDraw();
}

void srand(unsigned seed)
{
    (void)seed;
}
