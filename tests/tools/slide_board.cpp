// Slides boards with the game's own rule, for the web tests that check what the
// page says against the game (tests/web/access_test.py).
//
// Reads lines "KEY C1 ... C16" (KEY one of Up, Down, Right, Left; the cells row
// by row, 0 for empty) on standard input, and for each writes at once
// "MOVED C1 ... C16": the tiles that moved and the board after the slide alone,
// before any new tile. Ends at the end of its input; a line it cannot read ends
// it with status 2.
#include "game.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

int main()
{
    const char* const names[] = {"Up", "Down", "Right", "Left"};  // indexed by Direction
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        int direction = 0;
        while (direction < 4 && key != names[direction])
            ++direction;
        Game game(nullptr, nullptr);
        for (auto& row : game.grid) {
            for (auto& cell : row)
                words >> cell;
        }
        if (direction == 4 || !words) {
            std::fprintf(stderr, "slide_board: cannot read \"%s\"\n", line.c_str());
            return 2;
        }
        std::cout << game.slide(static_cast<Direction>(direction));
        for (const auto& row : game.grid) {
            for (std::int32_t cell : row)
                std::cout << ' ' << cell;
        }
        std::cout << std::endl;
    }
    return 0;
}
