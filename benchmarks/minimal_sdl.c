/* The least an SDL 1.2 program does to show a window and answer input, the
 * floor of the game's start-up, idle, memory and latency figures: a 640 x 480
 * window of 32 bits a pixel, as the game asks for, with a caption, painted and
 * flipped at once and again after every event, until the window is closed.
 *
 * It waits with plain SDL_WaitEvent, or with --wait-on-connection as the game
 * does on X11: asleep on the display connection until something arrives there,
 * then SDL_WaitEvent takes the event.
 *
 * usage: minimal_sdl [--wait-on-connection]   (its window is captioned "Minimal SDL") */
#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <poll.h>
#endif
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Elsewhere than on X11 SDL_WaitEvent does the waiting. */
static void sleepOnConnection(void)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11)
        return;
    struct pollfd connection = {ConnectionNumber(info.info.x11.display), POLLIN, 0};
    for (;;) {
        SDL_PumpEvents();
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) != 0)
            return;
        poll(&connection, 1, -1);
    }
#endif
}

int main(int argc, char* argv[])
{
    int onConnection = argc > 1 && strcmp(argv[1], "--wait-on-connection") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "Unable to init SDL: %s\n", SDL_GetError());
        return 2;
    }
    atexit(SDL_Quit);
    SDL_WM_SetCaption("Minimal SDL", NULL);
    SDL_Surface* screen = SDL_SetVideoMode(640, 480, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (screen == NULL) {
        fprintf(stderr, "Unable to set video: %s\n", SDL_GetError());
        return 2;
    }
    Uint32 grey = SDL_MapRGB(screen->format, 250, 250, 250);
    SDL_FillRect(screen, NULL, grey);
    SDL_Flip(screen);

    SDL_Event event;
    for (;;) {
        if (onConnection)
            sleepOnConnection();
        if (!SDL_WaitEvent(&event))
            break;
        if (event.type == SDL_QUIT)
            return 0;
        SDL_FillRect(screen, NULL, grey);
        SDL_Flip(screen);
    }
    fprintf(stderr, "Unable to wait for events: %s\n", SDL_GetError());
    return 2;
}
