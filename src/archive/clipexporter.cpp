/*
 * Cuts a span of time out of a folder's recordings into one audio file and writes a manifest of it
 * as JSON and as text, with SHA-256 hashes of clip and sources. ClipExporter::run() turns the
 * coverage into a ClipPlan, an unbroken row of pieces, and walks it in order: a TakeReader passes
 * the 16-bit PCM of each take, or zeros for each gap, to a Sink that encodes it. Sources are
 * hashed before that walk, or during it where one read serves both. A failure after the sink is
 * opened deletes the clip. ClipExportRunner does the same on a worker thread and returns through
 * queued calls.
 */
#include "archive/clipexporter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include "archive/archivehasher.h"
#include "archive/sha256.h"
#include "buildconfig.h"
#include "encoding/flacencoder.h"
#include "encoding/wavencoder.h"

namespace {

using Result = ClipExportResult;
using Error = ClipExportResult::Error;

// The unit of file reads, pipe reads and silence, and so also how often cancel is looked at and
// progress goes out. For 48000 Hz stereo a block is 262144 / 4 = 65536 frames, about 1.4 s of
// sound.
constexpr qint64 kBlockBytes = 256 * 1024;
// What the stderr of a child keeps: its last lines name the cause.
constexpr int kMessageBytes = 4096;

// A segment that is no gap but names no file counts as a gap too, since there is nothing to read
// for it. plan() and run() must both use this test: run() relies on each recorded piece having a
// source.
bool isRecordedKind(const CoverageSegment &s)
{
    return s.kind != CoverageSegment::Kind::Gap && !s.file.isEmpty();
}

// The denominator must be positive; the callers pass 1000. Division truncates toward zero, so
// negative numbers take a path of their own. With 1000: 1500 gives 2, -1500 gives -(1999 / 1000) =
// -1, and -1501 gives -(2000 / 1000) = -2.
qint64 roundDiv(qint64 num, qint64 den)
{
    // Rounds half up for either sign.
    return num >= 0 ? (num + den / 2) / den : -((-num + den / 2 - 1) / den);
}

// Local time with its offset, so that the text alone fixes the moment.
QString localText(qint64 utcMs)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(utcMs);
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QJsonObject timeObject(qint64 utcMs)
{
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC);
    return {{QStringLiteral("utc"), utc.toString(Qt::ISODateWithMs)},
            {QStringLiteral("local"), localText(utcMs)}};
}

QString utcText(qint64 utcMs)
{
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toString(Qt::ISODateWithMs);
}

// Trims after each append, so what is kept between calls stays within kMessageBytes however much a
// long-running child complains. The cut may fall inside a line; lastLines() looks at the end.
void keepTail(QByteArray &messages, const QByteArray &more)
{
    messages += more;
    if (messages.size() > kMessageBytes)
        messages = messages.right(kMessageBytes);
}

// The last lines a child wrote on its standard error, without ffmpeg's "[muxer @ 0x...]"
// prefixes: the cause is often the line before the last ("Unable to find a suitable output
// format for ...", then "...: Invalid argument").
QString lastLines(const QByteArray &messages)
{
    static const QRegularExpression prefix(QStringLiteral(R"(^\[[^\]]* @ 0x[0-9a-f]+\]\s*)"));
    QStringList lines;
    const QList<QByteArray> all = messages.trimmed().split('\n');
    // With a single line the start would be -1, hence the lower bound of 0. An empty message still
    // splits into one empty element, which is dropped below, so the result is empty and the
    // callers fall back on another text.
    for (qsizetype i = qMax<qsizetype>(0, all.size() - 2); i < all.size(); ++i) {
        const QString line = QString::fromLocal8Bit(all.at(i).trimmed()).remove(prefix);
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(QStringLiteral("; "));
}

// What run() must know of a source to choose how to read it. A value left at its defaults is not
// ok(): the header parsers return it so when a header tells them nothing, and probe() then asks
// ffmpeg.
struct SourceFormat
{
    int sampleRate = 0;
    int channels = 0;
    bool exactSeek = false; // its timestamps count samples: a seek lands on the frame asked for
    // 16-bit PCM WAV: the samples are read from the file as they are, without a decoder.
    bool pcm16 = false;
    // Set by wavFormat() alone, and used by readPcm() to find a frame: its byte position is
    // dataOffset plus the frame number times the frame size.
    qint64 dataOffset = 0;
    qint64 dataBytes = 0;
    bool ok() const { return sampleRate > 0 && channels > 0; }
};

// Walks the RIFF chunks in the first bytes of the file, keeping the format from "fmt " until
// "data" is reached. The file size is passed in because the head is just the beginning of the
// file, while the length of the samples depends on where the file ends.
SourceFormat wavFormat(const QByteArray &head, qint64 fileSize)
{
    SourceFormat f;
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return f;
    qsizetype pos = 12;
    int bits = 0;
    int tag = 0;
    while (pos + 8 <= head.size()) {
        const quint32 size = qFromLittleEndian<quint32>(head.constData() + pos + 4);
        const QByteArray id = head.mid(pos, 4);
        // The 16 bytes of the basic format must lie wholly in the head, as they are read straight
        // from its memory. A "fmt " chunk cut off by the end of the head is passed over, which
        // leaves channels and rate at 0.
        if (id == "fmt " && pos + 8 + 16 <= head.size()) {
            const char *d = head.constData() + pos + 8;
            tag = qFromLittleEndian<quint16>(d);
            f.channels = qFromLittleEndian<quint16>(d + 2);
            f.sampleRate = int(qFromLittleEndian<quint32>(d + 4));
            bits = qFromLittleEndian<quint16>(d + 14);
            f.exactSeek = true;
        } else if (id == "data") {
            f.dataOffset = pos + 8;
            // The samples run to the end of the file: the recorder puts nothing after them, and
            // one still being written (or cut off) holds more than its header says.
            f.dataBytes = qMax<qint64>(0, fileSize - f.dataOffset);
            Q_UNUSED(size);
            // 0xFFFE: the extensible form, which carries plain PCM too.
            f.pcm16 = (tag == 1 || tag == 0xFFFE) && bits == 16 && f.channels > 0;
            return f;
        }
        // A chunk is 8 bytes of id and size, then its body, padded to an even length. From
        // position 12, a 16-byte "fmt " leads to 36, and a "data" chunk there has its samples at
        // 44. A body of 5 bytes moves on by 8 + 5 + 1 = 14.
        pos += 8 + qsizetype(size) + (size & 1);
    }
    // No data chunk began within the head. Rate and channels may be known all the same, so the
    // result can be ok(); pcm16 stays false, and such a file is decoded by ffmpeg rather than read
    // directly.
    return f;
}

// Needs 4 bytes of marker, 4 of block header and the first 18 of the block. The top bit of the
// header's first byte only marks the last metadata block, so it is masked off before the type is
// compared with 0.
SourceFormat flacFormat(const QByteArray &head)
{
    SourceFormat f;
    // "fLaC", then the STREAMINFO block (always first): its rate and channels follow the block
    // and frame sizes.
    if (head.size() < 8 + 18 || !head.startsWith("fLaC") || (uchar(head.at(4)) & 0x7F) != 0)
        return f;
    const auto *b = reinterpret_cast<const uchar *>(head.constData()) + 8;
    // The rate is 20 bits wide, high bits first, across two and a half bytes. For 48000 Hz
    // (0x0BB80) the bytes are 0x0B, 0xB8 and a zero high nibble: 0xB000 + 0xB80 = 0xBB80.
    f.sampleRate = int((quint32(b[10]) << 12) | (quint32(b[11]) << 4) | (b[12] >> 4));
    // Three bits hold the channel count less one. With 0x02 in this byte, (0x02 >> 1) & 7 is 1,
    // which means 2 channels.
    f.channels = ((b[12] >> 1) & 7) + 1;
    f.exactSeek = true;
    return f;
}

// What ffmpeg says of the file's first sound stream.
SourceFormat probeWithFfmpeg(const QString &program, const QString &path, int timeoutMs)
{
    SourceFormat f;
    QProcess p;
    // ffmpeg describes its input on standard error, so both channels are read as one text. With no
    // output named it ends with an error even for a good file; the exit code is therefore not
    // looked at, and the text alone decides.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                      QStringLiteral("-i"), QDir::toNativeSeparators(path)});
    // False also when the program could not be started. Either way the format stays unfilled, and
    // run() reports the source as one whose format cannot be read.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return f;
    }
    const QString text = QString::fromLocal8Bit(p.readAll());
    static const QRegularExpression audio(QStringLiteral(R"(Audio: [^\n]*?, (\d+) Hz, ([^,\n]+))"));
    const QRegularExpressionMatch m = audio.match(text);
    if (!m.hasMatch())
        return f;
    f.sampleRate = m.captured(1).toInt();
    const QString layout = m.captured(2).trimmed();
    static const QRegularExpression count(QStringLiteral(R"(^(\d+) channels)"));
    const QRegularExpressionMatch c = count.match(layout);
    // ffmpeg names the common layouts and writes others as "N channels". The prefix tests let
    // variants such as "5.1(side)" through. exactSeek stays false for all of them, so takes of
    // such a file are decoded from its beginning.
    if (layout == QLatin1String("mono"))
        f.channels = 1;
    else if (layout.startsWith(QLatin1String("stereo")))
        f.channels = 2;
    else if (c.hasMatch())
        f.channels = c.captured(1).toInt();
    else if (layout == QLatin1String("quad") || layout.startsWith(QLatin1String("4.0")))
        f.channels = 4;
    else if (layout.startsWith(QLatin1String("5.1")))
        f.channels = 6;
    else
        f.channels = 2;
    return f;
}

