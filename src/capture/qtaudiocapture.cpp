/*
 * Records from an input device and hands the audio to the GUI thread in the target format. The
 * reader collects device data on its own thread, the stream re-emits it from there, and a queued
 * call brings it to QtAudioCapture, which converts samples and channels, then the rate, and emits
 * dataReady. Opening and closing cross to the reader's thread with blocking calls. Each start and
 * stop advances m_run, and queued calls compare their own number with it, so a finished run cannot
 * feed a later one.
 */
#include "capture/qtaudiocapture.h"

#include <QAudioSource>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>

#include <utility>

namespace {

// Bounds the block size and delivery latency; the reader thread, not this buffer, is what
// carries the capture through a busy GUI thread.
constexpr qint64 kDeviceBufferUs = 100000;
// The device notifies about every 50 ms; two of those make a round.
constexpr qint64 kRoundUs = 90000;

} // namespace

QtAudioCapture::QtAudioCapture(const CaptureConfig &config, Options options, QObject *parent)
    : AudioCapture(parent), m_config(config), m_options(std::move(options))
{
}

QtAudioCapture::QtAudioCapture(const QByteArray &deviceId, QObject *parent)
    : QtAudioCapture(deviceId, QString(), Options(), parent)
{
}

QtAudioCapture::QtAudioCapture(const QByteArray &deviceId, const QString &chosenName,
                               Options options, QObject *parent)
    : QtAudioCapture(passThroughConfig(deviceId, chosenName), std::move(options), parent)
{
}

QtAudioCapture::~QtAudioCapture()
{
    // Done here while the members are still whole: stopping may yet deliver queued audio and the
    // converter's tail.
    stop();
}

QList<QAudioDevice> QtAudioCapture::availableDevices()
{
    return QMediaDevices::audioInputs();
}

QList<QPair<QByteArray, QString>> QtAudioCapture::inputDevices(const QByteArray &server)
{
    return InputDeviceStream::devices(server);
}

bool QtAudioCapture::isRunning() const
{
    return m_stream != nullptr;
}

QString QtAudioCapture::deviceLabel() const
{
    if (m_label.isEmpty())
        return tr("(no input device)");
    return m_label;
}

bool QtAudioCapture::start(const AudioFormat &format)
{
    stop();
    m_target = format;
    m_gain = gainOptions(m_config);

    std::unique_ptr<InputDeviceStream> opening =
        m_options.stream ? m_options.stream() : InputDeviceStream::create(m_options.server);
    // Connected before the stream runs, so that not even its first failure goes unheard.
    const quint64 thisRun = ++m_run;
    // The signal comes from the stream's thread and this object lives on the GUI thread, so the
    // call is queued. If the first run is 1, stop() makes m_run 2 and the next start 3; a leftover
    // block holding 1 is then dropped.
    connect(opening.get(), &InputDeviceStream::bytesRead, this,
            [this, thisRun](const QByteArray &bytes) {
                if (thisRun == m_run && m_stream)
                    onReadyRead(bytes);
            });
    connect(opening.get(), &InputDeviceStream::failed, this,
            [this, thisRun](int failure, int code) {
                if (thisRun == m_run && m_stream && !m_draining)
                    onStreamFailed(failure, code);
            });
    InputDeviceStream::Opened opened;
    InputDeviceStream::Failure failure = InputDeviceStream::Failure::None;
    int code = 0;
    if (!opening->open(m_config.deviceId, m_target, kRoundUs, &opened, &failure, &code)) {
        // The text is fetched before the reset because the stream that can explain the code is
        // destroyed by it.
        const QString cause = code != 0 ? opening->errorText(code) : QString();
        opening.reset();
        if (failure == InputDeviceStream::Failure::NoFormat)
            emit errorOccurred(tr("The device %1 does not accept a usable capture format.")
                                   .arg(opened.description));
        else
            emit errorOccurred(failureText(failure, cause));
        return false;
    }
    m_label = opened.description;
    m_deviceFormat = opened.format;
    // The channel count is the target's on both sides, since onReadyRead() has pcm::toS16 apply it
    // before the block reaches the converter.
    m_resampler.configure(m_target.channels, m_deviceFormat.sampleRate(), m_target.sampleRate);
    // Stored before the signal, so a receiver that asks isRunning() gets true. Until this point
    // the handlers above ignore whatever reaches them.
    m_stream = std::move(opening);
    emit runningChanged(true);
    return true;
}

