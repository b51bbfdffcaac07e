<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>ArchiveDialog</name>
        <message>
            <source>Archive</source>
            <translation>Archiv</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Wiedergabe</translation>
        </message>
        <message>
            <source>Pause</source>
            <translation>Pause</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Stopp</translation>
        </message>
        <message>
            <source>Find by time</source>
            <translation>Nach Zeit suchen</translation>
        </message>
        <message>
            <source>Custom range</source>
            <translation>Eigener Zeitraum</translation>
        </message>
        <message>
            <source>Last hour</source>
            <translation>Letzte Stunde</translation>
        </message>
        <message>
            <source>Last 6 hours</source>
            <translation>Letzte 6 Stunden</translation>
        </message>
        <message>
            <source>Today</source>
            <translation>Heute</translation>
        </message>
        <message>
            <source>Yesterday</source>
            <translation>Gestern</translation>
        </message>
        <message>
            <source>Last 7 days</source>
            <translation>Letzte 7 Tage</translation>
        </message>
        <message>
            <source>&amp;Show matches</source>
            <translation>&amp;Treffer zeigen</translation>
        </message>
        <message>
            <source>Show &amp;all</source>
            <translation>&amp;Alle zeigen</translation>
        </message>
        <message>
            <source>&amp;Play from start time</source>
            <translation>Ab &amp;Startzeit abspielen</translation>
        </message>
        <message>
            <source>Finds the recording covering the From time and starts playback at exactly that moment.</source>
            <translation>Sucht die Aufnahme, die die Von-Zeit enthält, und spielt sie genau ab diesem Moment ab.</translation>
        </message>
        <message>
            <source>From:</source>
            <translation>Von:</translation>
        </message>
        <message>
            <source>To:</source>
            <translation>Bis:</translation>
        </message>
        <message>
            <source>Nothing was recorded between %1 and %2.</source>
            <translation>Zwischen %1 und %2 wurde nichts aufgenommen.</translation>
        </message>
        <message>
            <source>No recording covers %1.

Either nothing was being logged then, or the recording has already been deleted by the retention policy.</source>
            <translation>Keine Aufnahme enthält %1.

Entweder wurde damals nicht aufgezeichnet, oder die Aufnahme wurde wegen der Aufbewahrungsfrist bereits gelöscht.</translation>
        </message>
        <message>
            <source>The file no longer exists:
%1</source>
            <translation>Die Datei existiert nicht mehr:
