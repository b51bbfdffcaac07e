// Loopback of a playback device through PulseAudio (and PipeWire's PulseAudio service): the
// endpoints are the sinks, the loopback stream of a sink is its monitor source.

#include "capture/loopbackendpoint.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <string>
#include <vector>

#include "capture/pulserequests.h"
#include "capture/pulsesession.h"

namespace {

constexpr int kConnectTimeoutMs = 10000;
constexpr int kListTimeoutMs = 3000; // the listing runs on the GUI thread
constexpr int kRequestTimeoutMs = 5000;
// Waiting for packets, a stop is noticed within this time.
constexpr qint64 kPacketWaitSliceMs = 100;
// Room for the audio that arrives while the worker sleeps, or is held up on a busy machine:
// what does not fit is lost. (The latency is the round's, not this.)
constexpr pa_usec_t kBufferUs = 2000000;
// The server sends what its source has about this often; the stream's latency follows it.
// Two pieces a round: each piece costs a wake and a message on both sides, and the silence
// fill (due 120 ms after the last audio) still has room for a late one.
constexpr pa_usec_t kFragmentUs = 50000;
// Audio is handed on in rounds of about this length, each of which wakes the GUI thread.
// Rather than wake for every piece the server sends, the worker sleeps until a round should
// be there and then takes it all.
constexpr pa_usec_t kRoundUs = 100000;

void onSuccess(pa_stream *, int success, void *userdata)
{
    *static_cast<int *>(userdata) = success;
}

class PulseLoopbackEndpoint final : public LoopbackEndpoint
{
public:
    PulseLoopbackEndpoint(const std::atomic_bool *cancel, const QByteArray &server)
        : m_session(cancel), m_cancel(cancel ? cancel : &kNeverCancelled), m_server(server)
    {
    }
    ~PulseLoopbackEndpoint() override
    {
        stop();
        m_session.close();
    }

    QString errorText(ErrorCode code) const override
    {
        return QString::fromUtf8(pa_strerror(int(code)));
    }

    bool open(const QByteArray &id, Failure *failure, ErrorCode *code) override
    {
        if (!m_connected) {
            if (!m_session.connect(m_server, kConnectTimeoutMs, code)) {
                *failure = Failure::Service;
                return false;
            }
            m_connected = true;
        }
        std::vector<PulseDeviceInfo> found;
        m_followsDefault = id.isEmpty();
        // Told of every change of the default from here on, so that none falls between the
        // question below and the subscription.
        if (m_followsDefault && !m_watching)
            m_watching = m_session.watchServer(kRequestTimeoutMs);
        const std::string name =
            m_followsDefault ? m_session.defaultSinkName(kRequestTimeoutMs) : id.toStdString();
        if (!name.empty())
            found = m_session.sinks(&name, kRequestTimeoutMs);
        if (found.empty() || found.front().monitor.empty()) {
            *failure = Failure::NoEndpoint;
            return false;
        }
        m_sink = found.front();
        return true;
    }

    QString friendlyName() const override { return QString::fromStdString(m_sink.description); }

    // A rate in *format, when given, is what the recording wants: the server converts to it
    // (and to s16) as it does on the input-device path, with its band-limited resampler.
    // Channels given are converted too; without them the sink's own are kept. Without a rate
    // the sink's own format is taken.
    bool mixFormat(LoopbackMixFormat *format) override
    {
        if (format->sampleRate > 0) {
            const bool ownChannels =
                format->channels <= 0 || format->channels == int(m_sink.spec.channels);
            m_spec.format = PA_SAMPLE_S16LE;
            m_spec.rate = static_cast<uint32_t>(format->sampleRate);
            m_spec.channels =
                ownChannels
                    ? m_sink.spec.channels
                    : static_cast<uint8_t>(qBound(0, format->channels, int(PA_CHANNELS_MAX)));
            if (ownChannels && pa_channel_map_valid(&m_sink.map) &&
                m_sink.map.channels == m_spec.channels)
                m_map = m_sink.map;
            else if (!pa_channel_map_init_extend(&m_map, m_spec.channels, PA_CHANNEL_MAP_DEFAULT))
                return false;
            if (!pa_sample_spec_valid(&m_spec))
                return false;
            return describe(format);
        }
        if (!pa_sample_spec_valid(&m_sink.spec) || !pa_channel_map_valid(&m_sink.map) ||
            m_sink.map.channels != m_sink.spec.channels)
            return false;
        m_spec = m_sink.spec;
        m_map = m_sink.map;
        switch (m_spec.format) {
        case PA_SAMPLE_U8:
        case PA_SAMPLE_S16LE:
        case PA_SAMPLE_S24LE:
        case PA_SAMPLE_S32LE:
        case PA_SAMPLE_FLOAT32LE:
            break;
        default:
            // Big-endian, companded and 24-in-32 layouts: the server hands them over as float.
            m_spec.format = PA_SAMPLE_FLOAT32LE;
            break;
        }
        return describe(format);
    }

