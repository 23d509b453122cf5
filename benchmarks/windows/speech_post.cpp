// What a sentence for the voice costs the game's thread on Windows: the time
// of speak() (src/app/speech.h), which only posts the sentence to the speech
// thread, while that thread hands each one to SAPI's voice. Run under Wine by
// benchmarks/windows/speech.sh, with the voice that the tests register
// (tests/windows/sapi_log.c): quick, or one whose Speak never returns
// (SAPI_LOG_STALL=speak), which the game's thread must not feel. Its floor:
// what SDL's own lock and signal cost, alone, which every post takes (under
// Wine each is a call to the wineserver). Prints figures; asserts nothing.
#include "app/speech.h"

#include <SDL.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int posts = 2000;

// Times `step` `posts` times, 1 ms apart (a player's turns come far apart: the
// speech thread takes each sentence before the next), and prints the figures.
template <typename Step>
void measure(const char* what, Step step)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> micros;
    for (int i = 0; i < posts; ++i) {
        LARGE_INTEGER before, after;
        QueryPerformanceCounter(&before);
        step();
        QueryPerformanceCounter(&after);
        micros.push_back(1e6 * static_cast<double>(after.QuadPart - before.QuadPart) / frequency.QuadPart);
        Sleep(1);
    }
    std::sort(micros.begin(), micros.end());
    std::printf("%s, %d times: median %.1f us, 90th percentile %.1f us, 99th %.1f us, max %.1f us\n", what, posts,
                micros[posts / 2], micros[posts * 9 / 10], micros[posts * 99 / 100], micros.back());
}

}  // namespace

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    SDL_mutex* lock = SDL_CreateMutex();
    SDL_cond* signal = SDL_CreateCond();
    measure("floor: SDL_mutexP, SDL_CondSignal, SDL_mutexV", [&] {
        SDL_mutexP(lock);
        SDL_CondSignal(signal);
        SDL_mutexV(lock);
    });
    startSpeech();  // SLIDIX_SPEECH=on in the environment
    // A turn's sentence of a usual length.
    const std::string sentence = "Left. Made 8, 4. New 2 at row 3 column 1. Score 1024.";
    measure("speak() on the game's thread", [&] { speak(sentence); });
    return 0;
}
