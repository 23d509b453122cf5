// SAPI 5's side of the speech thread (src/app/speech_platform.h): silent until written.
#include "app/speech_platform.h"

bool platformScreenReaderRunning() { return false; }
bool platformSpeechConnect() { return false; }
void platformSpeechSay(const char*) {}
void platformSpeechClose() {}
