/*
 * Runs an update checker against a local HTTPS server and verifies which outcome it reports, what
 * it sends and how it orders version numbers. The routes are registered once, before the tests.
 * Network tests then attach a recorder to a new checker, start a check, spin the event loop until
 * an outcome arrives and compare the record with the data row. Several of them also run a second
 * check on the same checker to prove that it went back to idle. The server and its request log are
 * shared by the tests, so a test counts requests from where the log stood when it began.
 */
#include "net/updatechecker.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "buildconfig.h"
#include "httpsfixture.h"

namespace {

const QString kRunning = QStringLiteral("2.5.0");
const QString kInvalid = QStringLiteral("The update URL is not valid.");
const QString kMalformed = QStringLiteral("The update server sent a malformed response.");

// The version 2.10 is newer than the running 2.5.0 only when parts compare as numbers (10 > 5);
// compared as text it would be older. The doubled backslash leaves a JSON escape in the body,
// which the parser turns into a real line break.
const QByteArray kNewer = "{\"latest_version\": \"2.10\","
                          " \"download_url\": \"https://example.org/c.exe\","
                          " \"notes\": \"Faster.\\nSmaller.\","
                          " \"notes_url\": \"https://example.org/notes\","
                          " \"release_date\": \"2024-05-06\","
                          " \"min_supported_version\": \"2.0\", \"critical\": true}";

// Every outcome one checker reports, in arrival order.
struct Heard
{
    QString kind; // "available", "upToDate", "noInformation", "failed"
    bool silent = false;
    QString reason;
    UpdateInfo info;
    // Starts at the value the tests reject, so an entry that was never filled in can't pass as
    // idle.
    bool checkingDuring = true; // isChecking() inside the signal
};

// Records the four outcome signals in one list, so that a test can check their order and number as
// well as their content. Create it before calling check(): an outcome emitted inside check()
// itself is then recorded too.
class Listener
{
public:
    explicit Listener(UpdateChecker *checker) : m_checker(checker)
    {
        // The checker is the context object, so the connections last as long as it does. The
        // lambdas capture this, so the Listener has to stay in place while the checker can still
        // emit.
        QObject::connect(checker, &UpdateChecker::updateAvailable, checker,
                         [this](const UpdateInfo &info, bool silent) {
                             add(QStringLiteral("available"), silent, QString(), info);
                         });
        QObject::connect(checker, &UpdateChecker::upToDate, checker,
                         [this](bool silent) { add(QStringLiteral("upToDate"), silent); });
        QObject::connect(checker, &UpdateChecker::noInformation, checker,
                         [this](bool silent) { add(QStringLiteral("noInformation"), silent); });
        QObject::connect(checker, &UpdateChecker::checkFailed, checker,
                         [this](const QString &reason, bool silent) {
                             add(QStringLiteral("failed"), silent, reason);
                         });
    }

    // The count is the total since construction, not the number of further outcomes. The wait ends
    // as soon as it is reached, and extra outcomes also satisfy it, so callers compare the exact
    // size afterwards. The time-out has to exceed that of a checker expected to time out: 3 s
    // against 10 s here.
    bool waitFor(int count, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return heard.size() >= count; }, timeoutMs);
    }

    QList<Heard> heard;

private:
    // Runs directly within the emission, so isChecking() is sampled while the signal is still
    // being delivered. The checker must already have cleared its pending state by then.
    void add(const QString &kind, bool silent, const QString &reason = QString(),
             const UpdateInfo &info = UpdateInfo())
    {
        heard.append({kind, silent, reason, info, m_checker->isChecking()});
    }

    UpdateChecker *m_checker;
};

} // namespace

// Qt Test calls the private slots by name: initTestCase() once, then init() before each test
// function and again before each of its data rows. A slot ending in _data supplies the rows for
// the slot it is named after.
class UpdateCheckerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void outcome_data();
    void outcome();
    void secondCheckWhilePendingIsIgnored();
    void critical_data();
    void critical();
    void request_data();
    void request();
    void serviceUrl_data();
    void serviceUrl();
    void compareVersions_data();
    void compareVersions();

private:
    // After one outcome: the checker is idle, takes the next check and reports it alone.
    void expectOneOutcomeThenIdle(UpdateChecker &checker, Listener &listener);

    // Lives as long as the test object, so routes stay registered and logged requests accumulate
    // from one test to the next.
    HttpsFixture m_https;
    QTemporaryDir m_dir;
};