%1</translation>
        </message>
        <message>
            <source>&amp;Play</source>
            <translation>&amp;Abspielen</translation>
        </message>
        <message>
            <source>Show in &amp;folder</source>
            <translation>Im &amp;Ordner zeigen</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Löschen</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
        <message numerus="yes">
            <source>Delete %n selected recording(s) from disk?</source>
            <translation>
                <numerusform>%n ausgewählte Aufnahme von der Festplatte löschen?</numerusform>
                <numerusform>%n ausgewählte Aufnahmen von der Festplatte löschen?</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 of %2 recordings</source>
            <translation>%1 von %2 Aufnahmen</translation>
        </message>
        <message>
            <source>%1 recordings</source>
            <translation>%1 Aufnahmen</translation>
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
            <translation>Datum</translation>
        </message>
        <message>
            <source>Started</source>
            <translation>Beginn</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>Ende</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>Länge</translation>
        </message>
        <message>
            <source>File</source>
            <translation>Datei</translation>
        </message>
        <message>
            <source>Path</source>
            <translation>Pfad</translation>
        </message>
    </context>
    <context>
        <name>FfmpegEncoder</name>
        <message>
            <source>ffmpeg was not found on this system.</source>
            <translation>ffmpeg wurde auf diesem System nicht gefunden.</translation>
        </message>
        <message>
            <source>ffmpeg could not be started: %1</source>
            <translation>ffmpeg konnte nicht gestartet werden: %1</translation>
        </message>
        <message>
            <source>ffmpeg has stopped unexpectedly.</source>
            <translation>ffmpeg wurde unerwartet beendet.</translation>
        </message>
    </context>
    <context>
        <name>Housekeeper</name>
        <message numerus="yes">
            <source>Deleted %n old recording(s)</source>
            <translation>
                <numerusform>%n alte Aufnahme gelöscht</numerusform>
                <numerusform>%n alte Aufnahmen gelöscht</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>LameEncoder</name>
        <message>
            <source>This build was compiled without LAME support.</source>
            <translation>Diese Version wurde ohne LAME-Unterstützung erstellt.</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>Saved %1 (%2)</source>
            <translation>Gespeichert: %1 (%2)</translation>
        </message>
        <message>
            <source>Corvelle started</source>
            <translation>Corvelle gestartet</translation>
        </message>
        <message>
            <source>Sc&amp;heduler</source>
            <translation>&amp;Zeitplan</translation>
        </message>
        <message>
            <source>&amp;Archive</source>
            <translation>&amp;Archiv</translation>
        </message>
        <message>
            <source>&amp;Record</source>
            <translation>Auf&amp;nahme</translation>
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
            <translation>&amp;Einstellungen...</translation>
        </message>
        <message>
            <source>Sc&amp;heduler...</source>
            <translation>&amp;Zeitplan...</translation>
        </message>
        <message>
            <source>&amp;Archive...</source>
            <translation>&amp;Archiv...</translation>
        </message>
        <message>
            <source>Start/stop &amp;recording</source>
            <translation>Aufnahme starten/&amp;beenden</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>B&amp;eenden</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <translation>&amp;Hilfe</translation>
        </message>
        <message>
            <source>Check for &amp;Updates...</source>
            <translation>Nach &amp;Updates suchen...</translation>
        </message>
        <message>
            <source>&amp;About Corvelle</source>
            <translation>Ü&amp;ber Corvelle</translation>
        </message>
        <message>
            <source>Trigger: none</source>
            <translation>Auslöser: keiner</translation>
        </message>
        <message>
            <source>Version %1 - click to check for updates</source>
            <translation>Version %1 – klicken, um nach Updates zu suchen</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>Bereit</translation>
        </message>
        <message>
            <source>default playback device</source>
            <translation>Standard-Wiedergabegerät</translation>
        </message>
        <message>
            <source>default input device</source>
            <translation>Standard-Eingabegerät</translation>
        </message>
        <message>
            <source>no stream URL</source>
            <translation>keine Stream-Adresse</translation>
        </message>
        <message>
            <source>unknown</source>
            <translation>unbekannt</translation>
        </message>
        <message>
            <source>■ &amp;Stop</source>
            <translation>■ &amp;Stopp</translation>
        </message>
        <message>
            <source>● &amp;Record</source>
            <translation>● Auf&amp;nahme</translation>
        </message>
        <message>
            <source>Recording</source>
            <translation>Aufnahme läuft</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>Bereit</translation>
        </message>
        <message>
            <source>manual</source>
            <translation>manuell</translation>
        </message>
        <message>
            <source>Schedule updated</source>
            <translation>Zeitplan aktualisiert</translation>
        </message>
        <message>
            <source>exit</source>
            <translation>Beenden</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>Follow system</source>
            <translation>Wie System</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Hell</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Dunkel</translation>
        </message>
    </context>
    <context>
        <name>QtAudioCapture</name>
        <message>
            <source>(no input device)</source>
            <translation>(kein Eingabegerät)</translation>
        </message>
        <message>
            <source>No audio input device is available.</source>
            <translation>Kein Audio-Eingabegerät verfügbar.</translation>
        </message>
        <message>
            <source>The device %1 does not accept a usable capture format.</source>
            <translation>Das Gerät %1 unterstützt kein verwendbares Aufnahmeformat.</translation>
        </message>
        <message>
            <source>Could not open the audio input device.</source>
            <translation>Das Audio-Eingabegerät konnte nicht geöffnet werden.</translation>
        </message>
        <message>
            <source>Audio input error (code %1).</source>
            <translation>Fehler beim Audio-Eingang (Code %1).</translation>
        </message>
    </context>
    <context>
        <name>Recorder</name>
        <message>
            <source>Shutdown</source>
            <translation>Programmende</translation>
        </message>
        <message>
            <source>Cannot create the output folder: %1</source>
            <translation>Der Aufnahmeordner kann nicht angelegt werden: %1</translation>
        </message>
        <message>
            <source>Recording started</source>
            <translation>Aufnahme gestartet</translation>
        </message>
        <message>
            <source>Recording started (%1)</source>
            <translation>Aufnahme gestartet (%1)</translation>
        </message>
        <message>
            <source>Recording stopped</source>
            <translation>Aufnahme beendet</translation>
        </message>
        <message>
            <source>Recording stopped (%1)</source>
            <translation>Aufnahme beendet (%1)</translation>
        </message>
        <message>
            <source>ffmpeg was not found; recording to WAV instead.</source>
            <translation>ffmpeg wurde nicht gefunden; es wird stattdessen WAV aufgenommen.</translation>
        </message>
        <message>
            <source>Cannot start encoding: %1</source>
            <translation>Kodierung kann nicht gestartet werden: %1</translation>
        </message>
        <message>
            <source>Recording %1 - %2</source>
            <translation>Aufnahme %1 – %2</translation>
        </message>
        <message>
            <source>split failed</source>
            <translation>Dateiwechsel fehlgeschlagen</translation>
        </message>
        <message>
            <source>Write failed: %1</source>
            <translation>Schreiben fehlgeschlagen: %1</translation>
        </message>
        <message>
            <source>no encoder</source>
            <translation>kein Encoder</translation>
        </message>
        <message>
            <source>write error</source>
            <translation>Schreibfehler</translation>
        </message>
        <message>
            <source>capture error</source>
            <translation>Aufnahmefehler</translation>
        </message>
    </context>
    <context>
        <name>ScheduleController</name>
        <message>
            <source>Scheduler enabled</source>
            <translation>Zeitplan aktiviert</translation>
        </message>
        <message>
            <source>Scheduler disabled</source>
            <translation>Zeitplan deaktiviert</translation>
        </message>
        <message>
            <source>Scheduled block %1 - %2</source>
            <translation>Geplanter Block %1 – %2</translation>
        </message>
        <message>
            <source>scheduler</source>
            <translation>Zeitplan</translation>
        </message>
    </context>
    <context>
        <name>SchedulerDialog</name>
        <message>
            <source>Scheduler</source>
            <translation>Zeitplan</translation>
        </message>
        <message>
            <source>&lt;b&gt;Hours to record&lt;/b&gt; (hours marked green will be recorded)&lt;br&gt;Drag with the left button to mark, the right button to clear, or press the space bar to toggle the selection.</source>
            <translation>&lt;b&gt;Aufnahmestunden&lt;/b&gt; (grün markierte Stunden werden aufgenommen)&lt;br&gt;Mit der linken Maustaste ziehen zum Markieren, mit der rechten zum Löschen, oder die Leertaste drücken, um die Auswahl umzuschalten.</translation>
        </message>
        <message>
            <source>Record &amp;always</source>
            <translation>&amp;Immer aufnehmen</translation>
        </message>
        <message>
            <source>Clear a&amp;ll</source>
            <translation>&amp;Alles löschen</translation>
        </message>
        <message>
            <source>&amp;Office hours</source>
            <translation>&amp;Bürozeiten</translation>
        </message>
    </context>
    <context>
        <name>StreamCapture</name>
        <message>
            <source>Internet stream recording is not available in this version.</source>
            <translation>Die Aufnahme von Internet-Streams ist in dieser Version nicht verfügbar.</translation>
        </message>
        <message>
            <source>(no stream address)</source>
            <translation>(keine Stream-Adresse)</translation>
        </message>
    </context>
    <context>
        <name>VfdPanel</name>
        <message>
            <source>ELAPSED</source>
            <translation>LAUFZEIT</translation>
        </message>
        <message>
            <source>PEAK LEVEL METER</source>
            <translation>SPITZENPEGEL</translation>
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
            <translation>KEIN CODEC</translation>
        </message>
        <message>
            <source>TODAY</source>
            <translation>HEUTE</translation>
        </message>
        <message>
            <source>DISK %1</source>
            <translation>PLATTE %1</translation>
        </message>
    </context>
    <context>
        <name>VorbisEncoder</name>
        <message>
            <source>This build was compiled without Ogg Vorbis support.</source>
            <translation>Diese Version wurde ohne Ogg-Vorbis-Unterstützung erstellt.</translation>
        </message>
    </context>
    <context>
        <name>WasapiLoopbackCapture</name>
        <message>
            <source>(default playback device)</source>
            <translation>(Standard-Wiedergabegerät)</translation>
        </message>
    </context>
    <context>
        <name>WasapiLoopbackWorker</name>
        <message>
            <source>Could not create the audio device enumerator (0x%1).</source>
            <translation>Die Audiogeräte konnten nicht aufgezählt werden (0x%1).</translation>
        </message>
        <message>
            <source>No playback device is available for loopback capture.</source>
            <translation>Für die Loopback-Aufnahme ist kein Wiedergabegerät verfügbar.</translation>
        </message>
        <message>
            <source>Could not activate the audio client (0x%1).</source>
            <translation>Der Audio-Client konnte nicht aktiviert werden (0x%1).</translation>
        </message>
        <message>
            <source>Could not read the device mix format.</source>
            <translation>Das Mischformat des Geräts konnte nicht gelesen werden.</translation>
        </message>
        <message>
            <source>Could not initialise loopback capture (0x%1).</source>
            <translation>Die Loopback-Aufnahme konnte nicht eingerichtet werden (0x%1).</translation>
        </message>
        <message>
            <source>Could not obtain the capture service.</source>
            <translation>Der Aufnahmedienst ist nicht verfügbar.</translation>
        </message>
        <message>
            <source>Could not start loopback capture.</source>
            <translation>Die Loopback-Aufnahme konnte nicht gestartet werden.</translation>
        </message>
        <message>
            <source>Loopback capture ended because the playback device is no longer available.</source>
            <translation>Die Loopback-Aufnahme wurde beendet, weil das Wiedergabegerät nicht mehr verfügbar ist.</translation>
        </message>
    </context>
    <context>
        <name>WavEncoder</name>
        <message>
            <source>The WAV file has reached its size limit.</source>
            <translation>Die WAV-Datei hat ihre Größengrenze erreicht.</translation>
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
            <translation>Corvelle läuft bereits.</translation>
        </message>
    </context>
</TS>