// Tries the header first for the two formats understood here, which spares starting a process and
// is what allows direct reads and seeks. Any other suffix, or a header that does not yield rate
// and channels, goes to ffmpeg.
SourceFormat probe(const QString &program, const QString &path, int timeoutMs)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(4096);
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("wav")) {
            const SourceFormat f = wavFormat(head, file.size());
            if (f.ok())
                return f;
        } else if (suffix == QLatin1String("flac")) {
            const SourceFormat f = flacFormat(head);
            if (f.ok())
                return f;
        }
    }
    return probeWithFfmpeg(program, path, timeoutMs);
}

// Where the clip goes.
class Sink
{
public:
    // run() holds its sink by a pointer to this base, and resetting that pointer must reach the
    // derived destructor: there the encoder is closed or a child still running is killed.
    virtual ~Sink() = default;
    // The order of calls is open(), write() as often as needed, then finish(). After a false the
    // caller reads errorString(), so an implementation sets m_error before it returns false.
    virtual bool open(const QString &path, const AudioFormat &format) = 0;
    virtual bool write(const char *data, qint64 bytes) = 0;
    // Some errors show only when the last data is flushed or the child exits, so a clip counts as
    // written once this returns true, not after the last write().
    virtual bool finish() = 0;
    QString errorString() const { return m_error; }

protected:
    QString m_error;
};

class EncoderSink : public Sink
{
public:
    explicit EncoderSink(std::unique_ptr<Encoder> encoder) : m_encoder(std::move(encoder)) {}
    ~EncoderSink() override
    {
        // Reached with the encoder still open when an export is abandoned; after finish() it has
        // been closed already.
        if (m_encoder->isOpen())
            m_encoder->close();
    }
    bool open(const QString &path, const AudioFormat &format) override
    {
        if (m_encoder->open(path, format))
            return true;
        m_error = m_encoder->errorString();
        return false;
    }
    bool write(const char *data, qint64 bytes) override
    {
        // fromRawData() wraps the caller's buffer without copying it. The reader fills the same
        // buffer again for the next block, so the encoder must be done with these bytes when
        // write() returns.
        if (m_encoder->write(QByteArray::fromRawData(data, qsizetype(bytes))))
            return true;
        m_error = m_encoder->errorString();
        return false;
    }
    bool finish() override
    {
        // close() gives no result that is used here; the encoder's error text, read after it,
        // decides. An encoder therefore has to leave that text empty when all went well.
        m_encoder->close();
        m_error = m_encoder->errorString();
        return m_error.isEmpty();
    }

private:
    std::unique_ptr<Encoder> m_encoder;
};

// Pipes the PCM into ffmpeg, which picks the container from the name.
class FfmpegSink : public Sink
{
public:
    FfmpegSink(QString program, QStringList codecArgs, int timeoutMs)
        : m_program(std::move(program)), m_codecArgs(std::move(codecArgs)), m_timeoutMs(timeoutMs)
    {
    }
    ~FfmpegSink() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool open(const QString &path, const AudioFormat &format) override
    {
        // Raw PCM has no header, so sample format, rate and channels must stand before "-i", where
        // they describe the input. The codec arguments follow it and apply to the output. "-y"
        // keeps ffmpeg from refusing a name that exists; run() has already applied the overwrite
        // option.
        QStringList args = {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                            QStringLiteral("-loglevel"),    QStringLiteral("error"),
                            QStringLiteral("-f"),           QStringLiteral("s16le"),
                            QStringLiteral("-ar"),          QString::number(format.sampleRate),
                            QStringLiteral("-ac"),          QString::number(format.channels),
                            QStringLiteral("-i"),           QStringLiteral("pipe:0")};
        args << m_codecArgs << QStringLiteral("-y") << QDir::toNativeSeparators(path);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(m_program, args);
        if (!m_process.waitForStarted(m_timeoutMs)) {
            m_error = m_process.errorString();
            return false;
        }
        return true;
    }
    bool write(const char *data, qint64 bytes) override
    {
        if (m_process.state() == QProcess::NotRunning || m_process.write(data, bytes) != bytes)
            return failed();
        // A few blocks in flight keep both processes busy without holding the whole clip.
        while (m_process.bytesToWrite() > 4 * kBlockBytes) {
            keepTail(m_messages, m_process.readAllStandardError());
            if (!m_process.waitForBytesWritten(m_timeoutMs))
                return failed();
        }
        keepTail(m_messages, m_process.readAllStandardError());
        return true;
    }
    bool finish() override
    {
        // Pushes out what is still queued before the channel is closed. If the child ends or a
        // wait fails, the loop gives up and the checks on the exit below decide the outcome.
        while (m_process.bytesToWrite() > 0 && m_process.state() != QProcess::NotRunning) {
            if (!m_process.waitForBytesWritten(m_timeoutMs))
                break;
        }
        // The end of its input is what tells ffmpeg to write the trailer and exit. Without it the
        // wait below would run into its timeout.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(m_timeoutMs)) {
            m_process.kill();
            m_process.waitForFinished();
            return failed();
        }
        keepTail(m_messages, m_process.readAllStandardError());
        // A crash and a non-zero exit code both count as failure, even though all the data was
        // accepted: the container may not have been completed.
        if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0)
            return failed();
        return true;
    }

private:
    // Returns false so that callers can return its result directly. What ffmpeg wrote itself is
    // preferred, as it names the cause; the text of QProcess serves when the child said nothing,
    // for example when a wait timed out.
    bool failed()
    {
        keepTail(m_messages, m_process.readAllStandardError());
        m_error = lastLines(m_messages);
        if (m_error.isEmpty())
            m_error = m_process.errorString();
        return false;
    }

    QString m_program;
    QStringList m_codecArgs;
    int m_timeoutMs;
    QProcess m_process;
    QByteArray m_messages;
};

