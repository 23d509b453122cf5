// What the turn loop puts on the screen: the board frame, the end screen, and
// the arrow keys' meaning.
#ifndef SLIDIX_FRAME_H
#define SLIDIX_FRAME_H

#include "game.h"

#include <SDL.h>

// Redraws the whole window on `display` and flips it: the background, the
// score (rendered with `font`, replacing and freeing the last frame's label),
// then the 16 cells row by row, each tile with its number. A missing picture,
// label or font is simply not drawn. Needs game.tileImage: it sets the layout.
void drawFrame(Game& game, SDL_Surface* display, TTF_Font* font);

// Shows "win.png" (Won) or "loose.png" (Lost) over the last frame on
// game.screen and waits for a mouse button; key presses are ignored and closing
// the window ends the process with status 0. Returns `status`. With speech on,
// Enter goes on as a button does, and the reading keys read (readAloud).
TurnStatus showEndScreen(Game& game, TurnStatus status);

// The last wait, once the end's picture is gone: until a button or a key
// press; closing the window ends the process with status 0. With speech on,
// it says so first, and the reading keys read and do not end the wait.
void waitToClose(const Game& game);

// With speech on, the reading keys are the voice's: B says the score and the
// whole board, S the score, 1 to 4 a row. Returns true when `key` was one of
// them and has been read; false for any other key, and for every key with
// speech off.
bool readAloud(const Game& game, SDLKey key);

// The direction of an arrow key; false for any other key.
bool directionOfKey(SDLKey key, Direction& direction);

#endif
