// The Linux side of the speech thread (src/app/speech_platform.h):
// speech-dispatcher through libspeechd, and the desktop's screen-reader switch
// through libdbus. Both are loaded at run time, on the speech thread, only
// when they are needed: the game starts and plays where they are missing.
#include "app/speech_platform.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// libdbus's interface, as much of it as the switch needs. The error and the
// iterator are filled by the library: room enough for either, aligned.
struct DBusError {
    const char* name;
    const char* message;
    unsigned int flags;
    void* padding;
};
struct DBusMessageIter {
    void* words[16];
};
constexpr int dbusTypeVariant = 'v';
constexpr int dbusTypeBoolean = 'b';
constexpr int dbusTypeString = 's';
constexpr int dbusTypeInvalid = 0;

// Whether at-spi's bus launcher, which owns org.a11y.Bus on the session bus,
// says that a screen reader runs: its ScreenReaderEnabled, which the desktop's
// screen-reader switch sets. The question does not start the launcher when it
// is not running (no session, no screen reader), and waits a second at most.
bool screenReaderEnabled(void* dbus, const char* address)
{
    auto symbol = [dbus](const char* name) { return dlsym(dbus, name); };
    auto errorInit = reinterpret_cast<void (*)(DBusError*)>(symbol("dbus_error_init"));
    auto errorFree = reinterpret_cast<void (*)(DBusError*)>(symbol("dbus_error_free"));
    auto openPrivate = reinterpret_cast<void* (*)(const char*, DBusError*)>(symbol("dbus_connection_open_private"));
    auto registerOnBus = reinterpret_cast<int (*)(void*, DBusError*)>(symbol("dbus_bus_register"));
    auto closeConnection = reinterpret_cast<void (*)(void*)>(symbol("dbus_connection_close"));
    auto unrefConnection = reinterpret_cast<void (*)(void*)>(symbol("dbus_connection_unref"));
    auto newCall = reinterpret_cast<void* (*)(const char*, const char*, const char*, const char*)>(
        symbol("dbus_message_new_method_call"));
    auto setAutoStart = reinterpret_cast<void (*)(void*, int)>(symbol("dbus_message_set_auto_start"));
    auto appendArgs = reinterpret_cast<int (*)(void*, int, ...)>(symbol("dbus_message_append_args"));
    auto sendAndWait = reinterpret_cast<void* (*)(void*, void*, int, DBusError*)>(
        symbol("dbus_connection_send_with_reply_and_block"));
    auto unrefMessage = reinterpret_cast<void (*)(void*)>(symbol("dbus_message_unref"));
    auto iterInit = reinterpret_cast<int (*)(void*, DBusMessageIter*)>(symbol("dbus_message_iter_init"));
    auto iterType = reinterpret_cast<int (*)(DBusMessageIter*)>(symbol("dbus_message_iter_get_arg_type"));
    auto iterRecurse = reinterpret_cast<void (*)(DBusMessageIter*, DBusMessageIter*)>(
        symbol("dbus_message_iter_recurse"));
    auto iterBasic = reinterpret_cast<void (*)(DBusMessageIter*, void*)>(symbol("dbus_message_iter_get_basic"));
    if (!errorInit || !errorFree || !openPrivate || !registerOnBus || !closeConnection || !unrefConnection ||
        !newCall || !setAutoStart || !appendArgs || !sendAndWait || !unrefMessage || !iterInit || !iterType ||
        !iterRecurse || !iterBasic)
        return false;

    DBusError error;
    errorInit(&error);
    void* connection = openPrivate(address, &error);
    bool enabled = false;
    if (connection != nullptr && registerOnBus(connection, &error)) {
        void* call = newCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get");
        if (call != nullptr) {
            const char* interface = "org.a11y.Status";
            const char* property = "ScreenReaderEnabled";
            setAutoStart(call, 0);
            appendArgs(call, dbusTypeString, &interface, dbusTypeString, &property, dbusTypeInvalid);
            void* reply = sendAndWait(connection, call, 1000, &error);
            DBusMessageIter top, value;
            if (reply != nullptr && iterInit(reply, &top) && iterType(&top) == dbusTypeVariant) {
                iterRecurse(&top, &value);
                if (iterType(&value) == dbusTypeBoolean) {
                    std::uint32_t flag = 0;
                    iterBasic(&value, &flag);
                    enabled = flag != 0;
                }
            }
            if (reply != nullptr)
                unrefMessage(reply);
            unrefMessage(call);
        }
    }
    if (connection != nullptr) {
        closeConnection(connection);
        unrefConnection(connection);
    }
    errorFree(&error);
    return enabled;
}

