#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <pulse/pulseaudio.h>

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A sink or a source as the sound server describes it.
struct PulseDeviceInfo
{
    std::string name;
    std::string description;
    // Sinks: the source that carries what the sink plays. Sources: empty.
    std::string monitor;
    // Sources that are the monitor of a sink (never an input device of their own).
    bool isMonitor = false;
    pa_sample_spec spec{};
    pa_channel_map map{};
};

// A libpulse main loop and a context, driven by whichever thread uses the session: one thread
// at a time (a session opened on one thread may be handed to another, as long as the first no
// longer touches it). Only wakeUp() may be called from any thread. Every wait is bounded and
// is abandoned once *cancel is set.
class PulseSession
{
public:
    using ErrorCode = quint32;

    explicit PulseSession(const std::atomic_bool *cancel = nullptr) : m_cancel(cancel) {}
    ~PulseSession() { close(); }
    PulseSession(const PulseSession &) = delete;
    PulseSession &operator=(const PulseSession &) = delete;

    // server: a server address ("unix:/path"); empty for the one the environment names.
    bool connect(const QByteArray &server, int timeoutMs, ErrorCode *code);
    void close();

    pa_context *context() const { return m_context; }
    pa_mainloop *loop() const { return m_loop; }
    bool ready() const { return m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY; }
    ErrorCode errorNumber() const;

    bool waitUntil(const std::function<bool()> &done, int timeoutMs);
    // Takes ownership of op; true once the server has answered it.
    bool finish(pa_operation *op, int timeoutMs);
    // Runs what has arrived without waiting.
    void dispatchPending();
    // Sleeps until something arrives or wakeUp() is called; false once the loop is broken.
    bool waitForEvents();
    // Ends a waitForEvents() on another thread (or the next one).
    void wakeUp();

    // Every sink, or the one named (empty when the server answers nothing).
    std::vector<PulseDeviceInfo> sinks(const std::string *name, int timeoutMs);
    std::vector<PulseDeviceInfo> sources(const std::string *name, int timeoutMs);
    std::string defaultSinkName(int timeoutMs);
    std::string defaultSourceName(int timeoutMs);

    // Asks for notice of changes to the server's settings (its default sink and source);
    // takeServerChange() says whether one came since it was last asked.
    bool watchServer(int timeoutMs);
    bool takeServerChange() { return std::exchange(m_serverChanged, false); }

private:
    static void onEvent(pa_context *, pa_subscription_event_type_t type, uint32_t, void *self);

    const std::atomic_bool *m_cancel;
    pa_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    bool m_serverChanged = false;
};
