/*
 * Records one PulseAudio source and passes its sound on in blocks of at least one round. open()
 * connects, finds the source, waits until the record stream is ready and only then starts the
 * thread that runs drain(). That thread collects what the server sends through takeReadable(), and
 * asks endOf() for the reason when the stream stops being ready. close() joins the thread before
 * release() takes down the stream and the session, so the two sides do not use them at once.
 */
#include "capture/pulseinput.h"

#include <QThread>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Opening runs on the GUI thread: a local server answers in milliseconds, a hung one must
// not hold the window for long.
constexpr int kConnectTimeoutMs = 3000;
constexpr int kRequestTimeoutMs = 3000;
// Room for what arrives while the stream's thread is held up on a busy machine.
constexpr pa_usec_t kBufferUs = 2000000;
// The server sends what the source has about this often: twice a round of the capture, as
// each piece wakes the stream's thread.
constexpr pa_usec_t kFragmentUs = 45000;

} // namespace

PulseInputStream::PulseInputStream(const QByteArray &server) : m_server(server) {}

PulseInputStream::~PulseInputStream()
{
    close();
}

QList<QPair<QByteArray, QString>> PulseInputStream::devices(const QByteArray &server)
{
    QList<QPair<QByteArray, QString>> list;
    PulseSession session;
    PulseSession::ErrorCode code = 0;
    if (!session.connect(server, kConnectTimeoutMs, &code))
        return list;
    for (const PulseDeviceInfo &source : session.sources(nullptr, kRequestTimeoutMs)) {
        // A monitor carries what a playback device plays: that is the loopback source's.
        if (!source.isMonitor && !source.name.empty())
            list.append({QByteArray::fromStdString(source.name),
                         QString::fromStdString(source.description)});
    }
    return list;
}

bool PulseInputStream::open(const QByteArray &id, const AudioFormat &target, qint64 roundUs,
                            Opened *opened, Failure *failure, int *code)
{
    close();
    // Every failure exit is taken before the thread starts, so release() is enough here and
    // nothing has to be joined.
    const auto fail = [this, failure](Failure why) {
        *failure = why;
        release();
        return false;
    };
    PulseSession::ErrorCode error = 0;
    if (!m_session.connect(m_server, kConnectTimeoutMs, &error)) {
        *code = int(error);
        return fail(Failure::ServerAbsent);
    }
    // An empty id is resolved to a concrete name here, so that endOf() can later look for the very
    // source that was opened.
    const std::string name =
        id.isEmpty() ? m_session.defaultSourceName(kRequestTimeoutMs) : id.toStdString();
    const std::vector<PulseDeviceInfo> found =
        name.empty() ? std::vector<PulseDeviceInfo>() : m_session.sources(&name, kRequestTimeoutMs);
    // An empty list can also mean that the connection broke during the query, so the session is
    // checked before the device is blamed.
    if (found.empty()) {
        if (!m_session.ready())
            return fail(Failure::ServerLost);
        return fail(id.isEmpty() ? Failure::NoDevice : Failure::DeviceGone);
    }
    opened->description = QString::fromStdString(found.front().description);

    pa_sample_spec spec;
    spec.format = PA_SAMPLE_S16LE;
    spec.rate = uint32_t(qMax(0, target.sampleRate));
    // Clamped before the narrowing: 258 channels would otherwise wrap to 2 and pass as valid. A
    // negative count becomes 0, which the validity check below refuses.
    spec.channels = uint8_t(qBound(0, target.channels, int(PA_CHANNELS_MAX)));
    pa_channel_map map;
    if (!pa_sample_spec_valid(&spec) ||
        !pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT))
        return fail(Failure::NoFormat);
    m_stream = pa_stream_new(m_session.context(), "Input", &spec, &map);
    if (!m_stream) {
        *code = int(m_session.errorNumber());
        return fail(Failure::OpenFailed);
    }
    pa_buffer_attr attr;
    // For 48000 Hz stereo, 192000 bytes a second, this gives 384000 bytes of room and fragments of
    // 8640. The three fields set to -1 concern playback only.
    attr.maxlength = uint32_t(pa_usec_to_bytes(kBufferUs, &spec));
    attr.fragsize = uint32_t(pa_usec_to_bytes(kFragmentUs, &spec));
    attr.tlength = uint32_t(-1);
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(m_stream, name.c_str(), &attr, flags) < 0) {
        *code = int(m_session.errorNumber());
        return fail(Failure::OpenFailed);
    }
    // A failed stream ends the wait as well as a ready one. After a timeout the reason is
    // OpenFailed at once, without endOf() putting another request to a server that is not
    // answering.
    const bool settled = m_session.waitUntil(
        [this] {
            const pa_stream_state_t s = pa_stream_get_state(m_stream);
            return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
        },
        kRequestTimeoutMs);
    if (!settled || pa_stream_get_state(m_stream) != PA_STREAM_READY) {
        *code = int(m_session.errorNumber());
        return fail(settled ? endOf(name, Failure::OpenFailed) : Failure::OpenFailed);
    }

    opened->format.setSampleFormat(QAudioFormat::Int16);
    opened->format.setSampleRate(int(spec.rate));
    opened->format.setChannelCount(spec.channels);
    // At least 1, so that a round of zero length never makes drain() emit an empty block.
    m_roundBytes =
        std::max<size_t>(pa_usec_to_bytes(pa_usec_t(qMax<qint64>(0, roundUs)), &spec), 1);
    m_collected.clear();
    // close() leaves the flag set; it has to be cleared before the thread starts, or drain() would
    // return at once.
    m_stopping.store(false);
    m_sourceName = name;
    m_thread.reset(QThread::create([this] { drain(); }));
    m_thread->setObjectName(QStringLiteral("PulseInputStream"));
    m_thread->start(QThread::HighPriority);
    return true;
}

