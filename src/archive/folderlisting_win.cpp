#include "archive/folderlisting.h"

#include <QDir>

#include <windows.h>

// The find functions hand out size and attributes with each name: no per-file open.
bool listFolder(const QString &folder, bool (*accept)(const QString &name),
                std::vector<FolderEntry> &out)
{
    const QString pattern =
        QDir::toNativeSeparators(QDir(folder).absolutePath()) + QStringLiteral("\\*");
    WIN32_FIND_DATAW data;
    HANDLE find =
        FindFirstFileExW(reinterpret_cast<const wchar_t *>(pattern.utf16()), FindExInfoBasic, &data,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND; // an empty folder
    do {
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN))
            continue;
        QString name = QString::fromWCharArray(data.cFileName);
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (accept && !accept(name))
            continue;
        const qint64 bytes = (qint64(data.nFileSizeHigh) << 32) | qint64(data.nFileSizeLow);
        out.push_back({std::move(name), bytes});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
}

void syncFolder(const QString &)
{
    // Windows has no flush for a folder; the rename itself is all there is.
}
