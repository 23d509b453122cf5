/* The floor of the page's load figure (first_board.js): the web twin of
 * benchmarks/minimal_sdl.c, built as the game's page is built (the same link
 * options, shell, packed pictures and font; see CMakeLists.txt). It does the
 * least that the game's start does before its first board: the 640 x 480
 * screen of 32 bits a pixel with its caption, the background picture and the
 * font opened, the background drawn and flipped. Then main returns: on a page
 * the browser does the waiting, and the frame stays on the canvas. */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <stdio.h>

int main(void)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || TTF_Init() < 0) {
        fprintf(stderr, "Unable to init SDL: %s\n", SDL_GetError());
        return 2;
    }
    SDL_WM_SetCaption("Minimal SDL", NULL);
    SDL_Surface* screen = SDL_SetVideoMode(640, 480, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    SDL_Surface* background = IMG_Load("back.png");
    TTF_Font* font = TTF_OpenFont("times.ttf", 25);
    if (screen == NULL || background == NULL || font == NULL) {
        fprintf(stderr, "Unable to start: %s\n", SDL_GetError());
        return 2;
    }
    SDL_BlitSurface(background, NULL, screen, NULL);
    SDL_Flip(screen);
    return 0;
}
