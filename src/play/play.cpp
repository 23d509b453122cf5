// The turn loop: one event, a turn if it is an arrow key, one full redraw.
#include "game.h"

#include "app/display.h"
#include "app/speech.h"
#include "board/words.h"
#include "play/frame.h"

#include <SDL.h>

#include <cstdlib>

TurnStatus Game::play(SDL_Surface* display, TTF_Font* textFont)
{
    SDL_Event event;
    TurnStatus status = Playing;
    Turn turn;           // for the voice: the latest turn and its board before it
    bool told = false;   // whether the voice has said the first board
    do {
        nextEvent(event);
        if (event.type == SDL_QUIT)
            std::exit(0);  // at once: no redraw, no end screen
        status = Playing;
        Direction direction;
        const bool turnKey = event.type == SDL_KEYDOWN && directionOfKey(event.key.keysym.sym, direction);
        if (turnKey) {
            recordTurn(turn, *this, direction);
            status = playMove(direction);
        } else if (event.type == SDL_KEYDOWN) {
            readAloud(*this, event.key.keysym.sym);
        }
        // Every other event redraws too, so the window is repainted whenever
        // anything happens to it; the pass that ends the game shows its last board.
        drawFrame(*this, display, textFont);
        // The voice follows the frame: the first board, then each turn.
        if ((turnKey || !told) && speechOn()) {
            const Stage stage = status == Won ? Stage::Won : status == Lost ? Stage::Lost : Stage::Playing;
            speak(frameWords(*this, turn, stage, Listener::Desktop));
            told = true;
        }
    } while (status == Playing);
    return showEndScreen(*this, status);
}
