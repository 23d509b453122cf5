// The web page's part of the platform layer: compiled only into the page (the
// EMSCRIPTEN branch of CMakeLists.txt), beside the same display.cpp and game
// sources as the desktop. It supplies what Emscripten's SDL 1.2 lacks for this
// game and nothing else: the rules, the drawing and the turn loop are shared.
//
// Emscripten's SDL has no SDL_WaitEvent. A page cannot block: its input arrives
// through the browser's event loop, which runs only while the program is not
// running. Built with -sASYNCIFY, the wait below puts the program's stack aside,
// returns to the browser, and resumes the program once the page has delivered an
// input event to SDL. It never polls: an idle page costs no more than a page
// with a plain canvas.
#include <SDL.h>

#include <emscripten.h>

#include <cstdio>

namespace {

// Returns once SDL's queue holds an event: at once (after a turn of the
// browser's event loop) if it already does, else after the next DOM event that
// may have brought one. Asyncify's sleep is entered on every call, also when an
// event is already waiting: a wait that skipped it then made the next key
// press trap.
//
// SDL's own listeners sit on the canvas (mouse, capturing) and on the document
// (keys); these sit on the window and hear the same events after them, when SDL
// has queued what it makes of them. An event that SDL drops (a mouse move off
// the canvas) wakes the program for nothing: it finds the queue empty and sleeps
// again.
EM_ASYNC_JS(void, sleepUntilPageInput, (), {
    if (SDL.events.length > 0)
        return;
    await new Promise(function(resolve) {
        var kinds = ['keydown', 'keyup', 'mousedown', 'mouseup', 'mousemove', 'mouseout', 'wheel',
                     'touchstart', 'touchmove', 'touchend', 'focus', 'blur', 'visibilitychange'];
        function wake() {
            kinds.forEach(function(kind) { window.removeEventListener(kind, wake); });
            resolve();
        }
        // Passive: they only listen, and never hold up the page's scrolling.
        kinds.forEach(function(kind) { window.addEventListener(kind, wake, {passive: true}); });
    });
});

// Hands the rest of a line that the page's terminal holds to the console.
EM_JS(void, flushTerminal, (), {
    [1, 2].forEach(function(fd) {
        var stream = FS.getStream(fd);
        if (stream && stream.tty)
            stream.tty.ops.flush(stream.tty);
    });
});

// Hands what the program wrote to the page's console now. The French messages
// about missing files end without a line break, and the page's terminal shows
// only whole lines: without this, a message would wait for a next line that
// may never come.
void flushOutput()
{
    std::fflush(stdout);
    std::fflush(stderr);
    flushTerminal();
}

// On the desktop, SDL posts an event of its own when the window opens, and the
// first board is drawn in answer to it. Emscripten's SDL posts none when the
// page opens, so the first wait posts one in its place: nothing reads events
// before the turn loop's first wait.
void announceOpenWindow()
{
    static bool announced = false;
    if (announced)
        return;
    announced = true;
    SDL_Event shown = {};
    shown.type = SDL_WINDOWEVENT;
    shown.window.event = SDL_WINDOWEVENT_SHOWN;
    SDL_PushEvent(&shown);
}

}  // namespace

// Blocks until the next event and takes it, as SDL_WaitEvent does on the desktop.
// Never fails: the page's queue cannot be lost.
int SDL_WaitEvent(SDL_Event* event)
{
    announceOpenWindow();
    for (;;) {
        flushOutput();
        sleepUntilPageInput();
        if (SDL_PollEvent(event) != 0)
            return 1;
    }
}
