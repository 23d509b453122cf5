/* Preloaded into the game (or the minimal SDL program) by the window
 * benchmarks, to tell when it draws: each SDL_Flip call (one a redrawn frame)
 * adds one to an unsigned 64-bit count kept in the first 8 bytes of the file
 * named by FRAME_COUNT_FILE, mapped into memory, and then writes the
 * CLOCK_MONOTONIC time at which that flip returned, in nanoseconds, into the
 * next 8 bytes. Both can be read at any moment (od -An -t u8 -N 8 FILE for the
 * count) without stopping the program. Without the variable, or if the file
 * cannot be set up, nothing is counted. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

/* count, then the time of the flip that made it */
static volatile uint64_t* shared;
static int (*realFlip)(void*);

static void setUp(void)
{
    realFlip = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_Flip");
    const char* path = getenv("FRAME_COUNT_FILE");
    if (path == NULL)
        return;
    int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    if (ftruncate(fd, 2 * sizeof *shared) == 0) {
        void* mapped = mmap(NULL, 2 * sizeof *shared, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped != MAP_FAILED)
            shared = mapped;
    }
    close(fd);
}

/* The SDL types stay out: the surface is only handed on. */
int SDL_Flip(void* screen)
{
    if (realFlip == NULL)
        setUp();
    int result = realFlip(screen);
    if (shared != NULL) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        /* the time first: whoever sees the count change finds its time there */
        shared[1] = (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
        __atomic_store_n(&shared[0], shared[0] + 1, __ATOMIC_RELEASE);
    }
    return result;
}
