// The web interface's plain decisions, each fed its own "now": session expiry, the sign-in
// limiter's window, Range headers and the request-size guard.
#include <QTest>

#include "web/byterange.h"
#include "web/requestguard.h"
#include "web/signinlimiter.h"
#include "web/websessions.h"

// Each slot builds its own sessions, limiter or guard, so the slots share no state and can run
// alone or in another order. Qt Test does not run the two `_data` slots as tests; it calls them to
// fill the table for the slot of the same name, which then runs once per row. Renaming one of a
// pair means renaming the other.
class WebDecisionsTest : public QObject
{
    Q_OBJECT

private slots:
    void sessionsExpireAndFollowThePassword();
    void sessionsAreBounded();
    void generatedPasswords();
    void limiterCountsFailuresWithinTheWindow();
    void limiterKeepsAddressesApart();
    void byteRanges_data();
    void byteRanges();
    void guard_data();
    void guard();
    void guardFollowsKeptAliveRequests();
};

// Moves one store through expiry, a changed password hash and removal by passing chosen times and
// hashes to find(). The order matters: a failed find() can drop the session it was asked about, so
// each part starts with a newly created one.
void WebDecisionsTest::sessionsExpireAndFollowThePassword()
{
    WebSessions::Options options;
    options.lifetimeSeconds = 3600;
    WebSessions sessions(options);
    const QDateTime t0(QDate(2026, 12, 19), QTime(10, 0));
    const WebSessions::Session s = sessions.create(QStringLiteral("hash-a"), t0);
    // 32 lower-case hex digits are 128 bits written out.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))
                .match(QString::fromLatin1(s.token))
                .hasMatch());
    QVERIFY(s.csrf != s.token);
    // The lifetime is half-open: with 3600 seconds, a session is good at 3599 and gone at exactly
    // 3600. Had this successful lookup renewed it, it would last until 7199 and the next check
    // would fail.
    QVERIFY(sessions.find(s.token, QStringLiteral("hash-a"), t0.addSecs(3599)));
    // Absolute: using it did not extend it.
    QVERIFY(!sessions.find(s.token, QStringLiteral("hash-a"), t0.addSecs(3600)));
    // The lookup that found the session expired also removed it; nothing else here cleans up.
    QCOMPARE(sessions.count(), 0);

    const WebSessions::Session u = sessions.create(QStringLiteral("hash-a"), t0);
    // The hash given at creation must match the one given at lookup, so changing the password ends
    // the sessions opened under the old one.
    QVERIFY(!sessions.find(u.token, QStringLiteral("hash-b"), t0));
    // Forgotten once seen under another password, even if it comes back.
    QVERIFY(!sessions.find(u.token, QStringLiteral("hash-a"), t0));
    // A well-formed token that was never issued is refused, and so is an empty one.
    QVERIFY(!sessions.find(QByteArray(32, '0'), QStringLiteral("hash-a"), t0));
    QVERIFY(!sessions.find(QByteArray(), QString(), t0));

    const WebSessions::Session v = sessions.create(QStringLiteral("hash-a"), t0);
    sessions.remove(v.token);
    QVERIFY(!sessions.find(v.token, QStringLiteral("hash-a"), t0));
}

// Creating past the limit succeeds and drops the oldest instead. Five sessions made at seconds 0
// to 4 with room for three leave those of seconds 2, 3 and 4.
void WebDecisionsTest::sessionsAreBounded()
{
    WebSessions::Options options;
    options.maxSessions = 3;
    WebSessions sessions(options);
    const QDateTime t0(QDate(2026, 12, 19), QTime(10, 0));
    QList<QByteArray> tokens;
    for (int i = 0; i < 5; ++i)
        tokens << sessions.create(QStringLiteral("h"), t0.addSecs(i)).token;
    // Counted before the lookups, since a lookup may itself remove entries and hide a store that
    // had grown too large.
    QCOMPARE(sessions.count(), 3);
    QVERIFY(!sessions.find(tokens.at(0), QStringLiteral("h"), t0.addSecs(10)));
    QVERIFY(!sessions.find(tokens.at(1), QStringLiteral("h"), t0.addSecs(10)));
    QVERIFY(sessions.find(tokens.at(4), QStringLiteral("h"), t0.addSecs(10)));
}

