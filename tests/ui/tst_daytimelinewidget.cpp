// The day's timeline drawn for a folder written through the real ledger: colours where the
// ledger puts recordings and gaps, the hover texts, and the moment a click gives. Offscreen.
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "app/theme.h"
#include "testday.h"
#include "ui/daytimelinewidget.h"

using testday::at;

Q_DECLARE_METATYPE(CoverageSegment::Kind)
Q_DECLARE_METATYPE(GapReason)

class DayTimelineWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void colourWhereTheLedgerSays_data();
    void colourWhereTheLedgerSays();
    void darkPaletteKeepsThemApart();
    void hoverTellsTheReason();
    void hoverTellsTheFileAndLoudness();
    void clickGivesTheMoment_data();
    void clickGivesTheMoment();
    void currentTimeOnToday();
    void screenshot();

private:
    QImage render();

    QTemporaryDir m_dir;
    DayTimeline m_day;
    std::unique_ptr<DayTimelineWidget> m_widget;
};

void DayTimelineWidgetTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(testday::write(m_dir.path()));
    m_day = DayTimeline::forFolder(m_dir.path(), testday::kDate, testday::now());
}

void DayTimelineWidgetTest::init()
{
    Theme::apply(Theme::Light);
    // 1440 pixels of day: a minute each.
    m_widget = std::make_unique<DayTimelineWidget>(nullptr, [] { return testday::now(); });
    m_widget->resize(1440 + 16, m_widget->sizeHint().height());
    m_widget->setTimeline(m_day);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
}

QImage DayTimelineWidgetTest::render()
{
    return m_widget->grab().toImage();
}

void DayTimelineWidgetTest::colourWhereTheLedgerSays_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<CoverageSegment::Kind>("kind");
    QTest::addColumn<GapReason>("reason");

    const auto gap = CoverageSegment::Kind::Gap;
    QTest::newRow("03:00 before the ledger") << at(3) << gap << GapReason::NoRecord;
    QTest::newRow("07:00 recorded") << at(7) << CoverageSegment::Kind::Recorded << GapReason::None;
    QTest::newRow("09:00 schedule") << at(9) << gap << GapReason::Schedule;
    QTest::newRow("10:37 capture error") << at(10, 37) << gap << GapReason::CaptureError;
    QTest::newRow("10:52 recorded")
        << at(10, 52) << CoverageSegment::Kind::Recorded << GapReason::None;
    QTest::newRow("11:30 operator") << at(11, 30) << gap << GapReason::Operator;
    QTest::newRow("13:30 not running") << at(13, 30) << gap << GapReason::NotRunning;
    QTest::newRow("20:00 not recording") << at(20) << gap << GapReason::NotRecording;
}

void DayTimelineWidgetTest::colourWhereTheLedgerSays()
{
    QFETCH(QDateTime, moment);
    QFETCH(CoverageSegment::Kind, kind);
    QFETCH(GapReason, reason);

    const QImage image = render();
    const int scale = int(image.devicePixelRatio());
    const QPoint p(m_widget->xOf(moment), m_widget->bandRect().center().y());
    QCOMPARE(image.pixelColor(p * scale), m_widget->colourOf(kind, reason));
}

void DayTimelineWidgetTest::darkPaletteKeepsThemApart()
{
    // Recorded, the schedule and an error: three colours that differ in either theme, and the
    // dark theme's differ from the light one's.
    QList<QColor> light;
    for (const GapReason r : {GapReason::Schedule, GapReason::CaptureError})
        light << m_widget->colourOf(CoverageSegment::Kind::Gap, r);
    light << m_widget->colourOf(CoverageSegment::Kind::Recorded, GapReason::None);
    Theme::apply(Theme::Dark);
    m_widget->setPalette(QApplication::palette());
    QList<QColor> dark;
    for (const GapReason r : {GapReason::Schedule, GapReason::CaptureError})
        dark << m_widget->colourOf(CoverageSegment::Kind::Gap, r);
    dark << m_widget->colourOf(CoverageSegment::Kind::Recorded, GapReason::None);
    for (const QList<QColor> &set : {light, dark}) {
        QVERIFY(set.at(0) != set.at(1));
        QVERIFY(set.at(1) != set.at(2));
        QVERIFY(set.at(0) != set.at(2));
    }
    QVERIFY(light != dark);
    const QImage image = render();
    const QPoint p(m_widget->xOf(at(10, 37)), m_widget->bandRect().center().y());
    QCOMPARE(image.pixelColor(p * int(image.devicePixelRatio())), dark.at(1));
    Theme::apply(Theme::Light);
}

