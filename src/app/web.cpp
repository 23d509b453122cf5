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
// program waits again, the page hears the board, the score and the stage from
// the game itself (showGameToPage), and makes of them its text for screen
// readers (src/app/web_access.js).
#include "app/web.h"

#include "play/frame.h"

#include <SDL.h>

#include <emscripten.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstring>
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
    Direction direction = Left; // the latest turn's key, and its board before it
    std::int32_t before[boardSize][boardSize] = {};
    bool turnTaken = false;     // the latest event taken was a turn
    bool over = false;          // the turn loop has ended: won or lost
    int endClicks = 0;          // button presses taken once the game was over
};
Watch watch;

// Hands the page one frame's state: src/app/web_access.js reads it.
EM_JS(void, tellPage, (const char* key, const int* board, int score, const char* stage, long turn, int moved,
                       const int* fresh, int freshCount, const int* made, int madeCount), {
    if (typeof slidixAccess === 'undefined')
        return;
    var numbers = function(at, count) { return Array.from(HEAP32.subarray(at >> 2, (at >> 2) + count)); };
    slidixAccess.shown({key: UTF8ToString(key), board: numbers(board, 16), score: score, stage: UTF8ToString(stage),
                        turn: turn, moved: moved, fresh: numbers(fresh, freshCount), made: numbers(made, madeCount)},
                       SDL.events.length);
});

const char* const directionNames[] = {"Up", "Down", "Right", "Left"};  // indexed by Direction

// What the screen shows now: the board, the score, whether the game is over
// and the end's picture or the last wait is up, and the latest turn. The
// turn's slide is replayed with the game's own rule on the board from before
// it: the cells where the board now differs are the turn's new tiles, and the
// numbers that the slide made and the board before it lacked are its merges.
void tellPageTheFrame()
{
    const Game& game = *watch.game;
    std::vector<int> board, fresh, made;
    for (const auto& row : game.grid)
        board.insert(board.end(), row, row + boardSize);
    int moved = 0;
    if (watch.turns > 0) {
        Game slid = game;
        std::memcpy(slid.grid, watch.before, sizeof slid.grid);
        moved = slid.slide(watch.direction);
        std::vector<int> was, now;
        for (int cell = 0; cell < boardSize * boardSize; ++cell) {
            const std::int32_t value = slid.grid[cell / boardSize][cell % boardSize];
            if (value != board[cell])
                fresh.push_back(cell);
            if (value != 0)
                now.push_back(value);
            if (watch.before[cell / boardSize][cell % boardSize] != 0)
                was.push_back(watch.before[cell / boardSize][cell % boardSize]);
        }
        std::sort(was.begin(), was.end());
        std::sort(now.begin(), now.end());
        std::set_difference(now.begin(), now.end(), was.begin(), was.end(), std::back_inserter(made));
        std::reverse(made.begin(), made.end());
    }
    // The turn loop's own end test: the game is over once a turn leaves a
    // board that is won or lost (a full first board is played on).
    const TurnStatus status = game.boardStatus();
    if (watch.turnTaken && status != Playing)
        watch.over = true;
    const char* stage = !watch.over ? "playing" : watch.endClicks > 0 ? "last wait" : status == Won ? "won" : "lost";
    tellPage(watch.turns > 0 ? directionNames[watch.direction] : "", board.data(), game.score(), stage, watch.turns,
             moved, fresh.data(), static_cast<int>(fresh.size()), made.data(), static_cast<int>(made.size()));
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
        watch.direction = direction;
        std::memcpy(watch.before, watch.game->grid, sizeof watch.before);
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
