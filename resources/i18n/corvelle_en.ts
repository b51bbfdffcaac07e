<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <context>
        <name>AppSettings</name>
        <message>
            <source>No credential store is reachable: the SMTP password stays scrambled in the settings file, which only you can read.</source>
            <translation>No credential store is reachable: the SMTP password stays scrambled in the settings file, which only you can read.</translation>
        </message>
        <message>
            <source>No credential store is reachable: the SMTP password could not be read.</source>
            <translation>No credential store is reachable: the SMTP password could not be read.</translation>
        </message>
    </context>
    <context>
        <name>ArchiveDialog</name>
        <message>
            <source>Archive</source>
            <translation>Archive</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Play</translation>
        </message>
        <message>
            <source>Pause</source>
            <translation>Pause</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Stop</translation>
        </message>
        <message>
            <source>Find by time</source>
            <translation>Find by time</translation>
        </message>
        <message>
            <source>Custom range</source>
            <translation>Custom range</translation>
        </message>
        <message>
            <source>Last hour</source>
            <translation>Last hour</translation>
        </message>
        <message>
            <source>Last 6 hours</source>
            <translation>Last 6 hours</translation>
        </message>
        <message>
            <source>Today</source>
            <translation>Today</translation>
        </message>
        <message>
            <source>Yesterday</source>
            <translation>Yesterday</translation>
        </message>
        <message>
            <source>Last 7 days</source>
            <translation>Last 7 days</translation>
        </message>
        <message>
            <source>&amp;Show matches</source>
            <translation>&amp;Show matches</translation>
        </message>
        <message>
            <source>Show &amp;all</source>
            <translation>Show &amp;all</translation>
        </message>
        <message>
            <source>&amp;Play from start time</source>
            <translation>&amp;Play from start time</translation>
        </message>
        <message>
            <source>Finds the recording covering the From time and starts playback at exactly that moment.</source>
            <translation>Finds the recording covering the From time and starts playback at exactly that moment.</translation>
        </message>
        <message>
            <source>From:</source>
            <translation>From:</translation>
        </message>
        <message>
            <source>To:</source>
            <translation>To:</translation>
        </message>
        <message>
            <source>Nothing was recorded between %1 and %2.</source>
            <translation>Nothing was recorded between %1 and %2.</translation>
        </message>
        <message>
            <source>No recording covers %1.

Either nothing was being logged then, or the recording has already been deleted by the retention policy.</source>
            <translation>No recording covers %1.

Either nothing was being logged then, or the recording has already been deleted by the retention policy.</translation>
        </message>
        <message>
            <source>The file no longer exists:
%1</source>
            <translation>The file no longer exists:
%1</translation>
        </message>
        <message>
            <source>&amp;Play</source>
            <translation>&amp;Play</translation>
        </message>
        <message>
            <source>Show in &amp;folder</source>
            <translation>Show in &amp;folder</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Delete</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Delete</translation>
        </message>
        <message numerus="yes">
            <source>Delete %n selected recording(s) from disk?</source>
            <translation>
                <numerusform>Delete %n selected recording from disk?</numerusform>
                <numerusform>Delete %n selected recordings from disk?</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n recording(s)</source>
            <translation>
                <numerusform>%n recording</numerusform>
                <numerusform>%n recordings</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1 of %n recording(s)</source>
            <translation>
                <numerusform>%1 of %n recording</numerusform>
                <numerusform>%1 of %n recordings</numerusform>
            </translation>
        </message>
        <message>
            <source>Playback goes to the device being recorded: what you play will be in the recording.</source>
            <translation>Playback goes to the device being recorded: what you play will be in the recording.</translation>
        </message>
        <message>
            <source>Archive playback goes to the device being recorded: what is played is in the recording.</source>
            <translation>Archive playback goes to the device being recorded: what is played is in the recording.</translation>
        </message>
        <message>
            <source>ddd d MMM yyyy  HH:mm:ss</source>
            <translation>ddd d MMM yyyy  HH:mm:ss</translation>
        </message>
        <message>
            <source>ddd d MMM  HH:mm:ss</source>
            <translation>ddd d MMM  HH:mm:ss</translation>
        </message>
        <message>
            <source>Day</source>
            <translation>Day</translation>
        </message>
        <message>
            <source>ddd d MMM yyyy</source>
            <translation>ddd d MMM yyyy</translation>
        </message>
        <message>
            <source>&amp;Verify archive</source>
            <translation>&amp;Verify archive</translation>
        </message>
        <message>
            <source>Reads every recording again and compares it with the hash taken when it was written.</source>
            <translation>Reads every recording again and compares it with the hash taken when it was written.</translation>
        </message>
        <message>
            <source>&amp;Export clip...</source>
            <translation>&amp;Export clip...</translation>
        </message>
        <message>
            <source>Cuts a stretch of the archive into one file, with a manifest of its sources and gaps.</source>
            <translation>Cuts a stretch of the archive into one file, with a manifest of its sources and gaps.</translation>
        </message>
        <message>
            <source>Verifying the archive in %1...</source>
            <translation>Verifying the archive in %1...</translation>
        </message>
        <message>
            <source>Changed since they were written:</source>
            <translation>Changed since they were written:</translation>
        </message>
        <message>
            <source>Missing:</source>
            <translation>Missing:</translation>
        </message>
        <message>
            <source>Not in the catalogue:</source>
            <translation>Not in the catalogue:</translation>
        </message>
        <message>
            <source>Unreadable:</source>
            <translation>Unreadable:</translation>
        </message>
        <message>
            <source>Hashed now for the first time:</source>
            <translation>Hashed now for the first time:</translation>
        </message>
        <message>
            <source>Verify archive</source>
            <translation>Verify archive</translation>
        </message>
        <message>
            <source>Export clip</source>
            <translation>Export clip</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Browse...</translation>
        </message>
        <message>
            <source>File:</source>
            <translation>File:</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Export</translation>
        </message>
        <message>
            <source>WAV audio (*.wav)</source>
            <translation>WAV audio (*.wav)</translation>
        </message>
        <message>
            <source>FLAC audio (*.flac)</source>
            <translation>FLAC audio (*.flac)</translation>
        </message>
        <message>
            <source>As recorded (*.%1)</source>
            <translation>As recorded (*.%1)</translation>
        </message>
        <message>
            <source>%1 exists. Replace it?</source>
            <translation>%1 exists. Replace it?</translation>
        </message>
        <message>
            <source>Exporting the clip...</source>
            <translation>Exporting the clip...</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>The clip is in %1.
Its manifest is %2 (and %3 to read).</source>
            <translation>The clip is in %1.
