#pragma once

#include <QProcess>
#include <QString>

#include <cstdio>
#include <memory>

// A private X server (Xvfb) with a system-tray host (trayer) for one test process, so that
// tray icons and their balloon messages have somewhere to live. start() must run before the
// QApplication exists: it points this process at the new display (DISPLAY and
// QT_QPA_PLATFORM=xcb). Keep the fixture alive longer than the application. Only the
// processes this fixture started are ever stopped; they also end if the test process dies.
class DisplayFixture
{
public:
    DisplayFixture();
    ~DisplayFixture();

    bool start(QString *error = nullptr);
    void stop();

    // ":N" once started.
    QString display() const { return m_display; }

    // Waits until the tray host has claimed the tray; call with the QApplication running.
    static bool waitForTray(int timeoutMs = 10000);

private:
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_tray;
    QString m_display;
};

// main() for a Qt Test class that needs a display with a tray: the fixture starts first.
#define CORVELLE_TRAY_TEST_MAIN(TestClass)                                                         \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        DisplayFixture display;                                                                    \
        QString error;                                                                             \
        if (!display.start(&error)) {                                                              \
            fprintf(stderr, "display fixture: %s\n", qPrintable(error));                           \
            return 1;                                                                              \
        }                                                                                          \
        QApplication app(argc, argv);                                                              \
        if (!DisplayFixture::waitForTray()) {                                                      \
            fprintf(stderr, "display fixture: no system tray appeared\n");                         \
            return 1;                                                                              \
        }                                                                                          \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