void UpdateCheckerTest::initTestCase()
{
    // A failure in this function makes Qt Test skip the tests, which could not work without the
    // server and the directory.
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_https.start(&error), qPrintable(error));
    QVERIFY(m_https.trustCertificate());

    m_https.serve("/newer.json", kNewer);
    // Equal to the running 2.5.0 because the missing third part counts as 0.
    m_https.serve("/equal.json", R"({"latest_version": "2.5", "download_url": "x"})");
    m_https.serve("/older.json", R"({"latest_version": "2.4.99"})");
    // The body names a version newer than the running one, so a checker that ignored the status
    // would report an update and fail the row. The malformed, array and number bodies below set
    // the same trap with 9.0 or 9.
    m_https.serve("/error500", R"({"latest_version": "9.0"})", 500);
    m_https.serve("/empty204", QByteArray(), 204);
    m_https.serve("/malformed.json", R"({"latest_version": "9.0",)");
    m_https.serve("/array.json", R"([{"latest_version": "9.0"}])");
    m_https.serve("/nolatest.json", R"({"download_url": "https://example.org/c.exe"})");
    m_https.serve("/numberlatest.json", R"({"latest_version": 9})");
    // Both redirects lead to the same document and differ only in the scheme of the target, so the
    // scheme alone decides between success and refusal.
    m_https.redirect("/moved-secure", m_https.url(QStringLiteral("/newer.json")));
    m_https.redirect("/moved-plain", m_https.plainUrl(QStringLiteral("/newer.json")));
    m_https.hang("/hang");
    m_https.stream("/endless");

    QFile local(m_dir.filePath(QStringLiteral("newer.json")));
    QVERIFY(local.open(QIODevice::WriteOnly));
    // The file is flushed and closed when local goes out of scope at the end of this function,
    // before a test reads it.
    local.write(kNewer);
}

void UpdateCheckerTest::init()
{
    // request() changes this process-wide value. Setting it again before each row keeps the other
    // tests comparing against 2.5.0.
    QCoreApplication::setApplicationVersion(kRunning);
}

// Call it with exactly one outcome recorded. It points the checker at another address, so
// assertions about the requests of the first check alone belong before the call.
void UpdateCheckerTest::expectOneOutcomeThenIdle(UpdateChecker &checker, Listener &listener)
{
    QCOMPARE(listener.heard.size(), 1);
    QVERIFY(!listener.heard.first().checkingDuring);
    QVERIFY(!checker.isChecking());
    // The flag is flipped so that the second outcome can't be mistaken for a repeat of the first.
    // In the "equal" row both outcomes are "upToDate", and only the change from silent to not
    // silent tells them apart.
    const bool silent = !listener.heard.first().silent;
    checker.setConfiguredUrl(m_https.url(QStringLiteral("/equal.json")).toString());
    checker.check(silent);
    QVERIFY(listener.waitFor(2));
    QCOMPARE(listener.heard.size(), 2);
    QCOMPARE(listener.heard.at(1).kind, QStringLiteral("upToDate"));
    QCOMPARE(listener.heard.at(1).silent, silent);
}