void WebDecisionsTest::generatedPasswords()
{
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString p = WebSessions::generatePassword();
        QCOMPARE(p.size(), 16);
        // These characters are easily mistaken for one another when a password is copied by hand.
        QVERIFY(!p.contains(QRegularExpression(QStringLiteral("[0O1lI]"))));
        seen.insert(p);
    }
    // A set drops duplicates, so its size reaches 50 only if no password was repeated.
    QCOMPARE(seen.size(), 50);
}

// Times are plain milliseconds supplied by the test, so a minute passes without waiting. The
// limiter runs with its default options, and the numbers below depend on them: five failures, a
// one-minute window and a one-minute lock.
void WebDecisionsTest::limiterCountsFailuresWithinTheWindow()
{
    SignInLimiter limiter;
    const QString a = QStringLiteral("192.0.2.7");
    // Four failures, then one more after the first has left the minute: not locked.
    for (int i = 0; i < 4; ++i)
        limiter.recordFailure(a, i * 1000);
    // At 60001 the failure at 0 is over a minute old, which leaves 1000, 2000, 3000 and 60001:
    // four. The next one, at 60500, still has 1000 in its window and makes five.
    limiter.recordFailure(a, 60 * 1000 + 1);
    QVERIFY(!limiter.isBlocked(a, 60 * 1000 + 2));
    // The fifth within a minute of the four before it locks for a minute from then.
    limiter.recordFailure(a, 60 * 1000 + 500);
    QVERIFY(limiter.isBlocked(a, 60 * 1000 + 500));
    QCOMPARE(limiter.retryAfterMs(a, 60 * 1000 + 500), 60 * 1000);
    // Attempts while locked do not lengthen the lock.
    limiter.recordFailure(a, 100 * 1000);
    // The lock set at 60500 ends at 120500, and that millisecond is already free. Had the attempt
    // at 100000 restarted it, it would run until 160000.
    QVERIFY(limiter.isBlocked(a, 120 * 1000 + 499));
    QVERIFY(!limiter.isBlocked(a, 120 * 1000 + 500));
    // A fresh count after the lock.
    limiter.recordFailure(a, 122 * 1000);
    QVERIFY(!limiter.isBlocked(a, 122 * 1000));
}

// Uses a table of ten addresses so that fifty others overflow it. Evicting a locked address would
// let a client lift its own lock by making failures arrive from many others.
void WebDecisionsTest::limiterKeepsAddressesApart()
{
    SignInLimiter::Options options;
    options.maxAddresses = 10;
    SignInLimiter limiter(options);
    for (int i = 0; i < 5; ++i)
        limiter.recordFailure(QStringLiteral("a"), i);
    QVERIFY(limiter.isBlocked(QStringLiteral("a"), 10));
    QVERIFY(!limiter.isBlocked(QStringLiteral("b"), 10));
    // Many other addresses do not push out the locked one.
    for (int i = 0; i < 50; ++i)
        limiter.recordFailure(QStringLiteral("x%1").arg(i), 20);
    QVERIFY(limiter.isBlocked(QStringLiteral("a"), 30));
    // A right password clears the count.
    for (int i = 0; i < 4; ++i)
        limiter.recordFailure(QStringLiteral("c"), i);
    // Without this reset, the failure at 5 would be the fifth within the minute and lock the
    // address.
    limiter.recordSuccess(QStringLiteral("c"));
    limiter.recordFailure(QStringLiteral("c"), 5);
    QVERIFY(!limiter.isBlocked(QStringLiteral("c"), 6));
}