void DayTimelineWidgetTest::hoverTellsTheReason()
{
    const QPoint p(m_widget->xOf(at(10, 37)), m_widget->bandRect().center().y());
    QHelpEvent help(QEvent::ToolTip, p, m_widget->mapToGlobal(p));
    QApplication::sendEvent(m_widget.get(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    const QString text = QToolTip::text();
    QVERIFY2(text.contains(CoverageLedger::reasonText(GapReason::CaptureError)), qPrintable(text));
    QVERIFY2(text.contains(testday::kCaptureText), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("10:30:00")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("10:45:00")), qPrintable(text));

    const QString schedule =
        m_widget->toolTipAt({m_widget->xOf(at(9)), m_widget->bandRect().center().y()});
    QVERIFY2(schedule.contains(CoverageLedger::reasonText(GapReason::Schedule)),
             qPrintable(schedule));
    QVERIFY(!schedule.contains(testday::kCaptureText));
    QToolTip::hideText();
}

void DayTimelineWidgetTest::hoverTellsTheFileAndLoudness()
{
    const QString a =
        m_widget->toolTipAt({m_widget->xOf(at(6, 20)), m_widget->bandRect().center().y()});
    QVERIFY2(a.contains(testday::fileOf(at(6))), qPrintable(a));
    QVERIFY2(a.contains(QLocale().toString(-21.5, 'f', 1)), qPrintable(a));
    // Over the curve at the silence: the episode is named too.
    const QString silence =
        m_widget->toolTipAt({m_widget->xOf(at(7)), m_widget->curveRect().bottom() - 2});
    QVERIFY2(silence.contains(QStringLiteral("07:01:00")), qPrintable(silence));
    QVERIFY(m_widget->toolTipAt({m_widget->xOf(at(7)), m_widget->height() - 2}).isEmpty());
}

void DayTimelineWidgetTest::clickGivesTheMoment_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::newRow("06:00") << at(6);
    QTest::newRow("10:37") << at(10, 37);
    QTest::newRow("23:59") << at(23, 59);
}

void DayTimelineWidgetTest::clickGivesTheMoment()
{
    QFETCH(QDateTime, moment);
    QSignalSpy clicked(m_widget.get(), &DayTimelineWidget::momentClicked);
    QTest::mouseClick(m_widget.get(), Qt::LeftButton, {},
                      {m_widget->xOf(moment), m_widget->bandRect().center().y()});
    QCOMPARE(clicked.size(), 1);
    const QDateTime got = clicked.at(0).at(0).toDateTime();
    // A pixel is a minute here.
    QVERIFY2(qAbs(got.secsTo(moment)) < 60,
             qPrintable(got.toString(Qt::ISODate) + QStringLiteral(" for ") +
                        moment.toString(Qt::ISODate)));
    QCOMPARE(m_widget->xOf(got), m_widget->xOf(moment));
}

void DayTimelineWidgetTest::currentTimeOnToday()
{
    // Today at 10:37: a line in the palette's highlight over the error's colour.
    DayTimelineWidget today(nullptr, [] { return at(10, 37, 30); });
    today.resize(m_widget->size());
    today.setTimeline(m_day);
    const QImage image = today.grab().toImage();
    const QPoint p(today.xOf(at(10, 37, 30)), today.bandRect().center().y());
    QCOMPARE(image.pixelColor(p * int(image.devicePixelRatio())),
             today.palette().color(QPalette::Highlight));
    const QImage past = render();
    QCOMPARE(past.pixelColor(p * int(past.devicePixelRatio())),
             m_widget->colourOf(CoverageSegment::Kind::Gap, GapReason::CaptureError));
}

// The test day at the browser's width, as it reads at a glance; saved as timeline.png into
// CORVELLE_SHOT_DIR when that is set.
void DayTimelineWidgetTest::screenshot()
{
    DayTimelineWidget shot(nullptr, [] { return testday::now(); });
    shot.resize(960, shot.sizeHint().height());
    shot.setTimeline(m_day);
    const QImage image = shot.grab().toImage();
    QCOMPARE(image.width(), 960 * int(image.devicePixelRatio()));
    const QString out = qEnvironmentVariable("CORVELLE_SHOT_DIR");
    if (!out.isEmpty()) {
        QVERIFY(QDir().mkpath(out));
        QVERIFY(image.save(QDir(out).filePath(QStringLiteral("timeline.png"))));
    }
}

QTEST_MAIN(DayTimelineWidgetTest)
#include "tst_daytimelinewidget.moc"