void UpdateCheckerTest::outcome_data()
{
    // Each row below streams its values in this column order and with these types, and outcome()
    // fetches them by these names.
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty: the network layer's text, any

    const auto at = [this](const char *path) {
        return m_https.url(QLatin1String(path)).toString();
    };
    QTest::newRow("newer") << at("/newer.json") << false << 15000 << "available"
                           << "";
    QTest::newRow("equal") << at("/equal.json") << true << 15000 << "upToDate"
                           << "";
    QTest::newRow("older") << at("/older.json") << false << 15000 << "upToDate"
                           << "";
    // No route is registered for this path. A missing document counts as no information, while the
    // other error statuses below count as failures.
    QTest::newRow("404") << at("/absent.json") << true << 15000 << "noInformation"
                         << "";
    QTest::newRow("500") << at("/error500") << false << 15000 << "failed"
                         << "The update server returned HTTP 500.";
    // 204 is a success status in HTTP, but it carries no document, so the checker has to report it
    // as a failure with the status in the text.
    QTest::newRow("204") << at("/empty204") << true << 15000 << "failed"
                         << "The update server returned HTTP 204.";
    QTest::newRow("malformed") << at("/malformed.json") << true << 15000 << "failed" << kMalformed;
    QTest::newRow("array") << at("/array.json") << false << 15000 << "failed" << kMalformed;
    // A well-formed object without a usable latest_version is not malformed: it gives
    // "noInformation", also when the value has the wrong type as in the next row.
    QTest::newRow("no latest_version") << at("/nolatest.json") << true << 15000 << "noInformation"
                                       << "";
    QTest::newRow("latest_version not a string")
        << at("/numberlatest.json") << false << 15000 << "noInformation"
        << "";
    QTest::newRow("redirect to https followed")
        << at("/moved-secure") << true << 15000 << "available"
        << "";
    QTest::newRow("redirect to http refused") << at("/moved-plain") << false << 15000 << "failed"
                                              << "";
    // The follow-up check shares the time-out: 3 s leave a loaded machine room for it.
    QTest::newRow("never answers") << at("/hang") << true << 3000 << "failed"
                                   << "";
    // The listener gives up after 10 s, before the checker's own 15 s time-out. The checker
    // therefore has to stop reading the endless body by itself and report it as malformed.
    QTest::newRow("body without end") << at("/endless") << false << 15000 << "failed" << kMalformed;
    // A local file yields no HTTP status. The row requires that a missing status is accepted and
    // the body still evaluated.
    QTest::newRow("answer without a status")
        << QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("newer.json"))).toString() << true
        << 15000 << "available"
        << "";
    // Without a scheme the text could pass for a relative path; it must be rejected before a
    // request is made. The next row fails for another reason, the unclosed bracket of the IPv6
    // host.
    QTest::newRow("no scheme") << QStringLiteral("127.0.0.1/newer.json") << true << 15000
                               << "failed" << kInvalid;
    QTest::newRow("invalid") << QStringLiteral("https://[::1/newer.json") << false << 15000
                             << "failed" << kInvalid;
}

void UpdateCheckerTest::outcome()
{
    QFETCH(QString, address);
    QFETCH(bool, silent);
    QFETCH(int, timeoutMs);
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    UpdateChecker::Options options;
    options.timeoutMs = timeoutMs;
    UpdateChecker checker(address, options);
    Listener listener(&checker);
    const int requestsBefore = m_https.requests().size();
    checker.check(silent);
    QVERIFY(listener.waitFor(1));

    const Heard h = listener.heard.first();
    QCOMPARE(h.kind, kind);
    QCOMPARE(h.silent, silent);
    // An empty expected reason has two meanings. For "failed" it accepts whatever text came, as
    // long as there is one; for the other kinds the recorded reason must itself be empty.
    if (kind == QLatin1String("failed") && reason.isEmpty())
        QVERIFY(!h.reason.isEmpty());
    else
        QCOMPARE(h.reason, reason);
    if (kind == QLatin1String("available")) {
        QCOMPARE(h.info.latestVersion, QStringLiteral("2.10"));
        QCOMPARE(h.info.downloadUrl, QStringLiteral("https://example.org/c.exe"));
        QCOMPARE(h.info.notes, QStringLiteral("Faster.\nSmaller."));
        QCOMPARE(h.info.notesUrl, QStringLiteral("https://example.org/notes"));
        QCOMPARE(h.info.releaseDate, QStringLiteral("2024-05-06"));
        QCOMPARE(h.info.minSupportedVersion, QStringLiteral("2.0"));
        QVERIFY(h.info.critical);
    }
    // Has to come before the follow-up check, which sends a request of its own.
    if (reason == kInvalid)
        QCOMPARE(m_https.requests().size(), requestsBefore); // nothing was sent
    expectOneOutcomeThenIdle(checker, listener);
    // Goes through the whole log, including requests from earlier rows and tests, not just those
    // of this row.
    for (const HttpsFixture::Request &r : m_https.requests())
        QCOMPARE(r.scheme, QStringLiteral("https")); // no redirect reached plain HTTP
}

// The second call differs from the first in address and in flag, so each way of mixing them up
// shows. Had it replaced the first, the outcome would be "upToDate" and not silent instead of
// "available" and silent.
void UpdateCheckerTest::secondCheckWhilePendingIsIgnored()
{
    UpdateChecker checker;
    Listener listener(&checker);
    const int requestsBefore = m_https.requests().size();
    checker.setConfiguredUrl(m_https.url(QStringLiteral("/newer.json")).toString());
    checker.check(true);
    // The check must still be pending when check() returns, otherwise the second call would not
    // overlap with it.
    QVERIFY(checker.isChecking());
    checker.setConfiguredUrl(m_https.url(QStringLiteral("/older.json")).toString());
    checker.check(false);
    QVERIFY(listener.waitFor(1));
    QCOMPARE(listener.heard.first().kind, QStringLiteral("available"));
    QCOMPARE(listener.heard.first().silent, true);
    expectOneOutcomeThenIdle(checker, listener);

    // Two requests are expected: the first check and the follow-up made by the helper. The address
    // set while the first was pending never appears, so the ignored call was not queued for later
    // either.
    const QList<HttpsFixture::Request> requests = m_https.requests().mid(requestsBefore);
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).path, QStringLiteral("/newer.json"));
    QCOMPARE(requests.at(1).path, QStringLiteral("/equal.json"));
}

