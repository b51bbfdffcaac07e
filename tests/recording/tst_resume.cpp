// The recording comes back by itself after the sound server restarts or the device is unplugged
// and plugged in again: real recorders on real private sound servers, through the recorder's
// retry ladder, by hand and in automatic mode. Every case runs at the same time, each on a server
// of its own, so the whole table takes one outage's time; the rows then read their results.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/appsettings.h"
#include "capture/loopbackcapture.h"
#include "capture/qtaudiocapture.h"
#include "pulsefixture.h"
#include "recording/recorder.h"
#include "scheduling/schedulecontroller.h"
#include "testsignals.h"

namespace {

constexpr int kRate = 44100;
// The device or server is away this long: well past the ladder's first three attempts (at once,
// 1 s, 3 s) and past the 3 s after which the multimedia library's engine stops trying to
// reconnect. The next attempt comes 8 s after the fault, about 2 s after the return.
constexpr int kOutageMs = 6000;
constexpr int kResumeLimitMs = 5000;
// A sample louder than this is the tone, not silence or the noise floor of a conversion.
constexpr int kAudible = 1000;

enum class Source { Input, Loopback };
enum class Event { ServerRestart, Unplug };
enum class Mode { Manual, Automatic };

bool audible(const QByteArray &pcm)
{
    const auto *s = reinterpret_cast<const qint16 *>(pcm.constData());
    for (qsizetype i = 0; i < pcm.size() / 2; ++i)
        if (qAbs(int(qFromLittleEndian(s[i]))) > kAudible)
            return true;
    return false;
}

// The audio of a WAV file the recorder wrote (44-byte header).
QByteArray wavAudio(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll().mid(44);
}

// One case of the table: its own server, recorder and player, and what it saw.
class Case : public QObject
{
    Q_OBJECT

public:
    Case(Source source, Event event, Mode mode, const QString &tone, const QElapsedTimer &clock)
        : source(source), event(event), mode(mode), tone(tone), clock(clock)
    {
    }

    ~Case() override
    {
        stopPlayer();
        controller.reset();
        recorder.reset();
    }

    bool setUp(QString *error)
    {
        if (!fixture.start(error, PulseFixture::ChildrenOnly))
            return false;
        if (source == Source::Loopback) {
            outModule = fixture.addSink(QStringLiteral("ci_out"), QStringLiteral("CI_Out"));
            if (outModule.isEmpty()) {
                *error = QStringLiteral("no second sink");
                return false;
            }
        }
        Recorder::Options options;
        options.createCapture = [this] { return makeCapture(); };
        const AppSettings *s = AppSettings::instance();
        recorder =
            std::make_unique<Recorder>(nullptr, s->recordingConfig(), s->captureConfig(), options);
        connect(recorder.get(), &Recorder::errorOccurred, this,
                [this](const QString &text) { errors << text; });
        connect(recorder.get(), &Recorder::fileStarted, this, [this](const QString &path) {
            files.append({clock.elapsed(), path});
        });
        startPlayer();
        if (mode == Mode::Manual) {
            recorder->start();
        } else {
            controller = std::make_unique<ScheduleController>(
                recorder.get(), AppSettings::instance()->scheduleConfig());
            controller->refresh();
        }
        return true;
    }

    // The device or the server goes.
    void leave()
    {
        eventMs = clock.elapsed();
        if (event == Event::ServerRestart)
            fixture.kill();
        else if (source == Source::Input)
            ok = fixture.unplugMic() && ok;
        else
            ok = fixture.unloadModule(outModule) && ok;
    }

    // And comes back.
    void comeBack()
    {
        QString error;
        if (event == Event::ServerRestart) {
            ok = fixture.revive(&error) && ok;
            if (source == Source::Loopback)
                outModule = fixture.addSink(QStringLiteral("ci_out"), QStringLiteral("CI_Out"));
        } else if (source == Source::Input) {
            ok = fixture.replugMic() && ok;
        } else {
            outModule = fixture.addSink(QStringLiteral("ci_out"), QStringLiteral("CI_Out"));
        }
        if (source == Source::Loopback)
            ok = !outModule.isEmpty() && ok;
        backMs = clock.elapsed();
        // The player died with its server, or followed its sink elsewhere.
        stopPlayer();
        startPlayer();
    }

