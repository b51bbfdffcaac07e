#include "app/qtmessages.h"

#include <QDateTime>
#include <QString>

#include <cstdio>
#include <cstring>

#include "app/operatorlog.h"

namespace {

OperatorLog::Level levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return OperatorLog::Level::Debug;
    case QtInfoMsg:
        return OperatorLog::Level::Info;
    case QtWarningMsg:
        return OperatorLog::Level::Warning;
    case QtCriticalMsg:
    case QtFatalMsg:
        return OperatorLog::Level::Error;
    }
    return OperatorLog::Level::Warning;
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The offscreen and minimal platforms name each window feature they lack; there is no
    // window to see there, so the notice says nothing to anyone.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    QString text = message;
    if (context.category && std::strcmp(context.category, "default") != 0)
        text = QLatin1String(context.category) + QLatin1String(": ") + text;
    const QByteArray line =
        OperatorLog::formatLine(QDateTime::currentDateTime(), levelOf(type), text).toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

namespace qtmessages {

void install()
{
    qInstallMessageHandler(handle);
}

} // namespace qtmessages
