/*
 * Checks which writer is chosen for a codec, where the ffmpeg program is looked for, and what a
 * writer does when its library was not built in. The choice depends on the build: a native writer
 * takes its codec when its library is there, otherwise ffmpeg is used if a program is given, and
 * WAV is the last resort. The tests therefore ask each writer whether it is supported before
 * deciding what to expect. The lookup is tested first in a temporary directory with fake programs
 * and then against the system, which must have ffmpeg installed.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "encoding/encoder.h"
#include "encoding/ffmpegencoder.h"
#include "encoding/ffmpegprogram.h"
#include "encoding/flacencoder.h"
#include "encoding/lameencoder.h"
#include "encoding/opusencoder.h"
#include "encoding/vorbisencoder.h"
#include "encoding/wavencoder.h"

class EncoderFactoryTest : public QObject
{
    Q_OBJECT

private slots:
    void create_data();
    void create();
    void findFfmpeg_data();
    void findFfmpeg();
    void processWideLookup();
    void nativeWritersWithoutLibrary();
};

// The last four columns describe the result without a native writer; create() returns before
// reading them when the build has one for that codec.
void EncoderFactoryTest::create_data()
{
    // The codec is a plain number, cast to Codec in the test, so these rows also pin the numeric
    // values of the enumeration.
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<bool>("ffmpeg");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("audioCodec"); // empty: a WAV writer
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("bitrateArg"); // empty: no "-b:a"

    const QString none;
    QTest::newRow("mp3") << 0 << 128 << true << "mp3"
                         << "libmp3lame"
                         << "mp3"
                         << "128k";
    // Bit rate 0 means that none is asked for, so the encoder's own default applies and no
    // argument may appear.
    QTest::newRow("mp3, bit rate 0") << 0 << 0 << true << "mp3"
                                     << "libmp3lame"
                                     << "mp3" << none;
    QTest::newRow("ogg") << 1 << 96 << true << "ogg"
                         << "libvorbis"
                         << "ogg"
                         << "96k";
    QTest::newRow("wav") << 2 << 128 << true << "wav" << none << none << none;
    // FLAC is lossless: a bit rate of 320 in the options must not reach the command line.
    QTest::newRow("flac, bit rate set") << 3 << 320 << true << "flac"
                                        << "flac"
                                        << "flac" << none;
    // Container and extension differ here: "ipod" is ffmpeg's name for the muxer, while the file
    // is called m4a.
    QTest::newRow("aac") << 4 << 64 << true << "m4a"
                         << "aac"
                         << "ipod"
                         << "64k";
    // Opus has no ffmpeg path: without its library it is WAV, ffmpeg or not.
    QTest::newRow("opus") << 5 << 48 << true << "wav" << none << none << none;
    // With no program given, all six codecs fall back to WAV unless a native writer steps in.
    for (int codec : {0, 1, 2, 3, 4, 5})
        QTest::addRow("codec %d without ffmpeg", codec)
            << codec << 128 << false << "wav" << none << none << none;
}

void EncoderFactoryTest::create()
{
    QFETCH(int, codec);
    QFETCH(int, bitrate);
    QFETCH(bool, ffmpeg);
    QFETCH(QString, extension);
    QFETCH(QString, audioCodec);
    QFETCH(QString, container);
    QFETCH(QString, bitrateArg);

    // This path need not exist: the test creates the encoder and reads its arguments but never
    // opens it. An empty string stands for a system without ffmpeg.
    const QString program = ffmpeg ? QStringLiteral("/opt/tools/ffmpeg") : QString();
    EncoderOptions options;
    options.codec = Codec(codec);
    options.bitrate = bitrate;
    std::unique_ptr<Encoder> encoder(Encoder::create(options, program));
    QVERIFY(encoder);
    // A writer built in takes its codec, with or without ffmpeg.
    if (Codec(codec) == Codec::Mp3 && LameEncoder::isSupported()) {
        QVERIFY(dynamic_cast<LameEncoder *>(encoder.get()));
        // The cast is sound because the line above has returned on any other type. The bit rate
        // arrives unchanged, 0 included.
        QCOMPARE(static_cast<LameEncoder *>(encoder.get())->bitrateKbps(), bitrate);
        return;
    }
    if (Codec(codec) == Codec::Flac && FlacEncoder::isSupported()) {
        QVERIFY(dynamic_cast<FlacEncoder *>(encoder.get()));
        return;
    }
    if (Codec(codec) == Codec::Ogg && VorbisEncoder::isSupported()) {
        QVERIFY(dynamic_cast<VorbisEncoder *>(encoder.get()));
        return;
    }
    if (Codec(codec) == Codec::Opus && OpusEncoder::isSupported()) {
        QVERIFY(dynamic_cast<OpusEncoder *>(encoder.get()));
        QCOMPARE(encoder->fileExtension(), QStringLiteral("opus"));
        QCOMPARE(static_cast<OpusEncoder *>(encoder.get())->bitrateKbps(), bitrate);
        return;
    }
    QCOMPARE(encoder->fileExtension(), extension);
    // WAV (2) and Opus (5) are the codecs that do not need ffmpeg, Opus because it has no ffmpeg
    // path at all.
    QCOMPARE(Encoder::needsFfmpeg(Codec(codec)),
             codec == 0 || codec == 1 || codec == 3 || codec == 4);

    // Null for any other writer, so it is checked only after the WAV case has returned.
    auto *ff = dynamic_cast<FfmpegEncoder *>(encoder.get());
    if (audioCodec.isEmpty()) {
        QVERIFY(dynamic_cast<WavEncoder *>(encoder.get()));
        return;
    }
    QVERIFY(ff);
    QCOMPARE(ff->audioCodec(), audioCodec);
    QCOMPARE(ff->container(), container);
    QCOMPARE(ff->program(), program);
    const QStringList args = ff->arguments(QStringLiteral("/rec/x"), AudioFormat());
    const int at = args.indexOf(QStringLiteral("-b:a"));
    if (bitrateArg.isEmpty()) {
        QCOMPARE(at, -1);
    } else {
        QVERIFY(at >= 0);
        // value() gives an empty string past the end of the list, so a trailing "-b:a" without its
        // number fails the comparison instead of asserting.
        QCOMPARE(args.value(at + 1), bitrateArg);
    }
}

void EncoderFactoryTest::findFfmpeg_data()
{
    QTest::addColumn<QString>("besideApp"); // "exe", "plain" (not executable) or none
    QTest::addColumn<bool>("onPath");
    QTest::addColumn<QString>("expected"); // "app", "path" or none

    QTest::newRow("both: beside the application wins") << "exe" << true << "app";
    QTest::newRow("only beside the application") << "exe" << false << "app";
    QTest::newRow("only on the search path") << "" << true << "path";
    QTest::newRow("beside but not executable") << "plain" << true << "path";
    QTest::newRow("nowhere") << "" << false << "";
}

// Builds an application directory and a search directory under a temporary root, places the fake
// programs the row asks for, and compares the path found.
void EncoderFactoryTest::findFfmpeg()
{
    QFETCH(QString, besideApp);
    QFETCH(bool, onPath);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir root(dir.path());
    QVERIFY(root.mkdir(QStringLiteral("app")) && root.mkdir(QStringLiteral("bin")));
    const QString appDir = root.filePath(QStringLiteral("app"));
    const QString binDir = root.filePath(QStringLiteral("bin"));
    // Returns false on any failure, so a broken setup is not mistaken for a wrong lookup. Without
    // `executable` the new file keeps its default permissions, which carry no execute bit.
    auto place = [](const QString &file, bool executable) {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n") != 10)
            return false;
        f.close();
        return !executable || f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner);
    };
    const QString appProgram = QDir(appDir).filePath(QStringLiteral("ffmpeg"));
    const QString pathProgram = QDir(binDir).filePath(QStringLiteral("ffmpeg"));
    if (!besideApp.isEmpty())
        QVERIFY(place(appProgram, besideApp == QLatin1String("exe")));
    if (onPath)
        QVERIFY(place(pathProgram, true));

    const QString want = expected == QLatin1String("app")    ? appProgram
                         : expected == QLatin1String("path") ? pathProgram
                                                             : QString();
    // The search directories are passed in, which keeps an ffmpeg installed on the machine out of
    // the result.
    QCOMPARE(ffmpegprogram::find(appDir, {binDir}), want);
}

void EncoderFactoryTest::processWideLookup()
{
    // Nothing beside the test program, so the system's ffmpeg is found on the search path.
    QCOMPARE(ffmpegprogram::path(), QStandardPaths::findExecutable(QStringLiteral("ffmpeg")));
    QVERIFY(ffmpegprogram::available());
    EncoderOptions options;
    options.codec = Codec::Mp3;
    std::unique_ptr<Encoder> encoder(Encoder::create(options));
    // Holds for the native MP3 writer and for ffmpeg alike; "wav" here would mean that the default
    // program lookup had come up empty.
    QCOMPARE(encoder->fileExtension(), QStringLiteral("mp3"));
}

void EncoderFactoryTest::nativeWritersWithoutLibrary()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x"));
    LameEncoder lame(128);
    VorbisEncoder vorbis(3);
    OpusEncoder opus(64);
    // Each writer whose library this build lacks says so and leaves no file.
    const struct
    {
        // Points to the writers on the stack above; the table owns nothing.
        Encoder *writer;
        bool builtIn;
        const char *message;
    } writers[] = {
        {&lame, LameEncoder::isSupported(), "This build was compiled without LAME support."},
        {&vorbis, VorbisEncoder::isSupported(),
         "This build was compiled without Ogg Vorbis support."},
        {&opus, OpusEncoder::isSupported(), "This build was compiled without Opus support."},
    };
    // Counts the writers actually tested, so that a build with all three libraries reports a skip
    // instead of a pass that checked nothing.
    int stubs = 0;
    for (const auto &w : writers) {
        if (w.builtIn)
            continue;
        ++stubs;
        QVERIFY(!w.writer->open(path, AudioFormat()));
        QCOMPARE(w.writer->errorString(), QString::fromLatin1(w.message));
        // Writing after a failed open must be refused too, and must not create the file. Four
        // bytes are one 16-bit stereo frame.
        QVERIFY(!w.writer->write(QByteArray(4, '\0')));
        QVERIFY(!w.writer->isOpen());
        QVERIFY(!QFile::exists(path));
    }
    if (stubs == 0)
        QSKIP("This build has every native writer's library.");
}

QTEST_GUILESS_MAIN(EncoderFactoryTest)
#include "tst_encoderfactory.moc"
