// What each platform supplies to the speech thread (src/app/speech.cpp), one
// file per platform: speech_linux.cpp (speech-dispatcher, loaded at run time)
// and speech_windows.cpp (SAPI 5). All four are called on the speech thread
// only, never on the game's.
#ifndef SLIDIX_SPEECH_PLATFORM_H
#define SLIDIX_SPEECH_PLATFORM_H

// True when the desktop says that a screen reader runs. Called once, on the speech thread, before any other.
bool platformScreenReaderRunning();
// Connects to the system's speech service; may take time (a server that never answers blocks only this thread).
// False when there is none or it refused, after at most one line on standard error.
bool platformSpeechConnect();
// Hands one whole sentence (UTF-8, one line) to the service, cancelling whatever it is still saying
// from this program, so that the latest is heard whole. Only after platformSpeechConnect returned true.
void platformSpeechSay(const char* sentence);
// Ends the connection at exit (may be empty).
void platformSpeechClose();

#endif
