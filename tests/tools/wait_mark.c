/* Preloaded into the real game by the window tests, so that a test waits for
 * what the game does rather than for a time: the game's main thread is named
 * after its event wait, as /proc/PID/comm shows it.
 *
 *   w<N>  the game waits for an event, having taken N events so far;
 *   r<N>  it works (an event is queued, or it handles one).
 *
 * Until the first w, the game is still setting up (both of its mode sets come
 * before its first wait). On X11 the game sleeps on the display connection
 * once SDL_PeepEvents peeking at every kind of event finds none; elsewhere
 * it sleeps inside SDL_WaitEvent. The game's own code is not touched: only
 * its calls into SDL are seen, through the dynamic linker. */
#ifdef _WIN32
/* A Windows program has no preloading: the Windows test game (slidix_draws)
 * is linked with --wrap=SDL_WaitEvent instead, and writes the same state to
 * the file that WAIT_MARK_FILE names. There SDL_WaitEvent does the waiting. */
#include <stdio.h>
#include <stdlib.h>

static unsigned long taken;

static void mark(char state)
{
    const char* path = getenv("WAIT_MARK_FILE");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (out) {
        fprintf(out, "%c%lu\n", state, taken);
        fclose(out);
    }
}

int __real_SDL_WaitEvent(void* event);

int __wrap_SDL_WaitEvent(void* event)
{
    mark('w');
    int result = __real_SDL_WaitEvent(event);
    if (result == 1 && event)
        ++taken;
    mark('r');
    return result;
}
#else
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <sys/prctl.h>

/* SDL 1.2's interface, as far as it is needed here (SDL_events.h). */
enum { PEEK_EVENT = 1 };
#define ALL_EVENTS 0xFFFFFFFFu
typedef int (*peep_function)(void* events, int count, int action, unsigned mask);
typedef int (*wait_function)(void* event);

static unsigned long taken;
static int peeks; /* the game peeks before it sleeps (its X11 wait) */

static void mark(char state)
{
    char name[16];
    snprintf(name, sizeof name, "%c%lu", state, taken);
    prctl(PR_SET_NAME, name, 0, 0, 0);
}

int SDL_PeepEvents(void* events, int count, int action, unsigned mask)
{
    static peep_function real;
    if (!real)
        real = (peep_function)dlsym(RTLD_NEXT, "SDL_PeepEvents");
    int result = real(events, count, action, mask);
    if (action == PEEK_EVENT && mask == ALL_EVENTS) {
        peeks = 1;
        mark(result == 0 ? 'w' : 'r');
    }
    return result;
}

int SDL_WaitEvent(void* event)
{
    static wait_function real;
    if (!real)
        real = (wait_function)dlsym(RTLD_NEXT, "SDL_WaitEvent");
    if (!peeks)
        mark('w');
    int result = real(event);
    if (result == 1 && event)
        ++taken;
    mark('r');
    return result;
}
#endif
