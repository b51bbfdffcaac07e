#include "archive/folderlisting.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <thread>

namespace {

struct Candidate
{
    QString name;
    QByteArray native;
    qint64 bytes = -1; // -1: not a regular file, or gone
};

void statRange(int dirFd, Candidate *begin, Candidate *end)
{
    for (Candidate *c = begin; c != end; ++c) {
        struct stat st;
        // Follows a link: a link to a recording counts as that recording.
        if (fstatat(dirFd, c->native.constData(), &st, 0) == 0 && S_ISREG(st.st_mode))
            c->bytes = qint64(st.st_size);
    }
}

} // namespace

// readdir, then a stat of each accepted name relative to the open folder. The stats are what a
// large archive costs (a path lookup and an inode each), so beyond a few thousand files they are
// shared out over a few threads.
bool listFolder(const QString &folder, bool (*accept)(const QString &name),
                std::vector<FolderEntry> &out)
{
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    const int fd = dirfd(dir);
    std::vector<Candidate> candidates;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue; // hidden, "." and ".."
        if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
            continue;
        QString name = QFile::decodeName(entry->d_name);
        if (accept && !accept(name))
            continue;
        candidates.push_back({std::move(name), QByteArray(entry->d_name), -1});
    }

    constexpr size_t kPerThread = 4096;
    const size_t threads = std::min<size_t>(
        {std::max(1u, std::thread::hardware_concurrency()), 4, candidates.size() / kPerThread + 1});
    if (threads <= 1) {
        statRange(fd, candidates.data(), candidates.data() + candidates.size());
    } else {
        std::vector<std::thread> workers;
        const size_t chunk = (candidates.size() + threads - 1) / threads;
        for (size_t t = 1; t < threads; ++t) {
            Candidate *begin = candidates.data() + std::min(candidates.size(), t * chunk);
            Candidate *end = candidates.data() + std::min(candidates.size(), (t + 1) * chunk);
            try {
                workers.emplace_back(statRange, fd, begin, end);
            } catch (const std::system_error &) {
                statRange(fd, begin, end); // no thread to be had: do it here
            }
        }
        statRange(fd, candidates.data(), candidates.data() + std::min(candidates.size(), chunk));
        for (std::thread &w : workers)
            w.join();
    }
    closedir(dir);

    out.reserve(out.size() + candidates.size());
    for (Candidate &c : candidates) {
        if (c.bytes >= 0)
            out.push_back({std::move(c.name), c.bytes});
    }
    return true;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
