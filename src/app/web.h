// The web page's seam to the game's state (src/app/web.cpp): compiled only into
// the page.
#ifndef SLIDIX_WEB_H
#define SLIDIX_WEB_H

#include "game.h"

// From now on, after each frame, the page hears the game's board, score and
// stage from this game (for its screen-reader text: src/app/web_access.js).
void showGameToPage(const Game& game);

#endif
