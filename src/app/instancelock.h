#pragma once

#include <QCoreApplication>
#include <QStandardPaths>
#include <QString>

#include <memory>

class QLockFile;

// One Corvelle per user: a lock file that a second copy of the same user finds held, kept
// where no other user can reach it, so that two users of one machine each run their own copy
// and no user can keep another's from starting by making the lock first.
//
// POSIX: in the user's runtime folder ($XDG_RUNTIME_DIR) when that is a folder of the user's
// with mode 0700; otherwise in corvelle-<uid> in the temporary folder, made with mode 0700
// when missing and refused when it is another user's, a symbolic link, not a folder or open
// to others. Windows: in the user's own temporary folder.
//
// A lock whose process is gone (a crashed copy) is taken over.
//
// Used on the GUI thread at start-up; not thread-safe. The object owns the lock and holds it
// until it is destroyed.
class InstanceLock
{
    Q_DECLARE_TR_FUNCTIONS(InstanceLock)

public:
    struct Options
    {
        // The user's runtime folder; empty: none. Not read on Windows.
        QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QString tempFolder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        // How long a lock held by another copy is waited for.
        int waitMs = 200;
    };

    enum class Outcome {
        Taken,
        AlreadyRunning, // held by another copy of this user's
        Refused,        // no safe place for it, or it cannot be written: see errorString()
    };

    static QString fileName(const QString &name = QString())
    {
        return name.isEmpty() ? QStringLiteral("corvelle.lock")
                              : QStringLiteral("corvelle-%1.lock").arg(name);
    }

    InstanceLock();
    explicit InstanceLock(Options options);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // A named station's lock (corvelle-NAME.lock); empty, the default: the program's own. Both
    // programs take the same one for the same settings, so they never record into one folder.
    // Before take().
    void setName(const QString &name) { m_name = name; }

    // Call once.
    Outcome take();
    // The folder the lock is, or was to be, in; empty before take().
    QString folder() const { return m_folder; }
    // After Refused: names the folder or file and the reason, for the user.
    QString errorString() const { return m_error; }

private:
    Outcome lockIn(const QString &folder);

    Options m_options;
    QString m_name;
    QString m_folder;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
};

#ifndef Q_OS_WIN
// Where the lock goes on POSIX systems, apart from taking it.
namespace lockfolder {

enum class Problem {
    None,
    NotFolder,
    Symlink,
    OtherOwner,
    OpenToOthers, // group or others have any access
    CannotMake,
};

// What lstat() shows of a path; mode holds the permission bits only.
struct Facts
{
    bool exists = false;
    bool isSymlink = false;
    bool isFolder = false;
    uint owner = 0;
    uint mode = 0;
};

// Whether the runtime folder may hold the lock; one that may not counts as unset.
bool runtimeFolderUsable(const Facts &facts, uint user);
// What is wrong with an existing per-user folder in the temporary folder.
Problem privateFolderProblem(const Facts &facts, uint user);

struct Choice
{
    QString folder;
    Problem problem = Problem::None;
    uint mode = 0;  // the folder's, for OpenToOthers
    QString detail; // the system's reason, for CannotMake
};

// The runtime folder when usable, else corvelle-<uid> in tempFolder, made when missing.
// The effective user's id counts.
Choice choose(const QString &runtimeFolder, const QString &tempFolder);

} // namespace lockfolder
#endif
