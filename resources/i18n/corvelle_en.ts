<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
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
        <message>
            <source>%1 of %2 recordings</source>
            <translation>%1 of %2 recordings</translation>
        </message>
        <message>
            <source>%1 recordings</source>
            <translation>%1 recordings</translation>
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
    </context>
    <context>
        <name>LameEncoder</name>
        <message>
            <source>This build was compiled without LAME support.</source>
            <translation>This build was compiled without LAME support.</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>Saved %1 (%2)</source>
            <translation>Saved %1 (%2)</translation>
        </message>
        <message>
            <source>Corvelle started</source>
            <translation>Corvelle started</translation>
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
            <source>Trigger: none</source>
            <translation>Trigger: none</translation>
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
            <source>Audio received: %1 %% of real time</source>
            <translation>Audio received: %1 %% of real time</translation>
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
        <message>
            <source>Diagnostics copied to the clipboard</source>
            <translation>Diagnostics copied to the clipboard</translation>
        </message>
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
            <source>&amp;Cancel</source>
            <translation>&amp;Cancel</translation>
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
            <source>The device %1 does not accept a usable capture format.</source>
            <translation>The device %1 does not accept a usable capture format.</translation>
        </message>
        <message>
            <source>Could not open the audio input device.</source>
            <translation>Could not open the audio input device.</translation>
        </message>
        <message>
            <source>Audio input error (code %1).</source>
            <translation>Audio input error (code %1).</translation>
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
    </context>
    <context>
        <name>WasapiLoopbackCapture</name>
        <message>
            <source>(default playback device)</source>
            <translation>(default playback device)</translation>
        </message>
    </context>
    <context>
        <name>WasapiLoopbackWorker</name>
        <message>
            <source>Could not create the audio device enumerator (0x%1).</source>
            <translation>Could not create the audio device enumerator (0x%1).</translation>
        </message>
        <message>
            <source>No playback device is available for loopback capture.</source>
            <translation>No playback device is available for loopback capture.</translation>
        </message>
        <message>
            <source>Could not activate the audio client (0x%1).</source>
            <translation>Could not activate the audio client (0x%1).</translation>
        </message>
        <message>
            <source>Could not read the device mix format.</source>
            <translation>Could not read the device mix format.</translation>
        </message>
        <message>
            <source>Could not initialise loopback capture (0x%1).</source>
            <translation>Could not initialise loopback capture (0x%1).</translation>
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
    </context>
</TS>