// Decodes one take from its file into the sink: `skip` frames dropped, `frames` passed on,
// silence where the file holds less. Returns frames the file did not hold, or -1 on failure
// (`error` says why) or cancel.
struct TakeReader
{
    // One reader serves the whole export. Its program, format and callbacks stay the same, while
    // the hash fields are set anew for each take.
    QString program;
    // The longest single wait for the child to start or to give data. A long take may run far
    // beyond it as long as data keeps coming.
    int timeoutMs = 30000;
    AudioFormat format;
    const std::atomic_bool *cancel = nullptr;
    // The data pointer is valid for the length of the call only, as the buffers behind it are
    // reused. A call may end inside a frame when the bytes come from a pipe.
    std::function<bool(const char *, qint64)> out; // false: stop
    QString error;
    // Set for the next read: the whole file is read through and hashed on the way when the take
    // is read straight from it (`hashed` then says so), and `onHashed` sees each chunk.
    Sha256 *hash = nullptr;
    // Neither this nor hashedBytes is reset by a read, and hashedBytes adds up, so the caller
    // clears both before each take.
    bool hashed = false;
    qint64 hashedBytes = 0;
    std::function<void(qint64)> onHashed;

    // Whether a take of `source` is read from the file as it is, rather than decoded.
    bool direct(const SourceFormat &source) const
    {
        return source.pcm16 && source.sampleRate == format.sampleRate &&
               source.channels == format.channels;
    }

    // Whatever the file holds, a read that succeeds passes on exactly `frames` frames, so later
    // pieces keep their place in the clip. The result counts the silent ones among them, both
    // before the file's first frame and after its last.
    qint64 read(const QString &path, const SourceFormat &source, qint64 startFrame, qint64 frames)
    {
        const qint64 frameBytes = 2 * format.channels;
        qint64 lead = 0; // the take begins before the file
        // With startFrame -480 and 48000 frames, 480 frames of silence go out first and 47520 are
        // then read from frame 0. A take that ends before the file begins is silence throughout,
        // hence the minimum.
        if (startFrame < 0) {
            lead = qMin(-startFrame, frames);
            if (!silence(lead * frameBytes))
                return -1;
            frames -= lead;
            startFrame = 0;
        }
        // The take lay wholly before the file, which is not opened at all. `hashed` therefore
        // stays false even when a hash was asked for, and run() hashes the file separately.
        if (frames == 0)
            return lead;
        if (direct(source)) {
            const qint64 missing = readPcm(path, source, startFrame, frames);
            return missing < 0 ? -1 : lead + missing;
        }
        const bool exactSeek = source.exactSeek;
        // Whole seconds only, so that where the seek lands is a frame number and not a
        // rounded time.
        const qint64 seekSeconds = exactSeek ? startFrame / format.sampleRate : 0;
        // What lies between the whole second sought and the frame wanted is decoded and dropped.
        // At 48000 Hz, start frame 100000 seeks to second 2 and drops 100000 - 96000 = 4000
        // frames. Without exact seeks everything before the take is dropped in this way.
        qint64 skipBytes = (startFrame - seekSeconds * format.sampleRate) * frameBytes;
        qint64 needBytes = frames * frameBytes;
        // Stops the decoder a second after what is needed rather than at the file's end.
        const double seconds = double(skipBytes + needBytes) / frameBytes / format.sampleRate + 1;

        QStringList args = {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                            QStringLiteral("-loglevel"), QStringLiteral("error")};
        if (seekSeconds > 0)
            args << QStringLiteral("-ss") << QString::number(seekSeconds);
        // ffmpeg converts to the clip's channels and rate here, so the skip and the need above are
        // counted in clip frames whatever the source's own rate is.
        args << QStringLiteral("-i") << QDir::toNativeSeparators(path) << QStringLiteral("-map")
             << QStringLiteral("0:a:0") << QStringLiteral("-t") << QString::number(seconds, 'f', 3)
             << QStringLiteral("-f") << QStringLiteral("s16le") << QStringLiteral("-c:a")
             << QStringLiteral("pcm_s16le") << QStringLiteral("-ac")
             << QString::number(format.channels) << QStringLiteral("-ar")
             << QString::number(format.sampleRate) << QStringLiteral("pipe:1");
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(program, args, QIODevice::ReadOnly);
        if (!p.waitForStarted(timeoutMs)) {
            error = p.errorString();
            return -1;
        }
        QByteArray messages;
        bool gotAny = false;
        QByteArray block(qsizetype(kBlockBytes), Qt::Uninitialized);
        const auto stop = [&p] {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished();
            }
        };
        while (needBytes > 0) {
            // Cancel returns -1 with `error` left as it was; run() asks the flag itself to tell a
            // cancel from a failure.
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                stop();
                return -1;
            }
            // Never asks for more than the skip and the need together, so the spare second that
            // ffmpeg decodes is not passed on.
            qint64 n = p.read(block.data(), qMin<qint64>(block.size(), skipBytes + needBytes));
            // A negative count is taken as the end of the data. Whether that was a failure is
            // decided after the loop.
            if (n < 0)
                break;
            // Counts bytes that are then skipped as well. A file that decodes but ends before the
            // take thus gives silence and a short count instead of an error.
            gotAny = gotAny || n > 0;
            if (n == 0) {
                keepTail(messages, p.readAllStandardError());
                // The child may have ended with output still buffered in QProcess. That is read
                // out on further rounds, and only an empty buffer ends the loop.
                if (p.state() == QProcess::NotRunning) {
                    if (p.bytesAvailable() == 0)
                        break;
                    continue;
                }
                // A false result also comes when the child ends during the wait. Only one still
                // running has really stalled; otherwise the next round collects what is left.
                if (!p.waitForReadyRead(timeoutMs) && p.state() != QProcess::NotRunning) {
                    error = ClipExporter::tr("ffmpeg gave nothing for %1 seconds.")
                                .arg(timeoutMs / 1000);
                    stop();
                    return -1;
                }
                continue;
            }
            const char *d = block.constData();
            if (skipBytes > 0) {
                // The block in which the skip ends holds bytes of both kinds. With 16000 bytes to
                // skip and 65536 read, the first 16000 are dropped and 49536 go on to the sink.
                const qint64 dropped = qMin(skipBytes, n);
                skipBytes -= dropped;
                d += dropped;
                n -= dropped;
            }
            if (n > 0) {
                if (!out(d, n)) {
                    stop();
                    return -1;
                }
                needBytes -= n;
            }
        }
        // The loop leaves as soon as the take is complete, often with ffmpeg still at work on its
        // spare second. Being killed makes its exit look like a crash, which is why the exit is
        // judged below only when nothing at all was read.
        stop();
        keepTail(messages, p.readAllStandardError());
        if (!gotAny && (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)) {
            // Nothing came at all and the program failed: a file it cannot read.
            error = lastLines(messages);
            if (error.isEmpty())
                error = ClipExporter::tr("ffmpeg exited with code %1.").arg(p.exitCode());
            return -1;
        }
        // A file that ended early is made up with silence and counted, not refused. With 48000
        // frames wanted and 40000 decoded, 8000 silent ones follow and 8000 is returned, plus any
        // lead.
        if (needBytes > 0 && !silence(needBytes))
            return -1;
        return lead + needBytes / frameBytes;
    }

    // The frames straight from the data chunk of a WAV file of the clip's own format.
    qint64 readPcm(const QString &path, const SourceFormat &source, qint64 startFrame,
                   qint64 frames)
    {
        const qint64 frameBytes = 2 * format.channels;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            error = file.errorString();
            return -1;
        }
        const qint64 held = source.dataBytes / frameBytes;
        // The frames of the take that the file held when it was probed. With 100 frames held, a
        // take of 20 from frame 90 gets 10; from frame 120 the difference is negative and becomes
        // 0, so the whole take is silence.
        const qint64 available = qBound<qint64>(0, held - startFrame, frames);
        qint64 needBytes = available * frameBytes;
        if (hash) {
            // The file from its first byte to its last, hashed; the take passed on as it goes
            // by. One read of the file instead of two.
            const qint64 takeFrom = source.dataOffset + startFrame * frameBytes;
            // The take as a range of byte positions in the file, to be compared with the range of
            // each chunk. With nothing available both ends are equal, so no chunk overlaps and the
            // file is still hashed to its end.
            const qint64 takeTo = takeFrom + needBytes;
            QByteArray chunk(qsizetype(kBlockBytes), Qt::Uninitialized);
            qint64 pos = 0;
            for (;;) {
                if (cancel && cancel->load(std::memory_order_relaxed))
                    return -1;
                const qint64 n = file.read(chunk.data(), chunk.size());
                if (n < 0) {
                    error = file.errorString();
                    return -1;
                }
                if (n == 0)
                    break;
                hash->addData(chunk.constData(), n);
                hashedBytes += n;
                if (onHashed)
                    onHashed(n);
                // The part of this chunk that belongs to the take, from a up to b. For a take from
                // byte 44, the first chunk (0 to 262144) gives a = 44. As pos has moved on by
                // then, the chunk's own start is pos - n, and the offset into it is 44 - 0.
                const qint64 a = qMax(pos, takeFrom);
                const qint64 b = qMin(pos + n, takeTo);
                pos += n;
                if (b > a) {
                    if (!out(chunk.constData() + (a - (pos - n)), b - a))
                        return -1;
                    needBytes -= b - a;
                }
            }
            // Set only once the end of the file was reached, so a caller that finds it true has
            // the hash of the whole file and not of a part.
            hashed = true;
        } else if (available > 0 && !file.seek(source.dataOffset + startFrame * frameBytes)) {
            error = file.errorString();
            return -1;
        }
        QByteArray block(qsizetype(needBytes > 0 ? kBlockBytes : 0), Qt::Uninitialized);
        // Skipped when hashing, since the take has gone out in the pass above. An early end of the
        // file leaves needBytes above 0 for the padding below.
        while (!hash && needBytes > 0) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                return -1;
            const qint64 n = file.read(block.data(), qMin<qint64>(block.size(), needBytes));
            if (n < 0) {
                error = file.errorString();
                return -1;
            }
            if (n == 0)
                break;
            if (!out(block.constData(), n))
                return -1;
            needBytes -= n;
        }
        // A file that shrank under the reader may stop inside a frame: completed with silence.
        const qint64 pad = (frameBytes - needBytes % frameBytes) % frameBytes;
        if (pad > 0 && !silence(pad))
            return -1;
        const qint64 delivered = (available * frameBytes - needBytes + pad) / frameBytes;
        const qint64 missing = frames - delivered;
        // No separate case is needed when nothing is missing: silence() of 0 bytes returns true
        // without calling `out`.
        return silence(missing * frameBytes) ? missing : -1;
    }

    // Serves the gaps of the plan and the missing parts of takes alike. False means a cancel or a
    // refusal by `out`; it sets no error text, so run() works out which of the two it was.
    bool silence(qint64 bytes)
    {
        static const QByteArray zeros(qsizetype(kBlockBytes), '\0');
        while (bytes > 0) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                return false;
            const qint64 n = qMin<qint64>(bytes, zeros.size());
            if (!out(zeros.constData(), n))
                return false;
            bytes -= n;
        }
        return true;
    }
};

