// The sentences that a player who cannot see the board hears, made from the
// game's state without a window: the first board, each kind of turn, the end,
// the last wait and the reading keys, for the desktop and for the page.
#include "board/words.h"

#include "support/boards.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A turn of `key` from the board `before`; the game holds the board after it.
Turn turnFrom(const Cells& before, Direction key)
{
    Turn turn;
    recordTurn(turn, gameWith(before), key);
    return turn;
}

struct FrameCase {
    const char* name;
    Cells after;       // the game's board as the frame shows it
    bool played;       // false: the first board
    Cells before;      // the board before the turn
    Direction key;
    const char* words;
};

TEST(Words, EachFrameSaysWhatItsTurnDidThenTheScore)
{
    const FrameCase cases[] = {
        {"the first board names every tile, row by row",
         {{{0, 2, 0, 0}, {0, 0, 0, 0}, {4, 0, 0, 0}, {0, 0, 0, 4}}}, false, {}, Left,
         "New game. Tiles: 2 at row 1 column 2, 4 at row 3 column 1, 4 at row 4 column 4. Score 10."},
        {"a slide that moves nothing",
         {{{2, 0, 0, 0}, {4, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, true,
         {{{2, 0, 0, 0}, {4, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, Left, "Left: nothing moved. Score 6."},
        // 2, 2, 4 slides into one 8: the cell that took the first merge takes the second.
        {"a merge, then the new tile by row and column",
         {{{8, 0, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, true,
         {{{2, 2, 4, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, Left,
         "Left. Made 8. New 2 at row 2 column 3. Score 10."},
        {"several merges, largest first, and several new tiles in row-major order",
         {{{0, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 0, 2}, {16, 4, 0, 0}}}, true,
         {{{8, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {8, 2, 0, 0}}}, Down,
         "Down. Made 16, 4. New 4 at row 2 column 2, 2 at row 3 column 4. Score 26."},
        {"a move that merges nothing and brings no tile (the right slide never does)",
         {{{0, 0, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, true,
         {{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, Right, "Right. Score 2."},
        // The merges are the numbers that the board holds more often after the
        // slide than before it: the 4 made of two 2s, while two 4s became an 8,
        // is not named.
        {"a merge into a number that another merge used up is not named",
         {{{4, 0, 0, 0}, {8, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, true,
         {{{2, 2, 0, 0}, {4, 4, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, Left, "Left. Made 8. Score 12."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Turn turn = c.played ? turnFrom(c.before, c.key) : Turn();
        const Game game = gameWith(c.after);
        EXPECT_EQ(c.words, frameWords(game, turn, Stage::Playing, Listener::Desktop));
        // The page says the same of a turn in play.
        EXPECT_EQ(c.words, frameWords(game, turn, Stage::Playing, Listener::Page));
    }
}

TEST(Words, TheEndSaysTheFinalScoreAndHowToGoOnForEachListener)
{
    const Cells full = {{{4, 8, 4, 8}, {8, 4, 8, 4}, {4, 8, 4, 8}, {8, 4, 8, 2}}};
    const Cells before = {{{4, 8, 4, 8}, {8, 4, 8, 4}, {4, 8, 4, 8}, {8, 4, 0, 8}}};
    const Turn lastTurn = turnFrom(before, Left);
    const Game lost = gameWith(full);
    const std::string lostTurn = frameWords(lost, lastTurn, Stage::Lost, Listener::Desktop);
    EXPECT_EQ("Left. New 2 at row 4 column 4. Game over: the board is full. Final score 94. "
              "Click or press Enter to go on.",
              lostTurn);
    EXPECT_EQ("Left. New 2 at row 4 column 4. Game over: the board is full. Final score 94. "
              "Click or tap the board to go on.",
              frameWords(lost, lastTurn, Stage::Lost, Listener::Page));

    const Cells winning = {{{1024, 1024, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};
    const Cells won = {{{2048, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};
    EXPECT_EQ("Left. Made 2048. You won! Final score 2048. Click or press Enter to go on.",
              frameWords(gameWith(won), turnFrom(winning, Left), Stage::Won, Listener::Desktop));
    EXPECT_EQ("Left. Made 2048. You won! Final score 2048. Click or tap the board to go on.",
              frameWords(gameWith(won), turnFrom(winning, Left), Stage::Won, Listener::Page));

    // The last wait says only how to close the game.
    EXPECT_EQ("Click or press a key to close the game.",
              frameWords(lost, lastTurn, Stage::LastWait, Listener::Desktop));
    EXPECT_EQ("Click, tap or press a key to close the game.",
              frameWords(lost, lastTurn, Stage::LastWait, Listener::Page));
}

TEST(Words, TheReadingKeysReadTheScoreARowOrTheWholeBoard)
{
    const Game game = gameWith({{{2, 0, 0, 4}, {0, 0, 0, 0}, {0, 16, 0, 0}, {1024, 2048, 8, 2}}});
    EXPECT_EQ("Score 3104.", scoreWords(game));
    EXPECT_EQ("Row 1: 2, empty, empty, 4.", rowWords(game, 0));
    EXPECT_EQ("Row 2: empty, empty, empty, empty.", rowWords(game, 1));
    EXPECT_EQ("Row 4: 1024, 2048, 8, 2.", rowWords(game, 3));
    EXPECT_EQ("Score 3104. Row 1: 2, empty, empty, 4. Row 2: empty, empty, empty, empty. "
              "Row 3: empty, 16, empty, empty. Row 4: 1024, 2048, 8, 2.",
              boardWords(game));
}

// The sentences follow the rules as the game plays them: a real turn, then its words.
TEST(Words, ATurnPlayedByTheRulesIsReportedAsPlayed)
{
    Game game = gameWith({{{2, 0, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
    Turn turn;
    recordTurn(turn, game, Right);
    game.playMove(Right);  // no spawn after a right slide: no random draw
    EXPECT_EQ("Right. Made 4. Score 4.", frameWords(game, turn, Stage::Playing, Listener::Desktop));
    recordTurn(turn, game, Right);
    game.playMove(Right);
    EXPECT_EQ("Right: nothing moved. Score 4.", frameWords(game, turn, Stage::Playing, Listener::Desktop));
}

}  // namespace
