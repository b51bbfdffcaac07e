/*
 * Lets the user choose what starts a recording from outside and set the details of that trigger.
 * The constructor builds a block of widgets for the serial port, one for text commands and one for
 * MIDI, and load() fills them all, whichever kind is active. updateTriggerOptions() then shows the
 * blocks that fit the kind, both after loading and when the user picks another. store() writes
 * hidden blocks too, so switching the kind does not lose the other settings. Boxes without a
 * current item leave their stored value untouched.
 */
#include "ui/triggerpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/appsettings.h"

using namespace settingspage;

namespace {

// Shown as text without item data, so load() and store() match these rates by their text.
constexpr int kBauds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

} // namespace

TriggerPage::TriggerPage(QWidget *parent) : SettingsPage(parent)
{
    auto *group = new QGroupBox(tr("External trigger"));
    auto *box = new QVBoxLayout(group);

    auto *kindRow = new QHBoxLayout;
    m_triggerCombo = named(new QComboBox, "triggerCombo");
    // The item data must equal the integer values of TriggerKind: load() selects by
    // int(triggerKind) and store() converts back with triggerKindFromInt().
    m_triggerCombo->addItem(tr("Off"), 0);
    m_triggerCombo->addItem(tr("Serial contact closure"), 1);
    m_triggerCombo->addItem(tr("Serial text command"), 2);
    m_triggerCombo->addItem(tr("MIDI note or control change"), 3);
    kindRow->addWidget(new QLabel(tr("Trigger:")));
    kindRow->addWidget(m_triggerCombo, 1);
    box->addLayout(kindRow);

    m_serialBlock = named(new QWidget, "serialBlock");
    QGridLayout *serial = bareGrid(m_serialBlock);
    m_serialPortCombo = named(new QComboBox, "serialPortCombo");
    const QList<QPair<QString, QString>> ports = TriggerSource::availableSerialPorts();
    // The second half of the pair is what the user sees; the first is what is stored and searched
    // for.
    for (const auto &port : ports)
        m_serialPortCombo->addItem(port.second, port.first);
    // The notice is a real item with data of its own. A stored port that is no longer present does
    // not match it, so load() leaves the box without a current item and store() keeps the port.
    if (ports.isEmpty())
        m_serialPortCombo->addItem(tr("(no serial ports found)"), QString());
    serial->addWidget(new QLabel(tr("Port:")), 0, 0);
    serial->addWidget(m_serialPortCombo, 0, 1);
    m_lineCombo = named(new QComboBox, "lineCombo");
    m_lineCombo->addItem(tr("CTS"), 0);
    m_lineCombo->addItem(tr("DSR"), 1);
    m_lineCombo->addItem(tr("DCD"), 2);
    serial->addWidget(new QLabel(tr("Sense line:")), 1, 0);
    serial->addWidget(m_lineCombo, 1, 1);
    m_invertCheck = named(new QCheckBox(tr("Invert (record when open)")), "invertCheck");
    serial->addWidget(m_invertCheck, 2, 0, 1, 2);
    serial->setColumnStretch(1, 1);
    box->addWidget(m_serialBlock);

    m_textBlock = named(new QWidget, "textBlock");
    QGridLayout *text = bareGrid(m_textBlock);
    m_baudCombo = named(new QComboBox, "baudCombo");
    for (int baud : kBauds)
        m_baudCombo->addItem(QString::number(baud));
    text->addWidget(new QLabel(tr("Baud:")), 0, 0);
    text->addWidget(m_baudCombo, 0, 1);
    m_onCommandEdit = named(new QLineEdit, "onCommandEdit");
    text->addWidget(new QLabel(tr("Start command:")), 1, 0);
    text->addWidget(m_onCommandEdit, 1, 1);
    m_offCommandEdit = named(new QLineEdit, "offCommandEdit");
    text->addWidget(new QLabel(tr("Stop command:")), 2, 0);
    text->addWidget(m_offCommandEdit, 2, 1);
    text->setColumnStretch(1, 1);
    box->addWidget(m_textBlock);

    m_midiBlock = named(new QWidget, "midiBlock");
    QGridLayout *midi = bareGrid(m_midiBlock);
    m_midiDeviceCombo = named(new QComboBox, "midiDeviceCombo");
    const QList<QPair<int, QString>> inputs = TriggerSource::availableMidiInputs();
    for (const auto &input : inputs)
        m_midiDeviceCombo->addItem(input.second, input.first);
    // Here -1 stands for no device, as the data of real inputs comes from availableMidiInputs().
    if (inputs.isEmpty())
        m_midiDeviceCombo->addItem(tr("(no MIDI inputs found)"), -1);
    midi->addWidget(new QLabel(tr("Device:")), 0, 0);
    midi->addWidget(m_midiDeviceCombo, 0, 1);
    m_midiChannelSpin = named(new QSpinBox, "midiChannelSpin");
    // The special text replaces the minimum, so 0 reads "any" and 1 to 16 are the MIDI channels.
    m_midiChannelSpin->setRange(0, 16);
    m_midiChannelSpin->setSpecialValueText(tr("any"));
    midi->addWidget(new QLabel(tr("Channel:")), 1, 0);
    midi->addWidget(m_midiChannelSpin, 1, 1);
    m_midiNumberSpin = named(new QSpinBox, "midiNumberSpin");
    // MIDI note and controller numbers are seven bits wide, hence 0 to 127.
    m_midiNumberSpin->setRange(0, 127);
    midi->addWidget(new QLabel(tr("Note / CC:")), 2, 0);
    midi->addWidget(m_midiNumberSpin, 2, 1);
    midi->setColumnStretch(1, 1);
    box->addWidget(m_midiBlock);

    auto *holdRow = new QHBoxLayout;
    m_holdSpin = named(new QSpinBox, "holdSpin");
    m_holdSpin->setRange(0, 600);
    m_holdSpin->setSuffix(tr(" sec"));
    m_holdSpin->setToolTip(tr("Keep recording for this long after the trigger releases, so "
                              "brief gaps between links do not chop the archive into "
                              "fragments."));
    holdRow->addWidget(new QLabel(tr("Run-on:")));
    holdRow->addWidget(m_holdSpin);
    holdRow->addStretch();
    box->addLayout(holdRow);
    column()->addWidget(group);
    column()->addStretch();

    // Connected once the boxes are filled, so that filling them reacts to nothing.
    connect(m_triggerCombo, &QComboBox::currentIndexChanged, this,
            &TriggerPage::updateTriggerOptions);
}