Result failure(Error error, const QString &text)
{
    Result r;
    r.error = error;
    r.errorString = text;
    return r;
}

} // namespace

double ClipExportProgress::fraction() const
{
    // Hashing and writing are added up in bytes. With 1000000 bytes to hash and 250000 frames of 4
    // bytes, the end of the hashing is 0.5. The bound is needed as a source may grow after its
    // size was taken, which makes more bytes hashed than were counted.
    const double total = double(bytesToHash) + double(framesTotal) * bytesPerFrame;
    if (total <= 0)
        return 0;
    return qBound(0.0, (double(bytesHashed) + double(framesDone) * bytesPerFrame) / total, 1.0);
}

bool ClipPlan::anythingRecorded() const
{
    return std::any_of(pieces.cbegin(), pieces.cend(), [](const Piece &p) { return p.recorded; });
}

ClipExporter::ClipExporter(ClipExportRequest request, Options options)
    : m_request(std::move(request)), m_options(std::move(options))
{
}

QString ClipExporter::manifestJsonPath(const QString &outPath)
{
    // completeBaseName() takes off the last extension only: "news.morning.wav" becomes
    // "news.morning.manifest.json". Both manifests stand beside the clip, and run() checks their
    // names for existing files as well as the clip's.
    const QFileInfo info(outPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".manifest.json"));
}

QString ClipExporter::manifestTextPath(const QString &outPath)
{
    const QFileInfo info(outPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".manifest.txt"));
}

// These words go into the JSON manifest for programs to read, so they are not translated, and
// changing one changes the format. The text for people comes from CoverageLedger::reasonText().
QString ClipExporter::reasonKey(GapReason reason)
{
    switch (reason) {
    case GapReason::None:
        return QStringLiteral("none");
    case GapReason::NoRecord:
        return QStringLiteral("no-record");
    case GapReason::Schedule:
        return QStringLiteral("schedule");
    case GapReason::Trigger:
        return QStringLiteral("trigger");
    case GapReason::Operator:
        return QStringLiteral("operator");
    case GapReason::Shutdown:
        return QStringLiteral("shutdown");
    case GapReason::NotRecording:
        return QStringLiteral("not-recording");
    case GapReason::CaptureError:
        return QStringLiteral("capture-error");
    case GapReason::EncoderError:
        return QStringLiteral("encoder-error");
    case GapReason::NotRunning:
        return QStringLiteral("not-running");
    case GapReason::ClockStep:
        return QStringLiteral("clock-step");
    }
    return QStringLiteral("no-record");
}