Its manifest is %2 (and %3 to read).</translation>
        </message>
        <message>
            <source>Clip exported: %1</source>
            <translation>Clip exported: %1</translation>
        </message>
    </context>
    <context>
        <name>ArchiveModel</name>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>Date</source>
            <translation>Date</translation>
        </message>
        <message>
            <source>Started</source>
            <translation>Started</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>Stopped</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>Length</translation>
        </message>
        <message>
            <source>File</source>
            <translation>File</translation>
        </message>
        <message>
            <source>Path</source>
            <translation>Path</translation>
        </message>
    </context>
    <context>
        <name>FfmpegEncoder</name>
        <message>
            <source>ffmpeg was not found on this system.</source>
            <translation>ffmpeg was not found on this system.</translation>
        </message>
        <message>
            <source>ffmpeg could not be started: %1</source>
            <translation>ffmpeg could not be started: %1</translation>
        </message>
        <message>
            <source>ffmpeg has stopped unexpectedly.</source>
            <translation>ffmpeg has stopped unexpectedly.</translation>
        </message>
        <message>
            <source>The encoder has stopped taking audio.</source>
            <translation>The encoder has stopped taking audio.</translation>
        </message>
        <message>
            <source>ffmpeg has stopped unexpectedly: %1</source>
            <translation>ffmpeg has stopped unexpectedly: %1</translation>
        </message>
    </context>
    <context>
        <name>Housekeeper</name>
        <message numerus="yes">
            <source>Deleted %n old recording(s)</source>
            <translation>
                <numerusform>Deleted %n old recording</numerusform>
                <numerusform>Deleted %n old recordings</numerusform>
            </translation>
        </message>
        <message>
            <source>Old recordings are not deleted: the folder %1 cannot be read</source>
            <translation>Old recordings are not deleted: the folder %1 cannot be read</translation>
        </message>
    </context>
    <context>
        <name>LameEncoder</name>
        <message>
            <source>This build was compiled without LAME support.</source>
            <translation>This build was compiled without LAME support.</translation>
        </message>
        <message>
            <source>MP3 can hold only mono or stereo, not %1 channels.</source>
            <translation>MP3 can hold only mono or stereo, not %1 channels.</translation>
        </message>
        <message>
            <source>MP3 cannot be written at a sample rate of %1 Hz.</source>
            <translation>MP3 cannot be written at a sample rate of %1 Hz.</translation>
        </message>
        <message>
            <source>The MP3 encoder could not be started.</source>
            <translation>The MP3 encoder could not be started.</translation>
        </message>
        <message>
            <source>The MP3 encoder refused %1 Hz with %2 channels.</source>
            <translation>The MP3 encoder refused %1 Hz with %2 channels.</translation>
        </message>
        <message>
            <source>MP3 at %1 Hz cannot be written at %2 kbit/s.</source>
            <translation>MP3 at %1 Hz cannot be written at %2 kbit/s.</translation>
        </message>
        <message>
            <source>The MP3 encoder failed (error %1).</source>
            <translation>The MP3 encoder failed (error %1).</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>Corvelle started</source>
            <translation>Corvelle started</translation>
        </message>
        <message>
            <source>Exit requested (%1)</source>
            <translation>Exit requested (%1)</translation>
        </message>
        <message>
            <source>The desktop session is ending</source>
            <translation>The desktop session is ending</translation>
        </message>
        <message>
            <source>Sc&amp;heduler</source>
            <translation>Sc&amp;heduler</translation>
        </message>
        <message>
            <source>&amp;Archive</source>
            <translation>&amp;Archive</translation>
        </message>
        <message>
            <source>&amp;Record</source>
            <translation>&amp;Record</translation>
        </message>
        <message>
            <source>A&amp;uto</source>
            <translation>A&amp;uto</translation>
        </message>
        <message>
            <source>&amp;Corvelle</source>
            <translation>&amp;Corvelle</translation>
        </message>
        <message>
            <source>&amp;Settings...</source>
            <translation>&amp;Settings...</translation>
        </message>
        <message>
            <source>Sc&amp;heduler...</source>
            <translation>Sc&amp;heduler...</translation>
        </message>
        <message>
            <source>&amp;Archive...</source>
            <translation>&amp;Archive...</translation>
        </message>
        <message>
            <source>Start/stop &amp;recording</source>
            <translation>Start/stop &amp;recording</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>E&amp;xit</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <translation>&amp;Help</translation>
        </message>
        <message>
            <source>Check for &amp;Updates...</source>
            <translation>Check for &amp;Updates...</translation>
        </message>
        <message>
            <source>&amp;About Corvelle</source>
            <translation>&amp;About Corvelle</translation>
        </message>
        <message>
            <source>Version %1 - click to check for updates</source>
            <translation>Version %1 - click to check for updates</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>Ready</translation>
        </message>
        <message>
            <source>default playback device</source>
            <translation>default playback device</translation>
        </message>
        <message>
            <source>default input device</source>
            <translation>default input device</translation>
        </message>
        <message>
            <source>no stream URL</source>
            <translation>no stream URL</translation>
        </message>
        <message>
            <source>unknown</source>
            <translation>unknown</translation>
        </message>
        <message>
            <source>■ &amp;Stop</source>
            <translation>■ &amp;Stop</translation>
        </message>
        <message>
            <source>● &amp;Record</source>
            <translation>● &amp;Record</translation>
        </message>
        <message>
            <source>Recording</source>
            <translation>Recording</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>Idle</translation>
        </message>
        <message>
            <source>manual</source>
            <translation>manual</translation>
        </message>
        <message>
            <source>Schedule updated</source>
            <translation>Schedule updated</translation>
        </message>
        <message>
            <source>exit</source>
            <translation>exit</translation>
        </message>
        <message>
            <source>Capture diagnostics</source>
            <translation>Capture diagnostics</translation>
        </message>
        <message>
            <source>&amp;Show</source>
            <translation>&amp;Show</translation>
        </message>
        <message>
            <source>Corvelle - recording</source>
            <translation>Corvelle - recording</translation>
        </message>
        <message>
            <source>Corvelle - idle</source>
            <translation>Corvelle - idle</translation>
        </message>
        <message numerus="yes">
            <source>Silence detected (longer than %n second(s))</source>
            <translation>
                <numerusform>Silence detected (longer than %n second)</numerusform>
                <numerusform>Silence detected (longer than %n seconds)</numerusform>
            </translation>
        </message>
        <message>
            <source>Silence detected on the recorded source.</source>
            <translation>Silence detected on the recorded source.</translation>
        </message>
        <message>
            <source>Audio restored</source>
            <translation>Audio restored</translation>
        </message>
        <message>
            <source>Input above full scale - peaks are being limited. Reduce the input gain if this persists.</source>
            <translation>Input above full scale - peaks are being limited. Reduce the input gain if this persists.</translation>
        </message>
        <message>
            <source>Capture Diagnostics</source>
            <translation>Capture Diagnostics</translation>
        </message>
        <message>
            <source>Start recording first - diagnostics measure the live capture path, which only runs while recording.</source>
            <translation>Start recording first - diagnostics measure the live capture path, which only runs while recording.</translation>
        </message>
        <message>
            <source>Capture diagnostics: measuring for 10 seconds...</source>
            <translation>Capture diagnostics: measuring for 10 seconds...</translation>
        </message>
        <message>
            <source>Diagnostics copied to the clipboard</source>
            <translation>Diagnostics copied to the clipboard</translation>
        </message>
        <message>
            <source>Close button set to: %1</source>
            <translation>Close button set to: %1</translation>
        </message>
        <message>
            <source>minimise to tray</source>
            <translation>minimise to tray</translation>
        </message>
        <message>
            <source>Still recording. Double-click to reopen.</source>
            <translation>Still recording. Double-click to reopen.</translation>
        </message>
        <message>
            <source>Still running. Double-click to reopen.</source>
            <translation>Still running. Double-click to reopen.</translation>
        </message>
        <message>
            <source>Trigger: off</source>
            <translation>Trigger: off</translation>
        </message>
        <message>
            <source>Trigger: ON</source>
            <translation>Trigger: ON</translation>
        </message>
        <message>
            <source>Settings saved</source>
            <translation>Settings saved</translation>
        </message>
        <message>
            <source>Checking for updates...</source>
            <translation>Checking for updates...</translation>
        </message>
        <message>
            <source>Check for Updates</source>
            <translation>Check for Updates</translation>
        </message>
        <message>
            <source>You are running the latest version (%1).</source>
            <translation>You are running the latest version (%1).</translation>
        </message>
        <message>
            <source>The update service has nothing published for Corvelle on this platform at the moment.</source>
            <translation>The update service has nothing published for Corvelle on this platform at the moment.</translation>
        </message>
        <message>
            <source>Could not check for updates.

%1</source>
            <translation>Could not check for updates.