void UpdateCheckerTest::critical_data()
{
    QTest::addColumn<QByteArray>("value"); // JSON text; empty: key absent
    QTest::addColumn<bool>("critical");

    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("string") << QByteArray("\"true\"") << false;
    QTest::newRow("number") << QByteArray("1") << false;
    QTest::newRow("absent") << QByteArray() << false;
}

// Only a JSON true may set the flag; a string or number that looks true must not. Version 3.0 is
// above the running 2.5.0, so the info reaches the listener in each row.
void UpdateCheckerTest::critical()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, critical);

    // Non-string values of the text fields read as empty.
    QByteArray body = R"({"latest_version": "3.0", "notes": 42, "release_date": null)";
    // For the value 1 the body ends in "release_date": null, "critical": 1}. The absent row closes
    // the object right after null.
    if (!value.isEmpty())
        body += R"(, "critical": )" + value;
    body += '}';
    // Each row registers the same path again and relies on its own body being the one served.
    m_https.serve("/critical.json", body);

    UpdateChecker checker;
    Listener listener(&checker);
    checker.setConfiguredUrl(m_https.url(QStringLiteral("/critical.json")).toString());
    checker.check(false);
    QVERIFY(listener.waitFor(1));
    QCOMPARE(listener.heard.first().kind, QStringLiteral("available"));
    QCOMPARE(listener.heard.first().info.critical, critical);
    QVERIFY(listener.heard.first().info.notes.isEmpty());
    QVERIFY(listener.heard.first().info.releaseDate.isEmpty());
}

void UpdateCheckerTest::request_data()
{
    QTest::addColumn<QString>("pathAndQuery");
    QTest::addColumn<QString>("appVersion");
    QTest::addColumn<QStringList>("ownItems"); // key, value, key, value...

    // The encoded %20 must arrive as one space, not encoded twice. The plus sign in the
    // application version must also survive the query, where it could otherwise be read as a
    // space.
    QTest::newRow("own query kept") << "/newer.json?channel=beta&q=a%20b"
                                    << "2.5.0+local" << QStringList{"channel", "beta", "q", "a b"};
    QTest::newRow("no query, no application version") << "/newer.json"
                                                      << "" << QStringList();
}

void UpdateCheckerTest::request()
{
    QFETCH(QString, pathAndQuery);
    QFETCH(QString, appVersion);
    QFETCH(QStringList, ownItems);

    QCoreApplication::setApplicationVersion(appVersion);
    // With no application version set, the checker is expected to fall back to the version
    // compiled into the build, in both the user agent and the query.
    const QString version =
        appVersion.isEmpty() ? QString::fromLatin1(buildconfig::kVersion) : appVersion;
    UpdateChecker checker;
    Listener listener(&checker);
    const int requestsBefore = m_https.requests().size();
    // The surrounding white space must be stripped before the address is parsed, or the request
    // would not reach the expected path.
    checker.setConfiguredUrl(QStringLiteral(" \t") + m_https.url(pathAndQuery).toString() +
                             QStringLiteral("  \n"));
    checker.check(true);
    QVERIFY(listener.waitFor(1));

    const QList<HttpsFixture::Request> requests = m_https.requests().mid(requestsBefore);
    QCOMPARE(requests.size(), 1);
    const HttpsFixture::Request r = requests.first();
    QCOMPARE(r.path, QStringLiteral("/newer.json"));
    QCOMPARE(r.userAgent, QStringLiteral("Corvelle/") + version);

    // The comparison covers order as well as content: the address's own items come first, then the
    // four added by the checker. The first row gives (channel, beta) and (q, "a b") followed by
    // those four, six pairs in all.
    QList<QPair<QString, QString>> expected;
    for (int i = 0; i + 1 < ownItems.size(); i += 2)
        expected.append({ownItems.at(i), ownItems.at(i + 1)});
    // Every kernel type other than winnt is expected to be reported as linux.
    const QString platform = QSysInfo::kernelType() == QLatin1String("winnt")
                                 ? QStringLiteral("windows")
                                 : QStringLiteral("linux");
    expected.append({QStringLiteral("app"), QStringLiteral("Corvelle")});
    expected.append({QStringLiteral("current"), version});
    expected.append({QStringLiteral("platform"), platform});
    expected.append({QStringLiteral("arch"), QSysInfo::currentCpuArchitecture()});
    QCOMPARE(r.queryItems, expected);
}