// Lays the span out as pieces that follow one another without hole or overlap, from frame 0 to
// plan.frames. What no segment covers becomes a gap. An empty span or a rate of 0 gives an empty
// plan.
ClipPlan ClipExporter::plan(const QList<CoverageSegment> &coverage, qint64 fromMs, qint64 toMs,
                            int rate, const QHash<QString, qint64> &fileStartMs)
{
    ClipPlan plan;
    if (toMs <= fromMs || rate <= 0)
        return plan;
    // Rounds a moment to its frame counted from the clip's start, and lengths are differences of
    // such frames. Ten pieces of 1 ms at 44100 Hz therefore make 441 frames in all; rounding each
    // length by itself would give 10 * 44 = 440.
    const auto frameAt = [&](qint64 t) { return roundDiv((t - fromMs) * rate, 1000); };
    plan.frames = frameAt(toMs);

    const auto addGap = [&](qint64 a, qint64 b, GapReason reason, const QString &text) {
        if (!plan.pieces.isEmpty()) {
            ClipPlan::Piece &last = plan.pieces.last();
            // A gap that carries on the last one for the same reason and with the same text
            // extends it, so the manifest lists one gap. The length is computed again from the
            // start frame instead of adding a rounded part.
            if (!last.recorded && last.gap.toMs == a && last.gap.reason == reason &&
                last.gap.text == text) {
                last.gap.toMs = b;
                last.gap.frames = frameAt(b) - last.gap.clipStartFrame;
                return;
            }
        }
        ClipPlan::Piece piece;
        piece.gap.fromMs = a;
        piece.gap.toMs = b;
        piece.gap.clipStartFrame = frameAt(a);
        piece.gap.frames = frameAt(b) - piece.gap.clipStartFrame;
        piece.gap.reason = reason;
        piece.gap.text = text;
        if (piece.gap.frames > 0)
            plan.pieces.append(piece);
    };
    const auto addTake = [&](qint64 a, qint64 b, const QString &file) {
        if (!plan.pieces.isEmpty()) {
            ClipPlan::Piece &last = plan.pieces.last();
            // Adjoining segments of one file become a single take. Its place in the file stays
            // that of the first segment, and run() can hash a file during the read only when it
            // has exactly one take.
            if (last.recorded && last.fileName == file && last.take.toMs == a) {
                last.take.toMs = b;
                last.take.frames = frameAt(b) - last.take.clipStartFrame;
                return;
            }
        }
        ClipPlan::Piece piece;
        piece.recorded = true;
        piece.fileName = file;
        piece.take.fromMs = a;
        piece.take.toMs = b;
        piece.take.clipStartFrame = frameAt(a);
        piece.take.frames = frameAt(b) - piece.take.clipStartFrame;
        // Negative when the take begins before the file does: with a file opened 250 ms later, at
        // 48000 Hz, this is -12000, which TakeReader::read() turns into silence. A file with no
        // known start is taken to begin where the take does.
        piece.take.fileStartFrame = roundDiv((a - fileStartMs.value(file, a)) * rate, 1000);
        if (piece.take.frames > 0)
            plan.pieces.append(piece);
    };

    QList<CoverageSegment> sorted = coverage;
    // The walk below needs the segments by start time. Being stable, the sort leaves segments with
    // equal starts in the order given, and the first of them wins the time they share.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const CoverageSegment &x, const CoverageSegment &y) { return x.fromMs < y.fromMs; });
    qint64 cursor = fromMs;
    for (const CoverageSegment &s : std::as_const(sorted)) {
        // Time already laid out is not laid out again. If one segment covers 0 to 10 s and the
        // next 8 to 15 s, the second contributes 10 to 15 s; one that lies wholly inside earlier
        // ones is skipped.
        const qint64 a = qMax(s.fromMs, cursor);
        const qint64 b = qMin(s.toMs, toMs);
        if (b <= a)
            continue;
        if (a > cursor)
            addGap(cursor, a, GapReason::NoRecord, QString());
        if (isRecordedKind(s))
            addTake(a, b, s.file);
        else
            addGap(a, b, s.reason == GapReason::None ? GapReason::NoRecord : s.reason, s.text);
        cursor = b;
        if (cursor >= toMs)
            break;
    }
    if (cursor < toMs)
        addGap(cursor, toMs, GapReason::NoRecord, QString());
    return plan;
}

ClipExportRequest ClipExporter::requestForFolder(const QString &folder, const QString &station,
                                                 const QDateTime &from, const QDateTime &to,
                                                 const QString &outPath, const QDateTime &now)
{
    ClipExportRequest request;
    request.station = station;
    request.folder = folder;
    request.from = from;
    request.to = to;
    request.outPath = outPath;
    request.exportedAt = now;
    QFile index(QDir(folder).filePath(QStringLiteral("records.json")));
    // If the index cannot be opened the records stay empty. The export can still go on: run() then
    // looks for the files in the folder and treats them as having no catalogued hash.
    if (index.open(QIODevice::ReadOnly))
        request.records = ArchiveIndex::parseRecords(index.readAll(), folder);
    // A span that is not valid leaves the coverage empty without an error here; run() makes the
    // same test and reports it.
    if (from.isValid() && to.isValid() && to > from) {
        const CoverageLedger ledger(folder);
        request.coverage = ledger.coverage(from, to, now);
        const qint64 toMs = to.toMSecsSinceEpoch();
        for (const LedgerEvent &e : CoverageLedger::readEvents(ledger.path())) {
            // insert() replaces an earlier entry, so the last event for a name counts. Events from
            // the end of the span onward are left out; one of them for the same name would
            // otherwise move the start and with it the position of every take.
            if (e.kind == LedgerEvent::Kind::File && e.utcMs < toMs)
                request.fileOpenedUtcMs.insert(QFileInfo(e.file).fileName(), e.utcMs);
        }
    }
    return request;
}

