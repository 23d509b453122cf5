// The game's voice on Windows: SAPI 5, which every Windows has, through COM
// (ole32.dll and the speech service's own registration; no file of ours).
// Every function runs on the speech thread (src/app/speech.cpp), which joins
// the multithreaded apartment: the voice is created, used and released there,
// and the game's thread never waits on it.
#include "app/speech_platform.h"

#include <windows.h>
#include <sapi.h>

#include <cstdio>
#include <vector>

namespace {
ISpVoice* voice = nullptr;
bool comStarted = false;
}  // namespace

bool platformScreenReaderRunning()
{
    // NVDA, JAWS and Narrator set this flag while they run.
    BOOL running = FALSE;
    return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
}

bool platformSpeechConnect()
{
    HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(result)) {
        std::fprintf(stderr, "Speech: COM could not start (0x%08lx)\n", static_cast<unsigned long>(result));
        return false;
    }
    comStarted = true;
    result = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, reinterpret_cast<void**>(&voice));
    if (FAILED(result)) {
        voice = nullptr;
        std::fprintf(stderr, "Speech: no SAPI voice (0x%08lx)\n", static_cast<unsigned long>(result));
        return false;
    }
    return true;
}

void platformSpeechSay(const char* sentence)
{
    // The sentence in UTF-16, as SAPI takes it; the count includes the final null.
    int length = MultiByteToWideChar(CP_UTF8, 0, sentence, -1, nullptr, 0);
    if (voice == nullptr || length <= 0)
        return;
    std::vector<wchar_t> wide(static_cast<size_t>(length));
    MultiByteToWideChar(CP_UTF8, 0, sentence, -1, wide.data(), length);
    // Asynchronous: the call queues the text and returns; purging first drops
    // what the voice is still saying, so that the latest board is heard whole.
    // Plain text: never read as markup.
    voice->Speak(wide.data(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr);
}

void platformSpeechClose()
{
    if (voice != nullptr) {
        voice->Release();
        voice = nullptr;
    }
    if (comStarted) {
        CoUninitialize();
        comStarted = false;
    }
}