// Each row gives a header, a file size and the expected outcome. Whole covers a missing header and
// those that are ignored as malformed or in another unit; Unsatisfiable is for well-formed ranges
// that select no byte of the file.
void WebDecisionsTest::byteRanges_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    // Kinds are stored as int, which Qt Test can hold in a column without a metatype declaration;
    // byteRanges() casts the parsed kind the same way.
    const int whole = int(ByteRange::Kind::Whole);
    const int part = int(ByteRange::Kind::Partial);
    const int none = int(ByteRange::Kind::Unsatisfiable);

    QTest::newRow("none") << QByteArray() << qint64(1000) << whole << qint64(0) << qint64(999);
    QTest::newRow("0-") << QByteArray("bytes=0-") << qint64(1000) << part << qint64(0)
                        << qint64(999);
    QTest::newRow("a-b") << QByteArray("bytes=10-19") << qint64(1000) << part << qint64(10)
                         << qint64(19);
    QTest::newRow("one byte") << QByteArray("bytes=999-999") << qint64(1000) << part << qint64(999)
                              << qint64(999);
    QTest::newRow("b clamped") << QByteArray("bytes=10-5000") << qint64(1000) << part << qint64(10)
                               << qint64(999);
    // A suffix counts back from the end: the last 100 of 1000 bytes start at 1000 - 100 = 900. One
    // longer than the file starts at 0.
    QTest::newRow("suffix") << QByteArray("bytes=-100") << qint64(1000) << part << qint64(900)
                            << qint64(999);
    QTest::newRow("suffix longer than file")
        << QByteArray("bytes=-5000") << qint64(1000) << part << qint64(0) << qint64(999);
    // The two zeros in an unsatisfiable row only fill the columns; byteRanges() returns before
    // comparing them.
    QTest::newRow("suffix zero") << QByteArray("bytes=-0") << qint64(1000) << none << qint64(0)
                                 << qint64(0);
    QTest::newRow("at the end") << QByteArray("bytes=1000-") << qint64(1000) << none << qint64(0)
                                << qint64(0);
    QTest::newRow("empty file") << QByteArray("bytes=0-") << qint64(0) << none << qint64(0)
                                << qint64(0);
    QTest::newRow("several: first")
        << QByteArray("bytes=0-9,20-29") << qint64(1000) << part << qint64(0) << qint64(9);
    QTest::newRow("spaces") << QByteArray(" bytes= 5 - 9 ") << qint64(1000) << part << qint64(5)
                            << qint64(9);
    QTest::newRow("reversed: ignored")
        << QByteArray("bytes=9-5") << qint64(1000) << whole << qint64(0) << qint64(999);
    QTest::newRow("other unit") << QByteArray("items=0-5") << qint64(1000) << whole << qint64(0)
                                << qint64(999);
    QTest::newRow("garbage") << QByteArray("bytes=abc") << qint64(1000) << whole << qint64(0)
                             << qint64(999);
    QTest::newRow("negative") << QByteArray("bytes=-5-9") << qint64(1000) << whole << qint64(0)
                              << qint64(999);
    // The number does not fit in a qint64, so the header counts as unreadable and the whole file
    // is sent, rather than a wrapped offset being used.
    QTest::newRow("overflow") << QByteArray("bytes=99999999999999999999999-") << qint64(1000)
                              << whole << qint64(0) << qint64(999);
    // Both offsets exceed 32 bits, so a narrowing to int anywhere in the parsing shows up here.
    QTest::newRow("huge file") << QByteArray("bytes=5000000000-") << qint64(6000000000) << part
                               << qint64(5000000000) << qint64(5999999999);
}

void WebDecisionsTest::byteRanges()
{
    QFETCH(QByteArray, header);
    QFETCH(qint64, size);
    QFETCH(int, kind);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    const ByteRange r = ByteRange::parse(header, size);
    QCOMPARE(int(r.kind), kind);
    if (r.kind == ByteRange::Kind::Unsatisfiable) {
        QCOMPARE(r.contentRange(), "bytes */" + QByteArray::number(size));
        return;
    }
    QCOMPARE(r.first, first);
    QCOMPARE(r.last, last);
    // Both ends are inclusive, hence the + 1: 10-19 is ten bytes.
    QCOMPARE(r.length(), last - first + 1);
}