%1</translation>
        </message>
        <message>
            <source>Skipping version %1</source>
            <translation>Skipping version %1</translation>
        </message>
        <message>
            <source>Trigger: waiting</source>
            <translation>Trigger: waiting</translation>
        </message>
        <message>
            <source>%1d %2h</source>
            <translation>%1d %2h</translation>
        </message>
        <message>
            <source>Open Log Folder</source>
            <translation>Open Log Folder</translation>
        </message>
    </context>
    <context>
        <name>MidiTrigger</name>
        <message>
            <source>No MIDI input devices were found.</source>
            <translation>No MIDI input devices were found.</translation>
        </message>
        <message>
            <source>Could not open the MIDI input (error %1).</source>
            <translation>Could not open the MIDI input (error %1).</translation>
        </message>
        <message>
            <source>Trigger listening on %1</source>
            <translation>Trigger listening on %1</translation>
        </message>
        <message>
            <source>input</source>
            <translation>input</translation>
        </message>
        <message>
            <source>channel %1</source>
            <translation>channel %1</translation>
        </message>
        <message>
            <source>any channel</source>
            <translation>any channel</translation>
        </message>
        <message>
            <source>MIDI %1, number %2, %3</source>
            <translation>MIDI %1, number %2, %3</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>Follow system</source>
            <translation>Follow system</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Light</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Dark</translation>
        </message>
    </context>
    <context>
        <name>QtAudioCapture</name>
        <message>
            <source>(no input device)</source>
            <translation>(no input device)</translation>
        </message>
        <message>
            <source>No audio input device is available.</source>
            <translation>No audio input device is available.</translation>
        </message>
        <message>
            <source>The input device %1 is no longer available.</source>
            <translation>The input device %1 is no longer available.</translation>
        </message>
        <message>
            <source>The sound server cannot be reached.</source>
            <translation>The sound server cannot be reached.</translation>
        </message>
        <message>
            <source>The connection to the sound server was lost.</source>
            <translation>The connection to the sound server was lost.</translation>
        </message>
        <message>
            <source>The device %1 does not accept a usable capture format.</source>
            <translation>The device %1 does not accept a usable capture format.</translation>
        </message>
        <message>
            <source>Could not open the audio input device.</source>
            <translation>Could not open the audio input device.</translation>
        </message>
        <message>
            <source>Audio input error: %1</source>
            <translation>Audio input error: %1</translation>
        </message>
        <message>
            <source>Cannot reach the sound server: %1</source>
            <translation>Cannot reach the sound server: %1</translation>
        </message>
        <message>
            <source>Audio input error.</source>
            <translation>Audio input error.</translation>
        </message>
        <message>
            <source>Could not open the audio input device: %1</source>
            <translation>Could not open the audio input device: %1</translation>
        </message>
    </context>
    <context>
        <name>Recorder</name>
        <message>
            <source>Shutdown</source>
            <translation>Shutdown</translation>
        </message>
        <message>
            <source>Cannot create the output folder: %1</source>
            <translation>Cannot create the output folder: %1</translation>
        </message>
        <message>
            <source>Recording started</source>
            <translation>Recording started</translation>
        </message>
        <message>
            <source>Recording started (%1)</source>
            <translation>Recording started (%1)</translation>
        </message>
        <message>
            <source>Recording stopped</source>
            <translation>Recording stopped</translation>
        </message>
        <message>
            <source>Recording stopped (%1)</source>
            <translation>Recording stopped (%1)</translation>
        </message>
        <message>
            <source>ffmpeg was not found; recording to WAV instead.</source>
            <translation>ffmpeg was not found; recording to WAV instead.</translation>
        </message>
        <message>
            <source>Cannot start encoding: %1</source>
            <translation>Cannot start encoding: %1</translation>
        </message>
        <message>
            <source>Recording %1 - %2</source>
            <translation>Recording %1 - %2</translation>
        </message>
        <message>
            <source>split failed</source>
            <translation>split failed</translation>
        </message>
        <message>
            <source>Write failed: %1</source>
            <translation>Write failed: %1</translation>
        </message>
        <message>
            <source>no encoder</source>
            <translation>no encoder</translation>
        </message>
        <message>
            <source>write error</source>
            <translation>write error</translation>
        </message>
        <message>
            <source>capture error</source>
            <translation>capture error</translation>
        </message>
        <message>
            <source>Not enough free space in the output folder: %1</source>
            <translation>Not enough free space in the output folder: %1</translation>
        </message>
        <message>
            <source>%1 is no longer on disk</source>
            <translation>%1 is no longer on disk</translation>
        </message>
        <message>
            <source>not enough free space left on the disk</source>
            <translation>not enough free space left on the disk</translation>
        </message>
        <message>
            <source>Trying to record again now</source>
            <translation>Trying to record again now</translation>
        </message>
        <message numerus="yes">
            <source>Trying to record again in %n second(s)</source>
            <translation>
                <numerusform>Trying to record again in %n second</numerusform>
                <numerusform>Trying to record again in %n seconds</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>The last error occurred %n more time(s)</source>
            <translation>
                <numerusform>The last error occurred %n more time</numerusform>
                <numerusform>The last error occurred %n more times</numerusform>
            </translation>
        </message>
        <message>
            <source>Recording resumed after a gap of %1</source>
            <translation>Recording resumed after a gap of %1</translation>
        </message>
        <message>
            <source>The system clock changed by %1</source>
            <translation>The system clock changed by %1</translation>
        </message>
    </context>
    <context>
        <name>ScheduleController</name>
        <message>
            <source>Scheduler enabled</source>
            <translation>Scheduler enabled</translation>
        </message>
        <message>
            <source>Scheduler disabled</source>
            <translation>Scheduler disabled</translation>
        </message>
        <message>
            <source>Scheduled block %1 - %2</source>
            <translation>Scheduled block %1 - %2</translation>
        </message>
        <message>
            <source>scheduler</source>
            <translation>scheduler</translation>
        </message>
    </context>
    <context>
        <name>SchedulerDialog</name>
        <message>
            <source>Scheduler</source>
            <translation>Scheduler</translation>
        </message>
        <message>
            <source>&lt;b&gt;Hours to record&lt;/b&gt; (hours marked green will be recorded)&lt;br&gt;Drag with the left button to mark, the right button to clear, or press the space bar to toggle the selection.</source>
            <translation>&lt;b&gt;Hours to record&lt;/b&gt; (hours marked green will be recorded)&lt;br&gt;Drag with the left button to mark, the right button to clear, or press the space bar to toggle the selection.</translation>
        </message>
        <message>
            <source>Record &amp;always</source>
            <translation>Record &amp;always</translation>
        </message>
        <message>
            <source>Clear a&amp;ll</source>
            <translation>Clear a&amp;ll</translation>
        </message>
        <message>
            <source>&amp;Office hours</source>
            <translation>&amp;Office hours</translation>
        </message>
    </context>
    <context>
        <name>SerialTrigger</name>
        <message>
            <source>No serial port has been selected for triggering.</source>
            <translation>No serial port has been selected for triggering.</translation>
        </message>
        <message>
            <source>Cannot open %1: %2</source>
            <translation>Cannot open %1: %2</translation>
        </message>
        <message>
            <source>Trigger listening on %1</source>
            <translation>Trigger listening on %1</translation>
        </message>
        <message>
            <source>%1 (%2 baud, text)</source>
            <translation>%1 (%2 baud, text)</translation>
        </message>
        <message>
            <source>%1 (%2%3)</source>
            <translation>%1 (%2%3)</translation>
        </message>
        <message>
            <source>, inverted</source>
            <translation>, inverted</translation>
        </message>
        <message>
            <source>Lost the serial port %1: %2</source>
            <translation>Lost the serial port %1: %2</translation>
        </message>
    </context>
    <context>
        <name>SettingsDialog</name>
        <message>
            <source>Settings</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>&amp;Recording</source>
            <translation>&amp;Recording</translation>
        </message>
        <message>
            <source>&amp;Output</source>
            <translation>&amp;Output</translation>
        </message>
        <message>
            <source>&amp;Triggers</source>
            <translation>&amp;Triggers</translation>
        </message>
        <message>
            <source>&amp;Alerts</source>
            <translation>&amp;Alerts</translation>
        </message>
        <message>
            <source>&amp;General</source>
            <translation>&amp;General</translation>
        </message>
        <message>
            <source>&amp;Web</source>
            <translation>&amp;Web</translation>
        </message>
    </context>
    <context>
        <name>RecordingPage</name>
        <message>
            <source>Recording source</source>
            <translation>Recording source</translation>
        </message>
        <message>
            <source>Playback device (loopback)</source>
            <translation>Playback device (loopback)</translation>
        </message>
        <message>
            <source>Input device</source>
            <translation>Input device</translation>
        </message>
        <message>
            <source>Internet stream (URL)</source>
            <translation>Internet stream (URL)</translation>
        </message>
        <message>
            <source>Capture from:</source>
            <translation>Capture from:</translation>
        </message>
        <message>
            <source>Device:</source>
            <translation>Device:</translation>
        </message>
        <message>
            <source>&amp;Refresh</source>
            <translation>&amp;Refresh</translation>
        </message>
        <message>
            <source>Icecast, Shoutcast, HLS or plain HTTP. Requires ffmpeg.</source>
            <translation>Icecast, Shoutcast, HLS or plain HTTP. Requires ffmpeg.</translation>
        </message>
        <message>
            <source>Stream URL:</source>
            <translation>Stream URL:</translation>
        </message>
        <message>
            <source>Reconnect automatically</source>
            <translation>Reconnect automatically</translation>
        </message>
        <message>
            <source>Recording format</source>
            <translation>Recording format</translation>
        </message>
        <message>
            <source>MP3</source>
            <translation>MP3</translation>
        </message>
        <message>
            <source>Ogg Vorbis</source>
            <translation>Ogg Vorbis</translation>
        </message>
        <message>
            <source>FLAC</source>
            <translation>FLAC</translation>
        </message>
        <message>
            <source>AAC</source>
            <translation>AAC</translation>
        </message>
        <message>
            <source>WAV (uncompressed)</source>
            <translation>WAV (uncompressed)</translation>
        </message>
        <message>
            <source>Codec:</source>
            <translation>Codec:</translation>
        </message>
        <message>
            <source>%1 Hz</source>
            <translation>%1 Hz</translation>
        </message>
        <message>
            <source>Sample rate:</source>
            <translation>Sample rate:</translation>
        </message>
        <message>
            <source>%1 kbps</source>
            <translation>%1 kbps</translation>
        </message>
        <message>
            <source>Bit rate:</source>
            <translation>Bit rate:</translation>
        </message>
        <message>
            <source>mono</source>
            <translation>mono</translation>
        </message>
        <message>
            <source>stereo</source>
            <translation>stereo</translation>
        </message>
        <message>
            <source>Channels:</source>
            <translation>Channels:</translation>
        </message>
        <message>
            <source>Ogg quality:</source>
            <translation>Ogg quality:</translation>
        </message>
        <message>
            <source> dB</source>
            <translation> dB</translation>
        </message>
        <message>
            <source>Input gain:</source>
            <translation>Input gain:</translation>
        </message>
        <message>
            <source>Limit peaks instead of clipping</source>
            <translation>Limit peaks instead of clipping</translation>
        </message>
        <message>
            <source>A loopback mix can exceed 0 dBFS. With this on, overshoots are rounded off just below full scale instead of being clipped flat.</source>
            <translation>A loopback mix can exceed 0 dBFS. With this on, overshoots are rounded off just below full scale instead of being clipped flat.</translation>
        </message>
        <message>
            <source>&lt;b&gt;Current source:&lt;/b&gt; %1</source>
            <translation>&lt;b&gt;Current source:&lt;/b&gt; %1</translation>
        </message>
        <message>
            <source>(default device)</source>
            <translation>(default device)</translation>
        </message>
        <message>
            <source>(decoded by ffmpeg)</source>
            <translation>(decoded by ffmpeg)</translation>
        </message>
        <message>
            <source>(ffmpeg not found - stream logging unavailable)</source>
            <translation>(ffmpeg not found - stream logging unavailable)</translation>
        </message>
        <message>
            <source>Default playback device</source>
            <translation>Default playback device</translation>
        </message>
        <message>
            <source>MP3 needs either LAME compiled in or ffmpeg on the PATH.</source>
            <translation>MP3 needs either LAME compiled in or ffmpeg on the PATH.</translation>
        </message>
        <message>
            <source>Ogg needs either libvorbis compiled in or ffmpeg on the PATH.</source>
            <translation>Ogg needs either libvorbis compiled in or ffmpeg on the PATH.</translation>
        </message>
        <message>
            <source>This codec requires ffmpeg on the PATH.</source>
            <translation>This codec requires ffmpeg on the PATH.</translation>
        </message>
        <message>
            <source>Opus</source>
            <translation>Opus</translation>
        </message>
        <message>
            <source>This build was compiled without Opus support; recordings are written as WAV.</source>
            <translation>This build was compiled without Opus support; recordings are written as WAV.</translation>
        </message>
    </context>
    <context>
        <name>OutputPage</name>
        <message>
            <source>Output</source>
            <translation>Output</translation>
        </message>
        <message>
            <source>Folder:</source>
            <translation>Folder:</translation>
        </message>
        <message>
            <source>Filename template:</source>
            <translation>Filename template:</translation>
        </message>
        <message>
            <source> minute segments</source>
            <translation> minute segments</translation>
        </message>
        <message>
            <source>do not split</source>
            <translation>do not split</translation>
        </message>
        <message>
            <source>Split records into:</source>
            <translation>Split records into:</translation>
        </message>
        <message>
            <source>Align splits to the clock</source>
            <translation>Align splits to the clock</translation>
        </message>
        <message>
            <source>Auto delete</source>
            <translation>Auto delete</translation>
        </message>
        <message>
            <source>Delete records older than</source>
            <translation>Delete records older than</translation>
        </message>
        <message>
            <source> day(s)</source>
            <translation> day(s)</translation>
        </message>
        <message>
            <source>Select the recordings folder</source>
            <translation>Select the recordings folder</translation>
        </message>
        <message>
            <source>Filename test: %1</source>
            <translation>Filename test: %1</translation>
        </message>
        <message>
            <source>Filename template</source>
            <translation>Filename template</translation>
        </message>
        <message>
            <source>&lt;p&gt;Available tokens:&lt;/p&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%y&lt;/b&gt;&lt;/td&gt;&lt;td&gt;year (4 digits)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%m&lt;/b&gt;&lt;/td&gt;&lt;td&gt;month&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%d&lt;/b&gt;&lt;/td&gt;&lt;td&gt;day&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%hh&lt;/b&gt;&lt;/td&gt;&lt;td&gt;hour&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%mm&lt;/b&gt;&lt;/td&gt;&lt;td&gt;minute&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%ss&lt;/b&gt;&lt;/td&gt;&lt;td&gt;second&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%sn&lt;/b&gt;&lt;/td&gt;&lt;td&gt;serial number, incremented automatically for each file&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;The file extension is added automatically.&lt;/p&gt;</source>
            <translation>&lt;p&gt;Available tokens:&lt;/p&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%y&lt;/b&gt;&lt;/td&gt;&lt;td&gt;year (4 digits)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%m&lt;/b&gt;&lt;/td&gt;&lt;td&gt;month&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%d&lt;/b&gt;&lt;/td&gt;&lt;td&gt;day&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%hh&lt;/b&gt;&lt;/td&gt;&lt;td&gt;hour&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%mm&lt;/b&gt;&lt;/td&gt;&lt;td&gt;minute&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%ss&lt;/b&gt;&lt;/td&gt;&lt;td&gt;second&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%sn&lt;/b&gt;&lt;/td&gt;&lt;td&gt;serial number, incremented automatically for each file&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;The file extension is added automatically.&lt;/p&gt;</translation>
        </message>
    </context>
    <context>
        <name>TriggerPage</name>
        <message>
            <source>External trigger</source>
            <translation>External trigger</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>Off</translation>
        </message>
        <message>
            <source>Serial contact closure</source>
            <translation>Serial contact closure</translation>
        </message>
        <message>
            <source>Serial text command</source>
            <translation>Serial text command</translation>
        </message>
        <message>
            <source>MIDI note or control change</source>
            <translation>MIDI note or control change</translation>
        </message>
        <message>
            <source>Trigger:</source>
            <translation>Trigger:</translation>
        </message>
        <message>
            <source>(no serial ports found)</source>
            <translation>(no serial ports found)</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Port:</translation>
        </message>
        <message>
            <source>CTS</source>
            <translation>CTS</translation>
        </message>
        <message>
            <source>DSR</source>
            <translation>DSR</translation>
        </message>
        <message>
            <source>DCD</source>
            <translation>DCD</translation>
        </message>
        <message>
            <source>Sense line:</source>
            <translation>Sense line:</translation>
        </message>
        <message>
            <source>Invert (record when open)</source>
            <translation>Invert (record when open)</translation>
        </message>
        <message>
            <source>Baud:</source>
            <translation>Baud:</translation>
        </message>
        <message>
            <source>Start command:</source>
            <translation>Start command:</translation>
        </message>
        <message>
            <source>Stop command:</source>
            <translation>Stop command:</translation>
        </message>
        <message>
            <source>(no MIDI inputs found)</source>
            <translation>(no MIDI inputs found)</translation>
        </message>
        <message>
            <source>Device:</source>
            <translation>Device:</translation>
        </message>
        <message>
            <source>any</source>
            <translation>any</translation>
        </message>
        <message>
            <source>Channel:</source>
            <translation>Channel:</translation>
        </message>
        <message>
            <source>Note / CC:</source>
            <translation>Note / CC:</translation>
        </message>
        <message>
            <source> sec</source>
            <translation> sec</translation>
        </message>
        <message>
            <source>Keep recording for this long after the trigger releases, so brief gaps between links do not chop the archive into fragments.</source>
            <translation>Keep recording for this long after the trigger releases, so brief gaps between links do not chop the archive into fragments.</translation>
        </message>
        <message>
            <source>Run-on:</source>
            <translation>Run-on:</translation>
        </message>
        <message>
            <source>This build was compiled without Qt SerialPort support.</source>
            <translation>This build was compiled without Qt SerialPort support.</translation>
        </message>
        <message>
            <source>This build was compiled without MIDI support.</source>
            <translation>This build was compiled without MIDI support.</translation>
        </message>
    </context>
    <context>
        <name>AlertsPage</name>
        <message>
            <source>Alerts</source>
            <translation>Alerts</translation>
        </message>
        <message>
            <source>Send silence notifications</source>
            <translation>Send silence notifications</translation>
        </message>
        <message>
            <source>Email address:</source>
            <translation>Email address:</translation>
        </message>
        <message>
            <source>Subject:</source>
            <translation>Subject:</translation>
        </message>
        <message>
            <source> sec</source>
            <translation> sec</translation>
        </message>
        <message>
            <source>Silence duration:</source>
            <translation>Silence duration:</translation>
        </message>
        <message>
            <source> dB</source>
            <translation> dB</translation>
        </message>
        <message>
            <source>Threshold:</source>
            <translation>Threshold:</translation>
        </message>
        <message>
            <source>SMTP server:</source>
            <translation>SMTP server:</translation>
        </message>
        <message>
            <source>User name:</source>
            <translation>User name:</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Port:</translation>
        </message>
        <message>
            <source>From email:</source>
            <translation>From email:</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>Password:</translation>
        </message>
        <message>
            <source>Use TLS</source>
            <translation>Use TLS</translation>
        </message>
        <message>
            <source>&amp;Test</source>
            <translation>&amp;Test</translation>
        </message>
        <message>
            <source>Test</source>
            <translation>Test</translation>
        </message>
        <message>
            <source>Enter at least an SMTP server and a recipient address.</source>
            <translation>Enter at least an SMTP server and a recipient address.</translation>
        </message>
        <message>
            <source>Test failed</source>
            <translation>Test failed</translation>
        </message>
        <message>
            <source>Corvelle test message</source>
            <translation>Corvelle test message</translation>
        </message>
        <message>
            <source>This is a test message from Corvelle.</source>
            <translation>This is a test message from Corvelle.</translation>
        </message>
        <message>
            <source>If you received it, silence notifications are configured correctly.</source>
            <translation>If you received it, silence notifications are configured correctly.</translation>
        </message>
    </context>
    <context>
        <name>GeneralPage</name>
        <message>
            <source>Archive playback device</source>
            <translation>Archive playback device</translation>
        </message>
        <message>
            <source>Where the archive browser plays recordings. A loopback recording of the same device records that playback too.</source>
            <translation>Where the archive browser plays recordings. A loopback recording of the same device records that playback too.</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>Default</translation>
        </message>
        <message>
            <source>Updates</source>
            <translation>Updates</translation>
        </message>
        <message>
            <source>Check for updates at startup</source>
            <translation>Check for updates at startup</translation>
        </message>
        <message>
            <source>Checks the Penmarrow update service at most once every 20 hours, and whenever you use Help &gt; Check for Updates.</source>
            <translation>Checks the Penmarrow update service at most once every 20 hours, and whenever you use Help &gt; Check for Updates.</translation>
        </message>
        <message>
            <source>General</source>
            <translation>General</translation>
        </message>
        <message>
            <source>Start with the operating system</source>
            <translation>Start with the operating system</translation>
        </message>
        <message>
            <source>Ask me each time</source>
            <translation>Ask me each time</translation>
        </message>
        <message>
            <source>Minimise to the tray</source>
            <translation>Minimise to the tray</translation>
        </message>
        <message>
            <source>Exit Corvelle</source>
            <translation>Exit Corvelle</translation>
        </message>
        <message>
            <source>Closing the window:</source>
            <translation>Closing the window:</translation>
        </message>
        <message>
            <source>Follow system</source>
            <translation>Follow system</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Light</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Dark</translation>
        </message>
        <message>
            <source>Appearance:</source>
            <translation>Appearance:</translation>
        </message>
        <message>
            <source>Show button on taskbar</source>
            <translation>Show button on taskbar</translation>
        </message>
        <message>
            <source>Restart the program if it crashes or hangs</source>
            <translation>Restart the program if it crashes or hangs</translation>
        </message>
        <message>
            <source>System language</source>
            <translation>System language</translation>
        </message>
        <message>
            <source>Language:</source>
            <translation>Language:</translation>
        </message>
    </context>
    <context>
        <name>SmtpClient</name>
        <message>
            <source>SMTP server or recipient address is not configured.</source>
            <translation>SMTP server or recipient address is not configured.</translation>
        </message>
        <message>
            <source>The sender, recipient or subject contains a line break; nothing was sent.</source>
            <translation>The sender, recipient or subject contains a line break; nothing was sent.</translation>
        </message>
        <message>
            <source>Authentication failed: %1</source>
            <translation>Authentication failed: %1</translation>
        </message>
        <message>
            <source>Sending was cancelled by a newer message.</source>
            <translation>Sending was cancelled by a newer message.</translation>
        </message>
        <message>
            <source>The SMTP server did not respond in time.</source>
            <translation>The SMTP server did not respond in time.</translation>
        </message>
        <message>
            <source>Notification sent.</source>
            <translation>Notification sent.</translation>
        </message>
        <message>
            <source>The SMTP server sent a reply line that is too long.</source>
            <translation>The SMTP server sent a reply line that is too long.</translation>
        </message>
        <message>
            <source>The SMTP port must be between 1 and 65535.</source>
            <translation>The SMTP port must be between 1 and 65535.</translation>
        </message>
    </context>
    <context>
        <name>StreamCapture</name>
        <message>
            <source>No stream URL has been configured.</source>
            <translation>No stream URL has been configured.</translation>
        </message>
        <message>
            <source>The stream URL is not valid: %1</source>
            <translation>The stream URL is not valid: %1</translation>
        </message>
        <message>
            <source>Stream logging needs ffmpeg, which was not found on this system. Install it or place ffmpeg next to Corvelle.</source>
            <translation>Stream logging needs ffmpeg, which was not found on this system. Install it or place ffmpeg next to Corvelle.</translation>
        </message>
        <message>
            <source>(no stream URL)</source>
            <translation>(no stream URL)</translation>
        </message>
        <message>
            <source>Could not start ffmpeg: %1</source>
            <translation>Could not start ffmpeg: %1</translation>
        </message>
        <message>
            <source>Stream connected: %1</source>
            <translation>Stream connected: %1</translation>
        </message>
        <message>
            <source>Stream decoder exited - reconnecting</source>
            <translation>Stream decoder exited - reconnecting</translation>
        </message>
        <message>
            <source>Stream stalled for %1 s - reconnecting</source>
            <translation>Stream stalled for %1 s - reconnecting</translation>
        </message>
        <message>
            <source>The stream ended and reconnection is disabled.</source>
            <translation>The stream ended and reconnection is disabled.</translation>
        </message>
        <message>
            <source>Stream decoder exited: %1 - reconnecting</source>
            <translation>Stream decoder exited: %1 - reconnecting</translation>
        </message>
    </context>
    <context>
        <name>TriggerController</name>
        <message>
            <source>trigger</source>
            <translation>trigger</translation>
        </message>
        <message>
            <source>Trigger on</source>
            <translation>Trigger on</translation>
        </message>
        <message>
            <source>Trigger off</source>
            <translation>Trigger off</translation>
        </message>
    </context>
    <context>
        <name>UpdateChecker</name>
        <message>
            <source>The update URL is not valid.</source>
            <translation>The update URL is not valid.</translation>
        </message>
        <message>
            <source>The update server sent a malformed response.</source>
            <translation>The update server sent a malformed response.</translation>
        </message>
        <message>
            <source>The update server returned HTTP %1.</source>
            <translation>The update server returned HTTP %1.</translation>
        </message>
    </context>
    <context>
        <name>VfdPanel</name>
        <message>
            <source>ELAPSED</source>
            <translation>ELAPSED</translation>
        </message>
        <message>
            <source>PEAK LEVEL METER</source>
            <translation>PEAK LEVEL METER</translation>
        </message>
        <message>
            <source>dBFS</source>
            <translation>dBFS</translation>
        </message>
        <message>
            <source>REC</source>
            <translation>REC</translation>
        </message>
        <message>
            <source>AUTO</source>
            <translation>AUTO</translation>
        </message>
        <message>
            <source>TRIG</source>
            <translation>TRIG</translation>
        </message>
        <message>
            <source>CLIP</source>
            <translation>CLIP</translation>
        </message>
        <message>
            <source>NO CODEC</source>
            <translation>NO CODEC</translation>
        </message>
        <message>
            <source>TODAY</source>
            <translation>TODAY</translation>
        </message>
        <message>
            <source>DISK %1</source>
            <translation>DISK %1</translation>
        </message>
    </context>
    <context>
        <name>VorbisEncoder</name>
        <message>
            <source>This build was compiled without Ogg Vorbis support.</source>
            <translation>This build was compiled without Ogg Vorbis support.</translation>
        </message>
        <message>
            <source>Ogg Vorbis cannot be written at %1 Hz with %2 channels.</source>
            <translation>Ogg Vorbis cannot be written at %1 Hz with %2 channels.</translation>
        </message>
    </context>
    <context>
        <name>LoopbackCapture</name>
        <message>
            <source>(default playback device)</source>
            <translation>(default playback device)</translation>
        </message>
        <message>
            <source>The default playback device is now %1.</source>
            <translation>The default playback device is now %1.</translation>
        </message>
    </context>
    <context>
        <name>LoopbackWorker</name>
        <message>
            <source>Cannot reach the sound server: %1</source>
            <translation>Cannot reach the sound server: %1</translation>
        </message>
        <message>
            <source>No playback device is available for loopback capture.</source>
            <translation>No playback device is available for loopback capture.</translation>
        </message>
        <message>
            <source>The playback device %1 is no longer available.</source>
            <translation>The playback device %1 is no longer available.</translation>
        </message>
        <message>
            <source>Loopback capture ended because the connection to the sound server was lost.</source>
            <translation>Loopback capture ended because the connection to the sound server was lost.</translation>
        </message>
        <message>
            <source>Could not activate the audio client: %1</source>
            <translation>Could not activate the audio client: %1</translation>
        </message>
        <message>
            <source>Could not read the device mix format.</source>
            <translation>Could not read the device mix format.</translation>
        </message>
        <message>
            <source>Could not initialise loopback capture: %1</source>
            <translation>Could not initialise loopback capture: %1</translation>
        </message>
        <message>
            <source>Could not obtain the capture service.</source>
            <translation>Could not obtain the capture service.</translation>
        </message>
        <message>
            <source>Could not start loopback capture.</source>
            <translation>Could not start loopback capture.</translation>
        </message>
        <message>
            <source>Loopback capture ended because the playback device is no longer available.</source>
            <translation>Loopback capture ended because the playback device is no longer available.</translation>
        </message>
    </context>
    <context>
        <name>WavEncoder</name>
        <message>
            <source>The WAV file has reached its size limit.</source>
            <translation>The WAV file has reached its size limit.</translation>
        </message>
    </context>
    <context>
        <name>main</name>
        <message>
            <source>Corvelle</source>
            <translation>Corvelle</translation>
        </message>
        <message>
            <source>Corvelle is already running.</source>
            <translation>Corvelle is already running.</translation>
        </message>
        <message>
            <source>Requests to end the program will end it at once: %1</source>
            <translation>Requests to end the program will end it at once: %1</translation>
        </message>
    </context>
    <context>
        <name>QtInputDeviceStream</name>
        <message>
            <source>The device refused to open</source>
            <translation>The device refused to open</translation>
        </message>
        <message>
            <source>Reading from the device failed</source>
            <translation>Reading from the device failed</translation>
        </message>
        <message>
            <source>The device stopped working</source>
            <translation>The device stopped working</translation>
        </message>
    </context>
    <context>
        <name>OperatorLog</name>
        <message>
            <source>Cannot create the log folder %1.</source>
            <translation>Cannot create the log folder %1.</translation>
        </message>
        <message>
            <source>Cannot open the log file %1: %2</source>
            <translation>Cannot open the log file %1: %2</translation>
        </message>
        <message>
            <source>Cannot start a new log file %1: %2</source>
            <translation>Cannot start a new log file %1: %2</translation>
        </message>
        <message>
            <source>Cannot write to the log file %1: %2</source>
            <translation>Cannot write to the log file %1: %2</translation>
        </message>
    </context>
    <context>
        <name>InstanceLock</name>
        <message>
            <source>Corvelle cannot start: %1 should be its lock folder, but is not a folder.</source>
            <translation>Corvelle cannot start: %1 should be its lock folder, but is not a folder.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 is a symbolic link.</source>
            <translation>Corvelle cannot start: its lock folder %1 is a symbolic link.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 belongs to another user.</source>
            <translation>Corvelle cannot start: its lock folder %1 belongs to another user.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 is open to other users (mode %2, it must be 0700).</source>
            <translation>Corvelle cannot start: its lock folder %1 is open to other users (mode %2, it must be 0700).</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 cannot be made (%2).</source>
            <translation>Corvelle cannot start: its lock folder %1 cannot be made (%2).</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock file %1 cannot be written.</source>
            <translation>Corvelle cannot start: its lock file %1 cannot be written.</translation>
        </message>
    </context>
    <context>
        <name>Station</name>
        <message>
            <source>Saved %1 (%2)</source>
            <translation>Saved %1 (%2)</translation>
        </message>
        <message>
            <source>settings changed</source>
            <translation>settings changed</translation>
        </message>
        <message>
            <source>exit</source>
            <translation>exit</translation>
        </message>
        <message>
            <source>No update information is currently published.</source>
            <translation>No update information is currently published.</translation>
        </message>
        <message>
            <source>Update check failed: %1</source>
            <translation>Update check failed: %1</translation>
        </message>
        <message>
            <source>Update available: version %1</source>
            <translation>Update available: version %1</translation>
        </message>
    </context>
    <context>
        <name>SilenceAlerts</name>
        <message>
            <source>Corvelle detected silence on the recorded source.

