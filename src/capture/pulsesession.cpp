/*
 * Turns libpulse's asynchronous requests into blocking calls with a time limit. A request is
 * started through pulserequest with a callback that fills a local of the caller, and finish()
 * turns the main loop through waitUntil() until the operation ends. Callbacks run only while this
 * code drives the loop, on the thread that drives it, so results and m_serverChanged need no lock.
 * connect() comes first; without a ready context the queries return empty results.
 */
#include "capture/pulsesession.h"

#include "capture/pulserequests.h"

#include <QElapsedTimer>

namespace {

// The longest single poll in waitUntil(): with no traffic at all, cancellation and the deadline
// are still looked at about every 20 ms.
constexpr int kWaitSliceUs = 20000;
// Keeps dispatchPending() finite when events arrive as fast as they are handled.
constexpr int kDispatchRounds = 64;

// Copies the strings, since libpulse's info structures last only as long as the callback. Null
// becomes an empty string because a std::string must not be built from a null pointer.
PulseDeviceInfo describe(const char *name, const char *description, const pa_sample_spec &spec,
                         const pa_channel_map &map)
{
    PulseDeviceInfo d;
    d.name = name ? name : "";
    d.description = description ? description : "";
    d.spec = spec;
    d.map = map;
    return d;
}

void onSinkInfo(pa_context *, const pa_sink_info *info, int eol, void *userdata)
{
    // A list ends with one extra call that has eol set and carries no entry; a negative eol
    // reports an error.
    if (eol != 0 || !info)
        return;
    PulseDeviceInfo d =
        describe(info->name, info->description, info->sample_spec, info->channel_map);
    d.monitor = info->monitor_source_name ? info->monitor_source_name : "";
    static_cast<std::vector<PulseDeviceInfo> *>(userdata)->push_back(d);
}

void onSourceInfo(pa_context *, const pa_source_info *info, int eol, void *userdata)
{
    if (eol != 0 || !info)
        return;
    PulseDeviceInfo d =
        describe(info->name, info->description, info->sample_spec, info->channel_map);
    d.isMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
    static_cast<std::vector<PulseDeviceInfo> *>(userdata)->push_back(d);
}

struct Defaults
{
    std::string sink;
    std::string source;
};

void onServerInfo(pa_context *, const pa_server_info *info, void *userdata)
{
    auto *d = static_cast<Defaults *>(userdata);
    if (info && info->default_sink_name)
        d->sink = info->default_sink_name;
    if (info && info->default_source_name)
        d->source = info->default_source_name;
}

void onSubscribed(pa_context *, int success, void *userdata)
{
    *static_cast<int *>(userdata) = success;
}

} // namespace

// After a failure the context and loop stay until the next connect() or close(), so errorNumber()
// can still read the context's error.
bool PulseSession::connect(const QByteArray &server, int timeoutMs, ErrorCode *code)
{
    close();
    m_loop = pa_mainloop_new();
    if (m_loop)
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Corvelle");
    if (!m_context) {
        *code = PA_ERR_INTERNAL;
        return false;
    }
    const std::string address = server.toStdString();
    if (pa_context_connect(m_context, address.empty() ? nullptr : address.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        *code = errorNumber();
        return false;
    }
    // Settled means ready or failed for good. An unsettled wait is reported as PA_ERR_TIMEOUT,
    // whether time ran out, the wait was cancelled or the loop failed.
    const bool settled = waitUntil(
        [this] {
            const pa_context_state_t s = pa_context_get_state(m_context);
            return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
        },
        timeoutMs);
    if (settled && ready())
        return true;
    *code = settled ? errorNumber() : static_cast<ErrorCode>(PA_ERR_TIMEOUT);
    return false;
}

PulseSession::ErrorCode PulseSession::errorNumber() const
{
    const int e = m_context ? pa_context_errno(m_context) : PA_ERR_INTERNAL;
    // A failure is never reported as code 0, which callers could take for no error.
    return static_cast<ErrorCode>(e != 0 ? e : PA_ERR_UNKNOWN);
}

// done is tested before the limits, so a condition that already holds succeeds even with the time
// used up or cancel set.
bool PulseSession::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if ((m_cancel && m_cancel->load()) || timer.elapsed() > timeoutMs)
            return false;
        // The three steps of an iteration are called separately because prepare takes a timeout,
        // which pa_mainloop_iterate() does not.
        if (pa_mainloop_prepare(m_loop, kWaitSliceUs) < 0 || pa_mainloop_poll(m_loop) < 0 ||
            pa_mainloop_dispatch(m_loop) < 0)
            return false;
    }
    return true;
}

