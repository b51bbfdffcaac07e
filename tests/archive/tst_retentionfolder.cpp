// Retention against a records.json holding names that reach outside the recordings folder or
// at files that are not recordings, read while the folder could not be listed (written, but
// not read: mode 0333). Root ignores access modes, so the program's start-up and its retention
// passes run in a helper as an unprivileged user, against a real folder tree.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <iterator>

#include <unistd.h>

#include "files.h"
#include "treesnapshot.h"

namespace {

const QString kHelper = QStringLiteral(CORVELLE_RETENTION_HELPER);
// A recording long past a retention of one day, catalogued with its length.
const QString kOld = QStringLiteral("20200101-000000.mp3");
const QString kFolder = QStringLiteral("rec");
const QString kOutside = QStringLiteral("outside");

// The helper's user reads and rewrites the test's files.
const QFileDevice::Permissions kEveryone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                           QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;

// Where the helper's user can reach a folder of the test: the usual place for temporary
// files, unless one of the folders on the way is closed to others.
QString sandboxBase()
{
    const QString temp = QDir::tempPath();
    for (QFileInfo at(temp); !at.isRoot(); at = QFileInfo(at.absolutePath()))
        if (!(at.permissions() & QFile::ExeOther))
            return QStringLiteral("/tmp");
    return temp;
}

QJsonObject entry(const QString &file, const QDateTime &start, qint64 durationMs)
{
    return {{QStringLiteral("file"), file},
            {QStringLiteral("start"), start.toString(Qt::ISODate)},
            {QStringLiteral("durationMs"), double(durationMs)},
            {QStringLiteral("bytes"), 4100.0}};
}

constexpr QFile::Permissions kAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
constexpr QFile::Permissions kOpen = kAll & ~(QFile::WriteGroup | QFile::WriteOther);
// Written and entered by anyone, listed by no one but root.
constexpr QFile::Permissions kUnlistable = QFile::WriteOwner | QFile::ExeOwner | QFile::WriteGroup |
                                           QFile::ExeGroup | QFile::WriteOther | QFile::ExeOther;

// The tree: a recordings folder with recordings, a file that is not one, a hidden one, a file
// named with a backslash, a subfolder and a link to a file outside; beside it a folder anyone
// may delete from. Every folder is open to the helper's user, except that the recordings
// folder is made unlistable by setListable(false).
struct Sandbox
{
    QTemporaryDir dir{sandboxBase() + QStringLiteral("/tst_retentionfolder-XXXXXX")};
    QString fresh;

    // Listable again, so that the tree can be removed.
    ~Sandbox() { QFile::setPermissions(folder(), kAll); }

    QString root() const { return dir.path(); }
    QString folder() const { return dir.filePath(kFolder); }
    QString at(const QString &relative) const { return dir.filePath(relative); }

    bool make(const QJsonArray &hostile)
    {
        if (!dir.isValid())
            return false;
        const QDir r(root());
        if (!r.mkpath(kFolder + QStringLiteral("/sub")) || !r.mkpath(kOutside))
            return false;
        if (!QFile::setPermissions(root(), kOpen))
            return false;
        for (const QString &d : {kFolder, kFolder + QStringLiteral("/sub"), kOutside})
            if (!QFile::setPermissions(at(d), kAll))
                return false;
        const QByteArray audio = QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(4096, '\x55');
        const QDateTime now = QDateTime::currentDateTime();
        fresh =
            now.addSecs(-3600).toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".mp3");
        const QStringList files{
            kFolder + QLatin1Char('/') + kOld,        kFolder + QLatin1Char('/') + fresh,
            kFolder + QStringLiteral("/notes.txt"),   kFolder + QStringLiteral("/.hidden.mp3"),
            kFolder + QStringLiteral("/sub\\x.mp3"),  kFolder + QStringLiteral("/sub/x.mp3"),
            kOutside + QStringLiteral("/victim.mp3"), kOutside + QStringLiteral("/target.mp3")};
        for (const QString &f : files)
            if (!writeFile(at(f), audio + f.toUtf8(), kEveryone))
                return false;
        if (!QFile::link(at(kOutside + QStringLiteral("/target.mp3")),
                         at(kFolder + QStringLiteral("/link.mp3"))))
            return false;

        QJsonArray records{entry(kOld, QDateTime(QDate(2020, 1, 1), QTime(0, 0)), 3600000),
                           entry(fresh, now.addSecs(-3600), 3600000)};
        for (const QJsonValue &v : hostile) {
            QJsonObject o = v.toObject();
            o[QStringLiteral("file")] =
                o.value(QStringLiteral("file")).toString().replace(QLatin1Char('@'), root());
            records.append(o);
        }
        return writeFile(at(kFolder + QStringLiteral("/records.json")),
                         QJsonDocument(records).toJson(), kEveryone);
    }
    bool setListable(bool listable)
    {
        return QFile::setPermissions(folder(), listable ? kAll : kUnlistable);
    }
};

// The hostile entries: names the recorder never makes, each at a file that must stay.
struct Hostile
{
    const char *row;
    const char *file; // '@' stands for the root of the tree
    const char *target;
};

const Hostile kHostile[] = {
    {"absolute path outside", "@/outside/victim.mp3", "outside/victim.mp3"},
    {"parent folder", "../outside/victim.mp3", "outside/victim.mp3"},
    {"subfolder", "sub/x.mp3", "rec/sub/x.mp3"},
    {"backslash", "sub\\x.mp3", "rec/sub\\x.mp3"},
    {"hidden", ".hidden.mp3", "rec/.hidden.mp3"},
    {"not a recording", "notes.txt", "rec/notes.txt"},
    {"link to a file outside", "link.mp3", "outside/target.mp3"},
};

