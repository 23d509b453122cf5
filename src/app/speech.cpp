// The speech thread and the one sentence that waits for it. Built on SDL 1.2's
// own threads, which every build of the game has.
#include "app/speech.h"

#include "app/speech_platform.h"

#include <SDL.h>
#include <SDL_thread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

enum class Voice {
    Off,      // silent: SLIDIX_SPEECH=off, no screen reader, or the thread could not start
    Asking,   // the speech thread asks the desktop whether a screen reader runs
    On,       // speaking (or connecting)
};

// Shared by the game's thread and the speech thread, under `lock`.
struct Shared {
    SDL_mutex* lock = nullptr;
    SDL_cond* posted = nullptr;     // signalled when `next` or `stopping` changes
    SDL_cond* closed = nullptr;     // signalled when the thread is done
    Voice voice = Voice::Off;
    bool forced = false;            // SLIDIX_SPEECH=on: no need to ask the desktop
    std::string next;               // the latest sentence not yet handed on
    bool pending = false;
    bool stopping = false;          // the process is ending
    bool done = false;              // the thread returned
};
Shared shared;

// Whether `voice` is not Off, read without the lock by speechOn: set by the
// game's thread before the speech thread starts and cleared at most once by
// that thread; a late look only gives one more key to the speech or the game.
// Set any later, it could undo the answer of a thread that found no screen
// reader before SDL_CreateThread returned, and leave a silent game taking the
// keys that belong to the speech for the rest of its run.
std::atomic<bool> speaking{false};

void finish()
{
    SDL_mutexP(shared.lock);
    shared.done = true;
    SDL_CondSignal(shared.closed);
    SDL_mutexV(shared.lock);
}

int speechThread(void*)
{
    if (!shared.forced) {
        const bool reader = platformScreenReaderRunning();
        SDL_mutexP(shared.lock);
        shared.voice = reader ? Voice::On : Voice::Off;
        if (!reader)
            shared.pending = false;
        SDL_mutexV(shared.lock);
        if (!reader) {
            speaking = false;
            finish();
            return 0;
        }
    }
    if (!platformSpeechConnect()) {
        finish();
        return 0;
    }
    SDL_mutexP(shared.lock);
    for (;;) {
        while (!shared.pending && !shared.stopping)
            SDL_CondWait(shared.posted, shared.lock);
        if (shared.stopping)
            break;
        const std::string sentence = shared.next;
        shared.pending = false;
        SDL_mutexV(shared.lock);
        platformSpeechSay(sentence.c_str());
        SDL_mutexP(shared.lock);
    }
    SDL_mutexV(shared.lock);
    platformSpeechClose();
    finish();
    return 0;
}

// At exit: lets the thread close its connection, waiting a little for it (a
// server that never answers holds it for ever; the process ends regardless).
void stopSpeech()
{
    SDL_mutexP(shared.lock);
    shared.stopping = true;
    SDL_CondSignal(shared.posted);
    if (!shared.done)
        SDL_CondWaitTimeout(shared.closed, shared.lock, 200);
    SDL_mutexV(shared.lock);
}

}  // namespace

void startSpeech()
{
    const char* choice = std::getenv("SLIDIX_SPEECH");
    if (choice != nullptr && std::strcmp(choice, "off") == 0)
        return;
    shared.forced = choice != nullptr && std::strcmp(choice, "on") == 0;
    shared.lock = SDL_CreateMutex();
    shared.posted = SDL_CreateCond();
    shared.closed = SDL_CreateCond();
    if (shared.lock == nullptr || shared.posted == nullptr || shared.closed == nullptr)
        return;
    shared.voice = shared.forced ? Voice::On : Voice::Asking;
    speaking = true;
    if (SDL_CreateThread(speechThread, nullptr) == nullptr) {
        shared.voice = Voice::Off;
        speaking = false;
        return;
    }
    std::atexit(stopSpeech);
}

bool speechOn()
{
    return speaking;
}

void speak(const std::string& sentence)
{
    if (shared.lock == nullptr)
        return;
    SDL_mutexP(shared.lock);
    if (shared.voice != Voice::Off) {
        shared.next = sentence;
        shared.pending = true;
        SDL_CondSignal(shared.posted);
    }
    SDL_mutexV(shared.lock);
}
