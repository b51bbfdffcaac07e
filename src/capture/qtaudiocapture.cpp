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
    : QtAudioCapture(deviceId, QString(), Options(), parent)
{
}

QtAudioCapture::QtAudioCapture(const QByteArray &deviceId, const QString &chosenName,
                               Options options, QObject *parent)
    : AudioCapture(parent), deviceId(deviceId), chosenName(chosenName), options(std::move(options))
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

QList<QPair<QByteArray, QString>> QtAudioCapture::inputDevices(const QByteArray &server)
{
    return InputDeviceStream::devices(server);
}

bool QtAudioCapture::isRunning() const
{
    return stream != nullptr;
}

QString QtAudioCapture::deviceLabel() const
{
    if (label.isEmpty())
        return tr("(no input device)");
    return label;
}

bool QtAudioCapture::start(const AudioFormat &format)
{
    stop();
    target = format;

    std::unique_ptr<InputDeviceStream> opening = InputDeviceStream::create(options.server);
    // Connected before the stream runs, so that not even its first failure goes unheard.
    const quint64 thisRun = ++run;
    connect(opening.get(), &InputDeviceStream::bytesRead, this,
            [this, thisRun](const QByteArray &bytes) {
                if (thisRun == run && stream)
                    onReadyRead(bytes);
            });
    connect(opening.get(), &InputDeviceStream::failed, this,
            [this, thisRun](int failure, int code) {
                if (thisRun == run && stream)
                    onStreamFailed(failure, code);
            });
    InputDeviceStream::Opened opened;
    InputDeviceStream::Failure failure = InputDeviceStream::Failure::None;
    int code = 0;
    if (!opening->open(deviceId, target, kRoundUs, &opened, &failure, &code)) {
        const QString cause = code != 0 ? opening->errorText(code) : QString();
        opening.reset();
        if (failure == InputDeviceStream::Failure::NoFormat)
            emit errorOccurred(tr("The device %1 does not accept a usable capture format.")
                                   .arg(opened.description));
        else
            emit errorOccurred(failureText(failure, cause));
        return false;
    }
    label = opened.description;
    deviceFormat = opened.format;
    resampler.configure(target.channels, deviceFormat.sampleRate(), target.sampleRate);
    stream = std::move(opening);
    emit runningChanged(true);
    return true;
}

void QtAudioCapture::stop()
{
    if (!stream)
        return;
    ++run;
    stream->close();
    stream.reset();
    emit runningChanged(false);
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

void QtAudioCapture::onStreamFailed(int failure, int code)
{
    emit errorOccurred(failureText(InputDeviceStream::Failure(failure),
                                   code != 0 ? stream->errorText(code) : QString()));
}

QString QtAudioCapture::failureText(InputDeviceStream::Failure failure, const QString &cause) const
{
    using Failure = InputDeviceStream::Failure;
    switch (failure) {
    case Failure::NoDevice:
        return tr("No audio input device is available.");
    case Failure::DeviceGone: {
        // Named as the operator knows it: as it was listed when chosen.
        QString name = chosenName;
        if (name.isEmpty())
            name = label;
        if (name.isEmpty())
            name = QString::fromUtf8(deviceId);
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
    newReader->moveToThread(thread.get());
    thread->start(QThread::HighPriority);

    QtAudioCaptureReader *r = newReader.get();
    // Passed on from the reader's thread as they come.
    connect(r, &QtAudioCaptureReader::bytesRead, this, &InputDeviceStream::bytesRead,
            Qt::DirectConnection);
    connect(
        r, &QtAudioCaptureReader::sourceError, this,
        [this](int error) { emit failed(int(Failure::DeviceError), error); }, Qt::DirectConnection);
    bool started = false;
    const qint64 bufferBytes = format.bytesForDuration(kDeviceBufferUs);
    const qint64 roundBytes = format.bytesForDuration(roundUs);
    QMetaObject::invokeMethod(
        r,
        [r, device, format, bufferBytes, roundBytes, &started] {
            started = r->open(device, format, bufferBytes, roundBytes);
        },
        Qt::BlockingQueuedConnection);
    if (!started) {
        thread->quit();
        thread->wait();
        *failure = Failure::OpenFailed;
        return false;
    }
    readerThread = std::move(thread);
    reader = std::move(newReader);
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

void QtInputDeviceStream::close()
{
    if (!reader)
        return;
    QtAudioCaptureReader *r = reader.get();
    QMetaObject::invokeMethod(
        r, [r] { r->close(); }, Qt::BlockingQueuedConnection);
    readerThread->quit();
    readerThread->wait();
    // The thread has finished, so the reader (already without a source) can go from here.
    reader.reset();
    readerThread.reset();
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
