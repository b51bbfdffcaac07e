// MIDI input through RtMidi, which speaks WinMM on Windows and ALSA or JACK on Linux. RtMidi
// reports failures by throwing; every call into it is caught here, so nothing leaves this file.
//
// What the libraries say (no JACK server, no ALSA sequencer...) goes to the debug category
// corvelle.triggers, never to stderr, where it would read as the program's own complaints.
#include "triggers/midiinput.h"

#include <RtMidi.h>

#if defined(CORVELLE_HAVE_JACK)
#include <jack/jack.h>
#endif
#if defined(CORVELLE_HAVE_ALSA)
#include <alsa/asoundlib.h>
#endif

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/logcategories.h"

namespace {

constexpr const char *kClientName = "Corvelle";
constexpr const char *kPortName = "trigger";

void debugLines(const char *library, const std::string &text)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty())
            qCDebug(lcTriggers, "%s: %s", library, line.c_str());
    }
}

#if defined(CORVELLE_HAVE_JACK)
// Any thread: libjack also reports from its own.
void jackText(const char *text)
{
    qCDebug(lcTriggers, "JACK: %s", text);
}
#endif

#if defined(CORVELLE_HAVE_ALSA)
void alsaText(const char *file, int line, const char *function, int err, const char *format, ...)
{
    if (!lcTriggers().isDebugEnabled())
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    qCDebug(lcTriggers, "ALSA: %s:%d:(%s) %s%s%s", file, line, function, text, err ? ": " : "",
            err ? snd_strerror(err) : "");
}
#endif

// Once, before RtMidi first touches JACK or ALSA. Both handlers are process-wide; nothing else
// in the program uses these libraries directly.
void routeLibraryText()
{
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(CORVELLE_HAVE_JACK)
        jack_set_error_function(&jackText);
        jack_set_info_function(&jackText);
#endif
#if defined(CORVELLE_HAVE_ALSA)
        snd_lib_error_set_handler(&alsaText);
#endif
    });
}

// RtMidi writes to std::cerr until an input has an error callback, and a new one has none: its
// constructor's warnings and the text of what it throws are taken while this object lives. No
// code of the program writes to std::cerr, so borrowing it on the GUI thread takes nothing away.
class CerrToDebug
{
public:
    CerrToDebug() : m_saved(std::cerr.rdbuf(m_text.rdbuf())) {}
    ~CerrToDebug()
    {
        std::cerr.rdbuf(m_saved);
        debugLines("RtMidi", m_text.str());
    }
    CerrToDebug(const CerrToDebug &) = delete;
    CerrToDebug &operator=(const CerrToDebug &) = delete;

private:
    std::ostringstream m_text;
    std::streambuf *m_saved;
};

void libraryError(RtMidiError::Type, const std::string &text, void *)
{
    debugLines("RtMidi", text);
}

// Null when the library throws (no such system here, driver missing...). Comes with an error
// callback that only logs, so later calls stay quiet too.
std::unique_ptr<RtMidiIn> openApi(RtMidi::Api api)
{
    routeLibraryText();
    qCDebug(lcTriggers, "Opening the MIDI system %s", RtMidi::getApiName(api).c_str());
    CerrToDebug quiet;
    try {
        auto in = std::make_unique<RtMidiIn>(api, kClientName);
        in->setErrorCallback(&libraryError, nullptr);
        return in;
    } catch (const RtMidiError &) {
    } catch (const std::exception &) {
    }
    return nullptr;
}

// The first compiled system that opens, found once per process: probing a missing one costs
// time and prints the driver's complaints.
RtMidi::Api automaticApi()
{
    static const RtMidi::Api chosen = [] {
        std::vector<RtMidi::Api> apis;
        RtMidi::getCompiledApi(apis);
        for (RtMidi::Api api : apis) {
            // The dummy stands for "nothing compiled in"; it never has a device.
            if (api != RtMidi::RTMIDI_DUMMY && openApi(api))
                return api;
        }
        return RtMidi::UNSPECIFIED;
    }();
    return chosen;
}