// libspeechd's interface, as much of it as the game needs.
struct SPDConnection;
constexpr int spdModeSingle = 0;
constexpr int spdMessage = 2;  // priority: queued behind nothing of ours (we cancel first)

struct Speechd {
    void* library = nullptr;
    SPDConnection* connection = nullptr;
    int (*say)(SPDConnection*, int, const char*) = nullptr;
    int (*cancel)(SPDConnection*) = nullptr;
    void (*close)(SPDConnection*) = nullptr;
};
Speechd speechd;

// Names the speech thread, as tools that list threads show it: the first
// call on it does (the screen-reader question, or the connection when
// SLIDIX_SPEECH=on skips the question).
void nameThread()
{
    static bool named = false;
    if (!named)
        pthread_setname_np(pthread_self(), "slidix speech");
    named = true;
}

}  // namespace

bool platformScreenReaderRunning()
{
    nameThread();
    // Only the session's own bus: libdbus would otherwise start one for X.
    // Without a session there is no desktop to ask, and nothing is loaded.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0')
        return false;
    void* dbus = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (dbus == nullptr)
        return false;
    return screenReaderEnabled(dbus, address);  // the library stays: libdbus cannot be unloaded safely
}

bool platformSpeechConnect()
{
    nameThread();
    speechd.library = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
    if (speechd.library == nullptr) {
        std::fprintf(stderr, "Unable to speak: %s\n", dlerror());
        return false;
    }
    using Open = SPDConnection* (*)(const char*, const char*, const char*, int, const void*, int, char**);
    auto open = reinterpret_cast<Open>(dlsym(speechd.library, "spd_open2"));
    speechd.say = reinterpret_cast<int (*)(SPDConnection*, int, const char*)>(dlsym(speechd.library, "spd_say"));
    speechd.cancel = reinterpret_cast<int (*)(SPDConnection*)>(dlsym(speechd.library, "spd_cancel"));
    speechd.close = reinterpret_cast<void (*)(SPDConnection*)>(dlsym(speechd.library, "spd_close"));
    if (open == nullptr || speechd.say == nullptr || speechd.cancel == nullptr || speechd.close == nullptr) {
        std::fprintf(stderr, "Unable to speak: libspeechd.so.2 lacks spd_open2, spd_say, spd_cancel or spd_close\n");
        return false;
    }
    // The server that SPEECHD_ADDRESS names, else the session's own; none is
    // started here (a screen reader starts its own, and a server started for
    // a game would outlive it).
    char* error = nullptr;
    speechd.connection = open("slidix", "main", nullptr, spdModeSingle, nullptr, 0, &error);
    if (speechd.connection == nullptr) {
        std::fprintf(stderr, "Unable to speak: %s\n", error != nullptr ? error : "no speech server");
        std::free(error);
        return false;
    }
    return true;
}

void platformSpeechSay(const char* sentence)
{
    speechd.cancel(speechd.connection);
    speechd.say(speechd.connection, spdMessage, sentence);
}

void platformSpeechClose()
{
    if (speechd.connection != nullptr)
        speechd.close(speechd.connection);
    speechd.connection = nullptr;
}