void QtAudioCapture::stop()
{
    if (!m_stream)
        return;
    // Closed before the drain: once the stream's thread has ended, nothing more can join the queue
    // that is about to be emptied.
    m_stream->close();
    // The stream's last blocks are still queued here: they go out now, then what the rate
    // converter holds, so the recorder has the run's end before it closes its file. Not when
    // the receiver stops from inside a block (a failed write): it wants no more.
    const bool drain = m_delivering == 0;
    if (drain) {
        m_draining = true;
        // Runs every call queued for this object, not just the stream's. m_run and m_stream must
        // still be unchanged here, or the handlers would drop the very blocks being drained.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        m_draining = false;
    }
    ++m_run;
    m_stream.reset();
    const QByteArray tail = m_resampler.flush();
    // The converter is flushed in either case, but its tail goes out only after a drain, behind
    // the last block.
    if (drain && !tail.isEmpty())
        emit dataReady(tail);
    emit runningChanged(false);
}

void QtAudioCapture::onReadyRead(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    qint64 overs = 0;
    // A copy for this block, because overloadCount points at a local; m_gain must not keep that
    // pointer after the return.
    pcm::GainOptions gain = m_gain;
    gain.overloadCount = &overs;
    const QByteArray block = pcm::toS16(bytes, m_deviceFormat, m_target.channels, gain);
    // Signalled at most once a block however many samples went over, and even when the block
    // yields no output.
    if (overs > 0)
        emit overloadDetected();
    if (block.isEmpty())
        return;
    const QByteArray out = m_resampler.isPassthrough() ? block : m_resampler.process(block);
    if (out.isEmpty())
        return;
    // A receiver may delete this object from inside dataReady, and the counter must then not be
    // touched. While it is above zero, stop() knows it was called from a receiver and skips the
    // drain.
    const QPointer<QtAudioCapture> alive(this);
    ++m_delivering;
    emit dataReady(out);
    if (alive)
        --m_delivering;
}

// Only reports: the stream stays in place until stop() or the next start(). m_stream is valid here
// because the handler connected in start() checks it first.
void QtAudioCapture::onStreamFailed(int failure, int code)
{
    emit errorOccurred(failureText(InputDeviceStream::Failure(failure),
                                   code != 0 ? m_stream->errorText(code) : QString()));
}

QString QtAudioCapture::failureText(InputDeviceStream::Failure failure, const QString &cause) const
{
    using Failure = InputDeviceStream::Failure;
    switch (failure) {
    case Failure::NoDevice:
        return tr("No audio input device is available.");
    case Failure::DeviceGone: {
        // Named as the operator knows it: as it was listed when chosen.
        QString name = m_config.deviceLabel;
        // The label of the last run that started comes second; the bare identifier is left for a
        // device that has neither name.
        if (name.isEmpty())
            name = m_label;
        if (name.isEmpty())
            name = QString::fromUtf8(m_config.deviceId);
        return tr("The input device %1 is no longer available.").arg(name);
    }
    case Failure::ServerAbsent:
        if (cause.isEmpty())
            return tr("The sound server cannot be reached.");
        return tr("Cannot reach the sound server: %1").arg(cause);
    case Failure::ServerLost:
        return tr("The connection to the sound server was lost.");
    case Failure::DeviceError:
        if (cause.isEmpty())
            return tr("Audio input error.");
        return tr("Audio input error: %1").arg(cause);
    case Failure::None:
    // start() words NoFormat itself because it has the device's description; these cases share the
    // general message below.
    case Failure::NoFormat:
    case Failure::OpenFailed:
        break;
    }
    if (!cause.isEmpty())
        return tr("Could not open the audio input device: %1").arg(cause);
    return tr("Could not open the audio input device.");
}

