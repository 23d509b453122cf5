// The sentences: one line each, in the order the player needs them (what
// happened first, the score last).
#include "board/words.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

std::string cellName(std::int32_t value)
{
    return value == 0 ? "empty" : std::to_string(value);
}

std::string place(int cell)
{
    return "row " + std::to_string(cell / boardSize + 1) + " column " + std::to_string(cell % boardSize + 1);
}

std::int32_t at(const std::int32_t grid[boardSize][boardSize], int cell)
{
    return grid[cell / boardSize][cell % boardSize];
}

// "2 at row 1 column 3, 4 at row 2 column 1"
std::string tiles(const Game& game, const std::vector<int>& cells)
{
    std::string text;
    for (int cell : cells) {
        if (!text.empty())
            text += ", ";
        text += std::to_string(at(game.grid, cell)) + " at " + place(cell);
    }
    return text;
}

std::string joined(const std::vector<std::int32_t>& numbers)
{
    std::string text;
    for (std::int32_t number : numbers)
        text += (text.empty() ? "" : ", ") + std::to_string(number);
    return text;
}

// What the turn did. Its slide is played again with the game's own rule on
// the board from before it: the cells where the board now differs from the
// slid one are the turn's new tiles, and the numbers that the slide made and
// the board before it lacked are its merges, largest first.
std::string turnReport(const Game& game, const Turn& turn)
{
    Game slid = game;
    std::memcpy(slid.grid, turn.before, sizeof slid.grid);
    const std::string key = directionName(turn.key);
    if (slid.slide(turn.key) == 0)
        return key + ": nothing moved.";
    std::vector<int> fresh;
    std::vector<std::int32_t> was, now, made;
    for (int cell = 0; cell < boardSize * boardSize; ++cell) {
        if (at(slid.grid, cell) != at(game.grid, cell))
            fresh.push_back(cell);
        if (at(slid.grid, cell) != 0)
            now.push_back(at(slid.grid, cell));
        if (at(turn.before, cell) != 0)
            was.push_back(at(turn.before, cell));
    }
    std::sort(was.begin(), was.end());
    std::sort(now.begin(), now.end());
    std::set_difference(now.begin(), now.end(), was.begin(), was.end(), std::back_inserter(made));
    std::reverse(made.begin(), made.end());
    std::string text = key + ".";
    if (!made.empty())
        text += " Made " + joined(made) + ".";
    if (!fresh.empty())
        text += " New " + tiles(game, fresh) + ".";
    return text;
}

}  // namespace

void recordTurn(Turn& turn, const Game& game, Direction key)
{
    turn.played = true;
    turn.key = key;
    std::memcpy(turn.before, game.grid, sizeof turn.before);
}

const char* directionName(Direction direction)
{
    static const char* const names[] = {"Up", "Down", "Right", "Left"};  // indexed by Direction
    return names[direction];
}

std::string frameWords(const Game& game, const Turn& turn, Stage stage, Listener listener)
{
    const bool page = listener == Listener::Page;
    if (stage == Stage::LastWait)
        return page ? "Click, tap or press a key to close the game." : "Click or press a key to close the game.";
    std::string text;
    if (!turn.played) {
        std::vector<int> all;
        for (int cell = 0; cell < boardSize * boardSize; ++cell) {
            if (at(game.grid, cell) != 0)
                all.push_back(cell);
        }
        text = "New game. Tiles: " + tiles(game, all) + ".";
    } else {
        text = turnReport(game, turn);
    }
    const std::string goOn = page ? " Click or tap the board to go on." : " Click or press Enter to go on.";
    const std::string score = std::to_string(game.score());
    if (stage == Stage::Won)
        return text + " You won! Final score " + score + "." + goOn;
    if (stage == Stage::Lost)
        return text + " Game over: the board is full. Final score " + score + "." + goOn;
    return text + " Score " + score + ".";
}

std::string scoreWords(const Game& game)
{
    return "Score " + std::to_string(game.score()) + ".";
}

std::string rowWords(const Game& game, int row)
{
    std::string text = "Row " + std::to_string(row + 1) + ": ";
    for (int column = 0; column < boardSize; ++column)
        text += (column == 0 ? "" : ", ") + cellName(game.grid[row][column]);
    return text + ".";
}

std::string boardWords(const Game& game)
{
    std::string text = scoreWords(game);
    for (int row = 0; row < boardSize; ++row)
        text += " " + rowWords(game, row);
    return text;
}