RtMidi::Api apiByName(const QString &name)
{
    if (name.isEmpty())
        return automaticApi();
    const RtMidi::Api api = RtMidi::getCompiledApiByName(name.toStdString());
    return api == RtMidi::RTMIDI_DUMMY ? RtMidi::UNSPECIFIED : api;
}

class RtMidiInput final : public MidiInput
{
public:
    RtMidiInput(RtMidi::Api api, std::unique_ptr<RtMidiIn> in) : m_api(api), m_in(std::move(in))
    {
        watchErrors();
    }
    ~RtMidiInput() override { close(); }

    int deviceCount() override
    {
        if (!ensureOpenApi())
            return 0;
        try {
            return int(m_in->getPortCount());
        } catch (const std::exception &) {
            return 0;
        }
    }

    QString deviceName(int index) override
    {
        if (index < 0 || !ensureOpenApi())
            return QString();
        try {
            return QString::fromStdString(m_in->getPortName(unsigned(index)));
        } catch (const std::exception &) {
            return QString();
        }
    }

    bool open(int index, Handler handler, void *context, int *error) override
    {
        close();
        if (!ensureOpenApi()) {
            *error = RtMidiError::DRIVER_ERROR;
            return false;
        }
        if (deviceName(index).isEmpty()) {
            *error = RtMidiError::INVALID_PARAMETER;
            return false;
        }
        m_handler = handler;
        m_context = context;
        m_failure = -1;
        try {
            m_in->setCallback(&RtMidiInput::onMessage, this);
            m_in->openPort(unsigned(index), kPortName);
        } catch (const RtMidiError &e) {
            m_failure = e.getType();
        } catch (const std::exception &) {
            m_failure = RtMidiError::UNSPECIFIED;
        }
        m_open = true;
        if (m_failure >= 0) {
            *error = m_failure;
            close();
            return false;
        }
        return true;
    }

    void close() override
    {
        if (!m_open)
            return;
        m_open = false;
        // Not cancelCallback first: RtMidi clears the function while its thread may be about
        // to call it. Destroying the input ends the driver's thread or client, so the handler
        // stays valid until no call of it can come any more.
        try {
            m_in->closePort();
        } catch (const std::exception &) {
        }
        m_in.reset();
        m_handler = nullptr;
        m_context = nullptr;
    }

private:
    bool ensureOpenApi()
    {
        if (!m_in) {
            m_in = openApi(m_api);
            watchErrors();
        }
        return m_in != nullptr;
    }

    // With an error callback RtMidi reports instead of throwing (and stays off stderr).
    void watchErrors()
    {
        if (m_in)
            m_in->setErrorCallback(&RtMidiInput::onError, this);
    }

    static void onError(RtMidiError::Type type, const std::string &text, void *self)
    {
        libraryError(type, text, nullptr);
        if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
            static_cast<RtMidiInput *>(self)->m_failure = type;
    }

    // On the driver's thread.
    static void onMessage(double, std::vector<unsigned char> *message, void *self)
    {
        const auto *input = static_cast<RtMidiInput *>(self);
        // Short messages only: system exclusive data is no trigger.
        if (!message || message->empty() || message->size() > 3 || !input->m_handler)
            return;
        const unsigned char *bytes = message->data();
        const auto size = message->size();
        input->m_handler(input->m_context, bytes[0], size > 1 ? bytes[1] : 0,
                         size > 2 ? bytes[2] : 0);
    }

    RtMidi::Api m_api;
    std::unique_ptr<RtMidiIn> m_in;
    Handler m_handler = nullptr;
    void *m_context = nullptr;
    bool m_open = false;
    // Set by the error callback, which a driver may also call from its own thread.
    std::atomic<int> m_failure{-1};
};

} // namespace

std::unique_ptr<MidiInput> MidiInput::create(const QString &api)
{
    const RtMidi::Api chosen = apiByName(api);
    if (chosen == RtMidi::UNSPECIFIED)
        return nullptr;
    std::unique_ptr<RtMidiIn> in = openApi(chosen);
    if (!in)
        return nullptr;
    return std::make_unique<RtMidiInput>(chosen, std::move(in));
}

bool MidiInput::supported()
{
    return automaticApi() != RtMidi::UNSPECIFIED;
}
