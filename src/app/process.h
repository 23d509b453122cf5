// What the process needs before anything else runs: standard streams that are
// safe to write to, whatever state the caller left them in.
#ifndef SLIDIX_PROCESS_H
#define SLIDIX_PROCESS_H

// A write to a closed pipe fails instead of killing the game, and a standard
// stream that the caller closed is opened again on the null device, so that no
// file the libraries open later (the display connection among them) takes its
// place and receives the game's messages. Every message is written out as it is
// printed, with no buffer in between.
void guardStandardStreams();

#endif