QtInputDeviceStream::QtInputDeviceStream() = default;

QtInputDeviceStream::~QtInputDeviceStream()
{
    close();
}

QList<QPair<QByteArray, QString>> QtInputDeviceStream::devices()
{
    QList<QPair<QByteArray, QString>> list;
    for (const QAudioDevice &d : QMediaDevices::audioInputs())
        list.append({d.id(), d.description()});
    return list;
}

bool QtInputDeviceStream::open(const QByteArray &id, const AudioFormat &target, qint64 roundUs,
                               Opened *opened, Failure *failure, int *)
{
    close();
    QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (!id.isEmpty()) {
        // Reset from the default device first, so an identifier that is not found ends as
        // DeviceGone instead of silently recording from the default.
        device = QAudioDevice();
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        for (const QAudioDevice &candidate : inputs) {
            if (candidate.id() == id) {
                device = candidate;
                break;
            }
        }
        if (device.isNull()) {
            *failure = Failure::DeviceGone;
            return false;
        }
    }
    if (device.isNull()) {
        *failure = Failure::NoDevice;
        return false;
    }
    opened->description = device.description();

    QAudioFormat wanted;
    wanted.setSampleFormat(QAudioFormat::Int16);
    wanted.setChannelCount(target.channels);
    wanted.setSampleRate(target.sampleRate);
    // The target format is tried as 16-bit samples, then the device's own preference. If 16000 Hz
    // is wanted and the device falls back to 44100 Hz, opened->format says 44100 and
    // QtAudioCapture sets its converter from 44100 to 16000.
    const QAudioFormat format =
        device.isFormatSupported(wanted) ? wanted : device.preferredFormat();
    if (!device.isFormatSupported(format)) {
        *failure = Failure::NoFormat;
        return false;
    }
    opened->format = format;

    auto thread = std::make_unique<QThread>();
    thread->setObjectName(QStringLiteral("QtAudioCaptureReader"));
    auto newReader = std::make_unique<QtAudioCaptureReader>();
    // Moved before anything is invoked on it, so open() runs on the new thread and the source it
    // creates belongs there.
    newReader->moveToThread(thread.get());
    thread->start(QThread::HighPriority);

    QtAudioCaptureReader *r = newReader.get();
    // Passed on from the reader's thread as they come.
    connect(r, &QtAudioCaptureReader::bytesRead, this, &InputDeviceStream::bytesRead,
            Qt::DirectConnection);
    // Direct, like the one above. A default connection would queue the signal on this stream
    // object first, and the drain in QtAudioCapture::stop(), which runs only calls queued for the
    // capture, would miss it.
    connect(
        r, &QtAudioCaptureReader::sourceError, this,
        [this](int error) { emit failed(int(Failure::DeviceError), error); }, Qt::DirectConnection);
    bool started = false;
    const qint64 bufferBytes = format.bytesForDuration(kDeviceBufferUs);
    // At 48000 Hz, mono, 16 bits, 90 ms is 8640 bytes. One 50 ms notification brings 4800 and is
    // held; the second makes 9600 and completes the round, with room for slightly short ones.
    const qint64 roundBytes = format.bytesForDuration(roundUs);
    // The blocking call lets the lambda write to the local started. It must not be made from the
    // reader's own thread, where it would wait for itself.
    QMetaObject::invokeMethod(
        r,
        [r, device, format, bufferBytes, roundBytes, &started] {
            started = r->open(device, format, bufferBytes, roundBytes);
        },
        Qt::BlockingQueuedConnection);
    if (!started) {
        // The thread has to finish before the return destroys it, since a QThread must not be
        // destroyed while running.
        thread->quit();
        thread->wait();
        *failure = Failure::OpenFailed;
        return false;
    }
    // Kept only on success, so a set m_reader means an open stream, which is what close() tests.
    m_readerThread = std::move(thread);
    m_reader = std::move(newReader);
    return true;
}

