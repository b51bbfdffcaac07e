#include "capture/qtaudiocapture.h"

#include <QAudioSource>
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

QtAudioCapture::QtAudioCapture(const QByteArray &deviceId, QObject *parent)
    : AudioCapture(parent), deviceId(deviceId)
{
}

QtAudioCapture::~QtAudioCapture()
{
    stop();
}

QList<QAudioDevice> QtAudioCapture::availableDevices()
{
    return QMediaDevices::audioInputs();
}

bool QtAudioCapture::isRunning() const
{
    return reader != nullptr;
}

QString QtAudioCapture::deviceLabel() const
{
    if (device.isNull())
        return tr("(no input device)");
    return device.description();
}

bool QtAudioCapture::start(const AudioFormat &format)
{
    stop();
    target = format;

    device = QMediaDevices::defaultAudioInput();
    if (!deviceId.isEmpty()) {
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        for (const QAudioDevice &candidate : inputs) {
            if (candidate.id() == deviceId) {
                device = candidate;
                break;
            }
        }
    }
    if (device.isNull()) {
        emit errorOccurred(tr("No audio input device is available."));
        return false;
    }

    QAudioFormat wanted;
    wanted.setSampleFormat(QAudioFormat::Int16);
    wanted.setChannelCount(target.channels);
    wanted.setSampleRate(target.sampleRate);
    deviceFormat = device.isFormatSupported(wanted) ? wanted : device.preferredFormat();
    if (!device.isFormatSupported(deviceFormat)) {
        emit errorOccurred(
            tr("The device %1 does not accept a usable capture format.").arg(device.description()));
        return false;
    }

    resampler.configure(target.channels, deviceFormat.sampleRate(), target.sampleRate);

    auto thread = std::make_unique<QThread>();
    thread->setObjectName(QStringLiteral("QtAudioCaptureReader"));
    auto newReader = std::make_unique<QtAudioCaptureReader>();
    newReader->moveToThread(thread.get());
    thread->start(QThread::HighPriority);

    bool opened = false;
    QtAudioCaptureReader *r = newReader.get();
    const QAudioDevice dev = device;
    const QAudioFormat fmt = deviceFormat;
    const qint64 bufferBytes = deviceFormat.bytesForDuration(kDeviceBufferUs);
    const qint64 roundBytes = deviceFormat.bytesForDuration(kRoundUs);
    QMetaObject::invokeMethod(
        r,
        [r, dev, fmt, bufferBytes, roundBytes, &opened] {
            opened = r->open(dev, fmt, bufferBytes, roundBytes);
        },
        Qt::BlockingQueuedConnection);
    if (!opened) {
        thread->quit();
        thread->wait();
        emit errorOccurred(tr("Could not open the audio input device."));
        return false;
    }

    const quint64 thisRun = ++run;
    connect(r, &QtAudioCaptureReader::bytesRead, this, [this, thisRun](const QByteArray &bytes) {
        if (thisRun == run && reader)
            onReadyRead(bytes);
    });
    connect(r, &QtAudioCaptureReader::sourceError, this, [this, thisRun](int error) {
        if (thisRun == run && reader)
            onStateChanged(error);
    });
    readerThread = std::move(thread);
    reader = std::move(newReader);
    emit runningChanged(true);
    return true;
}

void QtAudioCapture::stop()
{
    if (!reader)
        return;
    shutDownReader();
    emit runningChanged(false);
}

void QtAudioCapture::shutDownReader()
{
    ++run;
    QtAudioCaptureReader *r = reader.get();
    QMetaObject::invokeMethod(
        r, [r] { r->close(); }, Qt::BlockingQueuedConnection);
    readerThread->quit();
    readerThread->wait();
    // The thread has finished, so the reader (already without a source) can go from here.
    reader.reset();
    readerThread.reset();
}

void QtAudioCapture::onReadyRead(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    qint64 overs = 0;
    const QByteArray block = pcm::toS16(bytes, deviceFormat, target.channels, settingsGain(&overs));
    if (overs > 0)
        emit overloadDetected();
    if (block.isEmpty())
        return;
    if (resampler.isPassthrough()) {
        emit dataReady(block);
        return;
    }
    const QByteArray resampled = resampler.process(block);
    if (!resampled.isEmpty())
        emit dataReady(resampled);
}

void QtAudioCapture::onStateChanged(int error)
{
    emit errorOccurred(tr("Audio input error (code %1).").arg(error));
}

namespace {

// Qt Multimedia's PulseAudio engine, made at the first start, at times leaks a request of its
// own there. Nothing of ours runs below this frame, so the sanitizer build's leak check can
// name it; kept out of line for that (that build does not optimise, so no tail call hides it).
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
    this->roundBytes = roundBytes;
    collected.clear();
    source = std::make_unique<QAudioSource>(device, format);
    source->setBufferSize(bufferBytes);
    io = startAudioBackend(*source);
    if (!io) {
        source.reset();
        return false;
    }
    // Connected only now, so startAudioBackend runs nothing of ours; an error during the start
    // shows as no device returned.
    connect(source.get(), &QAudioSource::stateChanged, this, &QtAudioCaptureReader::onStateChanged);
    connect(io, &QIODevice::readyRead, this, &QtAudioCaptureReader::onReadyRead);
    return true;
}

void QtAudioCaptureReader::close()
{
    if (source) {
        source->disconnect(this);
        source->stop();
    }
    io = nullptr;
    source.reset();
    collected.clear();
}

void QtAudioCaptureReader::onReadyRead()
{
    if (!io)
        return;
    collected += io->readAll();
    if (!collected.isEmpty() && collected.size() >= roundBytes)
        emit bytesRead(std::exchange(collected, QByteArray()));
}

void QtAudioCaptureReader::onStateChanged()
{
    if (!source)
        return;
    const QAudio::Error error = source->error();
    if (error != QAudio::NoError && error != QAudio::UnderrunError)
        emit sourceError(int(error));
}
