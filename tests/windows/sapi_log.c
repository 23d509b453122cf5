/* A stand-in for the system's SAPI voice, for the Windows tests only: an
 * in-process COM server of the voice's class (CLSID_SpVoice) that writes each
 * ISpVoice::Speak call to the file that SAPI_LOG_FILE names, one line a call:
 * its flags in hexadecimal, a space, its text in UTF-8; and a line "voice"
 * when a program makes a voice. Wine's own voice takes the text and says
 * nothing; this one shows what a program asked for. tests/windows/speech.sh
 * registers it in its own Wine prefix.
 *
 * SAPI_LOG_STALL=create makes the making of a voice, and SAPI_LOG_STALL=speak
 * each Speak after its line, block for ever: a speech service that accepts and
 * never answers.
 *
 * Only IUnknown's three methods and Speak are the voice's; every other slot of
 * the interface answers E_NOTIMPL (on x86-64 one calling convention serves
 * them all, whatever their arguments). */
#define COBJMACROS
#include <windows.h>
#include <sapi.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static HRESULT STDMETHODCALLTYPE notImplemented(void)
{
    return E_NOTIMPL;
}

typedef struct {
    ISpVoice voice;
    LONG references;
} LogVoice;

static ISpVoiceVtbl voiceMethods;

/* Appends one line to the log and closes the file at once: the test reads it
 * while the game runs, and a game killed at the end loses nothing. */
static void logLine(const char* line)
{
    const char* path = getenv("SAPI_LOG_FILE");
    FILE* log = path != NULL ? fopen(path, "ab") : NULL;
    if (log != NULL) {
        fprintf(log, "%s\n", line);
        fclose(log);
    }
}

/* Blocks the calling thread for ever when SAPI_LOG_STALL names this step. */
static void stallAt(const char* step)
{
    const char* stall = getenv("SAPI_LOG_STALL");
    if (stall != NULL && strcmp(stall, step) == 0)
        Sleep(INFINITE);
}

static HRESULT STDMETHODCALLTYPE voiceQueryInterface(ISpVoice* self, REFIID iid, void** out)
{
    if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_ISpVoice)) {
        *out = self;
        ISpVoice_AddRef(self);
        return S_OK;
    }
    *out = NULL;
    return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE voiceAddRef(ISpVoice* self)
{
    return (ULONG)InterlockedIncrement(&((LogVoice*)self)->references);
}

static ULONG STDMETHODCALLTYPE voiceRelease(ISpVoice* self)
{
    LONG left = InterlockedDecrement(&((LogVoice*)self)->references);
    if (left == 0)
        free(self);
    return (ULONG)left;
}

static HRESULT STDMETHODCALLTYPE voiceSpeak(ISpVoice* self, LPCWSTR text, DWORD flags, ULONG* number)
{
    (void)self;
    if (number != NULL)
        *number = 0;
    int size = text == NULL ? 0 : WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    char* line = calloc((size_t)size + 16, 1);
    if (line == NULL)
        return E_OUTOFMEMORY;
    int at = sprintf(line, "%lx ", (unsigned long)flags);
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, line + at, size, NULL, NULL);
    logLine(line);
    free(line);
    stallAt("speak");
    return S_OK;
}

static void fillVoiceMethods(void)
{
    void** slot = (void**)&voiceMethods;
    for (size_t i = 0; i < sizeof voiceMethods / sizeof *slot; ++i)
        slot[i] = (void*)notImplemented;
    voiceMethods.QueryInterface = voiceQueryInterface;
    voiceMethods.AddRef = voiceAddRef;
    voiceMethods.Release = voiceRelease;
    voiceMethods.Speak = voiceSpeak;
}

/* The class factory: one, static, never freed. */
static HRESULT STDMETHODCALLTYPE factoryQueryInterface(IClassFactory* self, REFIID iid, void** out)
{
    if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_IClassFactory)) {
        *out = self;
        return S_OK;
    }
    *out = NULL;
    return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE factoryAddRef(IClassFactory* self)
{
    (void)self;
    return 2;
}

static ULONG STDMETHODCALLTYPE factoryRelease(IClassFactory* self)
{
    (void)self;
    return 1;
}

static HRESULT STDMETHODCALLTYPE factoryCreateInstance(IClassFactory* self, IUnknown* outer, REFIID iid, void** out)
{
    (void)self;
    *out = NULL;
    if (outer != NULL)
        return CLASS_E_NOAGGREGATION;
    logLine("voice");
    stallAt("create");
    LogVoice* made = calloc(1, sizeof *made);
    if (made == NULL)
        return E_OUTOFMEMORY;
    made->voice.lpVtbl = &voiceMethods;
    made->references = 1;
    HRESULT result = voiceQueryInterface(&made->voice, iid, out);
    voiceRelease(&made->voice);
    return result;
}

static HRESULT STDMETHODCALLTYPE factoryLockServer(IClassFactory* self, BOOL lock)
{
    (void)self;
    (void)lock;
    return S_OK;
}

static IClassFactoryVtbl factoryMethods = {
    factoryQueryInterface, factoryAddRef, factoryRelease, factoryCreateInstance, factoryLockServer,
};
static IClassFactory factory = {&factoryMethods};

__declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    *out = NULL;
    if (!IsEqualCLSID(clsid, &CLSID_SpVoice))
        return CLASS_E_CLASSNOTAVAILABLE;
    fillVoiceMethods();
    return factoryQueryInterface(&factory, iid, out);
}

/* Stays loaded until the process ends: the log is written from any thread. */
__declspec(dllexport) HRESULT WINAPI DllCanUnloadNow(void)
{
    return S_FALSE;
}
