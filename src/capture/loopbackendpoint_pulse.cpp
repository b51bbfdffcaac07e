// Loopback of a playback device through PulseAudio (and PipeWire's PulseAudio service): the
// endpoints are the sinks, the loopback stream of a sink is its monitor source.

#include "capture/loopbackendpoint.h"

#include <QElapsedTimer>
#include <QThread>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kConnectTimeoutMs = 10000;
constexpr int kListTimeoutMs = 3000; // the listing runs on the GUI thread
constexpr int kRequestTimeoutMs = 5000;
constexpr int kWaitSliceUs = 20000;
// Waiting for packets, a stop is noticed within this time.
constexpr qint64 kPacketWaitSliceMs = 100;
constexpr int kDispatchRounds = 64;
// Room for the audio that arrives while the worker sleeps, or is held up on a busy machine:
// what does not fit is lost. (The latency is the round's, not this.)
constexpr pa_usec_t kBufferUs = 2000000;
// The server sends what its source has about this often; the stream's latency follows it.
constexpr pa_usec_t kFragmentUs = 20000;
// Audio is handed on in rounds of about this length, each of which wakes the GUI thread.
// Rather than wake for every piece the server sends, the worker sleeps until a round should
// be there and then takes it all.
constexpr pa_usec_t kRoundUs = 100000;

struct SinkInfo
{
    std::string name;
    std::string description;
    std::string monitor;
    pa_sample_spec spec{};
    pa_channel_map map{};
};

void onSinkInfo(pa_context *, const pa_sink_info *info, int eol, void *userdata)
{
    if (eol != 0 || !info)
        return;
    SinkInfo sink;
    sink.name = info->name ? info->name : "";
    sink.description = info->description ? info->description : "";
    sink.monitor = info->monitor_source_name ? info->monitor_source_name : "";
    sink.spec = info->sample_spec;
    sink.map = info->channel_map;
    static_cast<std::vector<SinkInfo> *>(userdata)->push_back(sink);
}

void onServerInfo(pa_context *, const pa_server_info *info, void *userdata)
{
    if (info && info->default_sink_name)
        *static_cast<std::string *>(userdata) = info->default_sink_name;
}

void onSuccess(pa_stream *, int success, void *userdata)
{
    *static_cast<int *>(userdata) = success;
}

// A main loop and a context driven on the calling thread only, so that every wait is bounded
// and can be abandoned when a stop is requested.
class Session
{
public:
    explicit Session(const std::atomic_bool *cancel) : m_cancel(cancel) {}
    ~Session() { close(); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    pa_context *context() const { return m_context; }

    bool connect(int timeoutMs, LoopbackEndpoint::ErrorCode *code)
    {
        m_loop = pa_mainloop_new();
        if (m_loop)
            m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Corvelle");
        if (!m_context) {
            *code = PA_ERR_INTERNAL;
            return false;
        }
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            *code = errorNumber();
            return false;
        }
        const bool settled = waitUntil(
            [this] {
                const pa_context_state_t s = pa_context_get_state(m_context);
                return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
            },
            timeoutMs);
        if (settled && pa_context_get_state(m_context) == PA_CONTEXT_READY)
            return true;
        *code = settled ? errorNumber() : static_cast<LoopbackEndpoint::ErrorCode>(PA_ERR_TIMEOUT);
        return false;
    }

    bool ready() const { return m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY; }

    LoopbackEndpoint::ErrorCode errorNumber() const
    {
        const int e = m_context ? pa_context_errno(m_context) : PA_ERR_INTERNAL;
        return static_cast<LoopbackEndpoint::ErrorCode>(e != 0 ? e : PA_ERR_UNKNOWN);
    }

    bool waitUntil(const std::function<bool()> &done, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if ((m_cancel && m_cancel->load()) || timer.elapsed() > timeoutMs)
                return false;
            if (pa_mainloop_prepare(m_loop, kWaitSliceUs) < 0 || pa_mainloop_poll(m_loop) < 0 ||
                pa_mainloop_dispatch(m_loop) < 0)
                return false;
        }
        return true;
    }

    // Takes ownership of op; true once the server has answered it.
    bool finish(pa_operation *op, int timeoutMs)
    {
        if (!op)
            return false;
        const bool done = waitUntil(
            [op] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; }, timeoutMs);
        if (!done)
            pa_operation_cancel(op);
        pa_operation_unref(op);
        return done;
    }

    void dispatchPending()
    {
        for (int i = 0; i < kDispatchRounds; ++i) {
            if (pa_mainloop_iterate(m_loop, 0, nullptr) <= 0)
                break;
        }
    }

    std::vector<SinkInfo> sinks(const std::string *name, int timeoutMs)
    {
        std::vector<SinkInfo> found;
        pa_operation *op =
            name ? pa_context_get_sink_info_by_name(m_context, name->c_str(), onSinkInfo, &found)
                 : pa_context_get_sink_info_list(m_context, onSinkInfo, &found);
        if (!finish(op, timeoutMs))
            found.clear();
        return found;
    }

    std::string defaultSinkName()
    {
        std::string name;
        finish(pa_context_get_server_info(m_context, onServerInfo, &name), kRequestTimeoutMs);
        return name;
    }

    void close()
    {
        if (m_context) {
            // A state callback left set would be called during the disconnect.
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
        if (m_loop) {
            pa_mainloop_free(m_loop);
            m_loop = nullptr;
        }
    }

private:
    const std::atomic_bool *m_cancel;
    pa_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
};