void WebDecisionsTest::guard_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<int>("verdict");
    const QByteArray small = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    // The fixed text takes 23 bytes: 16 for the request line, 3 for "X: " and 4 for the closing
    // line ends. The limit therefore includes the request line and the blank line.
    const QByteArray at = "GET / HTTP/1.1\r\nX: " + QByteArray(8192 - 23, 'a') + "\r\n\r\n";
    QCOMPARE(at.size(), 8192);
    // Sizes 1 and 7 split line ends, header names and numbers across feeds, while 100000 passes
    // every row in one call. The verdict must not depend on how the bytes arrive.
    for (int piece : {1, 7, 100000}) {
        const QByteArray p = " piece " + QByteArray::number(piece);
        QTest::newRow("small" + p) << small << piece << int(RequestGuard::Verdict::Fine);
        QTest::newRow("exactly the limit" + p) << at << piece << int(RequestGuard::Verdict::Fine);
        // Index 20 lies inside the X value, so the request stays well-formed and grows to 8193
        // bytes.
        QTest::newRow("a byte over" + p) << QByteArray(at).insert(20, 'b') << piece
                                         << int(RequestGuard::Verdict::HeadersTooLarge);
        QTest::newRow("no end" + p) << "GET / HTTP/1.1\r\n" + QByteArray(20000, 'h') << piece
                                    << int(RequestGuard::Verdict::HeadersTooLarge);
        QTest::newRow("body at the limit" + p)
            << "POST / HTTP/1.1\r\nContent-Length: 65536\r\n\r\n" + QByteArray(65536, 'x') << piece
            << int(RequestGuard::Verdict::Fine);
        // No body follows: the declared length alone decides, before any of it is received. The
        // lower-case name and double space must be accepted too.
        QTest::newRow("body over" + p)
            << QByteArray("POST / HTTP/1.1\r\ncontent-length:  65537\r\n\r\n") << piece
            << int(RequestGuard::Verdict::BodyTooLarge);
        QTest::newRow("chunked" + p)
            << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n")
            << piece << int(RequestGuard::Verdict::LengthRequired);
    }
}

void WebDecisionsTest::guard()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, pieceSize);
    QFETCH(int, verdict);
    RequestGuard g;
    for (int at = 0; at < bytes.size(); at += pieceSize)
        g.feed(bytes.mid(at, pieceSize));
    // Read only after the last piece, so a refusal reached midway has to survive the feeds that
    // follow it.
    QCOMPARE(int(g.verdict()), verdict);
}

void WebDecisionsTest::guardFollowsKeptAliveRequests()
{
    // A body that looks like a header block is not taken for one, and each request has its own
    // allowance: three requests of 6 KiB headers in a row are fine.
    RequestGuard g;
    // At 10000 bytes the body alone exceeds the 8192 allowed for headers, so counting it as such
    // would fail.
    const QByteArray body = QByteArray(10000, 'z');
    QByteArray stream = "POST / HTTP/1.1\r\nContent-Length: 10000\r\n\r\n" + body;
    for (int i = 0; i < 3; ++i)
        stream += "GET / HTTP/1.1\r\nX: " + QByteArray(6000, 'k') + "\r\n\r\n";
    // The three GET requests total 18069 header bytes, which passes only if the count restarts
    // with each request.
    QCOMPARE(int(g.feed(stream)), int(RequestGuard::Verdict::Fine));
    // The fourth is too large.
    QCOMPARE(int(g.feed("GET / HTTP/1.1\r\nX: " + QByteArray(9000, 'k'))),
             int(RequestGuard::Verdict::HeadersTooLarge));
}

// Runs without an application object or event loop, which suffices because every time is passed in
// as an argument.
QTEST_APPLESS_MAIN(WebDecisionsTest)
#include "tst_webdecisions.moc"
