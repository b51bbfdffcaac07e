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
        <message>
            <source>Capture diagnostics</source>
            <translation>Aufnahmediagnose</translation>
        </message>
        <message>
            <source>&amp;Show</source>
            <translation>&amp;Anzeigen</translation>
        </message>
        <message>
            <source>Corvelle - recording</source>
            <translation>Corvelle – Aufnahme läuft</translation>
        </message>
        <message>
            <source>Corvelle - idle</source>
            <translation>Corvelle – bereit</translation>
        </message>
        <message numerus="yes">
            <source>Silence detected (longer than %n second(s))</source>
            <translation>
                <numerusform>Stille erkannt (länger als %n Sekunde)</numerusform>
                <numerusform>Stille erkannt (länger als %n Sekunden)</numerusform>
            </translation>
        </message>
        <message>
            <source>Silence detected on the recorded source.</source>
            <translation>Auf der aufgenommenen Quelle wurde Stille erkannt.</translation>
        </message>
        <message>
            <source>Corvelle detected silence on the recorded source.

Time: %1
Source: %2
Threshold: %3 dB for %4 seconds
Current file: %5
</source>
            <translation>Corvelle hat auf der aufgenommenen Quelle Stille erkannt.

Zeit: %1
Quelle: %2
Schwelle: %3 dB für %4 Sekunden
Aktuelle Datei: %5
</translation>
        </message>
        <message>
            <source>Silence notification sent</source>
            <translation>Benachrichtigung über Stille gesendet</translation>
        </message>
        <message>
            <source>Silence notification failed: %1</source>
            <translation>Benachrichtigung über Stille fehlgeschlagen: %1</translation>
        </message>
        <message>
            <source>Audio restored</source>
            <translation>Ton wieder vorhanden</translation>
        </message>
        <message>
            <source>Input above full scale - peaks are being limited. Reduce the input gain if this persists.</source>
            <translation>Eingang über Vollaussteuerung – Spitzen werden begrenzt. Verringern Sie die Eingangsverstärkung, wenn das anhält.</translation>
        </message>
        <message>
            <source>Capture Diagnostics</source>
            <translation>Aufnahmediagnose</translation>
        </message>
        <message>
            <source>Start recording first - diagnostics measure the live capture path, which only runs while recording.</source>
            <translation>Starten Sie zuerst eine Aufnahme – die Diagnose misst den laufenden Aufnahmeweg, der nur während einer Aufnahme aktiv ist.</translation>
        </message>
        <message>
            <source>Capture diagnostics: measuring for 10 seconds...</source>
            <translation>Aufnahmediagnose: 10 Sekunden lang wird gemessen...</translation>
        </message>
        <message>
            <source>--- Capture diagnostics ---</source>
            <translation>--- Aufnahmediagnose ---</translation>
        </message>
        <message>
            <source>Source: %1</source>
            <translation>Quelle: %1</translation>
        </message>
        <message>
            <source>Format: %1 Hz, %2 channel(s)</source>
            <translation>Format: %1 Hz, %2 Kanal/Kanäle</translation>
        </message>
        <message>
            <source>Audio buffers: %1 in %2 s (avg %3 bytes = %4 ms), largest gap %5 ms</source>
            <translation>Audiopuffer: %1 in %2 s (Ø %3 Bytes = %4 ms), größte Lücke %5 ms</translation>
        </message>
        <message>
            <source>Audio received: %1 %% of real time</source>
            <translation>Empfangener Ton: %1 %% der Echtzeit</translation>
        </message>
        <message>
            <source>Meter updates: %1 (%2 per second), largest gap %3 ms</source>
            <translation>Pegelmeldungen: %1 (%2 pro Sekunde), größte Lücke %3 ms</translation>
        </message>
        <message>
            <source>Level range: %1 to %2 dBFS</source>
            <translation>Pegelbereich: %1 bis %2 dBFS</translation>
        </message>
        <message>
            <source>Level range: no updates received</source>
            <translation>Pegelbereich: keine Meldungen empfangen</translation>
        </message>
        <message>
            <source>--- end ---</source>
            <translation>--- Ende ---</translation>
        </message>
        <message>
            <source>Diagnostics copied to the clipboard</source>
            <translation>Diagnose in die Zwischenablage kopiert</translation>
        </message>
        <message>
            <source>Close Corvelle</source>
            <translation>Corvelle schließen</translation>
        </message>
        <message>
            <source>&lt;b&gt;What would you like to do?&lt;/b&gt;&lt;p&gt;Corvelle can keep running in the notification area so logging continues, or close completely.&lt;/p&gt;</source>
            <translation>&lt;b&gt;Was möchten Sie tun?&lt;/b&gt;&lt;p&gt;Corvelle kann im Infobereich weiterlaufen, damit der Mitschnitt weitergeht, oder sich ganz beenden.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;b&gt;Exit Corvelle?&lt;/b&gt;</source>
            <translation>&lt;b&gt;Corvelle beenden?&lt;/b&gt;</translation>
        </message>
        <message>
            <source>&lt;p style='color:#c0392b'&gt;&lt;b&gt;A recording is in progress.&lt;/b&gt; Exiting will stop it.&lt;/p&gt;</source>
            <translation>&lt;p style='color:#c0392b'&gt;&lt;b&gt;Eine Aufnahme läuft.&lt;/b&gt; Beim Beenden wird sie gestoppt.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Remember my choice and stop asking</source>
            <translation>Meine Wahl merken und nicht mehr fragen</translation>
        </message>
        <message>
            <source>&amp;Minimise to Tray</source>
            <translation>In den Infobereich &amp;minimieren</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>Abbre&amp;chen</translation>
        </message>
        <message>
            <source>Close button set to: %1</source>
            <translation>Schließen-Schaltfläche eingestellt auf: %1</translation>
        </message>
        <message>
            <source>minimise to tray</source>
            <translation>in den Infobereich minimieren</translation>
        </message>
        <message>
            <source>Still recording. Double-click to reopen.</source>
            <translation>Die Aufnahme läuft weiter. Zum Öffnen doppelklicken.</translation>
        </message>
        <message>
            <source>Still running. Double-click to reopen.</source>
            <translation>Läuft weiter. Zum Öffnen doppelklicken.</translation>
        </message>
        <message>
            <source>Trigger: off</source>
            <translation>Auslöser: aus</translation>
        </message>
        <message>
            <source>Trigger: ON</source>
            <translation>Auslöser: EIN</translation>
        </message>
    </context>
    <context>
        <name>MidiTrigger</name>
        <message>
            <source>No MIDI input devices were found.</source>
            <translation>Es wurden keine MIDI-Eingabegeräte gefunden.</translation>
        </message>
        <message>
            <source>Could not open the MIDI input (error %1).</source>
            <translation>Der MIDI-Eingang konnte nicht geöffnet werden (Fehler %1).</translation>
        </message>
        <message>
            <source>Trigger listening on %1</source>
            <translation>Auslöser wartet auf %1</translation>
        </message>
        <message>
            <source>input</source>
            <translation>Eingang</translation>
        </message>
        <message>
            <source>channel %1</source>
            <translation>Kanal %1</translation>
        </message>
        <message>
            <source>any channel</source>
            <translation>alle Kanäle</translation>
        </message>
        <message>
            <source>MIDI %1, number %2, %3</source>
            <translation>MIDI %1, Nummer %2, %3</translation>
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
        <name>SerialTrigger</name>
        <message>
            <source>No serial port has been selected for triggering.</source>
            <translation>Für den Auslöser wurde keine serielle Schnittstelle gewählt.</translation>
        </message>
        <message>
            <source>Cannot open %1: %2</source>
            <translation>%1 kann nicht geöffnet werden: %2</translation>
        </message>
        <message>
            <source>Trigger listening on %1</source>
            <translation>Auslöser wartet auf %1</translation>
        </message>
        <message>
            <source>%1 (%2 baud, text)</source>
            <translation>%1 (%2 Baud, Text)</translation>
        </message>
        <message>
            <source>%1 (%2%3)</source>
            <translation>%1 (%2%3)</translation>
        </message>
        <message>
            <source>, inverted</source>
            <translation>, invertiert</translation>
        </message>
        <message>
            <source>Lost the serial port %1: %2</source>
            <translation>Verbindung zur seriellen Schnittstelle %1 verloren: %2</translation>
        </message>
    </context>
    <context>
        <name>SmtpClient</name>
        <message>
            <source>SMTP server or recipient address is not configured.</source>
            <translation>SMTP-Server oder Empfängeradresse ist nicht eingerichtet.</translation>
        </message>
        <message>
            <source>The sender, recipient or subject contains a line break; nothing was sent.</source>
            <translation>Absender, Empfänger oder Betreff enthält einen Zeilenumbruch; es wurde nichts gesendet.</translation>
        </message>
        <message>
            <source>Authentication failed: %1</source>
            <translation>Anmeldung fehlgeschlagen: %1</translation>
        </message>
        <message>
            <source>Sending was cancelled by a newer message.</source>
            <translation>Das Senden wurde durch eine neuere Nachricht abgebrochen.</translation>
        </message>
        <message>
            <source>The SMTP server did not respond in time.</source>
            <translation>Der SMTP-Server hat nicht rechtzeitig geantwortet.</translation>
        </message>
        <message>
            <source>Notification sent.</source>
            <translation>Benachrichtigung gesendet.</translation>
        </message>
        <message>
            <source>The SMTP server sent a reply line that is too long.</source>
            <translation>Der SMTP-Server hat eine zu lange Antwortzeile gesendet.</translation>
        </message>
        <message>
            <source>The SMTP port must be between 1 and 65535.</source>
            <translation>Der SMTP-Port muss zwischen 1 und 65535 liegen.</translation>
        </message>
    </context>
    <context>
        <name>StreamCapture</name>
        <message>
            <source>No stream URL has been configured.</source>
            <translation>Es wurde keine Stream-Adresse eingerichtet.</translation>
        </message>
        <message>
            <source>The stream URL is not valid: %1</source>
            <translation>Die Stream-Adresse ist ungültig: %1</translation>
        </message>
        <message>
            <source>Stream logging needs ffmpeg, which was not found on this system. Install it or place ffmpeg next to Corvelle.</source>
            <translation>Für den Mitschnitt von Streams wird ffmpeg benötigt, das auf diesem System nicht gefunden wurde. Installieren Sie es oder legen Sie ffmpeg neben Corvelle.</translation>
        </message>
        <message>
            <source>(no stream URL)</source>
            <translation>(keine Stream-Adresse)</translation>
        </message>
        <message>
            <source>Could not start ffmpeg: %1</source>
            <translation>ffmpeg konnte nicht gestartet werden: %1</translation>
        </message>
        <message>
            <source>Stream connected: %1</source>
            <translation>Stream verbunden: %1</translation>
        </message>
        <message>
            <source>Stream decoder exited - reconnecting</source>
            <translation>Stream-Decoder beendet – neue Verbindung wird aufgebaut</translation>
        </message>
        <message>
            <source>Stream stalled for %1 s - reconnecting</source>
            <translation>Stream seit %1 s ohne Daten – neue Verbindung wird aufgebaut</translation>
        </message>
        <message>
            <source>The stream ended and reconnection is disabled.</source>
            <translation>Der Stream ist beendet, und die automatische Wiederverbindung ist ausgeschaltet.</translation>
        </message>
    </context>
    <context>
        <name>TriggerController</name>
        <message>
            <source>trigger</source>
            <translation>Auslöser</translation>
        </message>
        <message>
            <source>Trigger on</source>
            <translation>Auslöser ein</translation>
        </message>
        <message>
            <source>Trigger off</source>
            <translation>Auslöser aus</translation>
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