QJsonObject recordOf(const Hostile &h)
{
    return entry(QString::fromUtf8(h.file), QDateTime(QDate(2020, 1, 2), QTime(0, 0)), 3600000);
}

} // namespace

class RetentionFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hostileEntry_data();
    void hostileEntry();
    void unlistableThroughout();

private:
    // Runs the helper over the sandbox's folder with a retention of one day. With
    // `listableAfterLoad` the folder can be listed again once the index has loaded.
    bool runHelper(Sandbox &box, bool listableAfterLoad, QStringList *output);

    QString m_setpriv;
};

void RetentionFolderTest::initTestCase()
{
    QVERIFY2(QFileInfo(kHelper).isExecutable(), qPrintable(kHelper));
    if (geteuid() == 0) {
        m_setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (m_setpriv.isEmpty())
            QSKIP("root ignores access modes, and setpriv is missing to run as nobody");
    }
}

bool RetentionFolderTest::runHelper(Sandbox &box, bool listableAfterLoad, QStringList *output)
{
    QStringList args{box.folder(), QStringLiteral("1")};
    if (listableAfterLoad)
        args << QStringLiteral("--wait");
    QString program = kHelper;
    if (!m_setpriv.isEmpty()) {
        args.prepend(kHelper);
        args = QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                           QStringLiteral("--clear-groups")} +
               args;
        program = m_setpriv;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nothing of the helper's user may touch the test's own home or session.
    env.insert(QStringLiteral("HOME"), box.root());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), box.at(QStringLiteral("config")));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + box.at(QStringLiteral("no-bus")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(box.root());
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return false;
    QByteArray out;
    if (listableAfterLoad) {
        QElapsedTimer waited;
        waited.start();
        while (!out.contains("loaded") && waited.elapsed() < 60000 && p.waitForReadyRead(1000))
            out += p.readAllStandardOutput();
        if (!out.contains("loaded"))
            return false;
        if (!box.setListable(true))
            return false;
        p.write("\n");
    }
    const bool finished = p.waitForFinished(60000);
    out += p.readAllStandardOutput();
    *output = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QByteArray errors = p.readAllStandardError();
    if (!errors.isEmpty())
        qWarning("helper: %s", errors.constData());
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
           output->contains(QStringLiteral("done"));
}

void RetentionFolderTest::hostileEntry_data()
{
    QTest::addColumn<int>("which");
    for (int i = 0; i < int(std::size(kHostile)); ++i)
        QTest::newRow(kHostile[i].row) << i;
}

// Read while the folder could not be listed, then a pass once it can: the real old recording
// goes, whatever the entry names stays.
void RetentionFolderTest::hostileEntry()
{
    QFETCH(int, which);
    const Hostile &h = kHostile[which];

    Sandbox box;
    QVERIFY(box.make(QJsonArray{recordOf(h)}));
    const QMap<QString, QByteArray> before = treeSnapshot(box.root());
    QVERIFY(before.contains(QString::fromUtf8(h.target)));

    QVERIFY(box.setListable(false));
    QStringList output;
    QVERIFY2(runHelper(box, true, &output), qPrintable(output.join(QLatin1Char('\n'))));
    QMap<QString, QByteArray> after = treeSnapshot(box.root());

    const QString target = QString::fromUtf8(h.target);
    QVERIFY2(after.value(target) == before.value(target),
             qPrintable(target + QStringLiteral(" was deleted or changed")));
    const QString old = kFolder + QLatin1Char('/') + kOld;
    QVERIFY2(!after.contains(old), qPrintable(output.join(QLatin1Char('\n'))));
    QVERIFY(after.contains(kFolder + QLatin1Char('/') + box.fresh));

    // Everything else as it was: records.json is rewritten, and a link may go itself.
    QMap<QString, QByteArray> expected = before;
    expected.remove(old);
    const QString catalogue = kFolder + QStringLiteral("/records.json");
    QVERIFY(after.contains(catalogue));
    after.remove(catalogue);
    expected.remove(catalogue);
    const QString link = kFolder + QStringLiteral("/link.mp3");
    if (!after.contains(link))
        expected.remove(link);
    QCOMPARE(after.keys(), expected.keys());
    QVERIFY(after == expected);

    // The catalogue as saved holds no name of another folder, nor a hidden one.
    const QJsonArray saved = QJsonDocument::fromJson(readAll(box.at(catalogue))).array();
    QVERIFY(!saved.isEmpty());
    for (const QJsonValue &v : saved) {
        const QString name = v.toObject().value(QStringLiteral("file")).toString();
        QVERIFY2(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
                     !name.startsWith(QLatin1Char('.')),
                 qPrintable(name));
    }
}

// Never listed: nothing at all is deleted, and the log says why, once for both passes.
void RetentionFolderTest::unlistableThroughout()
{
    QJsonArray hostile;
    for (const Hostile &h : kHostile)
        hostile.append(recordOf(h));
    Sandbox box;
    QVERIFY(box.make(hostile));
    const QMap<QString, QByteArray> before = treeSnapshot(box.root());

    QVERIFY(box.setListable(false));
    QStringList output;
    QVERIFY2(runHelper(box, false, &output), qPrintable(output.join(QLatin1Char('\n'))));
    QVERIFY(box.setListable(true));
    const QMap<QString, QByteArray> after = treeSnapshot(box.root());
    QCOMPARE(after.keys(), before.keys());
    QVERIFY(after == before);

    const QStringList log = output.filter(QRegularExpression(QStringLiteral("^log: ")));
    QCOMPARE(log.size(), 1);
    QVERIFY2(log.at(0).contains(box.folder()), qPrintable(log.at(0)));
}

QTEST_GUILESS_MAIN(RetentionFolderTest)
#include "tst_retentionfolder.moc"
