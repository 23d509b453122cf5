// What the game says: every sentence that a player who cannot see the board
// hears, made from the game's own state, for the desktop's voice
// (src/app/speech.cpp) and the page's text for screen readers
// (src/app/web.cpp). Like the rest of the rules, no SDL.
#ifndef SLIDIX_WORDS_H
#define SLIDIX_WORDS_H

#include "game.h"

#include <string>

// Who hears the sentences: they differ only in how the player goes on
// (the page is also played by touch; the desktop game also takes Enter).
enum class Listener { Desktop, Page };

// The game's stage when a frame shows.
enum class Stage { Playing, Won, Lost, LastWait };

// What a turn did, as the rules played it: the key, and the board before it.
// recordTurn takes the board before the turn; the words compare it with the
// game's board after it.
struct Turn {
    bool played = false;  // false before the first turn: the first board
    Direction key = Left;
    std::int32_t before[boardSize][boardSize] = {};
};
void recordTurn(Turn& turn, const Game& game, Direction key);

// The sentence of a frame: the first board ("New game. Tiles: ..."), or what
// the latest turn did (its key, the numbers that merges made, the new tiles by
// row and column, or that nothing moved), then the score; at the end, the win
// or the loss with the final score and how to go on; in the last wait, how to
// close the game.
std::string frameWords(const Game& game, const Turn& turn, Stage stage, Listener listener);

// The reading keys: the score and the whole board (B), the score (S), one row
// (1 to 4; row 0 is the top one).
std::string boardWords(const Game& game);
std::string scoreWords(const Game& game);
std::string rowWords(const Game& game, int row);

// The key's name as the sentences say it: "Up", "Down", "Right", "Left".
const char* directionName(Direction direction);

#endif