QString QtInputDeviceStream::errorText(int code) const
{
    switch (QAudio::Error(code)) {
    case QAudio::OpenError:
        return tr("The device refused to open");
    case QAudio::IOError:
        return tr("Reading from the device failed");
    case QAudio::FatalError:
        return tr("The device stopped working");
    case QAudio::NoError:
    case QAudio::UnderrunError:
        break;
    }
    return QString::number(code);
}

// The source is stopped on the thread it lives on, and the wait ensures that no signal is still
// being emitted when this returns. Calling it again does nothing.
void QtInputDeviceStream::close()
{
    if (!m_reader)
        return;
    QtAudioCaptureReader *r = m_reader.get();
    QMetaObject::invokeMethod(
        r, [r] { r->close(); }, Qt::BlockingQueuedConnection);
    m_readerThread->quit();
    m_readerThread->wait();
    // The thread has finished, so the reader (already without a source) can go from here.
    m_reader.reset();
    m_readerThread.reset();
}

namespace {

// Qt Multimedia's engine, made at the first start, at times leaks a request of its own there
// (seen with its PulseAudio engine). Nothing of ours runs below this frame, so the sanitizer
// build's leak check can name it; kept out of line for that (that build does not optimise, so no
// tail call hides it).
Q_NEVER_INLINE QIODevice *startAudioBackend(QAudioSource &source)
{
    return source.start();
}

} // namespace

QtAudioCaptureReader::QtAudioCaptureReader() = default;

QtAudioCaptureReader::~QtAudioCaptureReader() = default;

bool QtAudioCaptureReader::open(const QAudioDevice &device, const QAudioFormat &format,
                                qint64 bufferBytes, qint64 roundBytes)
{
    this->m_roundBytes = roundBytes;
    m_collected.clear();
    m_source = std::make_unique<QAudioSource>(device, format);
    // Has to come before the start; the size is not applied to a source already running.
    m_source->setBufferSize(bufferBytes);
    m_io = startAudioBackend(*m_source);
    if (!m_io) {
        m_source.reset();
        return false;
    }
    // Connected only now, so startAudioBackend runs nothing of ours; an error during the start
    // shows as no device returned.
    connect(m_source.get(), &QAudioSource::stateChanged, this,
            &QtAudioCaptureReader::onStateChanged);
    connect(m_io, &QIODevice::readyRead, this, &QtAudioCaptureReader::onReadyRead);
    return true;
}

void QtAudioCaptureReader::close()
{
    if (m_source) {
        // Disconnected before the stop, so the state change that stopping causes does not come
        // back to onStateChanged().
        m_source->disconnect(this);
        m_source->stop();
    }
    // The device belongs to the source, so it is only forgotten here, not deleted.
    m_io = nullptr;
    m_source.reset();
    m_collected.clear();
}

void QtAudioCaptureReader::onReadyRead()
{
    if (!m_io)
        return;
    m_collected += m_io->readAll();
    // The emptiness test matters when m_roundBytes is 0, where the size alone would let an empty
    // block through. The exchange leaves the buffer empty for the next round.
    if (!m_collected.isEmpty() && m_collected.size() >= m_roundBytes)
        emit bytesRead(std::exchange(m_collected, QByteArray()));
}

void QtAudioCaptureReader::onStateChanged()
{
    if (!m_source)
        return;
    const QAudio::Error error = m_source->error();
    // Ordinary state changes carry NoError, and an underrun does not end the recording, so neither
    // is passed on.
    if (error != QAudio::NoError && error != QAudio::UnderrunError)
        emit sourceError(int(error));
}
