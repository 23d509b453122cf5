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
//
// It is also the page's seam to the game's state: after each frame, when the
// program waits again, the page hears the board and the stage from the game
// itself (showGameToPage), with the sentences that the desktop game speaks
// (src/board/words.h), and puts them in its text for screen readers
// (src/app/web_access.js).
#include "app/web.h"

#include "board/words.h"
#include "play/frame.h"

#include <SDL.h>

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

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

// What the page is told of the game: the game itself, and what the seam saw
// of the events that the game took.
struct Watch {
    const Game* game = nullptr;
    bool eventTaken = false;    // the first frame comes after the first event
    long turns = 0;             // arrow keys taken while the game was on
    Turn turn;                  // the latest turn's key, and its board before it
    bool turnTaken = false;     // the latest event taken was a turn
    bool over = false;          // the turn loop has ended: won or lost
    int endClicks = 0;          // button presses taken once the game was over
};
Watch watch;

// Hands the page one frame's state and its sentences (src/board/words.h):
// src/app/web_access.js reads them. `rows` holds the four rows' sentences,
// one a line.
EM_JS(void, tellPage, (const int* board, const char* stage, long turn, const char* said, const char* whole,
                       const char* score, const char* rows), {
    if (typeof slidixAccess === 'undefined')
        return;
    slidixAccess.shown({board: Array.from(HEAP32.subarray(board >> 2, (board >> 2) + 16)), stage: UTF8ToString(stage),
                        turn: turn, said: UTF8ToString(said), whole: UTF8ToString(whole), score: UTF8ToString(score),
                        rows: UTF8ToString(rows).split('\n')},
                       SDL.events.length);
});

// What the screen shows now: the board, whether the game is over and the
// end's picture or the last wait is up, and what the player hears of it.
void tellPageTheFrame()
{
    const Game& game = *watch.game;
    std::vector<int> board;
    for (const auto& row : game.grid)
        board.insert(board.end(), row, row + boardSize);
    // The turn loop's own end test: the game is over once a turn leaves a
    // board that is won or lost (a full first board is played on).
    const TurnStatus status = game.boardStatus();
    if (watch.turnTaken && status != Playing)
        watch.over = true;
    const Stage stage = !watch.over ? Stage::Playing
                        : watch.endClicks > 0 ? Stage::LastWait
                        : status == Won ? Stage::Won : Stage::Lost;
    const char* const stageNames[] = {"playing", "won", "lost", "last wait"};  // indexed by Stage
    std::string rows;
    for (int row = 0; row < boardSize; ++row)
        rows += (row == 0 ? "" : "\n") + rowWords(game, row);
    tellPage(board.data(), stageNames[static_cast<int>(stage)], watch.turns,
             frameWords(game, watch.turn, stage, Listener::Page).c_str(), boardWords(game).c_str(),
             scoreWords(game).c_str(), rows.c_str());
}

// Notes what the game is about to make of `event`: a turn if it is an arrow
// key while the game is on (the turn loop's own test), a step towards the end
// if it is a button press once the game is over (the first one leaves the
// end's picture for the last wait).
void noteTaken(const SDL_Event& event)
{
    watch.eventTaken = true;
    const bool over = watch.over;
    Direction direction;
    watch.turnTaken = !over && event.type == SDL_KEYDOWN && directionOfKey(event.key.keysym.sym, direction);
    if (watch.turnTaken) {
        ++watch.turns;
        recordTurn(watch.turn, *watch.game, direction);
    } else if (over && event.type == SDL_MOUSEBUTTONDOWN) {
        ++watch.endClicks;
    }
}

}  // namespace

void showGameToPage(const Game& game)
{
    watch.game = &game;
}

// Blocks until the next event and takes it, as SDL_WaitEvent does on the desktop.
// Never fails: the page's queue cannot be lost. Every frame is flipped just
// before the next wait: the page hears of it here.
int SDL_WaitEvent(SDL_Event* event)
{
    announceOpenWindow();
    if (watch.game != nullptr && watch.eventTaken)
        tellPageTheFrame();
    for (;;) {
        flushOutput();
        sleepUntilPageInput();
        if (SDL_PollEvent(event) != 0) {
            if (watch.game != nullptr)
                noteTaken(*event);
            return 1;
        }
    }
}
