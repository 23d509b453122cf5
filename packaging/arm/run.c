/* The launcher of an ARM build made by scripts/arm.sh, for this machine:
 * runs an ARM program under qemu's user-mode emulator with the root beside
 * the launcher (DIR/root) as the / its libraries are looked up in (qemu -L).
 *
 *   DIR/run-slidix PROGRAM [ARG...]   PROGRAM (its path on this machine)
 *   DIR/run-slidix                    the packaged game, in its data directory
 *   DIR/slidix [ARG...]               the packaged game, in the current
 *                                     directory, as a build's slidix runs
 *
 * A program rather than a script: the environment, LD_PRELOAD included, goes
 * to the ARM program untouched, and a shell started with an ARM library in
 * LD_PRELOAD would complain that it cannot load it. Linked statically, as qemu
 * is, for the same reason. QEMU names the emulator, at build time. */
#include <libgen.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef QEMU
#error "build with -DQEMU=\"qemu-ARCH-static\""
#endif

#define GAME "/usr/libexec/slidix/slidix"
#define DATA "/usr/share/slidix"

/* path BUFFER ROOT TAIL: ROOT followed by TAIL, or the end of the launcher. */
static void path(char *buffer, const char *root, const char *tail)
{
    if ((size_t)snprintf(buffer, PATH_MAX, "%s%s", root, tail) >= PATH_MAX) {
        fprintf(stderr, "run-slidix: %s%s: path too long\n", root, tail);
        exit(127);
    }
}

int main(int argc, char **argv)
{
    char self[PATH_MAX], name[PATH_MAX], root[PATH_MAX], game[PATH_MAX], data[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length < 0) {
        perror("run-slidix: /proc/self/exe");
        return 127;
    }
    self[length] = '\0';
    path(name, argv[0], "");
    path(root, dirname(self), "/root");
    path(game, root, GAME);
    path(data, root, DATA);

    char **args = calloc((size_t)argc + 5, sizeof *args);
    if (!args) {
        return 127;
    }
    int n = 0;
    args[n++] = QEMU;
    args[n++] = "-L";
    args[n++] = root;
    if (strcmp(basename(name), "run-slidix") != 0) {
        args[n++] = game;
    } else if (argc == 1) {
        if (chdir(data) != 0) {
            fprintf(stderr, "run-slidix: cannot enter the data directory %s\n", data);
            return 1;
        }
        args[n++] = game;
    }
    for (int i = 1; i < argc; i++) {
        args[n++] = argv[i];
    }
    args[n] = NULL;
    execvp(QEMU, args);
    fprintf(stderr, "run-slidix: cannot start %s (package qemu-user-static): ", QEMU);
    perror(NULL);
    return 127;
}
