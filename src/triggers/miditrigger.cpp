/*
 * Turns short MIDI messages from one input into on and off signals. start() opens the device and
 * hands it deliver(), which the driver calls on its own thread; handleMessage() then has
 * interpret() judge the message and queues the signal onto the trigger's thread. A session number
 * raised by stop() ties each queued report to the run it came from.
 */
#include "triggers/miditrigger.h"

#include <QMetaObject>

#include <algorithm>

#include "triggers/midiinput.h"

namespace {

constexpr unsigned char kNoteOff = 0x80;
constexpr unsigned char kNoteOn = 0x90;
constexpr unsigned char kControlChange = 0xB0;
constexpr unsigned char kControllerOnFrom = 64;

} // namespace

MidiTrigger::MidiTrigger(const TriggerConfig &config, QObject *parent, const QString &api)
    : TriggerSource(parent), m_config(config), m_api(api)
{
}

MidiTrigger::~MidiTrigger()
{
    stop();
}

bool MidiTrigger::start()
{
    stop();
    std::unique_ptr<MidiInput> input = MidiInput::create(m_api);
    // No MIDI system at all counts as zero devices, so both cases end in the same error. Past this
    // check count is at least 1, which the clamp needs: a stored index 5 with two devices opens
    // device 1.
    const int count = input ? input->deviceCount() : 0;
    if (count <= 0) {
        emit errorOccurred(tr("No MIDI input devices were found."));
        return false;
    }
    // By index alone: the stored name is for display.
    const int index = std::clamp(m_config.midiDevice, 0, count - 1);
    // Plain ints without a lock: the stop() above has ended the previous driver calls, so nothing
    // reads them while they change.
    m_channelFilter = m_config.midiChannel;
    m_numberFilter = m_config.midiNumber;

    int error = 0;
    if (!input->open(index, &MidiTrigger::deliver, this, &error)) {
        emit errorOccurred(tr("Could not open the MIDI input (error %1).").arg(error));
        return false;
    }
    // Kept only after a successful open; on failure the local pointer destroys the input and the
    // trigger stays stopped.
    m_input = std::move(input);
    m_running = true;
    emit logMessage(tr("Trigger listening on %1").arg(describe()));
    return true;
}

void MidiTrigger::stop()
{
    if (m_input)
        m_input->close(); // after this the driver no longer calls deliver
    m_input.reset();
    m_running = false;
    // Raised after the close, when no driver call can still pick up the old number. A report
    // queued in session 3 then finds 4 and is dropped.
    ++m_session;
}

QString MidiTrigger::describe() const
{
    const QString device =
        m_config.midiDeviceName.isEmpty() ? tr("input") : m_config.midiDeviceName;
    const QString channel =
        m_config.midiChannel != 0 ? tr("channel %1").arg(m_config.midiChannel) : tr("any channel");
    return tr("MIDI %1, number %2, %3").arg(device).arg(m_config.midiNumber).arg(channel);
}

MidiTrigger::Report MidiTrigger::interpret(unsigned char status, unsigned char data1,
                                           unsigned char data2, int channelFilter, int numberFilter)
{
    // The low four bits hold the channel from 0, the filter counts from 1: status 0x93 is channel
    // 4.
    if (channelFilter != 0 && channelFilter != (status & 0x0F) + 1)
        return Report::None;
    bool on = false;
    switch (status & 0xF0) {
    case kNoteOn:
        on = data2 != 0;
        break;
    case kControlChange:
        on = data2 >= kControllerOnFrom;
        break;
    case kNoteOff:
        on = false;
        break;
    default:
        return Report::None;
    }
    // Notes and controllers share this one number, so 60 answers to note 60 and to controller 60
    // alike.
    if (data1 != numberFilter)
        return Report::None;
    return on ? Report::On : Report::Off;
}

void MidiTrigger::handleMessage(unsigned char status, unsigned char data1, unsigned char data2)
{
    const Report report = interpret(status, data1, data2, m_channelFilter, m_numberFilter);
    if (report == Report::None)
        return;
    const bool on = report == Report::On;
    // Read here on the calling thread, not in the lambda, which would see the number current at
    // delivery and never find itself stale.
    const unsigned session = m_session.load();
    // Runs on this object's thread; dropped with the object if it is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, on, session] {
            if (session != m_session.load())
                return;
            if (on)
                emit triggeredOn();
            else
                emit triggeredOff();
        },
        Qt::QueuedConnection);
}

void MidiTrigger::deliver(void *self, unsigned char status, unsigned char data1,
                          unsigned char data2)
{
    static_cast<MidiTrigger *>(self)->handleMessage(status, data1, data2);
}

QList<QPair<int, QString>> MidiTrigger::availableInputs(const QString &api)
{
    QList<QPair<int, QString>> inputs;
    const std::unique_ptr<MidiInput> input = MidiInput::create(api);
    if (!input)
        return inputs;
    const int count = input->deviceCount();
    for (int i = 0; i < count; ++i) {
        const QString name = input->deviceName(i);
        if (!name.isEmpty())
            inputs.append({i, name});
    }
    return inputs;
}

bool TriggerSource::midiSupported()
{
    return MidiInput::supported();
}

QList<QPair<int, QString>> TriggerSource::availableMidiInputs()
{
    return MidiTrigger::availableInputs();
}
