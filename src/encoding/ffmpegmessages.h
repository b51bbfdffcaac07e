#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

// What one run of ffmpeg last said on its standard error, kept to name the cause when it ends:
// a bounded tail of the messages, fed as they come (a program that talks for days keeps only
// its last few kilobytes). Plain value, used by one thread.
class FfmpegMessages
{
public:
    static constexpr qsizetype kKeepBytes = 4096;
    // Longest line handed out; the cause is at its end when ffmpeg names a long path first.
    static constexpr qsizetype kLineChars = 400;

    void clear() { m_tail.clear(); }

    void append(const QByteArray &bytes)
    {
        m_tail += bytes;
        if (m_tail.size() > kKeepBytes)
            m_tail.remove(0, m_tail.size() - kKeepBytes);
    }

    // The last line that says something: not empty, not progress, not a repeat count and not
    // the closing "Conversion failed!", which follows the real reason. Empty when there is none.
    // ffmpeg's "[muxer @ 0x...] " prefix is left out, it names a memory address.
    QString lastError() const
    {
        static const QRegularExpression kContext(
            QStringLiteral(R"(^\[[^\]]* @ 0x[0-9a-fA-F]+\]\s*)"));
        const QList<QByteArray> lines = QByteArray(m_tail).replace('\r', '\n').split('\n');
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            QString line = QString::fromLocal8Bit(lines.at(i).trimmed());
            line.remove(kContext);
            if (line.isEmpty() || isChatter(line))
                continue;
            if (line.size() > kLineChars)
                line = QStringLiteral("...") + line.right(kLineChars - 3);
            return line;
        }
        return QString();
    }

private:
    static bool isChatter(const QString &line)
    {
        return line.startsWith(QLatin1String("size=")) ||
               (line.contains(QLatin1String("time=")) && line.contains(QLatin1String("speed="))) ||
               line.startsWith(QLatin1String("Last message repeated")) ||
               line == QLatin1String("Conversion failed!");
    }

    QByteArray m_tail;
};