bool PulseSession::finish(pa_operation *op, int timeoutMs)
{
    if (!op)
        return false;
    const bool done =
        waitUntil([op] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; }, timeoutMs);
    // The callback's userdata is usually a local of the caller, about to go out of scope.
    // Cancelling keeps a late answer from being written there.
    if (!done)
        pa_operation_cancel(op);
    pa_operation_unref(op);
    return done;
}

void PulseSession::dispatchPending()
{
    // A result of 0 means nothing was left to dispatch and a negative one an error; both end the
    // loop.
    for (int i = 0; i < kDispatchRounds; ++i) {
        if (pa_mainloop_iterate(m_loop, 0, nullptr) <= 0)
            break;
    }
}

bool PulseSession::waitForEvents()
{
    return m_loop && pa_mainloop_iterate(m_loop, 1, nullptr) >= 0;
}

void PulseSession::wakeUp()
{
    if (m_loop)
        pa_mainloop_wakeup(m_loop);
}

std::vector<PulseDeviceInfo> PulseSession::sinks(const std::string *name, int timeoutMs)
{
    std::vector<PulseDeviceInfo> found;
    if (!ready())
        return found;
    pa_operation *op =
        name ? pulserequest::sinkByName(m_context, name->c_str(), onSinkInfo, &found)
             : pulserequest::sinkList(m_context, onSinkInfo, &found);
    // An unfinished request may have delivered part of the list, so that part is dropped rather
    // than passed off as the whole.
    if (!finish(op, timeoutMs))
        found.clear();
    return found;
}

std::vector<PulseDeviceInfo> PulseSession::sources(const std::string *name, int timeoutMs)
{
    std::vector<PulseDeviceInfo> found;
    if (!ready())
        return found;
    pa_operation *op =
        name ? pulserequest::sourceByName(m_context, name->c_str(), onSourceInfo, &found)
             : pulserequest::sourceList(m_context, onSourceInfo, &found);
    if (!finish(op, timeoutMs))
        found.clear();
    return found;
}

std::string PulseSession::defaultSinkName(int timeoutMs)
{
    Defaults d;
    if (ready())
        finish(pulserequest::serverInfo(m_context, onServerInfo, &d), timeoutMs);
    return d.sink;
}

std::string PulseSession::defaultSourceName(int timeoutMs)
{
    Defaults d;
    if (ready())
        finish(pulserequest::serverInfo(m_context, onServerInfo, &d), timeoutMs);
    return d.source;
}

bool PulseSession::watchServer(int timeoutMs)
{
    if (!ready())
        return false;
    // Set before the subscription is requested, so a change that arrives together with the
    // confirmation is not missed.
    pa_context_set_subscribe_callback(m_context, &PulseSession::onEvent, this);
    int success = 0;
    return finish(
               pulserequest::subscribe(m_context, PA_SUBSCRIPTION_MASK_SERVER, onSubscribed, &success),
               timeoutMs) &&
           success;
}

void PulseSession::onEvent(pa_context *, pa_subscription_event_type_t type, uint32_t, void *self)
{
    // type packs the facility and the kind of change into one value; the mask keeps the facility,
    // so any kind of server event counts.
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER)
        static_cast<PulseSession *>(self)->m_serverChanged = true;
}

// The context goes before the loop because it works through the loop's API. The flag is cleared so
// a change seen on this connection is not reported on the next.
void PulseSession::close()
{
    if (m_context) {
        // Callbacks left set would be called during the disconnect.
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    if (m_loop) {
        pa_mainloop_free(m_loop);
        m_loop = nullptr;
    }
    m_serverChanged = false;
}