void PulseInputStream::drain()
{
    while (!m_stopping.load()) {
        if (!m_session.waitForEvents() && !m_stopping.load()) {
            emit failed(int(Failure::ServerLost), 0);
            return;
        }
        if (m_stopping.load())
            return;
        if (!m_session.ready()) {
            emit failed(int(Failure::ServerLost), 0);
            return;
        }
        if (pa_stream_get_state(m_stream) != PA_STREAM_READY) {
            // Read before endOf(), whose own request may change the session's error number.
            const int error = int(m_session.errorNumber());
            const Failure why = endOf(m_sourceName, Failure::DeviceError);
            // The query in endOf() can take a while, and close() may have been called meanwhile; a
            // wanted stop is not reported as a failure.
            if (!m_stopping.load())
                emit failed(int(why), error);
            return;
        }
        takeReadable();
        // The whole collection goes out, not exactly one round: with a round of 19200 bytes and
        // pieces of 8640, the third piece releases 25920.
        if (m_collected.size() >= qsizetype(m_roundBytes))
            emit bytesRead(std::exchange(m_collected, QByteArray()));
    }
}

void PulseInputStream::takeReadable()
{
    for (;;) {
        const size_t readable = pa_stream_readable_size(m_stream);
        if (readable == 0 || readable == size_t(-1))
            return;
        const void *data = nullptr;
        size_t bytes = 0;
        // Zero bytes means that there is no fragment to drop, so the loop leaves before
        // pa_stream_drop().
        if (pa_stream_peek(m_stream, &data, &bytes) < 0 || bytes == 0)
            return;
        // A hole in the stream comes without data: silence keeps the time.
        if (data)
            m_collected.append(static_cast<const char *>(data), qsizetype(bytes));
        else
            m_collected.append(QByteArray(qsizetype(bytes), '\0'));
        // Peeking returns the same fragment until it is dropped, and its data is valid only until
        // then, hence the copy first.
        pa_stream_drop(m_stream);
    }
}

PulseInputStream::Failure PulseInputStream::endOf(const std::string &source, Failure otherwise)
{
    if (!m_session.ready())
        return Failure::ServerLost;
    // A stream that may not move ends when its source goes.
    if (m_session.sources(&source, kRequestTimeoutMs).empty())
        return m_session.ready() ? Failure::DeviceGone : Failure::ServerLost;
    return otherwise;
}

QString PulseInputStream::errorText(int code) const
{
    return QString::fromUtf8(pa_strerror(code));
}

void PulseInputStream::close()
{
    if (m_thread) {
        // The flag is set before the wake-up; the other way round, the thread could wake, find it
        // clear and wait again.
        m_stopping.store(true);
        m_session.wakeUp();
        m_thread->wait();
        m_thread.reset();
    }
    release();
}

void PulseInputStream::release()
{
    if (m_stream) {
        // Only a ready stream is disconnected, but the reference is given up in any state, before
        // the session closes. The null pointer makes a second call harmless.
        if (m_session.ready() && pa_stream_get_state(m_stream) == PA_STREAM_READY)
            pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    m_session.close();
    m_collected.clear();
}

std::unique_ptr<InputDeviceStream> InputDeviceStream::create(const QByteArray &server)
{
    return std::make_unique<PulseInputStream>(server);
}

QList<QPair<QByteArray, QString>> InputDeviceStream::devices(const QByteArray &server)
{
    return PulseInputStream::devices(server);
}
