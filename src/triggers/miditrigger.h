#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <memory>

#include "triggers/triggerconfig.h"
#include "triggers/triggersource.h"

class MidiInput;

// A trigger on one MIDI input: a note (on / off, velocity 0 counting as off) or a control
// change (on from value 64) with the configured number, on one or any channel, from the copy of
// the configuration it was built with. Started and stopped on the GUI thread; the driver calls
// handleMessage on its own thread, which reads only the filters copied at start and queues the
// signal onto the trigger's thread.
class MidiTrigger : public TriggerSource
{
    Q_OBJECT

public:
    // api forces one MIDI system by name ("jack", "alsa", "winmm"...); empty takes the first
    // that opens here. Nothing is opened yet.
    explicit MidiTrigger(const TriggerConfig &config, QObject *parent = nullptr,
                         const QString &api = QString());
    ~MidiTrigger() override;

    bool start() override;
    // Returns only when the driver can no longer call handleMessage; reports already queued
    // but not yet delivered are dropped.
    void stop() override;
    bool isRunning() const override { return m_running; }
    QString describe() const override;

    // One short message; any thread.
    void handleMessage(unsigned char status, unsigned char data1, unsigned char data2);

    // What one short message means under the filters (channel 1 to 16 or 0 for any; note or
    // controller number). Any thread.
    enum class Report { None, On, Off };
    static Report interpret(unsigned char status, unsigned char data1, unsigned char data2,
                            int channelFilter, int numberFilter);

    // (device index, name) of the inputs of that MIDI system (empty: the automatic choice).
    static QList<QPair<int, QString>> availableInputs(const QString &api = QString());

private:
    static void deliver(void *self, unsigned char status, unsigned char data1, unsigned char data2);

    const TriggerConfig m_config;
    QString m_api;
    bool m_running = false;
    std::unique_ptr<MidiInput> m_input;
    // Written at start before the device opens, read by the driver's thread.
    int m_channelFilter = 0;
    int m_numberFilter = 60;
    // Moves on at every stop, so reports queued before it are recognised as stale.
    std::atomic<unsigned> m_session{0};
};