ClipExportResult ClipExporter::run(const Progress &progress, const std::atomic_bool *cancel)
{
    const ClipExportRequest &rq = m_request;
    // Relaxed order is enough, as the flag passes no other data between the threads.
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    const QString out = QFileInfo(rq.outPath).absoluteFilePath();
    const QString outName = QDir::toNativeSeparators(out);

    if (!rq.from.isValid() || !rq.to.isValid() || rq.to <= rq.from)
        return failure(Error::EndNotAfterStart, tr("The end must be after the start."));
    const qint64 fromMs = rq.from.toMSecsSinceEpoch();
    const qint64 toMs = rq.to.toMSecsSinceEpoch();

    const QString format = QFileInfo(out).suffix().toLower();
    if (format.isEmpty())
        return failure(Error::UnknownFormat,
                       tr("The name %1 says no format: give it an extension such as .wav, .flac "
                          "or .mp3.")
                           .arg(outName));
    if (m_options.ffmpegProgram.isEmpty())
        return failure(Error::NoFfmpeg,
                       tr("ffmpeg was not found; the export needs it to read the recordings."));

    // All three names are tested before any work is done, so a refusal leaves existing files as
    // they were.
    for (const QString &path : {out, manifestJsonPath(out), manifestTextPath(out)}) {
        if (!m_options.overwrite && QFileInfo::exists(path))
            return failure(Error::OutputExists,
                           tr("%1 already exists.").arg(QDir::toNativeSeparators(path)));
    }

    // The files, in clip order, and where each begins.
    QList<ClipSource> sources;
    QHash<QString, qint64> fileStartMs;
    QHash<QString, SourceFormat> formats;
    // Collects each file once, at its first segment within the span. The conditions match those by
    // which plan() makes a take, so every recorded piece finds its source later on.
    for (const CoverageSegment &s : rq.coverage) {
        if (!isRecordedKind(s) || s.toMs <= fromMs || s.fromMs >= toMs ||
            fileStartMs.contains(s.file))
            continue;
        ClipSource source;
        source.fileName = s.file;
        const auto record = std::find_if(rq.records.cbegin(), rq.records.cend(),
                                         [&](const RecordInfo &r) { return r.fileName == s.file; });
        source.path = record != rq.records.cend() ? record->path : QDir(rq.folder).filePath(s.file);
        if (record != rq.records.cend())
            source.catalogueSha256 = record->sha256;
        // The ledger's moment of opening comes first, then the record, then the file name. All
        // takes are positioned from this: a start wrong by one second shifts the sound by 48000
        // frames at 48000 Hz. With none of the three the export stops rather than guess.
        qint64 startMs = rq.fileOpenedUtcMs.value(s.file, -1);
        if (startMs < 0 && record != rq.records.cend() && record->start.isValid())
            startMs = record->start.toMSecsSinceEpoch();
        if (startMs < 0) {
            const QDateTime guessed = ArchiveIndex::guessStartFromName(s.file, QDateTime());
            if (guessed.isValid())
                startMs = guessed.toMSecsSinceEpoch();
        }
        if (startMs < 0)
            return failure(Error::SourceUnreadable,
                           tr("The start of the recording %1 is unknown.").arg(s.file));
        fileStartMs.insert(s.file, startMs);
        source.fileStart = QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC);
        sources.append(source);
    }
    if (sources.isEmpty())
        return failure(
            Error::NothingRecorded,
            tr("Nothing was recorded from %1 to %2.").arg(localText(fromMs), localText(toMs)));

    ClipExportProgress state;
    for (ClipSource &source : sources) {
        const QFileInfo info(source.path);
        if (!info.isFile())
            return failure(
                Error::SourceMissing,
                tr("The recording %1 is missing.").arg(QDir::toNativeSeparators(source.path)));
        // The size at this moment feeds the progress total. takeHash() later replaces it with the
        // number of bytes that were really hashed.
        source.bytes = info.size();
        state.bytesToHash += source.bytes;
        const SourceFormat f =
            probe(m_options.ffmpegProgram, source.path, m_options.processTimeoutMs);
        if (!f.ok())
            return failure(
                Error::SourceUnreadable,
                tr("Cannot read the format of %1.").arg(QDir::toNativeSeparators(source.path)));
        source.sampleRate = f.sampleRate;
        source.channels = f.channels;
        formats.insert(source.fileName, f);
    }

    Result result;
    result.outPath = out;
    result.format = format;
    // Without a wish in the options the first source sets the clip's format. Sources of that same
    // format can be read directly if they are 16-bit WAV; the others are converted by ffmpeg and
    // named in the warnings.
    result.sampleRate =
        m_options.sampleRate > 0 ? m_options.sampleRate : sources.first().sampleRate;
    result.channels = m_options.channels > 0 ? m_options.channels : sources.first().channels;
    const AudioFormat audio{result.sampleRate, result.channels};
    const int frameBytes = 2 * audio.channels;
    state.bytesPerFrame = frameBytes;

    const ClipPlan plan =
        ClipExporter::plan(rq.coverage, fromMs, toMs, audio.sampleRate, fileStartMs);
    result.frames = plan.frames;
    state.framesTotal = plan.frames;
    // Known from the plan alone, so a clip too long for the format is refused before any source is
    // hashed.
    if (format == QLatin1String("wav") && plan.frames * frameBytes > WavEncoder::kMaxDataBytes)
        return failure(Error::TooLong, tr("The clip is too long for a WAV file; choose FLAC or "
                                          "another format."));

    std::unique_ptr<Sink> sink;
    if (format == QLatin1String("wav")) {
        sink = std::make_unique<EncoderSink>(
            std::make_unique<WavEncoder>(WavEncoder::kMaxDataBytes, 0));
    } else if (format == QLatin1String("flac") && FlacEncoder::isSupported()) {
        // A clip is written once and handed over: a fast level (the same audio), and the frames
        // go to the file a megabyte at a time rather than one write each.
        FlacEncoder::Options flac;
        flac.compressionLevel = 1;
        flac.bufferBytes = 1024 * 1024;
        sink = std::make_unique<EncoderSink>(std::make_unique<FlacEncoder>(flac));
    } else {
        QStringList codecArgs;
        const Codec codec = codecFromText(format);
        // The codec is named only when its own text is the very extension asked for. In other
        // cases ffmpeg chooses by the file name, which lets extensions through that the program
        // has no codec for.
        if (codecInfo(codec).text == format && !codecInfo(codec).ffmpegCodec.isEmpty())
            codecArgs << QStringLiteral("-c:a") << QString(codecInfo(codec).ffmpegCodec);
        if (m_options.bitrateKbps > 0)
            codecArgs << QStringLiteral("-b:a")
                      << QString::number(m_options.bitrateKbps) + QLatin1Char('k');
        sink = std::make_unique<FfmpegSink>(m_options.ffmpegProgram, codecArgs,
                                            m_options.processTimeoutMs);
    }

    // Whether the clip can go there at all, before the sources are read.
    {
        // Opened for appending so that an existing clip is not emptied by the test. A file that
        // the test itself created is removed again, since an export that stops during hashing
        // should leave nothing behind.
        const bool existed = QFileInfo::exists(out);
        QFile probeFile(out);
        if (!probeFile.open(QIODevice::WriteOnly | QIODevice::Append))
            return failure(Error::OutputUnwritable,
                           tr("Cannot write %1: %2").arg(outName, probeFile.errorString()));
        probeFile.close();
        if (!existed)
            QFile::remove(out);
    }

    // Progress goes out at most every block.
    const auto report = [&] {
        if (progress)
            progress(state);
    };
    report();
    TakeReader reader;
    reader.program = m_options.ffmpegProgram;
    reader.timeoutMs = m_options.processTimeoutMs;
    reader.format = audio;
    reader.cancel = cancel;
    // A file of the clip's own PCM taken in one piece is hashed as it is read for the clip;
    // every other file before.
    QSet<QString> hashedInRead;
    for (const ClipSource &source : std::as_const(sources)) {
        // The read that hashes goes through the whole file and passes on one take. With two takes
        // that would mean two full passes, so such a file is hashed beforehand and each take then
        // read by seeking.
        const auto takes =
            std::count_if(plan.pieces.cbegin(), plan.pieces.cend(), [&](const ClipPlan::Piece &p) {
                return p.recorded && p.fileName == source.fileName;
            });
        if (takes == 1 && reader.direct(formats.value(source.fileName)))
            hashedInRead.insert(source.fileName);
    }
    QStringList changed;
    const auto takeHash = [&](ClipSource &source, const QString &sha256, qint64 bytes) {
        source.sha256 = sha256;
        source.bytes = bytes;
        // A file without a catalogued hash cannot count as changed; there is nothing to compare
        // with.
        source.changed =
            !source.catalogueSha256.isEmpty() && source.catalogueSha256 != source.sha256;
        if (source.changed)
            changed << source.fileName;
    };
    const auto hashFile = [&](ClipSource &source) {
        const archivehash::Result hash = archivehash::hashFile(source.path, cancel, [&](qint64 n) {
            state.bytesHashed += n;
            report();
        });
        // The error text is lent to reader.error, where both callers of this lambda look for it.
        // After a cancel it is left alone, and the callers ask cancelled() first.
        if (hash.ok())
            takeHash(source, hash.sha256, hash.bytes);
        else if (!cancelled())
            reader.error = hash.error;
        return hash.ok();
    };
    const auto changedText = [&] {
        return tr("A recording has changed since it was catalogued (its SHA-256 differs): %1")
            .arg(changed.join(QStringLiteral(", ")));
    };
    for (ClipSource &source : sources) {
        if (hashedInRead.contains(source.fileName))
            continue;
        if (!hashFile(source)) {
            if (cancelled())
                return failure(Error::Cancelled, tr("The export was cancelled."));
            return failure(
                Error::SourceUnreadable,
                tr("Cannot read %1: %2").arg(QDir::toNativeSeparators(source.path), reader.error));
        }
    }
    // Covers the sources hashed so far. Those hashed during the read are checked after their take,
    // as their hash is complete only then.
    if (!changed.isEmpty() && !m_options.allowChangedSources)
        return failure(Error::SourceChanged, changedText());
    for (const ClipSource &source : std::as_const(sources)) {
        if (source.sampleRate != audio.sampleRate || source.channels != audio.channels)
            result.warnings << tr("%1 was converted from %2 Hz and %3 channels.")
                                   .arg(source.fileName)
                                   .arg(source.sampleRate)
                                   .arg(source.channels);
    }

    // From here on a failure takes the partial clip away.
    const auto abandon = [&](Error error, const QString &text) {
        // The sink goes first, so that the encoder is closed or ffmpeg has ended before the file
        // is removed; Windows will not delete an open file. The message is built from the sink
        // before this call and must stay so, as the sink no longer exists afterwards.
        sink.reset();
        QFile::remove(out);
        return failure(error, text);
    };
    if (!sink->open(out, audio))
        return abandon(Error::OutputUnwritable,
                       tr("Cannot write %1: %2").arg(outName, sink->errorString()));

    bool sinkFailed = false;
    reader.onHashed = [&](qint64 n) {
        state.bytesHashed += n;
        report();
    };
    reader.out = [&](const char *data, qint64 bytes) {
        if (!sink->write(data, bytes)) {
            // The reader returns the same -1 for a refused write, a cancel and a decoding error.
            // This flag lets run() tell the first from the others.
            sinkFailed = true;
            return false;
        }
        state.framesDone += bytes / frameBytes;
        report();
        return true;
    };
    for (const ClipPlan::Piece &piece : plan.pieces) {
        if (!piece.recorded) {
            // A gap is written as silence of its full length, so a position in the clip stands for
            // the same moment whether or not sound was recorded before it.
            result.gaps.append(piece.gap);
            if (!reader.silence(piece.gap.frames * frameBytes)) {
                if (sinkFailed)
                    return abandon(Error::EncodeFailed,
                                   tr("Cannot write the clip: %1").arg(sink->errorString()));
                return abandon(Error::Cancelled, tr("The export was cancelled."));
            }
            continue;
        }
        // Always finds one: a recorded piece comes from a segment that also passed the test for
        // sources above. If those conditions are changed in one place only, this would point past
        // the end of the list.
        const auto source = std::find_if(sources.begin(), sources.end(), [&](const ClipSource &s) {
            return s.fileName == piece.fileName;
        });
        ClipTake take = piece.take;
        Sha256 hash;
        const bool hashHere = hashedInRead.contains(source->fileName);
        // Each take starts with a fresh hash and cleared counters. The pointer is taken back right
        // after the read, before the local hash goes out of scope.
        reader.hash = hashHere ? &hash : nullptr;
        reader.hashed = false;
        reader.hashedBytes = 0;
        take.shortFrames = reader.read(source->path, formats.value(piece.fileName),
                                       take.fileStartFrame, take.frames);
        reader.hash = nullptr;
        if (take.shortFrames >= 0 && hashHere) {
            if (reader.hashed) {
                takeHash(*source, QString::fromLatin1(hash.result().toHex()), reader.hashedBytes);
            } else if (!hashFile(*source)) {
                // The take lay wholly before the file and did not read it; nor could this.
                if (cancelled())
                    return abandon(Error::Cancelled, tr("The export was cancelled."));
                return abandon(Error::SourceUnreadable,
                               tr("Cannot read %1: %2")
                                   .arg(QDir::toNativeSeparators(source->path), reader.error));
            }
            // By now the take has been written to the clip, so a source that turns out to have
            // changed ends in abandon() and not in a plain failure.
            if (source->changed && !m_options.allowChangedSources)
                return abandon(Error::SourceChanged, changedText());
        }
        if (take.shortFrames < 0) {
            // The order matters: a sink that failed is reported as such even if a cancel came at
            // the same time, and reader.error is used only when neither of the two explains the
            // -1.
            if (sinkFailed)
                return abandon(Error::EncodeFailed,
                               tr("Cannot write the clip: %1").arg(sink->errorString()));
            if (cancelled())
                return abandon(Error::Cancelled, tr("The export was cancelled."));
            return abandon(Error::DecodeFailed,
                           tr("Cannot decode %1: %2")
                               .arg(QDir::toNativeSeparators(source->path), reader.error));
        }
        if (take.shortFrames > 0)
            result.warnings << tr("%1 holds less than the ledger says: %2 frames of silence "
                                  "stand in for the rest.")
                                   .arg(source->fileName)
                                   .arg(take.shortFrames);
        source->takes.append(take);
    }
    // First among the warnings, as the sources' own.
    QStringList changedWarnings;
    for (const QString &name : std::as_const(changed))
        changedWarnings
            << tr("%1 has changed since it was catalogued and was used all the same.").arg(name);
    // Names appear here only when changed sources are allowed, since otherwise the export has
    // already stopped.
    result.warnings = changedWarnings + result.warnings;
    if (!sink->finish())
        return abandon(Error::EncodeFailed,
                       tr("Cannot write the clip: %1").arg(sink->errorString()));
    // Releases the output file before it is opened again for hashing.
    sink.reset();
    // The last look at the flag. A cancel that comes later no longer stops the export, and the
    // clip and its manifests are completed.
    if (cancelled())
        return abandon(Error::Cancelled, tr("The export was cancelled."));

    // Read back from the finished file, because the hash must cover the container as it stands on
    // disk and not the PCM that was handed to the sink.
    const archivehash::Result clipHash = archivehash::hashFile(out);
    if (!clipHash.ok())
        return abandon(Error::OutputUnwritable,
                       tr("Cannot read %1: %2").arg(outName, clipHash.error));
    result.sha256 = clipHash.sha256;
    result.bytes = clipHash.bytes;
    result.sources = sources;
    result.manifestJsonPath = manifestJsonPath(out);
    result.manifestTextPath = manifestTextPath(out);

    // The manifest in both forms.
    QJsonArray sourceArray;
    for (const ClipSource &s : std::as_const(sources)) {
        QJsonArray takes;
        const qint64 startMs = s.fileStart.toMSecsSinceEpoch();
        for (const ClipTake &t : s.takes) {
            // Frames are counted at the clip's rate, even for a source with another one. Frame
            // 96000 in a clip of 48000 Hz is 2000 ms in, which is frame 88200 of a 44100 Hz file;
            // the value in milliseconds holds for both.
            takes.append(QJsonObject{
                {QStringLiteral("fileStartFrame"), t.fileStartFrame},
                {QStringLiteral("fileStartMs"),
                 double(t.fileStartFrame) * 1000.0 / audio.sampleRate},
                {QStringLiteral("frames"), t.frames},
                {QStringLiteral("clipStartFrame"), t.clipStartFrame},
                {QStringLiteral("from"), timeObject(t.fromMs)},
                {QStringLiteral("to"), timeObject(t.toMs)},
                {QStringLiteral("shortFrames"), t.shortFrames},
            });
        }
        sourceArray.append(QJsonObject{
            {QStringLiteral("file"), s.fileName},
            {QStringLiteral("sha256"), s.sha256},
            {QStringLiteral("sha256Source"), s.catalogueSha256.isEmpty()
                                                 ? QStringLiteral("computed")
                                                 : QStringLiteral("catalogue")},
            {QStringLiteral("catalogueSha256"), s.catalogueSha256},
            {QStringLiteral("changed"), s.changed},
            {QStringLiteral("bytes"), s.bytes},
            {QStringLiteral("sampleRate"), s.sampleRate},
            {QStringLiteral("channels"), s.channels},
            {QStringLiteral("fileStart"), timeObject(startMs)},
            {QStringLiteral("takes"), takes},
        });
    }
    QJsonArray gapArray;
    for (const ClipGap &g : std::as_const(result.gaps)) {
        gapArray.append(QJsonObject{
            {QStringLiteral("from"), timeObject(g.fromMs)},
            {QStringLiteral("to"), timeObject(g.toMs)},
            {QStringLiteral("clipStartFrame"), g.clipStartFrame},
            {QStringLiteral("frames"), g.frames},
            {QStringLiteral("reason"), reasonKey(g.reason)},
            {QStringLiteral("reasonText"), CoverageLedger::reasonText(g.reason)},
            {QStringLiteral("text"), g.text},
        });
    }
    // Taken once, so that both manifests give the same moment. The clock serves only when the
    // request brings no valid time.
    const qint64 exportedMs =
        (rq.exportedAt.isValid() ? rq.exportedAt : QDateTime::currentDateTime())
            .toMSecsSinceEpoch();
    const QJsonObject manifest{
        {QStringLiteral("manifest"), QStringLiteral("corvelle-clip")},
        {QStringLiteral("manifestVersion"), 1},
        {QStringLiteral("program"),
         QJsonObject{{QStringLiteral("name"), QStringLiteral("Corvelle")},
                     {QStringLiteral("version"), QString::fromLatin1(buildconfig::kVersion)}}},
        {QStringLiteral("station"), rq.station},
        {QStringLiteral("exportedAt"), timeObject(exportedMs)},
        {QStringLiteral("from"), timeObject(fromMs)},
        {QStringLiteral("to"), timeObject(toMs)},
        {QStringLiteral("clip"), QJsonObject{{QStringLiteral("file"), QFileInfo(out).fileName()},
                                             {QStringLiteral("sha256"), result.sha256},
                                             {QStringLiteral("bytes"), result.bytes},
                                             {QStringLiteral("format"), format},
                                             {QStringLiteral("sampleRate"), audio.sampleRate},
                                             {QStringLiteral("channels"), audio.channels},
                                             {QStringLiteral("frames"), result.frames},
                                             {QStringLiteral("durationMs"), toMs - fromMs}}},
        {QStringLiteral("sources"), sourceArray},
        {QStringLiteral("gaps"), gapArray},
        {QStringLiteral("warnings"), QJsonArray::fromStringList(result.warnings)},
    };

    // The same facts for people to read, with translated texts. It is built from the same sources,
    // gaps and warnings as the JSON, so a value added to one has to be added to the other as well.
    QStringList text;
    text << tr("Clip of %1").arg(rq.station);
    text << tr("From %1 (UTC %2)").arg(localText(fromMs), utcText(fromMs));
    text << tr("To %1 (UTC %2)").arg(localText(toMs), utcText(toMs));
    text << tr("Exported %1 by Corvelle %2")
                .arg(localText(exportedMs), QString::fromLatin1(buildconfig::kVersion));
    text << QString();
    text << tr("File: %1").arg(QFileInfo(out).fileName());
    text << tr("Format: %1, %2 Hz, %3 channels, %4 frames")
                .arg(format.toUpper())
                .arg(audio.sampleRate)
                .arg(audio.channels)
                .arg(result.frames);
    text << tr("SHA-256: %1").arg(result.sha256);
    text << QString() << tr("Sources:");
    for (const ClipSource &s : std::as_const(sources)) {
        text << QStringLiteral("  %1").arg(s.fileName);
        text << QStringLiteral("    ") +
                    (s.catalogueSha256.isEmpty()
                         ? tr("SHA-256: %1 (computed for this export)").arg(s.sha256)
                         : tr("SHA-256: %1 (as catalogued)").arg(s.sha256));
        if (s.changed)
            text << QStringLiteral("    ") +
                        tr("Changed since it was catalogued; the catalogue says %1")
                            .arg(s.catalogueSha256);
        for (const ClipTake &t : s.takes) {
            text << QStringLiteral("    ") +
                        tr("%1 – %2: %3 frames from frame %4 of the file (%5 s in), at frame %6 "
                           "of the clip")
                            .arg(localText(t.fromMs), localText(t.toMs))
                            .arg(t.frames)
                            .arg(t.fileStartFrame)
                            .arg(double(t.fileStartFrame) / audio.sampleRate, 0, 'f', 3)
                            .arg(t.clipStartFrame);
        }
    }
    text << QString() << tr("Gaps, silence in the clip:");
    if (result.gaps.isEmpty())
        text << QStringLiteral("  ") + tr("None");
    for (const ClipGap &g : std::as_const(result.gaps)) {
        QString why = CoverageLedger::reasonText(g.reason);
        if (!g.text.isEmpty())
            why += QStringLiteral(": ") + g.text;
        text << QStringLiteral("  ") + tr("%1 – %2: %3 (%4 frames from frame %5 of the clip)")
                                           .arg(localText(g.fromMs), localText(g.toMs), why)
                                           .arg(g.frames)
                                           .arg(g.clipStartFrame);
    }
    if (!result.warnings.isEmpty()) {
        text << QString() << tr("Warnings:");
        for (const QString &w : std::as_const(result.warnings))
            text << QStringLiteral("  ") + w;
    }

    // QSaveFile writes to a temporary file and puts it in place on commit(), so a write that fails
    // leaves no half manifest under the final name.
    const auto save = [](const QString &path, const QByteArray &bytes, QString *error) {
        QSaveFile f(path);
        if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
            return true;
        *error = f.errorString();
        return false;
    };
    QString saveError;
    if (!save(result.manifestJsonPath, QJsonDocument(manifest).toJson(QJsonDocument::Indented),
              &saveError) ||
        !save(result.manifestTextPath, text.join(QLatin1Char('\n')).toUtf8() + '\n', &saveError)) {
        // If the text form fails the JSON has been committed already and is taken away again, then
        // abandon() removes the clip: a clip is not left without its two manifests.
        QFile::remove(result.manifestJsonPath);
        return abandon(Error::OutputUnwritable,
                       tr("Cannot write %1: %2")
                           .arg(QDir::toNativeSeparators(result.manifestJsonPath), saveError));
    }
    // The count may have fallen slightly behind, because a block that ends inside a frame is
    // counted in whole frames. The last report is brought to the full number here.
    state.framesDone = state.framesTotal;
    report();
    return result;
}

