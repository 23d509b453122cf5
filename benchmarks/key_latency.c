/* Key-to-screen latency: presses a key through the X server's input (XTEST),
 * as a keyboard does, and waits until the program under test has flipped a
 * frame in answer, as count_frames (preloaded into it) records; the time from
 * the press to the end of that flip is one sample. The key is released after
 * each sample and that frame is waited for too, so that every press meets a
 * program asleep in its wait. Prints the median, the quartiles and the range,
 * in microseconds.
 *
 * usage: key_latency WINDOW-ID FRAME-COUNT-FILE [ROUNDS [KEY]]
 *        (100 rounds of the key "a" by default; the display comes from DISPLAY) */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

static volatile uint64_t* frames; /* count, then the time of the latest flip */

static uint64_t now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
}

/* Waits (at most 2 s) until the count passes `count`; 0 if it never did. */
static int waitFrame(uint64_t count)
{
    uint64_t limit = now() + 2000000000u;
    while (__atomic_load_n(&frames[0], __ATOMIC_ACQUIRE) <= count) {
        if (now() > limit)
            return 0;
        struct timespec pause = {0, 20000};
        nanosleep(&pause, NULL);
    }
    return 1;
}

static void sleepMs(long ms)
{
    struct timespec pause = {ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&pause, NULL);
}

static int byValue(const void* a, const void* b)
{
    uint64_t x = *(const uint64_t*)a, y = *(const uint64_t*)b;
    return x < y ? -1 : x > y;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s WINDOW-ID FRAME-COUNT-FILE [ROUNDS [KEY]]\n", argv[0]);
        return 2;
    }
    Window window = (Window)strtoul(argv[1], NULL, 0);
    int rounds = argc > 3 ? atoi(argv[3]) : 100;
    const char* keyName = argc > 4 ? argv[4] : "a";
    if (rounds < 1)
        rounds = 1;

    int fd = open(argv[2], O_RDONLY);
    void* mapped = fd < 0 ? MAP_FAILED : mmap(NULL, 2 * sizeof *frames, PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        perror(argv[2]);
        return 1;
    }
    frames = mapped;

    Display* display = XOpenDisplay(NULL);
    int ignored;
    if (display == NULL || !XTestQueryExtension(display, &ignored, &ignored, &ignored, &ignored)) {
        fprintf(stderr, "key_latency: no display with XTEST\n");
        return 1;
    }
    KeyCode key = XKeysymToKeycode(display, XStringToKeysym(keyName));
    /* No window manager gives the window the keyboard: do it as one would. */
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    sleepMs(100);

    srand((unsigned)now());
    uint64_t* samples = calloc((size_t)rounds, sizeof *samples);
    int taken = 0;
    for (int round = 0; round < rounds; ++round) {
        uint64_t count = __atomic_load_n(&frames[0], __ATOMIC_ACQUIRE);
        uint64_t pressed = now();
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XFlush(display);
        if (!waitFrame(count)) {
            fprintf(stderr, "key_latency: no frame after a key press (round %d)\n", round + 1);
            return 1;
        }
        samples[taken++] = frames[1] - pressed;
        count = __atomic_load_n(&frames[0], __ATOMIC_ACQUIRE);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
        waitFrame(count);  /* the release's frame, if the program draws one */
        /* Asleep again, and no auto-repeat taken for the next press; the
         * pause varies over 10 ms so that presses fall anywhere in the cycle
         * of a program that looks at its queue every 10 ms. */
        sleepMs(30 + rand() % 10);
        struct timespec pause = {0, (rand() % 1000) * 1000};
        nanosleep(&pause, NULL);
    }
    qsort(samples, (size_t)taken, sizeof *samples, byValue);
    printf("median %.1f us, quartiles %.1f .. %.1f us, range %.1f .. %.1f us, %d presses\n",
        samples[taken / 2] / 1000.0, samples[taken / 4] / 1000.0, samples[taken * 3 / 4] / 1000.0,
        samples[0] / 1000.0, samples[taken - 1] / 1000.0, taken);
    XCloseDisplay(display);
    return 0;
}
