// Draws the samples of bench/soak-realtime.sh as a small PNG with two panels: resident memory
// of the program in MiB, and CPU in percent of one core per minute for the program and for its
// ffmpeg children (from the differences of the cumulative CPU seconds).
//   plotsoak <soak.csv> <out.png>
// A measuring tool for the benchmarks, not part of the program.
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// One data row of the CSV. The two CPU fields are running totals, so they mean something only as a
// difference between two rows; the memory field is divided by 1024 for the plot.
struct Sample
{
    double minute = 0;
    double rssKb = 0;
    double programCpuS = 0;
    double ffmpegCpuS = 0;
};

// Points are in data units, minutes across and the panel's unit upwards; drawPanel() turns them
// into pixels.
struct Series
{
    QString label;
    QColor color;
    std::vector<QPointF> points;
};

// Appends the usable rows to `samples`. Returns true only if there is at least one, which lets
// main() call back() on the result; otherwise `error` holds the message to print.
bool readCsv(const QString &path, std::vector<Sample> *samples, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // Columns are found by name, so their order is free and further ones are ignored. Only the
    // ends of the line are trimmed: a space after a comma would make that name unknown.
    const QStringList header = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char(','));
    const int minute = header.indexOf(QStringLiteral("minute"));
    const int rss = header.indexOf(QStringLiteral("rss_kb"));
    const int program = header.indexOf(QStringLiteral("program_cpu_s"));
    const int ffmpeg = header.indexOf(QStringLiteral("ffmpeg_cpu_s"));
    if (minute < 0 || rss < 0 || program < 0 || ffmpeg < 0) {
        *error = QStringLiteral("%1: expected the columns minute, rss_kb, program_cpu_s and "
                                "ffmpeg_cpu_s")
                     .arg(path);
        return false;
    }
    const int needed = std::max({minute, rss, program, ffmpeg}) + 1;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() < needed)
            continue; // a line cut short by a run that ended while writing it
        Sample s;
        bool ok[4] = {};
        s.minute = f.at(minute).toDouble(&ok[0]);
        s.rssKb = f.at(rss).toDouble(&ok[1]);
        s.programCpuS = f.at(program).toDouble(&ok[2]);
        s.ffmpegCpuS = f.at(ffmpeg).toDouble(&ok[3]);
        // A row with an unreadable field is dropped whole, since a 0 in its place would look like
        // a fall in a running total.
        if (ok[0] && ok[1] && ok[2] && ok[3])
            samples->push_back(s);
    }
    if (samples->empty()) {
        *error = QStringLiteral("%1 holds no samples").arg(path);
        return false;
    }
    return true;
}

// A round step for about `count` intervals over `span`: 1, 2 or 5 times a power of ten.
double niceStep(double span, int count)
{
    // Written as a negation so that NaN is caught too; the logarithm below needs a positive span.
    if (!(span > 0))
        return 1;
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Takes the first candidate not below the raw step, so there are at most about `count`
    // intervals and often fewer: span 110 with count 5 gives raw 22 and power 10, 20 is too small,
    // so the step is 50.
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw)
            return m * power;
    }
    return 10 * power;
}

QString number(double v, double step)
{
    // Just enough decimals to tell neighbouring labels apart: a step of 0.5 gives 1, a step of
    // 0.02 gives 2.
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step)));
    return QString::number(v, 'f', decimals);
}