void TriggerPage::load(const AppSettings &s)
{
    // Must precede selectData(): changing the box calls updateTriggerOptions() at once, which
    // falls back on this value when no item matches.
    m_loadedKind = s.triggerKind;
    selectData(m_triggerCombo, int(s.triggerKind));
    selectData(m_serialPortCombo, s.serialPort);
    selectData(m_lineCombo, s.line);
    m_invertCheck->setChecked(s.invert);
    // findText() gives -1 for a rate not in the list. A stored 9600 selects index 3; a stored
    // 14400 leaves the box empty, and store() then keeps 14400.
    m_baudCombo->setCurrentIndex(m_baudCombo->findText(QString::number(s.baud)));
    m_onCommandEdit->setText(s.onCommand);
    m_offCommandEdit->setText(s.offCommand);
    selectData(m_midiDeviceCombo, s.midiDevice);
    // Spin boxes clamp what they are given: a hold time of 900 would show as 600, and store()
    // would write 600.
    m_midiChannelSpin->setValue(s.midiChannel);
    m_midiNumberSpin->setValue(s.midiNumber);
    m_holdSpin->setValue(s.holdSeconds);
    // Called directly as well, since the box sends no signal when its index stays the same, for
    // example when Off is loaded into a freshly built page.
    updateTriggerOptions();
}

void TriggerPage::store(AppSettings &s) const
{
    // No current item means the loaded kind was not in the list; skipping the write preserves it.
    // The other boxes below follow the same rule.
    if (const auto v = currentData(m_triggerCombo))
        s.triggerKind = triggerKindFromInt(v->toInt());
    if (const auto v = currentData(m_serialPortCombo))
        s.serialPort = v->toString();
    if (const auto v = currentData(m_lineCombo))
        s.line = v->toInt();
    s.invert = m_invertCheck->isChecked();
    // The rates carry no item data, so the index has to be checked here instead of using
    // currentData().
    if (m_baudCombo->currentIndex() >= 0)
        s.baud = m_baudCombo->currentText().toInt();
    s.onCommand = m_onCommandEdit->text();
    s.offCommand = m_offCommandEdit->text();
    // Number and name come from the same item and are written together, so the stored pair cannot
    // mix two devices.
    if (const auto v = currentData(m_midiDeviceCombo)) {
        s.midiDevice = v->toInt();
        s.midiDeviceName = m_midiDeviceCombo->currentText();
    }
    s.midiChannel = m_midiChannelSpin->value();
    s.midiNumber = m_midiNumberSpin->value();
    s.holdSeconds = m_holdSpin->value();
}

void TriggerPage::updateTriggerOptions()
{
    // Without a current item the data is invalid, and toInt() would turn it into 0, which is Off.
    // The loaded kind is used instead, so the blocks match what store() will keep.
    const QVariant chosen = m_triggerCombo->currentData();
    const TriggerKind kind = chosen.isValid() ? triggerKindFromInt(chosen.toInt()) : m_loadedKind;
    // Both serial kinds need the port, so they share the serial block. For text commands the sense
    // line and the invert box stay visible but disabled, and the text block appears below.
    const bool serial = kind == TriggerKind::SerialContact || kind == TriggerKind::SerialText;
    m_serialBlock->setVisible(serial);
    m_lineCombo->setEnabled(kind == TriggerKind::SerialContact);
    m_invertCheck->setEnabled(kind == TriggerKind::SerialContact);
    m_textBlock->setVisible(kind == TriggerKind::SerialText);
    m_midiBlock->setVisible(kind == TriggerKind::Midi);
    m_holdSpin->setEnabled(kind != TriggerKind::Off);

    QString hint;
    if (serial && !TriggerSource::serialSupported())
        hint = tr("This build was compiled without Qt SerialPort support.");
    else if (kind == TriggerKind::Midi && !TriggerSource::midiSupported())
        hint = tr("This build was compiled without MIDI support.");
    // Set even when empty, which clears a hint left by the previously chosen kind.
    m_triggerCombo->setToolTip(hint);
}
