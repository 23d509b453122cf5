/* Starts a program and times, from just before its execve, until its window
 * is mapped and until one pixel of that window shows a given colour (its first
 * frame), then asks the window to close and waits for the program. For
 * programs whose start-up cannot be marked from inside, such as a Windows
 * program under Wine.
 *
 * usage: first_frame NAME X Y R G B PROGRAM [ARGUMENT...]
 *   NAME    the start of the window's name (WM_NAME)
 *   X Y     the pixel, in the window; R G B its colour (each within 3)
 * Prints "MAPPED-NS FRAME-NS" (nanoseconds), or fails after 60 s. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long now_ns(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

static int ignore_errors(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;  /* a window may go while it is looked at */
}

/* The viewable top-level window whose name starts with `name`, or 0. */
static Window find_window(Display* display, const char* name)
{
    Window root_back, parent, *children = NULL, found = 0;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root_back, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = NULL;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &title) && title) {
            if (strncmp(title, name, strlen(name)) == 0 && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(title);
        }
    }
    if (children)
        XFree(children);
    return found;
}

static int near(long a, long b) { return a - b <= 3 && b - a <= 3; }

int main(int argc, char* argv[])
{
    if (argc < 8) {
        fprintf(stderr, "usage: first_frame NAME X Y R G B PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const char* name = argv[1];
    int x = atoi(argv[2]), y = atoi(argv[3]);
    long r = atol(argv[4]), g = atol(argv[5]), b = atol(argv[6]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "first_frame: cannot open display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);

    long long start = now_ns();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[7], argv + 7);
        _exit(127);
    }
    long long mapped = 0, framed = 0;
    Window window = 0;
    while (!framed && now_ns() - start < 60000000000LL) {
        if (!window && (window = find_window(display, name)) != 0)
            mapped = now_ns() - start;
        if (window) {
            XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
            if (image) {
                unsigned long pixel = XGetPixel(image, 0, 0);
                if (near((pixel >> 16) & 0xff, r) && near((pixel >> 8) & 0xff, g) && near(pixel & 0xff, b))
                    framed = now_ns() - start;
                XDestroyImage(image);
            }
        }
        if (waitpid(child, NULL, WNOHANG) == child)
            break;
        usleep(2000);
    }
    /* Close requests until the program ends (at most 20 s), then a kill. */
    for (int i = 0; i < 80 && waitpid(child, NULL, WNOHANG) == 0; ++i) {
        if (window) {
            XEvent event;
            memset(&event, 0, sizeof event);
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
            XSendEvent(display, window, False, NoEventMask, &event);
            XSync(display, False);
        }
        usleep(250000);
    }
    if (waitpid(child, NULL, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    XCloseDisplay(display);
    if (!framed)
        return 1;
    printf("%lld %lld\n", mapped, framed);
    return 0;
}
