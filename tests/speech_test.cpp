// The speech's start: whatever the order in which the game's thread and the
// speech thread run, a desktop with no screen reader leaves the game silent,
// with every key the game's own.
//
// Linked with SDL_CreateThread wrapped (tests/CMakeLists.txt): the wrapper can
// hold the caller until the new thread has run to its end, the order that a
// loaded machine gives now and then and a test could not otherwise count on.
#include "app/speech.h"

#include <SDL.h>
#include <SDL_thread.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

bool holdCaller = false;  // the wrapper returns only once the thread has ended

struct Started {
    int (*function)(void*);
    void* data;
    SDL_sem* ended;
};

int runToEnd(void* argument)
{
    auto* started = static_cast<Started*>(argument);
    const int result = started->function(started->data);
    SDL_SemPost(started->ended);
    return result;
}

}  // namespace

extern "C" SDL_Thread* __real_SDL_CreateThread(int (*function)(void*), void* data);

extern "C" SDL_Thread* __wrap_SDL_CreateThread(int (*function)(void*), void* data)
{
    if (!holdCaller)
        return __real_SDL_CreateThread(function, data);
    static Started started;
    started = {function, data, SDL_CreateSemaphore(0)};
    SDL_Thread* thread = __real_SDL_CreateThread(runToEnd, &started);
    if (thread != nullptr)
        SDL_SemWait(started.ended);
    return thread;
}

namespace {

// Without a session bus there is no desktop to ask: no screen reader runs.
void noScreenReader()
{
    unsetenv("SLIDIX_SPEECH");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST(SpeechStart, AnAnswerBeforeTheThreadIsCountedStartedStillTurnsSpeechOff)
{
    noScreenReader();
    holdCaller = true;
    startSpeech();
    EXPECT_FALSE(speechOn()) << "the thread found no screen reader, yet the keys stay the speech's";
}

TEST(SpeechStart, AnAnswerAfterTheStartTurnsSpeechOff)
{
    noScreenReader();
    holdCaller = false;
    startSpeech();
    // Until the thread answers, the keys are the speech's; then the game's.
    for (int waited = 0; speechOn() && waited < 30000; waited += 10)
        SDL_Delay(10);
    EXPECT_FALSE(speechOn());
}

}  // namespace