// Both axes start at zero. The height is fitted to this panel's own series, while `maxMinute`
// comes from the caller so that panels drawn with the same value share a time axis.
void drawPanel(QPainter &p, const QRectF &frame, const QString &title, const QString &unit,
               const std::vector<Series> &series, double maxMinute)
{
    const QFontMetricsF fm(p.font());
    const QRectF plot = frame.adjusted(56, 26, -12, -38);

    double top = 0;
    for (const Series &s : series)
        for (const QPointF &pt : s.points)
            top = std::max(top, pt.y());
    const double yStep = niceStep(top > 0 ? top * 1.1 : 1, 5);
    // The limit is a whole number of steps with a tenth of headroom: a top of 100 gives step 50
    // and limit 150. If all values are 0 the limit is still one step, 0.2, so map() never divides
    // by zero.
    const double yMax = std::max(yStep, std::ceil(top * 1.1 / yStep) * yStep);
    const double xStep = niceStep(std::max(maxMinute, 1.0), 8);
    const double xMax = std::max(xStep, std::ceil(maxMinute / xStep) * xStep);
    const auto map = [&](const QPointF &v) {
        return QPointF(plot.left() + v.x() / xMax * plot.width(),
                       plot.bottom() - v.y() / yMax * plot.height());
    };

    p.setPen(Qt::black);
    p.drawText(QRectF(frame.left(), frame.top() + 4, frame.width(), 18), Qt::AlignCenter, title);
    p.save();
    // The origin moves to the middle of the axis before the turn, so the text rectangle is centred
    // on it and its width runs along the plot's height.
    p.translate(frame.left() + 12, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -10, plot.height(), 20), Qt::AlignCenter, unit);
    p.restore();

    p.setPen(QPen(QColor(225, 225, 225), 1));
    // The extra half step keeps the last line when repeated addition lands slightly above the
    // limit.
    for (double y = 0; y <= yMax + yStep / 2; y += yStep) {
        const double py = map({0, y}).y();
        p.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
    }
    p.setPen(Qt::black);
    for (double y = 0; y <= yMax + yStep / 2; y += yStep) {
        const double py = map({0, y}).y();
        p.drawText(QRectF(plot.left() - 46, py - 8, 40, 16), Qt::AlignRight | Qt::AlignVCenter,
                   number(y, yStep));
    }
    for (double x = 0; x <= xMax + xStep / 2; x += xStep) {
        const double px = map({x, 0}).x();
        p.drawLine(QPointF(px, plot.bottom()), QPointF(px, plot.bottom() + 4));
        p.drawText(QRectF(px - 30, plot.bottom() + 5, 60, 14), Qt::AlignCenter, number(x, xStep));
    }
    p.drawText(QRectF(plot.left(), plot.bottom() + 20, plot.width(), 14), Qt::AlignCenter,
               QStringLiteral("minutes"));
    p.drawRect(plot);

    p.save();
    // Widened by a pixel so that a curve lying on the frame keeps its full stroke. The restore()
    // below must lift this clip, as the next panel uses the same painter.
    p.setClipRect(plot.adjusted(-1, -1, 1, 1));
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const Series &s : series) {
        if (s.points.empty())
            continue;
        QPainterPath path(map(s.points.front()));
        for (size_t i = 1; i < s.points.size(); ++i)
            path.lineTo(map(s.points[i]));
        p.strokePath(path, QPen(s.color, 1.6));
        // A path with a single point has no segment to stroke, so that point is drawn as a small
        // square.
        if (s.points.size() == 1)
            p.fillRect(QRectF(map(s.points.front()) - QPointF(2, 2), QSizeF(4, 4)), s.color);
    }
    p.restore();

    // Legend, top right inside the plot.
    double x = plot.right() - 8;
    // Laid out from the right edge leftwards, hence the reverse order: the first series ends up
    // leftmost.
    for (auto it = series.rbegin(); it != series.rend(); ++it) {
        const double w = fm.horizontalAdvance(it->label);
        x -= w;
        p.setPen(Qt::black);
        p.drawText(QPointF(x, plot.top() + 16), it->label);
        x -= 22;
        p.fillRect(QRectF(x, plot.top() + 10, 16, 3), it->color);
        x -= 14;
    }
}

} // namespace

// Exit status: 0 when the image is written, 1 when reading or writing fails, 2 for a wrong
// argument count.
int main(int argc, char **argv)
{
    // Text needs a platform; a tool run from a script has no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: plotsoak SOAK.CSV OUT.PNG\n");
        return 2;
    }
    std::vector<Sample> samples;
    QString error;
    if (!readCsv(args.at(1), &samples, &error)) {
        std::fprintf(stderr, "plotsoak: %s\n", qPrintable(error));
        return 1;
    }

    Series rss{QStringLiteral("program"), QColor(30, 90, 180), {}};
    for (const Sample &s : samples)
        rss.points.emplace_back(s.minute, s.rssKb / 1024.0);
    Series program{QStringLiteral("program"), QColor(30, 90, 180), {}};
    Series ffmpeg{QStringLiteral("ffmpeg"), QColor(210, 100, 20), {}};
    // Each point needs a predecessor, so a single sample leaves both CPU series empty and the
    // panel shows only axes and legend.
    for (size_t i = 1; i < samples.size(); ++i) {
        // The real gap between rows is used, so a missing row does not inflate the rate: 3 CPU
        // seconds over 60 give 5 %, over 120 give 2.5 %. Rows that do not advance in time are
        // skipped.
        const double seconds = (samples[i].minute - samples[i - 1].minute) * 60.0;
        if (seconds <= 0)
            continue;
        // Plotted at the end of the minute the CPU time was spent in.
        const double at = samples[i].minute;
        // A total that falls between two rows is drawn as 0, not as negative use. Values above 100
        // are possible when more than one core is busy.
        program.points.emplace_back(
            at, std::max(0.0, samples[i].programCpuS - samples[i - 1].programCpuS) * 100 / seconds);
        ffmpeg.points.emplace_back(
            at, std::max(0.0, samples[i].ffmpegCpuS - samples[i - 1].ffmpegCpuS) * 100 / seconds);
    }
    // Taken from the last row, so the rows are expected in ascending time.
    const double maxMinute = samples.back().minute;

    QImage image(760, 560, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&image);
        QFont font = p.font();
        // A size in pixels, because the margins and label boxes in drawPanel() are fixed pixel
        // counts.
        font.setPixelSize(11);
        p.setFont(font);
        drawPanel(p, QRectF(0, 0, 760, 280), QStringLiteral("Resident memory"),
                  QStringLiteral("MiB"), {rss}, maxMinute);
        drawPanel(p, QRectF(0, 280, 760, 280), QStringLiteral("CPU per minute"),
                  QStringLiteral("% of one core"), {program, ffmpeg}, maxMinute);
    }
    if (!image.save(args.at(2), "PNG")) {
        std::fprintf(stderr, "plotsoak: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
