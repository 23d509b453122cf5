// What a sentence for the voice costs the game's thread on Windows: the time
// of speak() (src/app/speech.h), which only posts the sentence to the speech
// thread, while that thread hands each one to SAPI's voice. Run under Wine by
// benchmarks/windows/speech.sh, with the voice that the tests register
// (tests/windows/sapi_log.c): quick, or one whose Speak never returns
// (SAPI_LOG_STALL=speak), which the game's thread must not feel. Prints
// figures; asserts nothing.
#include "app/speech.h"

#include <SDL.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    const int posts = 2000;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    startSpeech();  // SLIDIX_SPEECH=on in the environment
    // A turn's sentence of a usual length.
    const std::string sentence = "Left. Made 8, 4. New 2 at row 3 column 1. Score 1024.";
    std::vector<double> micros;
    for (int i = 0; i < posts; ++i) {
        LARGE_INTEGER before, after;
        QueryPerformanceCounter(&before);
        speak(sentence);
        QueryPerformanceCounter(&after);
        micros.push_back(1e6 * static_cast<double>(after.QuadPart - before.QuadPart) / frequency.QuadPart);
        Sleep(1);  // a player's turns come far apart; the speech thread takes each
    }
    std::sort(micros.begin(), micros.end());
    std::printf("speak() on the game's thread, %d posts: median %.1f us, 99th percentile %.1f us, max %.1f us\n",
                posts, micros[posts / 2], micros[posts * 99 / 100], micros.back());
    return 0;
}