void UpdateCheckerTest::serviceUrl_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("expected");

    const QString builtIn = QString::fromLatin1(buildconfig::kUpdateUrl);
    QTest::newRow("empty") << "" << builtIn;
    QTest::newRow("white space only") << " \t\n" << builtIn;
    QTest::newRow("trimmed") << "  https://example.org/u.json?x=1 \n"
                             << "https://example.org/u.json?x=1";
}

void UpdateCheckerTest::serviceUrl()
{
    QFETCH(QString, configured);
    QFETCH(QString, expected);

    // Checks the build's configuration rather than the checker: the fallback address itself has to
    // use HTTPS.
    QVERIFY(QString::fromLatin1(buildconfig::kUpdateUrl).startsWith(QLatin1String("https://")));
    QCOMPARE(UpdateChecker::serviceUrl(configured), expected);
    // As a checker asks it, built with the address or given it later.
    QCOMPARE(UpdateChecker(configured).serviceUrl(), expected);
    // Starts from a different address to show that setting an empty one returns to the built-in
    // address and does not keep the previous one.
    UpdateChecker checker(QStringLiteral("https://example.org/before.json"));
    checker.setConfiguredUrl(configured);
    QCOMPARE(checker.serviceUrl(), expected);
}

// Results are exactly -1, 0 or 1, not just a sign. Several pairs appear in both orders, so that
// swapping the arguments is shown to negate the result.
void UpdateCheckerTest::compareVersions_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("result");

    QTest::newRow("1.2.10 > 1.2.9") << "1.2.10"
                                    << "1.2.9" << 1;
    QTest::newRow("1.2.9 < 1.2.10") << "1.2.9"
                                    << "1.2.10" << -1;
    QTest::newRow("1.10 > 1.9") << "1.10"
                                << "1.9" << 1;
    QTest::newRow("1.9 < 1.10") << "1.9"
                                << "1.10" << -1;
    QTest::newRow("2.0 = 2.0.0") << "2.0"
                                 << "2.0.0" << 0;
    QTest::newRow("2.0.0 = 2.0") << "2.0.0"
                                 << "2.0" << 0;
    QTest::newRow("2.0.1 > 2.0") << "2.0.1"
                                 << "2.0" << 1;
    // Empty parts vanish instead of counting as 0: "1..3" becomes 1, 3 and not 1, 0, 3.
    QTest::newRow("empty part dropped") << "1..3"
                                        << "1.3" << 0;
    QTest::newRow("leading full stop") << ".1"
                                       << "1" << 0;
    // The part is judged as a whole, without keeping its leading digits. "3-beta" becomes 0, which
    // is why it sorts below 3 in the next rows.
    QTest::newRow("not a number is 0") << "3-beta"
                                       << "0" << 0;
    QTest::newRow("3-beta < 3") << "3-beta"
                                << "3" << -1;
    QTest::newRow("3 > 3-beta") << "3"
                                << "3-beta" << 1;
    // 4294967296 is 2^32, one more than an unsigned 32-bit part can hold, so it counts as 0. The
    // next row uses the largest value that fits and its neighbour; both are beyond the signed
    // range, so parts have to be read and compared as unsigned.
    QTest::newRow("beyond 32 bits is 0") << "1.4294967296"
                                         << "1.0" << 0;
    QTest::newRow("largest 32-bit part") << "1.4294967295"
                                         << "1.4294967294" << 1;
    QTest::newRow("empty = 0") << ""
                               << "0.0" << 0;
    QTest::newRow("empty < 0.1") << ""
                                 << "0.1" << -1;
}

void UpdateCheckerTest::compareVersions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, result);

    QCOMPARE(UpdateChecker::compareVersions(a, b), result);
}

// Creates a QCoreApplication, which provides the event loop the network checks need without
// requiring a display. The moc include below is needed because the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(UpdateCheckerTest)
#include "tst_updatechecker.moc"
