// Short MIDI messages of any bytes against the channel and number the settings may hold.
#include "fuzzinput.h"

#include "triggers/miditrigger.h"

using Report = MidiTrigger::Report;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureApplication();
    FuzzInput in(data, size);
    const int channel = in.range(-2, 18);
    const int number = in.range(-2, 130);

    // A trigger that was never started filters with its defaults: any channel, number 60.
    MidiTrigger trigger{TriggerConfig()};
    int reports = 0;
    int expected = 0;
    QObject::connect(&trigger, &TriggerSource::triggeredOn, [&reports] { ++reports; });
    QObject::connect(&trigger, &TriggerSource::triggeredOff, [&reports] { ++reports; });

    while (in.remaining() > 0) {
        const unsigned char status = in.byte();
        const unsigned char data1 = in.byte();
        const unsigned char data2 = in.byte();
        const Report r = MidiTrigger::interpret(status, data1, data2, channel, number);
        if (r != Report::None) {
            FUZZ_CHECK(channel == 0 || channel == (status & 0x0F) + 1);
            FUZZ_CHECK(int(data1) == number);
        }
        trigger.handleMessage(status, data1, data2);
        if (MidiTrigger::interpret(status, data1, data2, 0, 60) != Report::None)
            ++expected;
    }
    QCoreApplication::sendPostedEvents();
    FUZZ_CHECK(reports == expected);
    return 0;
}