// Reads the folder's index and ledger and exports in the calling thread. It blocks until the end,
// with neither progress nor a way to cancel.
ClipExportResult exportClip(const QString &folder, const QString &station, const QDateTime &from,
                            const QDateTime &to, const QString &outPath,
                            const ClipExportOptions &options, const QDateTime &now)
{
    return ClipExporter(ClipExporter::requestForFolder(folder, station, from, to, outPath, now),
                        options)
        .run();
}

ClipExportRunner::ClipExportRunner(ArchiveIndex *index, QObject *parent)
    : QObject(parent), m_index(index), m_cancel(std::make_shared<std::atomic_bool>(false))
{
    // Registered so that the two signals can also reach receivers through queued connections,
    // which copy their arguments by type.
    qRegisterMetaType<ClipExportProgress>();
    qRegisterMetaType<ClipExportResult>();
    m_pool.setMaxThreadCount(1);
}

ClipExportRunner::~ClipExportRunner()
{
    // The flag must be set before the wait, or closing would last as long as the rest of the
    // export. The wait is needed because the worker still uses `this` to post its calls.
    m_cancel->store(true);
    // The export reaches `this` only through queued calls, which die with it.
    m_pool.waitForDone();
}

// Call it on the thread the runner lives on: m_running is cleared there by the queued call at the
// end, and this test relies on both happening on one thread.
bool ClipExportRunner::start(const ClipExportRequest &request, const ClipExportOptions &options)
{
    if (m_running)
        return false;
    m_running = true;
    // A new flag for each export, so that a cancel meant for an earlier one cannot stop this one.
    // The worker keeps its own share of it and does not touch m_cancel.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    const std::shared_ptr<std::atomic_bool> cancel = m_cancel;
    m_pool.start([this, request, options, cancel] {
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        const auto onProgress = [&](const ClipExportProgress &p) {
            // A bar needs a few updates a second.
            if (sinceSignal.elapsed() < 100)
                return;
            sinceSignal.restart();
            // The progress is copied into the call, since the exporter goes on changing its own
            // while the call waits in the queue.
            QMetaObject::invokeMethod(
                this, [this, p] { emit progress(p); }, Qt::QueuedConnection);
        };
        const ClipExportResult result =
            ClipExporter(request, options).run(onProgress, cancel.get());
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                // Cleared before finished() is emitted, so that a slot connected to it can start
                // the next export at once.
                m_running = false;
                if (result.ok()) {
                    for (const ClipSource &s : result.sources) {
                        // Only files that had no hash get one, so that later passes have something
                        // to compare with. A catalogued hash is left as it is, even if the file
                        // was found changed and used all the same.
                        if (s.catalogueSha256.isEmpty())
                            archivehash::store(m_index, s.fileName, s.sha256, s.bytes);
                    }
                }
                emit finished(result);
            },
            Qt::QueuedConnection);
    });
    return true;
}

// Only sets the flag and returns. The export notices it at its next block, and finished() still
// comes, normally with the error Cancelled. With no export running the flag is an old one, which
// the next start() replaces.
void ClipExportRunner::cancel()
{
    m_cancel->store(true);
}