    bool resumed() const { return resumedMs >= 0; }

    void finish()
    {
        stopPlayer();
        if (controller)
            controller->setAutoMode(false);
        if (recorder)
            recorder->stop();
    }

    const Source source;
    const Event event;
    const Mode mode;
    PulseFixture fixture;
    bool ok = true;
    qint64 firstAudioMs = -1;
    qint64 eventMs = -1;
    qint64 backMs = -1;
    qint64 resumedMs = -1; // first audio of an attempt made after the return
    // Audio heard while the device or the server was away: from something else.
    qint64 strayAudioMs = -1;
    QStringList errors;
    QVector<QPair<qint64, QString>> files; // when each file began, and its path

private:
    AudioCapture *makeCapture()
    {
        const qint64 madeMs = clock.elapsed();
        AudioCapture *capture = nullptr;
        if (source == Source::Input)
            capture = new QtAudioCapture(PulseFixture::sourceName().toUtf8(),
                                         PulseFixture::sourceDescription(), {fixture.address()});
        else
            capture = new LoopbackCapture(QByteArrayLiteral("ci_out"), QStringLiteral("CI_Out"),
                                          {fixture.address()});
        connect(capture, &AudioCapture::dataReady, this, [this, madeMs](const QByteArray &pcm) {
            if (!audible(pcm))
                return;
            const qint64 now = clock.elapsed();
            if (firstAudioMs < 0)
                firstAudioMs = now;
            // While it is away: from a source started in that time, or from one of before
            // that goes on (allowing for what was already on its way).
            const bool away = eventMs >= 0 && (backMs < 0 || now < backMs);
            const bool startedAway = madeMs >= eventMs && eventMs >= 0 && backMs < 0;
            if (away && (startedAway || now > eventMs + 2000) && strayAudioMs < 0)
                strayAudioMs = now;
            if (backMs >= 0 && madeMs >= backMs && resumedMs < 0)
                resumedMs = now;
        });
        return capture;
    }

    void startPlayer()
    {
        player = fixture.play(
            tone, source == Source::Input ? PulseFixture::sinkName() : QStringLiteral("ci_out"),
            100);
    }

    void stopPlayer()
    {
        if (!player)
            return;
        player->kill();
        player->waitForFinished(3000);
        player.reset();
    }

    const QString tone;
    const QElapsedTimer &clock;
    QString outModule;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<ScheduleController> controller;
    std::unique_ptr<QProcess> player;
};

QString rowName(Source source, Event event, Mode mode)
{
    return QStringLiteral("%1, %2, %3")
        .arg(source == Source::Input ? QStringLiteral("input device") : QStringLiteral("loopback"),
             event == Event::ServerRestart ? QStringLiteral("server restarted")
                                           : QStringLiteral("device unplugged"),
             mode == Mode::Manual ? QStringLiteral("manual") : QStringLiteral("automatic"));
}

} // namespace

class ResumeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void resumes_data();
    void resumes();

private:
    QTemporaryDir dir;
    QElapsedTimer clock;
    QMap<QString, std::shared_ptr<Case>> cases;
};

