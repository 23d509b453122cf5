// The desktop game's voice, for a player who cannot see the board: the game
// posts the sentence of each frame (src/board/words.h) and one speech thread
// hands it to the system's speech service.
//
// The game speaks when SLIDIX_SPEECH is "on", never when it is "off", and
// otherwise when the desktop says that a screen reader runs. With speech off
// nothing here loads a library, opens a connection or keeps a thread.
//
// The program's one other thread lives here: while speech is on (or while it
// asks the desktop whether a screen reader runs), one speech thread does all
// the talking to the service. It connects, then sleeps on a condition until
// the game posts a sentence, and hands on the latest one: a posted sentence
// replaces one not yet handed on, so a player typing ahead never hears an old
// board, and the turn loop never waits for the service.
#ifndef SLIDIX_SPEECH_H
#define SLIDIX_SPEECH_H

#include <string>

#ifdef __EMSCRIPTEN__
// The page has no voice of its own: its screen reader reads the page's text
// (src/app/web.cpp), and every key is the page's or the game's.
inline bool speechOn() { return false; }
inline void speak(const std::string&) {}
#else
// Reads SLIDIX_SPEECH and, unless it is "off", starts the speech thread. Called
// once, after the window opened; a failure only leaves the game silent.
void startSpeech();

// True while the game speaks or may: from startSpeech on, unless SLIDIX_SPEECH
// is "off", until the speech thread found that no screen reader runs. The reading keys and Enter on the end's picture are the
// speech's only while this holds.
bool speechOn();

// Posts the sentence to say next (one line), replacing one not yet handed on.
// Returns at once; does nothing while speech is off.
void speak(const std::string& sentence);
#endif

#endif
