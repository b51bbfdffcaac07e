// Set to German, the program writes its numbers, dates and units as German does, as its words
// are: the archive's date column, the panel's disk reserve, decibels in the settings and in the
// silence mail. What it stores stays as it was.
#include <QDoubleSpinBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/appsettings.h"
#include "app/translations.h"
#include "archive/archiveindex.h"
#include "archive/archivemodel.h"
#include "panel/vfdpanel.h"
#include "recording/recorder.h"
#include "smtpfixture.h"
#include "standincapture.h"
#include "testhome.h"
#include "testsignals.h"
#include "ui/mainwindow.h"
#include "ui/settingsdialog.h"
#include "windowtest.h"

class LocaleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void archiveDateColumn();
    void panelDiskText();
    void decibelsInTheSettings();
    void decibelsInTheSilenceMail();

private:
    void makeWindow(std::optional<qint64> availableBytes = std::nullopt);

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    const QDateTime m_now{QDate(2024, 3, 5), QTime(0, 30)};
};

void LocaleTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useTestHome(m_home);
    // As the program starts: the language setting, then its catalogues.
    AppSettings::instance()->language = QStringLiteral("de");
    const translations::Installed installed =
        translations::install(qApp, translations::localeFor(AppSettings::instance()->language));
    QVERIFY(installed.program);
}

void LocaleTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    useWindowTestSettings(m_dir->filePath(QStringLiteral("rec")));
}

void LocaleTest::cleanup()
{
    m_window.reset();
}

void LocaleTest::makeWindow(std::optional<qint64> availableBytes)
{
    MainWindow::Options options;
    const QDateTime now = m_now;
    options.clock = [now] { return now; };
    options.recorder.createCapture = [] { return new StandInCapture; };
    options.trayAvailable = [] { return false; };
    options.panelTiming.runTimers = false;
    options.availableBytes = [availableBytes](const QString &) { return availableBytes; };
    m_window = std::make_unique<MainWindow>(options);
}

void LocaleTest::archiveDateColumn()
{
    const QString folder = m_dir->path();
    QVERIFY(writeWav(folder + QStringLiteral("/20240304-200000.wav"),
                     sineWave(8000, 8000, 440, 3000, 1), 8000, 1));
    const QDateTime now = m_now;
    ArchiveIndex index(nullptr, [now] { return now; });
    index.setFolder(folder);
    QCOMPARE(index.records().size(), 1);
    ArchiveModel model(&index);

    QCOMPARE(model.index(0, ArchiveModel::DateColumn).data().toString(),
             QStringLiteral("04.03.24"));
    QCOMPARE(model.index(0, ArchiveModel::StartedColumn).data().toString(),
             QStringLiteral("20:00"));
    QCOMPARE(model.headerData(ArchiveModel::DateColumn, Qt::Horizontal).toString(),
             QStringLiteral("Datum"));
    // The catalogue keeps its start in the one form every language reads.
    index.save();
    QFile catalogue(index.indexPath());
    QVERIFY(catalogue.open(QIODevice::ReadOnly));
    QVERIFY(catalogue.readAll().contains("\"2024-03-04T20:00:00"));
}

void LocaleTest::panelDiskText()
{
    // WAV, 44.1 kHz stereo: 176400 bytes a second, for 114 days, 4 hours and a minute.
    const qint64 rate = AppSettings::instance()->recordingConfig().estimatedBytesPerSecond();
    QCOMPARE(rate, qint64(176400));
    makeWindow(rate * (114 * 86400 + 4 * 3600 + 60));
    QCOMPARE(m_window->findChild<VfdPanel *>()->diskCaption(), QStringLiteral("PLATTE 114T 4S"));
}

void LocaleTest::decibelsInTheSettings()
{
    AppSettings *s = AppSettings::instance();
    s->inputGainDb = -3.5;
    s->thresholdDb = -60.5;
    SettingsDialog dialog;
    QCOMPARE(dialog.findChild<QDoubleSpinBox *>(QStringLiteral("gainSpin"))->text(),
             QStringLiteral("-3,5 dB"));
    QCOMPARE(dialog.findChild<QDoubleSpinBox *>(QStringLiteral("thresholdSpin"))->text(),
             QStringLiteral("-60,5 dB"));
}

void LocaleTest::decibelsInTheSilenceMail()
{
    SmtpFixture smtp;
    QString error;
    QVERIFY2(smtp.start(SmtpFixture::Tls::None, QString(), QString(), &error), qPrintable(error));
    AppSettings *s = AppSettings::instance();
    s->silenceNotify = true;
    s->smtpHost = SmtpFixture::host();
    s->smtpPort = smtp.port();
    s->tls = false;
    s->email = QStringLiteral("ops@example.org");
    s->from = QStringLiteral("logger@example.org");
    s->thresholdDb = -60.5;
    makeWindow();

    emit m_window->findChild<Recorder *>()->silenceDetected(10);

    QVERIFY(smtp.waitForMessages(1));
    const QString body = QString::fromUtf8(smtp.messages().constFirst().body());
    QVERIFY2(body.contains(QStringLiteral("Schwelle: -60,5 dB f\u00fcr 10 Sekunden")),
             qPrintable(body));
    // The time stays in the form a program reads.
    QVERIFY2(body.contains(QStringLiteral("Zeit: 2024-03-05T00:30:00")), qPrintable(body));
    s->silenceNotify = false;
}

QTEST_MAIN(LocaleTest)
#include "tst_locale.moc"