void ResumeTest::initTestCase()
{
    QVERIFY(dir.isValid());
    AppSettings *s = AppSettings::instance();
    s->codec = Codec::Wav;
    s->sampleRate = kRate;
    s->channels = 2;
    s->inputGainDb = 0.0;
    s->softLimit = false;
    s->folder = dir.filePath(QStringLiteral("rec"));
    s->splitMinutes = 60;
    s->autoMode = true;
    Schedule always;
    always.fill();
    s->schedule = always;
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    QVERIFY(writeWav(tone, sineWave(60 * kRate, kRate, 440, 8000), kRate, 2));

    clock.start();
    for (Source source : {Source::Input, Source::Loopback})
        for (Event event : {Event::ServerRestart, Event::Unplug})
            for (Mode mode : {Mode::Manual, Mode::Automatic}) {
                auto c = std::make_shared<Case>(source, event, mode, tone, clock);
                QString error;
                QVERIFY2(c->setUp(&error), qPrintable(error));
                cases.insert(rowName(source, event, mode), c);
            }
    const auto all = [this](const std::function<bool(const Case &)> &test) {
        for (const auto &c : std::as_const(cases))
            if (!test(*c))
                return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(all([](const Case &c) { return c.firstAudioMs >= 0; }), 10000);

    for (const auto &c : std::as_const(cases))
        c->leave();
    // The outage itself, not a wait for a state: everything is away for this long.
    QTest::qWait(kOutageMs);
    for (const auto &c : std::as_const(cases))
        c->comeBack();
    QTRY_VERIFY_WITH_TIMEOUT(all([](const Case &c) { return c.resumed(); }), 3 * kResumeLimitMs);
    // Let the new files take some audio before they are closed.
    QTest::qWait(500);
    for (const auto &c : std::as_const(cases))
        c->finish();
}

void ResumeTest::cleanupTestCase()
{
    cases.clear();
}

void ResumeTest::resumes_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("firstError");

    const QString lost = QStringLiteral("The connection to the sound server was lost.");
    const QString loopbackLost = QStringLiteral(
        "Loopback capture ended because the connection to the sound server was lost.");
    const QString micGone =
        QStringLiteral("The input device CI_Virtual_Mic is no longer available.");
    const QString sinkGone = QStringLiteral(
        "Loopback capture ended because the playback device is no longer available.");
    for (Mode mode : {Mode::Manual, Mode::Automatic}) {
        const auto row = [mode](Source source, Event event) -> QTestData & {
            return QTest::newRow(qPrintable(rowName(source, event, mode)))
                   << int(source) << int(event) << int(mode);
        };
        row(Source::Input, Event::ServerRestart) << lost;
        row(Source::Input, Event::Unplug) << micGone;
        row(Source::Loopback, Event::ServerRestart) << loopbackLost;
        row(Source::Loopback, Event::Unplug) << sinkGone;
    }
}

void ResumeTest::resumes()
{
    QFETCH(QString, firstError);
    const std::shared_ptr<Case> c = cases.value(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(c);
    QVERIFY(c->ok);
    qDebug() << "first audio" << c->firstAudioMs << "ms, away at" << c->eventMs << "ms, back at"
             << c->backMs << "ms, resumed" << (c->resumedMs - c->backMs) << "ms after the return";

    QVERIFY2(!c->errors.isEmpty(), "the loss went unreported");
    QCOMPARE(c->errors.first(), firstError);
    // While it was away, nothing else was recorded in its place.
    QVERIFY2(c->strayAudioMs < 0,
             qPrintable(QStringLiteral("audio at %1 ms").arg(c->strayAudioMs)));
    QVERIFY2(c->resumed(), qPrintable(c->errors.join(QLatin1Char('\n'))));
    QVERIFY2(c->resumedMs - c->backMs <= kResumeLimitMs,
             qPrintable(QString::number(c->resumedMs - c->backMs)));

    // A new file, begun after the return, holds the audio.
    QVERIFY(c->files.size() >= 2);
    const auto &last = c->files.last();
    QVERIFY(last.first >= c->backMs);
    QVERIFY(last.second != c->files.first().second);
    const QByteArray audio = wavAudio(last.second);
    QVERIFY2(audio.size() >= kRate * 4 / 5, qPrintable(QString::number(audio.size())));
    QVERIFY(audible(audio));
}

QTEST_GUILESS_MAIN(ResumeTest)
#include "tst_resume.moc"