    bool start(Failure *failure, ErrorCode *code) override
    {
        *failure = Failure::Stream;
        if (!connectStream(code))
            return false;
        *failure = Failure::Start;
        int success = 0;
        if (!m_session.finish(pulserequest::cork(m_stream, 0, onSuccess, &success),
                              kRequestTimeoutMs))
            return false;
        return success && streamReady();
    }

    PacketStatus nextPacket(LoopbackPacket *packet) override
    {
        // What has arrived is taken first; the connection is read only once that is gone
        // (each reading is a round of system calls).
        size_t bytes = streamReady() ? pa_stream_readable_size(m_stream) : 0;
        if (bytes == 0 || bytes == static_cast<size_t>(-1)) {
            m_session.dispatchPending();
            if (!streamReady())
                return PacketStatus::Gone;
            bytes = pa_stream_readable_size(m_stream);
        }
        if (bytes == static_cast<size_t>(-1))
            return PacketStatus::Gone;
        if (bytes / m_frameBytes == 0)
            return PacketStatus::None;
        const void *p = nullptr;
        if (pa_stream_peek(m_stream, &p, &bytes) < 0)
            return PacketStatus::None;
        m_peeked = bytes;
        packet->data = static_cast<const char *>(p);
        packet->frames = static_cast<quint32>(bytes / m_frameBytes);
        // A hole in the stream comes without data.
        packet->silent = !p;
        if (packet->frames == 0) {
            releasePacket();
            return PacketStatus::None;
        }
        return PacketStatus::Ready;
    }

    void releasePacket() override
    {
        if (m_peeked > 0)
            pa_stream_drop(m_stream);
        m_peeked = 0;
    }

    void waitForData(int maxMs) override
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
            QThread::msleep(
                static_cast<unsigned long>(std::min({left, missingMs, kPacketWaitSliceMs})));
        }
    }

    bool defaultChanged() override
    {
        if (!m_followsDefault || !m_session.takeServerChange())
            return false;
        const std::string name = m_session.defaultSinkName(kRequestTimeoutMs);
        return !name.empty() && name != m_sink.name;
    }

    bool connectionLost() const override { return !m_session.ready(); }

    void stop() override
    {
        if (!m_stream)
            return;
        releasePacket();
        if (m_session.ready() && pa_stream_get_state(m_stream) == PA_STREAM_READY)
            pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }

private:
    // *format from m_spec, one of the layouts the worker reads.
    bool describe(LoopbackMixFormat *format)
    {
        int bits = 32;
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
        default:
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

    // The monitor's record stream, connected corked; false with the cause in *code.
    bool connectStream(ErrorCode *code)
    {
        m_stream = pa_stream_new(m_session.context(), "Loopback", &m_spec, &m_map);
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

    bool streamReady() const
    {
        return m_stream && m_session.ready() && pa_stream_get_state(m_stream) == PA_STREAM_READY;
    }

    static inline const std::atomic_bool kNeverCancelled{false};

    PulseSession m_session;
    const std::atomic_bool *m_cancel;
    const QByteArray m_server;
    PulseDeviceInfo m_sink;
    bool m_connected = false;
    bool m_followsDefault = false;
    bool m_watching = false;
    pa_sample_spec m_spec{};
    pa_channel_map m_map{};
    size_t m_frameBytes = 1;
    pa_stream *m_stream = nullptr;
    size_t m_peeked = 0;
    size_t m_roundBytes = 1;
    qint64 m_bytesPerSecond = 1;
};

} // namespace

std::unique_ptr<LoopbackEndpoint> LoopbackEndpoint::create(const std::atomic_bool *cancel,
                                                           const QByteArray &server)
{
    return std::make_unique<PulseLoopbackEndpoint>(cancel, server);
}

QList<QPair<QByteArray, QString>> LoopbackEndpoint::activeEndpoints(const QByteArray &server)
{
    QList<QPair<QByteArray, QString>> list;
    PulseSession session;
    ErrorCode code = 0;
    if (!session.connect(server, kListTimeoutMs, &code))
        return list;
    for (const PulseDeviceInfo &sink : session.sinks(nullptr, kListTimeoutMs)) {
        if (!sink.name.empty())
            list.append(
                {QByteArray::fromStdString(sink.name), QString::fromStdString(sink.description)});
    }
    return list;
}