class PulseLoopbackEndpoint final : public LoopbackEndpoint
{
public:
    explicit PulseLoopbackEndpoint(const std::atomic_bool *cancel)
        : m_session(cancel), m_cancel(cancel ? cancel : &kNeverCancelled)
    {
    }
    ~PulseLoopbackEndpoint() override
    {
        stopCapture();
        m_session.close();
    }

    bool createEnumerator(ErrorCode *code) override
    {
        return m_session.connect(kConnectTimeoutMs, code);
    }

    bool openEndpoint(const QByteArray &id) override
    {
        std::vector<SinkInfo> found;
        if (!id.isEmpty()) {
            const std::string name = id.toStdString();
            found = m_session.sinks(&name, kRequestTimeoutMs);
        }
        if (found.empty()) {
            const std::string name = m_session.defaultSinkName();
            if (!name.empty())
                found = m_session.sinks(&name, kRequestTimeoutMs);
        }
        if (found.empty() || found.front().monitor.empty())
            return false;
        m_sink = found.front();
        return true;
    }

    QString friendlyName() const override { return QString::fromStdString(m_sink.description); }

    bool activateClient(ErrorCode *code) override
    {
        // The sink may have gone since it was chosen; take its state as it is now.
        const std::vector<SinkInfo> found = m_session.sinks(&m_sink.name, kRequestTimeoutMs);
        if (found.empty() || found.front().monitor.empty()) {
            *code = m_session.ready() ? static_cast<ErrorCode>(PA_ERR_NOENTITY)
                                      : m_session.errorNumber();
            return false;
        }
        m_sink = found.front();
        return true;
    }

    bool readMixFormat(LoopbackMixFormat *format) override
    {
        if (!pa_sample_spec_valid(&m_sink.spec) || !pa_channel_map_valid(&m_sink.map) ||
            m_sink.map.channels != m_sink.spec.channels)
            return false;
        m_spec = m_sink.spec;
        int bits = 0;
        bool isFloat = false;
        switch (m_spec.format) {
        case PA_SAMPLE_U8:
            bits = 8;
            break;
        case PA_SAMPLE_S16LE:
            bits = 16;
            break;
        case PA_SAMPLE_S24LE:
            bits = 24;
            break;
        case PA_SAMPLE_S32LE:
            bits = 32;
            break;
        case PA_SAMPLE_FLOAT32LE:
            bits = 32;
            isFloat = true;
            break;
        default:
            // Big-endian, companded and 24-in-32 layouts: the server hands them over as float.
            m_spec.format = PA_SAMPLE_FLOAT32LE;
            bits = 32;
            isFloat = true;
            break;
        }
        m_frameBytes = pa_frame_size(&m_spec);
        format->channels = m_spec.channels;
        format->sampleRate = static_cast<int>(m_spec.rate);
        format->blockAlign = static_cast<int>(m_frameBytes);
        format->bitsPerSample = bits;
        format->isFloat = isFloat;
        return true;
    }

