#include "capture/streamcapture.h"

#include "app/appsettings.h"

StreamCapture::StreamCapture(QObject *parent) : AudioCapture(parent) {}

bool StreamCapture::start(const AudioFormat &format)
{
    Q_UNUSED(format);
    emit errorOccurred(tr("Internet stream recording is not available in this version."));
    return false;
}

void StreamCapture::stop() {}

bool StreamCapture::isRunning() const
{
    return false;
}

QString StreamCapture::deviceLabel() const
{
    const QString url = AppSettings::instance()->streamUrl;
    if (url.isEmpty())
        return tr("(no stream address)");
    return url;
}
