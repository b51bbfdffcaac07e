// The web interface's archive answers at 100 000 records: the day list and one day's records,
// served over a real connection by a WebInterface over a station whose folder holds that many
// files (signed in by Basic, whose check is cached after the first), and the per-day index
// rebuilt when the catalogue changes. Each is reported against a plain reference on the same
// data (counter x_<reference>): parsing and serialising the same JSON body with QJsonDocument
// for the answers, a std::map grouping of the same starts by day for the rebuild.
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "app/appsettings.h"
#include "app/credentialstore.h"
#include "archive/archiveindex.h"
#include "benchmain.h"
#include "benchreference.h"
#include "station/station.h"
#include "web/dayindex.h"
#include "web/webinterface.h"
#include "web/webpassword.h"

namespace {

const QDateTime kFirst(QDate(2020, 1, 1), QTime(0, 0));
constexpr int kRecords = 100000;

// Hourly recordings of an hour each, as a station splitting on the hour makes them.
struct Archive
{
    QTemporaryDir dir;
    QList<RecordInfo> records;
};

Archive &archive()
{
    static std::unique_ptr<Archive> made;
    if (made)
        return *made;
    made = std::make_unique<Archive>();
    const QByteArray frame("\xFF\xFB\x90\x64", 4);
    QJsonArray list;
    for (int i = 0; i < kRecords; ++i) {
        const QDateTime start = kFirst.addSecs(qint64(i) * 3600);
        const QString name = start.toString(QStringLiteral("yyyyMMdd-HHmmss")) + ".mp3";
        QFile f(made->dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(frame + QByteArray(60, '\0'));
        RecordInfo r;
        r.fileName = name;
        r.path = made->dir.filePath(name);
        r.start = start;
        r.durationMs = 3600000;
        r.bytes = 64;
        made->records.append(r);
        list.append(QJsonObject{{QStringLiteral("file"), name},
                                {QStringLiteral("start"), start.toString(Qt::ISODate)},
                                {QStringLiteral("durationMs"), 3600000.0},
                                {QStringLiteral("bytes"), 64.0}});
    }
    QFile index(made->dir.filePath(QStringLiteral("records.json")));
    if (index.open(QIODevice::WriteOnly))
        index.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
    return *made;
}

QDateTime now()
{
    return kFirst.addSecs(qint64(kRecords) * 3600 + 60);
}

// A station over the archive's folder with its web interface listening on a free port.
struct Served
{
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<Station> station;
    std::unique_ptr<WebInterface> web;
};

Served &served()
{
    static std::unique_ptr<Served> made;
    if (made)
        return *made;
    made = std::make_unique<Served>();
    made->settings = std::make_unique<AppSettings>(std::unique_ptr<CredentialStore>());
    AppSettings &s = *made->settings;
    s.folder = archive().dir.path();
    s.autoMode = false;
    s.checkAtStartup = false;
    s.housekeepingEnabled = false;
    s.webEnabled = true;
    s.webPort = 0;
    s.webPasswordHash = webpassword::hash(QStringLiteral("bench"), 1000);
    Station::Options options;
    options.clock = &now;
    made->station = std::make_unique<Station>(s, options);
    WebInterface::Options web;
    web.clock = &now;
    made->web = std::make_unique<WebInterface>(*made->station, web);
    made->web->apply();
    return *made;
}

// One GET over a fresh connection, the event loop spinning (the server is in this thread).
QByteArray get(quint16 port, const QByteArray &path)
{
    static const QByteArray auth = "Authorization: Basic " + QByteArray("x:bench").toBase64();
    QTcpSocket socket;
    QByteArray received;
    QEventLoop loop;
    qint64 wanted = -1;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + auth + "\r\n\r\n");
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        received += socket.readAll();
        const int end = received.indexOf("\r\n\r\n");
        if (wanted < 0 && end >= 0) {
            const int at = received.toLower().indexOf("content-length:");
            wanted =
                end + 4 +
                received.mid(at + 15, received.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        }
        if (wanted >= 0 && received.size() >= wanted)
            loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    return received.mid(received.indexOf("\r\n\r\n") + 4);
}

// The reference for an answer: reading and writing the same JSON body.
double jsonRoundTripMs(const QByteArray &body)
{
    return benchref::referenceMs([&body] {
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        benchmark::DoNotOptimize(doc.toJson(QJsonDocument::Compact));
    });
}

void answer(benchmark::State &state, const QByteArray &path)
{
    Served &s = served();
    const quint16 port = s.web->serverPort();
    const QByteArray body = get(port, path);
    if (body.size() < 20) {
        state.SkipWithError("no answer");
        return;
    }
    const auto start = benchref::Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(get(port, path));
    const double ms = benchref::msPerIteration(state, start);
    benchref::compare(state, "x_json", ms, jsonRoundTripMs(body));
    state.counters["bytes"] = double(body.size());
    state.counters["bound_ms"] = 50.0;
}

void BM_DayList(benchmark::State &state)
{
    answer(state, "/api/days");
}
BENCHMARK(BM_DayList)->Unit(benchmark::kMillisecond);

void BM_DayRecords(benchmark::State &state)
{
    answer(state, "/api/days/" + kFirst.addDays(2000).date().toString(Qt::ISODate).toLatin1());
}
BENCHMARK(BM_DayRecords)->Unit(benchmark::kMillisecond);

// The rebuild after each change of the catalogue (a file started or finished).
void BM_DayIndexRebuild(benchmark::State &state)
{
    const QList<RecordInfo> &records = archive().records;
    DayIndex index;
    const auto start = benchref::Clock::now();
    for (auto _ : state)
        index.rebuild(records, now());
    const double ms = benchref::msPerIteration(state, start);
    const double reference = benchref::referenceMs([&records] {
        std::map<QDate, int> days;
        for (const RecordInfo &r : records)
            ++days[r.start.date()];
        benchmark::DoNotOptimize(days.size());
    });
    benchref::compare(state, "x_map", ms, reference);
    state.counters["days"] = double(index.days().size());
}
BENCHMARK(BM_DayIndexRebuild)->Unit(benchmark::kMillisecond);

// The first day list after a change: its JSON is made then, from the rebuilt index.
void BM_DayListAfterChange(benchmark::State &state)
{
    const QList<RecordInfo> &records = archive().records;
    DayIndex index;
    double timedMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        index.rebuild(records, now());
        state.ResumeTiming();
        const auto start = benchref::Clock::now();
        benchmark::DoNotOptimize(index.daysJson().size());
        timedMs += benchref::msSince(start);
    }
    const double ms = timedMs / double(qMax<benchmark::IterationCount>(1, state.iterations()));
    benchref::compare(state, "x_json", ms, jsonRoundTripMs(index.daysJson()));
    state.counters["bound_ms"] = 50.0;
}
BENCHMARK(BM_DayListAfterChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
