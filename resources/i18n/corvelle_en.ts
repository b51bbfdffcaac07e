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
        <name>StreamCapture</name>
        <message>
            <source>Internet stream recording is not available in this version.</source>
            <translation>Internet stream recording is not available in this version.</translation>
        </message>
        <message>
            <source>(no stream address)</source>
            <translation>(no stream address)</translation>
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