Time: %1
Source: %2
Threshold: %3 dB for %4 seconds
Current file: %5
</source>
            <translation>Corvelle detected silence on the recorded source.

Time: %1
Source: %2
Threshold: %3 dB for %4 seconds
Current file: %5
</translation>
        </message>
        <message>
            <source>Silence notification sent</source>
            <translation>Silence notification sent</translation>
        </message>
        <message>
            <source>Silence notification failed: %1</source>
            <translation>Silence notification failed: %1</translation>
        </message>
    </context>
    <context>
        <name>CaptureDiagnostics</name>
        <message>
            <source>--- Capture diagnostics ---</source>
            <translation>--- Capture diagnostics ---</translation>
        </message>
        <message>
            <source>Source: %1</source>
            <translation>Source: %1</translation>
        </message>
        <message>
            <source>Format: %1 Hz, %2 channel(s)</source>
            <translation>Format: %1 Hz, %2 channel(s)</translation>
        </message>
        <message>
            <source>Audio buffers: %1 in %2 s (avg %3 bytes = %4 ms), largest gap %5 ms</source>
            <translation>Audio buffers: %1 in %2 s (avg %3 bytes = %4 ms), largest gap %5 ms</translation>
        </message>
        <message>
            <source>Audio received: %1 % of real time</source>
            <translation>Audio received: %1 % of real time</translation>
        </message>
        <message>
            <source>Meter updates: %1 (%2 per second), largest gap %3 ms</source>
            <translation>Meter updates: %1 (%2 per second), largest gap %3 ms</translation>
        </message>
        <message>
            <source>Level range: %1 to %2 dBFS</source>
            <translation>Level range: %1 to %2 dBFS</translation>
        </message>
        <message>
            <source>Level range: no updates received</source>
            <translation>Level range: no updates received</translation>
        </message>
        <message>
            <source>--- end ---</source>
            <translation>--- end ---</translation>
        </message>
    </context>
    <context>
        <name>CloseDialog</name>
        <message>
            <source>Close Corvelle</source>
            <translation>Close Corvelle</translation>
        </message>
        <message>
            <source>&lt;b&gt;What would you like to do?&lt;/b&gt;&lt;p&gt;Corvelle can keep running in the notification area so logging continues, or close completely.&lt;/p&gt;</source>
            <translation>&lt;b&gt;What would you like to do?&lt;/b&gt;&lt;p&gt;Corvelle can keep running in the notification area so logging continues, or close completely.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;b&gt;Exit Corvelle?&lt;/b&gt;</source>
            <translation>&lt;b&gt;Exit Corvelle?&lt;/b&gt;</translation>
        </message>
        <message>
            <source>&lt;p style='color:#c0392b'&gt;&lt;b&gt;A recording is in progress.&lt;/b&gt; Exiting will stop it.&lt;/p&gt;</source>
            <translation>&lt;p style='color:#c0392b'&gt;&lt;b&gt;A recording is in progress.&lt;/b&gt; Exiting will stop it.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Remember my choice and stop asking</source>
            <translation>Remember my choice and stop asking</translation>
        </message>
        <message>
            <source>&amp;Minimise to Tray</source>
            <translation>&amp;Minimise to Tray</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>E&amp;xit</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Cancel</translation>
        </message>
    </context>
    <context>
        <name>UpdateDialog</name>
        <message>
            <source>Update Available</source>
            <translation>Update Available</translation>
        </message>
        <message>
            <source>&lt;h3 style='color:#c0392b'&gt;Important update available&lt;/h3&gt;</source>
            <translation>&lt;h3 style='color:#c0392b'&gt;Important update available&lt;/h3&gt;</translation>
        </message>
        <message>
            <source>&lt;h3&gt;Update available&lt;/h3&gt;</source>
            <translation>&lt;h3&gt;Update available&lt;/h3&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;&lt;b&gt;Version %1&lt;/b&gt; is available. You are running %2.&lt;/p&gt;</source>
            <translation>&lt;p&gt;&lt;b&gt;Version %1&lt;/b&gt; is available. You are running %2.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p style='color:gray'&gt;Released %1&lt;/p&gt;</source>
            <translation>&lt;p style='color:gray'&gt;Released %1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;a href="%1"&gt;Full release notes&lt;/a&gt;</source>
            <translation>&lt;a href="%1"&gt;Full release notes&lt;/a&gt;</translation>
        </message>
        <message>
            <source>&amp;Download...</source>
            <translation>&amp;Download...</translation>
        </message>
        <message>
            <source>&amp;Skip This Version</source>
            <translation>&amp;Skip This Version</translation>
        </message>
        <message>
            <source>&amp;Later</source>
            <translation>&amp;Later</translation>
        </message>
    </context>
    <context>
        <name>AboutBox</name>
        <message>
            <source>About Corvelle</source>
            <translation>About Corvelle</translation>
        </message>
        <message>
            <source>&lt;p style='margin-top:0'&gt;&lt;b&gt;Version %1&lt;/b&gt;&lt;br&gt;Continuous broadcast logging and archiving, part of the %2 suite.&lt;/p&gt;&lt;p&gt;%3&lt;/p&gt;&lt;p&gt;&lt;a href="%5"&gt;%5&lt;/a&gt;&lt;br&gt;&lt;a href="%4"&gt;%4&lt;/a&gt;&lt;/p&gt;</source>
            <translation>&lt;p style='margin-top:0'&gt;&lt;b&gt;Version %1&lt;/b&gt;&lt;br&gt;Continuous broadcast logging and archiving, part of the %2 suite.&lt;/p&gt;&lt;p&gt;%3&lt;/p&gt;&lt;p&gt;&lt;a href="%5"&gt;%5&lt;/a&gt;&lt;br&gt;&lt;a href="%4"&gt;%4&lt;/a&gt;&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Copyright (c) 2026 Penmarrow. Free software under the GNU General Public License, version 3 or later.</source>
            <translation>Copyright (c) 2026 Penmarrow. Free software under the GNU General Public License, version 3 or later.</translation>
        </message>
    </context>
    <context>
        <name>FlacEncoder</name>
        <message>
            <source>The FLAC encoder could not be started.</source>
            <translation>The FLAC encoder could not be started.</translation>
        </message>
        <message>
            <source>FLAC cannot be written at %1 Hz with %2 channels.</source>
            <translation>FLAC cannot be written at %1 Hz with %2 channels.</translation>
        </message>
        <message>
            <source>The FLAC encoder failed: %1.</source>
            <translation>The FLAC encoder failed: %1.</translation>
        </message>
        <message>
            <source>This build was compiled without FLAC support.</source>
            <translation>This build was compiled without FLAC support.</translation>
        </message>
    </context>
    <context>
        <name>OpusEncoder</name>
        <message>
            <source>This build was compiled without Opus support.</source>
            <translation>This build was compiled without Opus support.</translation>
        </message>
        <message>
            <source>Opus cannot be written at %1 Hz with %2 channels.</source>
            <translation>Opus cannot be written at %1 Hz with %2 channels.</translation>
        </message>
        <message>
            <source>The Opus encoder failed.</source>
            <translation>The Opus encoder failed.</translation>
        </message>
    </context>
    <context>
        <name>WebTexts</name>
        <message>
            <source>Status</source>
            <translation>Status</translation>
        </message>
        <message>
            <source>Archive</source>
            <translation>Archive</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>Sign out</translation>
        </message>
        <message>
            <source>Main menu</source>
            <translation>Main menu</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>Sign in</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Password</translation>
        </message>
        <message>
            <source>Wrong password.</source>
            <translation>Wrong password.</translation>
        </message>
        <message>
            <source>Too many failed attempts. Wait a minute, then try again.</source>
            <translation>Too many failed attempts. Wait a minute, then try again.</translation>
        </message>
        <message>
            <source>No password is set, so nobody can sign in and the web interface answers on this computer only.</source>
            <translation>No password is set, so nobody can sign in and the web interface answers on this computer only.</translation>
        </message>
        <message>
            <source>To set one, run "corvelled --set-web-password", or open the web interface page of Corvelle's settings.</source>
            <translation>To set one, run "corvelled --set-web-password", or open the web interface page of Corvelle's settings.</translation>
        </message>
        <message>
            <source>You are signed out.</source>
            <translation>You are signed out.</translation>
        </message>
        <message>
            <source>Your session has ended. Please sign in again.</source>
            <translation>Your session has ended. Please sign in again.</translation>
        </message>
        <message>
            <source>No connection to the recorder; retrying…</source>
            <translation>No connection to the recorder; retrying…</translation>
        </message>
        <message>
            <source>The request failed: %1</source>
            <translation>The request failed: %1</translation>
        </message>
        <message>
            <source>Version %1</source>
            <translation>Version %1</translation>
        </message>
        <message>
            <source>Recording</source>
            <translation>Recording</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>Idle</translation>
        </message>
        <message>
            <source>Source</source>
            <translation>Source</translation>
        </message>
        <message>
            <source>Format</source>
            <translation>Format</translation>
        </message>
        <message>
            <source>Elapsed</source>
            <translation>Elapsed</translation>
        </message>
        <message>
            <source>Current file</source>
            <translation>Current file</translation>
        </message>
        <message>
            <source>None</source>
            <translation>None</translation>
        </message>
        <message>
            <source>Disk time left</source>
            <translation>Disk time left</translation>
        </message>
        <message>
            <source>Unknown</source>
            <translation>Unknown</translation>
        </message>
        <message>
            <source>%1 h %2 min</source>
            <translation>%1 h %2 min</translation>
        </message>
        <message>
            <source>%1 d %2 h</source>
            <translation>%1 d %2 h</translation>
        </message>
        <message>
            <source>Playback loopback</source>
            <translation>Playback loopback</translation>
        </message>
        <message>
            <source>Input device</source>
            <translation>Input device</translation>
        </message>
        <message>
            <source>Internet stream</source>
            <translation>Internet stream</translation>
        </message>
        <message>
            <source>Indicators</source>
            <translation>Indicators</translation>
        </message>
        <message>
            <source>Silence</source>
            <translation>Silence</translation>
        </message>
        <message>
            <source>Overload</source>
            <translation>Overload</translation>
        </message>
        <message>
            <source>Trigger</source>
            <translation>Trigger</translation>
        </message>
        <message>
            <source>Levels</source>
            <translation>Levels</translation>
        </message>
        <message>
            <source>L</source>
            <translation>L</translation>
        </message>
        <message>
            <source>R</source>
            <translation>R</translation>
        </message>
        <message>
            <source>Today's schedule</source>
            <translation>Today's schedule</translation>
        </message>
        <message>
            <source>Nothing is scheduled today.</source>
            <translation>Nothing is scheduled today.</translation>
        </message>
        <message>
            <source>Log</source>
            <translation>Log</translation>
        </message>
        <message>
            <source>The log is empty.</source>
            <translation>The log is empty.</translation>
        </message>
        <message>
            <source>Control</source>
            <translation>Control</translation>
        </message>
        <message>
            <source>Start recording</source>
            <translation>Start recording</translation>
        </message>
        <message>
            <source>Stop recording</source>
            <translation>Stop recording</translation>
        </message>
        <message>
            <source>Automatic mode</source>
            <translation>Automatic mode</translation>
        </message>
        <message>
            <source>In automatic mode the schedule and the trigger start and stop the recording.</source>
            <translation>In automatic mode the schedule and the trigger start and stop the recording.</translation>
        </message>
        <message>
            <source>Previous month</source>
            <translation>Previous month</translation>
        </message>
        <message>
            <source>Next month</source>
            <translation>Next month</translation>
        </message>
        <message>
            <source>There are no recordings yet.</source>
            <translation>There are no recordings yet.</translation>
        </message>
        <message>
            <source>%1 recorded</source>
            <translation>%1 recorded</translation>
        </message>
        <message>
            <source>Nothing was recorded on this day.</source>
            <translation>Nothing was recorded on this day.</translation>
        </message>
        <message>
            <source>Timeline</source>
            <translation>Timeline</translation>
        </message>
        <message>
            <source>Click the timeline to play from that moment.</source>
            <translation>Click the timeline to play from that moment.</translation>
        </message>
        <message>
            <source>Play from</source>
            <translation>Play from</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Play</translation>
        </message>
        <message>
            <source>Nothing was recorded at %1.</source>
            <translation>Nothing was recorded at %1.</translation>
        </message>
        <message>
            <source>%1 from %2</source>
            <translation>%1 from %2</translation>
        </message>
        <message>
            <source>Recorded</source>
            <translation>Recorded</translation>
        </message>
        <message>
            <source>Not recorded</source>
            <translation>Not recorded</translation>
        </message>
        <message>
            <source>Files</source>
            <translation>Files</translation>
        </message>
        <message>
            <source>File</source>
            <translation>File</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>Time</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>Length</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>Size</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>Download</translation>
        </message>
        <message>
            <source>%1 MB</source>
            <translation>%1 MB</translation>
        </message>
        <message>
            <source>%1 kB</source>
            <translation>%1 kB</translation>
        </message>
        <message>
            <source>The recording could not be played.</source>
            <translation>The recording could not be played.</translation>
        </message>
        <message>
            <source>Stream out (silence)</source>
            <translation>Stream out (silence)</translation>
        </message>
        <message>
            <source>Integrated loudness %1 LUFS</source>
            <translation>Integrated loudness %1 LUFS</translation>
        </message>
        <message>
            <source>Loudness</source>
            <translation>Loudness</translation>
        </message>
        <message>
            <source>Silence %1–%2</source>
            <translation>Silence %1–%2</translation>
        </message>
        <message>
            <source>Overload %1–%2</source>
            <translation>Overload %1–%2</translation>
        </message>
        <message>
            <source>Verify archive</source>
            <translation>Verify archive</translation>
        </message>
        <message>
            <source>Checking file %1 of %2…</source>
            <translation>Checking file %1 of %2…</translation>
        </message>
        <message>
            <source>Changed since it was written: %1</source>
            <translation>Changed since it was written: %1</translation>
        </message>
        <message>
            <source>Missing: %1</source>
            <translation>Missing: %1</translation>
        </message>
        <message>
            <source>Not in the catalogue: %1</source>
            <translation>Not in the catalogue: %1</translation>
        </message>
        <message>
            <source>Unreadable: %1</source>
            <translation>Unreadable: %1</translation>
        </message>
        <message>
            <source>Clip from</source>
            <translation>Clip from</translation>
        </message>
        <message>
            <source>to</source>
            <translation>to</translation>
        </message>
        <message>
            <source>As recorded</source>
            <translation>As recorded</translation>
        </message>
        <message>
            <source>Export clip</source>
            <translation>Export clip</translation>
        </message>
        <message>
            <source>Ready:</source>
            <translation>Ready:</translation>
        </message>
        <message>
            <source>Manifest</source>
            <translation>Manifest</translation>
        </message>
        <message>
            <source>The export failed: %1</source>
            <translation>The export failed: %1</translation>
        </message>
    </context>
    <context>
        <name>WebPage</name>
        <message>
            <source>Web interface</source>
            <translation>Web interface</translation>
        </message>
        <message>
            <source>Watch and control the station from a browser</source>
            <translation>Watch and control the station from a browser</translation>
        </message>
        <message>
            <source>127.0.0.1 answers this computer only; 0.0.0.0 answers on every network this computer is on.</source>
            <translation>127.0.0.1 answers this computer only; 0.0.0.0 answers on every network this computer is on.</translation>
        </message>
        <message>
            <source>Address:</source>
            <translation>Address:</translation>
        </message>
        <message>
            <source>any free port</source>
            <translation>any free port</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Port:</translation>
        </message>
        <message>
            <source>HTTPS certificate:</source>
            <translation>HTTPS certificate:</translation>
        </message>
        <message>
            <source>Select the certificate file</source>
            <translation>Select the certificate file</translation>
        </message>
        <message>
            <source>HTTPS key:</source>
            <translation>HTTPS key:</translation>
        </message>
        <message>
            <source>Select the key file</source>
            <translation>Select the key file</translation>
        </message>
        <message>
            <source>Without both a certificate and a key, the password and the pages travel unencrypted over the network.</source>
            <translation>Without both a certificate and a key, the password and the pages travel unencrypted over the network.</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Password</translation>
        </message>
        <message>
            <source>Set password...</source>
            <translation>Set password...</translation>
        </message>
        <message>
            <source>Remove password</source>
            <translation>Remove password</translation>
        </message>
        <message>
            <source>A password is set.</source>
            <translation>A password is set.</translation>
        </message>
        <message>
            <source>No password is set: the web interface answers on this computer only (127.0.0.1).</source>
            <translation>No password is set: the web interface answers on this computer only (127.0.0.1).</translation>
        </message>
        <message>
            <source>PEM files (*.pem *.crt *.key);;All files (*)</source>
            <translation>PEM files (*.pem *.crt *.key);;All files (*)</translation>
        </message>
    </context>
    <context>
        <name>WebPasswordDialog</name>
        <message>
            <source>Web interface password</source>
            <translation>Web interface password</translation>
        </message>
        <message>
            <source>New password:</source>
            <translation>New password:</translation>
        </message>
        <message>
            <source>Repeat:</source>
            <translation>Repeat:</translation>
        </message>
        <message>
            <source>The two entries differ.</source>
            <translation>The two entries differ.</translation>
        </message>
    </context>
    <context>
        <name>CoverageLedger</name>
        <message>
            <source>Clock set forward by %1</source>
            <translation>Clock set forward by %1</translation>
        </message>
        <message>
            <source>Recorded</source>
            <translation>Recorded</translation>
        </message>
        <message>
            <source>No record</source>
            <translation>No record</translation>
        </message>
        <message>
            <source>Stopped by the schedule</source>
            <translation>Stopped by the schedule</translation>
        </message>
        <message>
            <source>Stopped by a trigger</source>
            <translation>Stopped by a trigger</translation>
        </message>
        <message>
            <source>Stopped by the operator</source>
            <translation>Stopped by the operator</translation>
        </message>
        <message>
            <source>The program was closed</source>
            <translation>The program was closed</translation>
        </message>
        <message>
            <source>Not recording</source>
            <translation>Not recording</translation>
        </message>
        <message>
            <source>Capture error</source>
            <translation>Capture error</translation>
        </message>
        <message>
            <source>Encoder error</source>
            <translation>Encoder error</translation>
        </message>
        <message>
            <source>The program was not running</source>
            <translation>The program was not running</translation>
        </message>
        <message>
            <source>Clock change</source>
            <translation>Clock change</translation>
        </message>
        <message>
            <source>recorded in %1</source>
            <translation>recorded in %1</translation>
        </message>
        <message>
            <source>stream out, silence recorded in %1</source>
            <translation>stream out, silence recorded in %1</translation>
        </message>
    </context>
    <context>
        <name>ArchiveVerifier</name>
        <message numerus="yes">
            <source>Archive check: %n file(s) verified</source>
            <translation>
                <numerusform>Archive check: %n file verified</numerusform>
                <numerusform>Archive check: %n files verified</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n changed</source>
            <translation>
                <numerusform>%n changed</numerusform>
                <numerusform>%n changed</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n missing</source>
            <translation>
                <numerusform>%n missing</numerusform>
                <numerusform>%n missing</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n not in the catalogue</source>
            <translation>
                <numerusform>%n not in the catalogue</numerusform>
                <numerusform>%n not in the catalogue</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n unreadable</source>
            <translation>
                <numerusform>%n unreadable</numerusform>
                <numerusform>%n unreadable</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n not yet hashed</source>
            <translation>
                <numerusform>%n not yet hashed</numerusform>
                <numerusform>%n not yet hashed</numerusform>
            </translation>
        </message>
        <message>
            <source>cancelled</source>
            <translation>cancelled</translation>
        </message>
        <message>
            <source>all unaltered</source>
            <translation>all unaltered</translation>
        </message>
    </context>
    <context>
        <name>WebInterface</name>
        <message>
            <source>Web interface stopped.</source>
            <translation>Web interface stopped.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on %1: not an address.</source>
            <translation>The web interface cannot listen on %1: not an address.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on port %1.</source>
            <translation>The web interface cannot listen on port %1.</translation>
        </message>
        <message>
            <source>The web interface needs both a certificate and a key for HTTPS; only one is set.</source>
            <translation>The web interface needs both a certificate and a key for HTTPS; only one is set.</translation>
        </message>
        <message>
            <source>The web interface cannot use its certificate %1 and key %2: they cannot be read.</source>
            <translation>The web interface cannot use its certificate %1 and key %2: they cannot be read.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on %1 port %2: %3</source>
            <translation>The web interface cannot listen on %1 port %2: %3</translation>
        </message>
        <message>
            <source>Web interface at %1</source>
            <translation>Web interface at %1</translation>
        </message>
        <message>
            <source>No web interface password is set: it listens on 127.0.0.1 only and serves only its sign-in page.</source>
            <translation>No web interface password is set: it listens on 127.0.0.1 only and serves only its sign-in page.</translation>
        </message>
        <message>
            <source>The web interface is reachable from the network without HTTPS: the password and the recordings cross it unencrypted.</source>
            <translation>The web interface is reachable from the network without HTTPS: the password and the recordings cross it unencrypted.</translation>
        </message>
        <message>
            <source>web interface</source>
            <translation>web interface</translation>
        </message>
        <message>
            <source>Verifying the archive in %1 (web interface)...</source>
            <translation>Verifying the archive in %1 (web interface)...</translation>
        </message>
        <message>
            <source>Clip exported for the web interface: %1</source>
            <translation>Clip exported for the web interface: %1</translation>
        </message>
        <message>
            <source>Clip export failed: %1</source>
            <translation>Clip export failed: %1</translation>
        </message>
    </context>
    <context>
        <name>Daemon</name>
        <message>
            <source>Corvelle service started</source>
            <translation>Corvelle service started</translation>
        </message>
        <message>
            <source>Corvelle service started (settings %1)</source>
            <translation>Corvelle service started (settings %1)</translation>
        </message>
        <message>
            <source>Settings reloaded</source>
            <translation>Settings reloaded</translation>
        </message>
        <message>
            <source>Exit requested (%1)</source>
            <translation>Exit requested (%1)</translation>
        </message>
        <message>
            <source>Stopping</source>
            <translation>Stopping</translation>
        </message>
        <message>
            <source>The web interface cannot start: %1</source>
            <translation>The web interface cannot start: %1</translation>
        </message>
        <message>
            <source>Idle (automatic mode)</source>
            <translation>Idle (automatic mode)</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>Idle</translation>
        </message>
        <message>
            <source>Recording, waiting for the source</source>
            <translation>Recording, waiting for the source</translation>
        </message>
        <message>
            <source>Recording %1</source>
            <translation>Recording %1</translation>
        </message>
        <message>
            <source>The station records again; the service watchdog is fed again</source>
            <translation>The station records again; the service watchdog is fed again</translation>
        </message>
        <message>
            <source>No audio from the source for %1 s; the service watchdog is no longer fed</source>
            <translation>No audio from the source for %1 s; the service watchdog is no longer fed</translation>
        </message>
        <message>
            <source>No audio from the source</source>
            <translation>No audio from the source</translation>
        </message>
        <message>
            <source>The recording's file has not grown for %1 s; the service watchdog is no longer fed</source>
            <translation>The recording's file has not grown for %1 s; the service watchdog is no longer fed</translation>
        </message>
        <message>
            <source>The recording's file does not grow</source>
            <translation>The recording's file does not grow</translation>
        </message>
    </context>
    <context>
        <name>corvelled</name>
        <message>
            <source>New web password: </source>
            <translation>New web password: </translation>
        </message>
        <message>
            <source>No password given: the web password is unchanged.</source>
            <translation>No password given: the web password is unchanged.</translation>
        </message>
        <message>
            <source>The web password could not be stored in %1.</source>
            <translation>The web password could not be stored in %1.</translation>
        </message>
        <message>
            <source>The web password is set in %1. A running corvelled takes it on SIGHUP (systemctl reload).</source>
            <translation>The web password is set in %1. A running corvelled takes it on SIGHUP (systemctl reload).</translation>
        </message>
        <message>
            <source>Corvelle is already running with the settings %1.</source>
            <translation>Corvelle is already running with the settings %1.</translation>
        </message>
        <message>
            <source>No such folder: %1</source>
            <translation>No such folder: %1</translation>
        </message>
        <message>
            <source>Checking %1 of %2 files (%3 of %4)</source>
            <translation>Checking %1 of %2 files (%3 of %4)</translation>
        </message>
        <message>
            <source>changed: %1</source>
            <translation>changed: %1</translation>
        </message>
        <message>
            <source>missing: %1</source>
            <translation>missing: %1</translation>
        </message>
        <message>
            <source>not in the catalogue: %1</source>
            <translation>not in the catalogue: %1</translation>
        </message>
        <message>
            <source>unreadable: %1</source>
            <translation>unreadable: %1</translation>
        </message>
        <message>
            <source>not yet hashed: %1</source>
            <translation>not yet hashed: %1</translation>
        </message>
        <message>
            <source>Exporting: %1 %</source>
            <translation>Exporting: %1 %</translation>
        </message>
        <message>
            <source>Clip written: %1 (SHA-256 %2); manifest: %3 and %4</source>
            <translation>Clip written: %1 (SHA-256 %2); manifest: %3 and %4</translation>
        </message>
    </context>
    <context>
        <name>ClipExporter</name>
        <message>
            <source>ffmpeg gave nothing for %1 seconds.</source>
            <translation>ffmpeg gave nothing for %1 seconds.</translation>
        </message>
        <message>
            <source>ffmpeg exited with code %1.</source>
            <translation>ffmpeg exited with code %1.</translation>
        </message>
        <message>
            <source>The end must be after the start.</source>
            <translation>The end must be after the start.</translation>
        </message>
        <message>
            <source>The name %1 says no format: give it an extension such as .wav, .flac or .mp3.</source>
            <translation>The name %1 says no format: give it an extension such as .wav, .flac or .mp3.</translation>
        </message>
        <message>
            <source>ffmpeg was not found; the export needs it to read the recordings.</source>
            <translation>ffmpeg was not found; the export needs it to read the recordings.</translation>
        </message>
        <message>
            <source>%1 already exists.</source>
            <translation>%1 already exists.</translation>
        </message>
        <message>
            <source>The start of the recording %1 is unknown.</source>
            <translation>The start of the recording %1 is unknown.</translation>
        </message>
        <message>
            <source>Nothing was recorded from %1 to %2.</source>
            <translation>Nothing was recorded from %1 to %2.</translation>
        </message>
        <message>
            <source>The recording %1 is missing.</source>
            <translation>The recording %1 is missing.</translation>
        </message>
        <message>
            <source>Cannot read the format of %1.</source>
            <translation>Cannot read the format of %1.</translation>
        </message>
        <message>
            <source>The clip is too long for a WAV file; choose FLAC or another format.</source>
            <translation>The clip is too long for a WAV file; choose FLAC or another format.</translation>
        </message>
        <message>
            <source>Cannot write %1: %2</source>
            <translation>Cannot write %1: %2</translation>
        </message>
        <message>
            <source>The export was cancelled.</source>
            <translation>The export was cancelled.</translation>
        </message>
        <message>
            <source>Cannot read %1: %2</source>
            <translation>Cannot read %1: %2</translation>
        </message>
        <message>
            <source>A recording has changed since it was catalogued (its SHA-256 differs): %1</source>
            <translation>A recording has changed since it was catalogued (its SHA-256 differs): %1</translation>
        </message>
        <message>
            <source>%1 has changed since it was catalogued and was used all the same.</source>
            <translation>%1 has changed since it was catalogued and was used all the same.</translation>
        </message>
        <message>
            <source>%1 was converted from %2 Hz and %3 channels.</source>
            <translation>%1 was converted from %2 Hz and %3 channels.</translation>
        </message>
        <message>
            <source>Cannot write the clip: %1</source>
            <translation>Cannot write the clip: %1</translation>
        </message>
        <message>
            <source>Cannot decode %1: %2</source>
            <translation>Cannot decode %1: %2</translation>
        </message>
        <message>
            <source>%1 holds less than the ledger says: %2 frames of silence stand in for the rest.</source>
            <translation>%1 holds less than the ledger says: %2 frames of silence stand in for the rest.</translation>
        </message>
        <message>
            <source>Clip of %1</source>
            <translation>Clip of %1</translation>
        </message>
        <message>
            <source>From %1 (UTC %2)</source>
            <translation>From %1 (UTC %2)</translation>
        </message>
        <message>
            <source>To %1 (UTC %2)</source>
            <translation>To %1 (UTC %2)</translation>
        </message>
        <message>
            <source>Exported %1 by Corvelle %2</source>
            <translation>Exported %1 by Corvelle %2</translation>
        </message>
        <message>
            <source>File: %1</source>
            <translation>File: %1</translation>
        </message>
        <message>
            <source>Format: %1, %2 Hz, %3 channels, %4 frames</source>
            <translation>Format: %1, %2 Hz, %3 channels, %4 frames</translation>
        </message>
        <message>
            <source>SHA-256: %1</source>
            <translation>SHA-256: %1</translation>
        </message>
        <message>
            <source>Sources:</source>
            <translation>Sources:</translation>
        </message>
        <message>
            <source>SHA-256: %1 (computed for this export)</source>
            <translation>SHA-256: %1 (computed for this export)</translation>
        </message>
        <message>
            <source>SHA-256: %1 (as catalogued)</source>
            <translation>SHA-256: %1 (as catalogued)</translation>
        </message>
        <message>
            <source>Changed since it was catalogued; the catalogue says %1</source>
            <translation>Changed since it was catalogued; the catalogue says %1</translation>
        </message>
        <message>
            <source>%1 – %2: %3 frames from frame %4 of the file (%5 s in), at frame %6 of the clip</source>
            <translation>%1 – %2: %3 frames from frame %4 of the file (%5 s in), at frame %6 of the clip</translation>
        </message>
        <message>
            <source>Gaps, silence in the clip:</source>
            <translation>Gaps, silence in the clip:</translation>
        </message>
        <message>
            <source>None</source>
            <translation>None</translation>
        </message>
        <message>
            <source>%1 – %2: %3 (%4 frames from frame %5 of the clip)</source>
            <translation>%1 – %2: %3 (%4 frames from frame %5 of the clip)</translation>
        </message>
        <message>
            <source>Warnings:</source>
            <translation>Warnings:</translation>
        </message>
    </context>
    <context>
        <name>DayTimelineWidget</name>
        <message>
            <source>Recorded</source>
            <translation>Recorded</translation>
        </message>
        <message>
            <source>Stream out (silence)</source>
            <translation>Stream out (silence)</translation>
        </message>
        <message>
            <source>Schedule</source>
            <translation>Schedule</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>Stopped</translation>
        </message>
        <message>
            <source>Not recording</source>
            <translation>Not recording</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>Program not running</source>
            <translation>Program not running</translation>
        </message>
        <message>
            <source>Clock set forward</source>
            <translation>Clock set forward</translation>
        </message>
        <message>
            <source>No record</source>
            <translation>No record</translation>
        </message>
        <message>
            <source>%1 (%2 to %3)</source>
            <translation>%1 (%2 to %3)</translation>
        </message>
        <message>
            <source>Integrated loudness: %1 LUFS</source>
            <translation>Integrated loudness: %1 LUFS</translation>
        </message>
        <message>
            <source>Silence %1 to %2</source>
            <translation>Silence %1 to %2</translation>
        </message>
        <message>
            <source>Overload %1 to %2</source>
            <translation>Overload %1 to %2</translation>
        </message>
        <message>
            <source>Loudness</source>
            <translation>Loudness</translation>
        </message>
        <message>
            <source>Silence</source>
            <translation>Silence</translation>
        </message>
        <message>
            <source>Overload</source>
            <translation>Overload</translation>
        </message>
    </context>
</TS>
