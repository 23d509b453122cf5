// Start-up: the window, the font, the random seed, the one Game, the game
// itself and the last wait. Exit statuses: 0 at every normal end, 1 when
// "box.png" cannot be loaded (no cell size, no board) or when the display
// connection is lost, 2 when the window cannot be opened or sized.
#include "game.h"

#include "app/display.h"
#include "app/process.h"
#include "app/speech.h"
#include "play/frame.h"
#ifdef __EMSCRIPTEN__
#include "app/web.h"
#endif

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char* argv[])
{
    (void)argc;  // the command line is not used
    (void)argv;
    guardStandardStreams();

    if (initDisplay("Slidix      By Velmorin", 640, 480).surface == nullptr)
        return 2;  // initDisplay said why
    SDL_FillRect(displaySurface, nullptr, SDL_MapRGB(displaySurface->format, 250, 250, 250));

    TTF_Init();
    TTF_Font* font = TTF_OpenFont("times.ttf", 25);
    if (font == nullptr) {
        std::printf("\nImpossible de charger times.ttf...");
        std::fflush(stdout);
    }

    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // Lives until the process ends, with its pictures, labels and font.
    Game* game = new Game(displaySurface, font);
    if (game->screen == nullptr)
        return 2;  // the second mode set said why
    if (game->tileImage == nullptr)
        return 1;  // loadImage said which file

#ifdef __EMSCRIPTEN__
    showGameToPage(*game);
#endif
#ifndef __EMSCRIPTEN__
    // The page speaks through its screen reader; the desktop game for itself.
    startSpeech();
#endif
    game->play(game->screen, font);
    SDL_Flip(game->screen);
    waitToClose(*game);
    return 0;
}
