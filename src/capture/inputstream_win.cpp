// Windows: the multimedia library drives the input device (PulseAudio platforms have
// pulseinput.cpp).
#include "capture/qtaudiocapture.h"

std::unique_ptr<InputDeviceStream> InputDeviceStream::create(const QByteArray &)
{
    return std::make_unique<QtInputDeviceStream>();
}

QList<QPair<QByteArray, QString>> InputDeviceStream::devices(const QByteArray &)
{
    return QtInputDeviceStream::devices();
}
