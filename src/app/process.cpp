#include "app/process.h"

#include <csignal>

#if defined(__unix__)
#include <cerrno>
#include <fcntl.h>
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
}
