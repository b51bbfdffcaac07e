#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

#include "app/appsettings.h"

// What the main window's tests share: the settings a test window starts from and the lines its
// log shows. Called on the GUI thread, like the window itself.

// A window that records WAV, 44.1 kHz stereo, into `folder`, one file per recording, by hand,
// asks what its close button does, and never asks an update service. Other settings are left
// to the test.
inline void useWindowTestSettings(const QString &folder)
{
    AppSettings *s = AppSettings::instance();
    s->checkAtStartup = false; // no update service for these windows
    s->captureSource = CaptureSource::InputDevice;
    s->codec = Codec::Wav;
    s->sampleRate = 44100;
    s->channels = 2;
    s->folder = folder;
    s->splitMinutes = 0;
    s->autoMode = false;
    s->geometry.clear();
    s->closeAction = CloseAction::Ask; // ask
}

// The window's log lines without their time stamps; none without a window.
inline QStringList windowLogLines(const QWidget *window)
{
    QStringList lines;
    const auto *list = window ? window->findChild<QListWidget *>() : nullptr;
    for (int i = 0; list && i < list->count(); ++i)
        lines << list->item(i)->text().section(QStringLiteral("] "), 1);
    return lines;
}
