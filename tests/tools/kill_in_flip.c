/* Preloaded into the real game by the lost-display test, to take the display
 * away while the game draws: at its KILL_IN_FLIP_AT-th SDL_Flip call (counted
 * from 1), before the flip reaches the display, it sends SIGKILL to the process
 * KILL_IN_FLIP_PID (the X server) and gives the kernel a moment to close that
 * server's connections, so that the flip itself finds the connection dead.
 * Without both variables it only hands each flip on. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>

static int (*realFlip)(void*);
static long flips;

/* The SDL types stay out: the surface is only handed on. */
int SDL_Flip(void* screen)
{
    if (realFlip == NULL)
        realFlip = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_Flip");
    const char* pid = getenv("KILL_IN_FLIP_PID");
    const char* at = getenv("KILL_IN_FLIP_AT");
    if (pid != NULL && at != NULL && ++flips == atol(at)) {
        kill((pid_t)atol(pid), SIGKILL);
        struct timespec pause = {0, 300 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    return realFlip(screen);
}