    bool initialiseLoopback(ErrorCode *code) override
    {
        m_stream = pa_stream_new(m_session.context(), "Loopback", &m_spec, &m_sink.map);
        if (!m_stream) {
            *code = m_session.errorNumber();
            return false;
        }
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(pa_usec_to_bytes(kBufferUs, &m_spec));
        attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(kFragmentUs, &m_spec));
        m_roundBytes = std::max<size_t>(pa_usec_to_bytes(kRoundUs, &m_spec), 1);
        m_bytesPerSecond = std::max<qint64>(qint64(pa_bytes_per_second(&m_spec)), 1);
        attr.tlength = static_cast<uint32_t>(-1);
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        // Like a loopback stream elsewhere: it neither keeps an idle sink awake nor follows
        // the sink's streams elsewhere; when the sink goes, the stream ends.
        const auto flags = static_cast<pa_stream_flags_t>(
            PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED | PA_STREAM_DONT_MOVE |
            PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND);
        if (pa_stream_connect_record(m_stream, m_sink.monitor.c_str(), &attr, flags) < 0) {
            *code = m_session.errorNumber();
            return false;
        }
        const bool settled = m_session.waitUntil(
            [this] {
                const pa_stream_state_t s = pa_stream_get_state(m_stream);
                return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
            },
            kRequestTimeoutMs);
        if (settled && pa_stream_get_state(m_stream) == PA_STREAM_READY)
            return true;
        *code = settled ? m_session.errorNumber() : static_cast<ErrorCode>(PA_ERR_TIMEOUT);
        return false;
    }

    bool obtainCaptureService() override { return streamReady(); }

    bool startCapture() override
    {
        int success = 0;
        if (!m_session.finish(pa_stream_cork(m_stream, 0, onSuccess, &success), kRequestTimeoutMs))
            return false;
        return success && streamReady();
    }

    bool nextPacketSize(quint32 *frames) override
    {
        // What has arrived is taken first; the connection is read only once that is gone
        // (each reading is a round of system calls).
        size_t bytes = streamReady() ? pa_stream_readable_size(m_stream) : 0;
        if (bytes == 0 || bytes == static_cast<size_t>(-1)) {
            m_session.dispatchPending();
            if (!streamReady())
                return false;
            bytes = pa_stream_readable_size(m_stream);
        }
        if (bytes == static_cast<size_t>(-1))
            return false;
        *frames = static_cast<quint32>(bytes / m_frameBytes);
        return true;
    }

    bool getBuffer(const char **data, quint32 *frames, bool *silent) override
    {
        const void *p = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(m_stream, &p, &bytes) < 0)
            return false;
        m_peeked = bytes;
        *data = static_cast<const char *>(p);
        *frames = static_cast<quint32>(bytes / m_frameBytes);
        // A hole in the stream comes without data.
        *silent = !p;
        if (bytes > 0 && *frames == 0)
            releaseBuffer(0);
        return true;
    }

    void releaseBuffer(quint32) override
    {
        if (m_peeked > 0)
            pa_stream_drop(m_stream);
        m_peeked = 0;
    }

    void waitForPacket(int maxMs) override
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            m_session.dispatchPending();
            if (!streamReady())
                return;
            const size_t bytes = pa_stream_readable_size(m_stream);
            // The server's pieces seldom add up to a round exactly: most of one will do, rather
            // than a second wake for the last piece.
            if (bytes == static_cast<size_t>(-1) || bytes >= m_roundBytes / 4 * 3)
                return;
            const qint64 left = maxMs - timer.elapsed();
            if (left <= 0 || m_cancel->load())
                return;
            // What the server sends meanwhile waits in the stream's buffer.
            const qint64 missingMs = qint64(m_roundBytes - bytes) * 1000 / m_bytesPerSecond + 1;
            QThread::msleep(static_cast<unsigned long>(
                std::min({left, missingMs, kPacketWaitSliceMs})));
        }
    }

    void stopCapture() override
    {
        if (!m_stream)
            return;
        releaseBuffer(0);
        if (m_session.ready() && pa_stream_get_state(m_stream) == PA_STREAM_READY)
            pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }

private:
    bool streamReady() const
    {
        return m_stream && m_session.ready() && pa_stream_get_state(m_stream) == PA_STREAM_READY;
    }

    static inline const std::atomic_bool kNeverCancelled{false};

    Session m_session;
    const std::atomic_bool *m_cancel;
    SinkInfo m_sink;
    pa_sample_spec m_spec{};
    size_t m_frameBytes = 1;
    pa_stream *m_stream = nullptr;
    size_t m_peeked = 0;
    size_t m_roundBytes = 1;
    qint64 m_bytesPerSecond = 1;
};

} // namespace

std::unique_ptr<LoopbackEndpoint> LoopbackEndpoint::create(const std::atomic_bool *cancel)
{
    return std::make_unique<PulseLoopbackEndpoint>(cancel);
}

QList<QPair<QByteArray, QString>> LoopbackEndpoint::activeEndpoints()
{
    QList<QPair<QByteArray, QString>> list;
    Session session(nullptr);
    ErrorCode code = 0;
    if (!session.connect(kListTimeoutMs, &code))
        return list;
    for (const SinkInfo &sink : session.sinks(nullptr, kListTimeoutMs)) {
        if (!sink.name.empty())
            list.append(
                {QByteArray::fromStdString(sink.name), QString::fromStdString(sink.description)});
    }
    return list;
}
