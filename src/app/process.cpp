#include "app/process.h"

#include <csignal>
#include <cstdio>

#if defined(__unix__)
#include <cerrno>
#include <fcntl.h>
#endif

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

namespace {

// The page's standard output and error are terminals of Emscripten's run time,
// which hand the console whole lines only: a message that ends without a line
// break (the French ones) would wait there for the next line, and be lost if
// the program ends first. What the program writes is handed on as soon as it
// gives the browser back its turn, at its next wait or at its end, whichever
// comes first: nothing can read the console before then, and a message written
// in several pieces still reaches it as one line.
EM_JS(void, passTerminalWritesOn, (), {
    [1, 2].forEach(function(fd) {
        var stream = FS.getStream(fd);
        if (!stream || !stream.tty)
            return;
        var write = stream.stream_ops.write;
        var pending = false;
        stream.stream_ops = Object.assign({}, stream.stream_ops, {
            write: function(stream) {
                var written = write.apply(this, arguments);
                if (!pending) {
                    pending = true;
                    Promise.resolve().then(function() {
                        pending = false;
                        stream.tty.ops.flush(stream.tty);
                    });
                }
                return written;
            },
        });
    });
});

}  // namespace
#endif

void guardStandardStreams()
{
#if defined(SIGPIPE)
    // A message written to a pipe nobody reads fails quietly, as it does on a
    // closed or full output.
    std::signal(SIGPIPE, SIG_IGN);
#endif
#if defined(__unix__)
    // Standard input, output and error in turn: open() takes the lowest free
    // descriptor, which is the closed one since those below it are open.
    for (int stream = 0; stream <= 2; ++stream) {
        if (fcntl(stream, F_GETFD) < 0 && errno == EBADF)
            open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
    }
#endif
    // Each message reaches its file or pipe as it is printed: one that waited
    // in a buffer would be lost if the game were killed, and on Windows would
    // not show in stdout.txt while the game runs (the French messages end with
    // no line break, so no line buffering would ever write them). This comes
    // after SDL's own entry on Windows has opened stdout.txt and stderr.txt,
    // and before the first message.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
#if defined(__EMSCRIPTEN__)
    passTerminalWritesOn();
#endif
}
