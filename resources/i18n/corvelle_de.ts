<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>AppSettings</name>
        <message>
            <source>No credential store is reachable: the SMTP password stays scrambled in the settings file, which only you can read.</source>
            <translation>Kein Anmeldedatenspeicher erreichbar: Das SMTP-Passwort bleibt verschleiert in der Einstellungsdatei, die nur Sie lesen können.</translation>
        </message>
        <message>
            <source>No credential store is reachable: the SMTP password could not be read.</source>
            <translation>Kein Anmeldedatenspeicher erreichbar: Das SMTP-Passwort konnte nicht gelesen werden.</translation>
        </message>
    </context>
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
        <message numerus="yes">
            <source>%n recording(s)</source>
            <translation>
                <numerusform>%n Aufnahme</numerusform>
                <numerusform>%n Aufnahmen</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1 of %n recording(s)</source>
            <translation>
                <numerusform>%1 von %n Aufnahme</numerusform>
                <numerusform>%1 von %n Aufnahmen</numerusform>
            </translation>
        </message>
        <message>
            <source>Playback goes to the device being recorded: what you play will be in the recording.</source>
            <translation>Die Wiedergabe geht auf das Gerät, das aufgenommen wird: Was Sie abspielen, kommt in die Aufnahme.</translation>
        </message>
        <message>
            <source>Archive playback goes to the device being recorded: what is played is in the recording.</source>
            <translation>Die Archivwiedergabe geht auf das Gerät, das aufgenommen wird: Das Abgespielte ist in der Aufnahme.</translation>
        </message>
        <message>
            <source>ddd d MMM yyyy  HH:mm:ss</source>
            <translation>ddd d. MMM yyyy  HH:mm:ss</translation>
        </message>
        <message>
            <source>ddd d MMM  HH:mm:ss</source>
            <translation>ddd d. MMM  HH:mm:ss</translation>
        </message>
        <message>
            <source>Day</source>
            <translation>Tag</translation>
        </message>
        <message>
            <source>ddd d MMM yyyy</source>
            <translation>ddd d. MMM yyyy</translation>
        </message>
        <message>
            <source>&amp;Verify archive</source>
            <translation>Archiv &amp;prüfen</translation>
        </message>
        <message>
            <source>Reads every recording again and compares it with the hash taken when it was written.</source>
            <translation>Liest jede Aufnahme erneut und vergleicht sie mit dem Hash, der beim Schreiben genommen wurde.</translation>
        </message>
        <message>
            <source>&amp;Export clip...</source>
            <translation>Ausschnitt &amp;exportieren...</translation>
        </message>
        <message>
            <source>Cuts a stretch of the archive into one file, with a manifest of its sources and gaps.</source>
            <translation>Schneidet einen Abschnitt des Archivs in eine Datei, mit einem Manifest seiner Quellen und Lücken.</translation>
        </message>
        <message>
            <source>Verifying the archive in %1...</source>
            <translation>Archiv in %1 wird geprüft...</translation>
        </message>
        <message>
            <source>Changed since they were written:</source>
            <translation>Seit dem Schreiben verändert:</translation>
        </message>
        <message>
            <source>Missing:</source>
            <translation>Fehlend:</translation>
        </message>
        <message>
            <source>Not in the catalogue:</source>
            <translation>Nicht im Katalog:</translation>
        </message>
        <message>
            <source>Unreadable:</source>
            <translation>Nicht lesbar:</translation>
        </message>
        <message>
            <source>Hashed now for the first time:</source>
            <translation>Jetzt zum ersten Mal gehasht:</translation>
        </message>
        <message>
            <source>Verify archive</source>
            <translation>Archiv prüfen</translation>
        </message>
        <message>
            <source>Export clip</source>
            <translation>Ausschnitt exportieren</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Durchsuchen...</translation>
        </message>
        <message>
            <source>File:</source>
            <translation>Datei:</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Exportieren</translation>
        </message>
        <message>
            <source>WAV audio (*.wav)</source>
            <translation>WAV-Audio (*.wav)</translation>
        </message>
        <message>
            <source>FLAC audio (*.flac)</source>
            <translation>FLAC-Audio (*.flac)</translation>
        </message>
        <message>
            <source>As recorded (*.%1)</source>
            <translation>Wie aufgenommen (*.%1)</translation>
        </message>
        <message>
            <source>%1 exists. Replace it?</source>
            <translation>%1 existiert. Ersetzen?</translation>
        </message>
        <message>
            <source>Exporting the clip...</source>
            <translation>Ausschnitt wird exportiert...</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>The clip is in %1.
Its manifest is %2 (and %3 to read).</source>
            <translation>Der Ausschnitt liegt in %1.
Sein Manifest ist %2 (und %3 zum Lesen).</translation>
        </message>
        <message>
            <source>Clip exported: %1</source>
            <translation>Ausschnitt exportiert: %1</translation>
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
        <message>
            <source>The encoder has stopped taking audio.</source>
            <translation>Der Encoder nimmt keine Audiodaten mehr an.</translation>
        </message>
        <message>
            <source>ffmpeg has stopped unexpectedly: %1</source>
            <translation>ffmpeg wurde unerwartet beendet: %1</translation>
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
        <message>
            <source>Old recordings are not deleted: the folder %1 cannot be read</source>
            <translation>Alte Aufnahmen werden nicht gelöscht: Der Ordner %1 kann nicht gelesen werden</translation>
        </message>
    </context>
    <context>
        <name>LameEncoder</name>
        <message>
            <source>This build was compiled without LAME support.</source>
            <translation>Diese Version wurde ohne LAME-Unterstützung erstellt.</translation>
        </message>
        <message>
            <source>MP3 can hold only mono or stereo, not %1 channels.</source>
            <translation>MP3 kann nur Mono oder Stereo aufnehmen, nicht %1 Kanäle.</translation>
        </message>
        <message>
            <source>MP3 cannot be written at a sample rate of %1 Hz.</source>
            <translation>MP3 kann nicht mit einer Abtastrate von %1 Hz geschrieben werden.</translation>
        </message>
        <message>
            <source>The MP3 encoder could not be started.</source>
            <translation>Der MP3-Encoder konnte nicht gestartet werden.</translation>
        </message>
        <message>
            <source>The MP3 encoder refused %1 Hz with %2 channels.</source>
            <translation>Der MP3-Encoder hat %1 Hz mit %2 Kanälen abgelehnt.</translation>
        </message>
        <message>
            <source>MP3 at %1 Hz cannot be written at %2 kbit/s.</source>
            <translation>MP3 mit %1 Hz kann nicht mit %2 kbit/s geschrieben werden.</translation>
        </message>
        <message>
            <source>The MP3 encoder failed (error %1).</source>
            <translation>Der MP3-Encoder ist fehlgeschlagen (Fehler %1).</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>Corvelle started</source>
            <translation>Corvelle gestartet</translation>
        </message>
        <message>
            <source>Exit requested (%1)</source>
            <translation>Beenden angefordert (%1)</translation>
        </message>
        <message>
            <source>The desktop session is ending</source>
            <translation>Die Desktop-Sitzung wird beendet</translation>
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
            <translation>Aufnahme &amp;starten/beenden</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>&amp;Beenden</translation>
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
            <source>Diagnostics copied to the clipboard</source>
            <translation>Diagnose in die Zwischenablage kopiert</translation>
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
        <message>
            <source>Settings saved</source>
            <translation>Einstellungen gespeichert</translation>
        </message>
        <message>
            <source>Checking for updates...</source>
            <translation>Suche nach Updates...</translation>
        </message>
        <message>
            <source>Check for Updates</source>
            <translation>Nach Updates suchen</translation>
        </message>
        <message>
            <source>You are running the latest version (%1).</source>
            <translation>Sie verwenden die neueste Version (%1).</translation>
        </message>
        <message>
            <source>The update service has nothing published for Corvelle on this platform at the moment.</source>
            <translation>Der Updatedienst hat derzeit nichts für Corvelle auf dieser Plattform veröffentlicht.</translation>
        </message>
        <message>
            <source>Could not check for updates.

%1</source>
            <translation>Die Suche nach Updates war nicht möglich.

%1</translation>
        </message>
        <message>
            <source>Skipping version %1</source>
            <translation>Version %1 wird übersprungen</translation>
        </message>
        <message>
            <source>Trigger: waiting</source>
            <translation>Auslöser: wartet</translation>
        </message>
        <message>
            <source>%1d %2h</source>
            <translation>%1T %2S</translation>
        </message>
        <message>
            <source>Open Log Folder</source>
            <translation>Protokollordner öffnen</translation>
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
            <source>The input device %1 is no longer available.</source>
            <translation>Das Eingabegerät %1 ist nicht mehr verfügbar.</translation>
        </message>
        <message>
            <source>The sound server cannot be reached.</source>
            <translation>Der Soundserver ist nicht erreichbar.</translation>
        </message>
        <message>
            <source>The connection to the sound server was lost.</source>
            <translation>Die Verbindung zum Soundserver ist abgebrochen.</translation>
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
            <source>Audio input error: %1</source>
            <translation>Fehler beim Audio-Eingang: %1</translation>
        </message>
        <message>
            <source>Cannot reach the sound server: %1</source>
            <translation>Der Soundserver ist nicht erreichbar: %1</translation>
        </message>
        <message>
            <source>Audio input error.</source>
            <translation>Fehler beim Audio-Eingang.</translation>
        </message>
        <message>
            <source>Could not open the audio input device: %1</source>
            <translation>Das Audio-Eingabegerät konnte nicht geöffnet werden: %1</translation>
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
        <message>
            <source>Not enough free space in the output folder: %1</source>
            <translation>Nicht genug freier Speicherplatz im Aufnahmeordner: %1</translation>
        </message>
        <message>
            <source>%1 is no longer on disk</source>
            <translation>%1 ist nicht mehr auf dem Datenträger</translation>
        </message>
        <message>
            <source>not enough free space left on the disk</source>
            <translation>auf dem Datenträger ist nicht mehr genug Platz frei</translation>
        </message>
        <message>
            <source>Trying to record again now</source>
            <translation>Neuer Aufnahmeversuch jetzt</translation>
        </message>
        <message numerus="yes">
            <source>Trying to record again in %n second(s)</source>
            <translation>
                <numerusform>Neuer Aufnahmeversuch in %n Sekunde</numerusform>
                <numerusform>Neuer Aufnahmeversuch in %n Sekunden</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>The last error occurred %n more time(s)</source>
            <translation>
                <numerusform>Der letzte Fehler trat noch %n Mal auf</numerusform>
                <numerusform>Der letzte Fehler trat noch %n Mal auf</numerusform>
            </translation>
        </message>
        <message>
            <source>Recording resumed after a gap of %1</source>
            <translation>Aufnahme nach einer Lücke von %1 fortgesetzt</translation>
        </message>
        <message>
            <source>The system clock changed by %1</source>
            <translation>Die Systemuhr wurde um %1 verstellt</translation>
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
        <name>SettingsDialog</name>
        <message>
            <source>Settings</source>
            <translation>Einstellungen</translation>
        </message>
        <message>
            <source>&amp;Recording</source>
            <translation>&amp;Aufnahme</translation>
        </message>
        <message>
            <source>&amp;Output</source>
            <translation>Aus&amp;gabe</translation>
        </message>
        <message>
            <source>&amp;Triggers</source>
            <translation>Aus&amp;löser</translation>
        </message>
        <message>
            <source>&amp;Alerts</source>
            <translation>&amp;Warnungen</translation>
        </message>
        <message>
            <source>&amp;General</source>
            <translation>A&amp;llgemein</translation>
        </message>
        <message>
            <source>&amp;Web</source>
            <translation>W&amp;eb</translation>
        </message>
    </context>
    <context>
        <name>RecordingPage</name>
        <message>
            <source>Recording source</source>
            <translation>Aufnahmequelle</translation>
        </message>
        <message>
            <source>Playback device (loopback)</source>
            <translation>Wiedergabegerät (Loopback)</translation>
        </message>
        <message>
            <source>Input device</source>
            <translation>Eingabegerät</translation>
        </message>
        <message>
            <source>Internet stream (URL)</source>
            <translation>Internet-Stream (URL)</translation>
        </message>
        <message>
            <source>Capture from:</source>
            <translation>Aufnehmen von:</translation>
        </message>
        <message>
            <source>Device:</source>
            <translation>Gerät:</translation>
        </message>
        <message>
            <source>&amp;Refresh</source>
            <translation>A&amp;ktualisieren</translation>
        </message>
        <message>
            <source>Icecast, Shoutcast, HLS or plain HTTP. Requires ffmpeg.</source>
            <translation>Icecast, Shoutcast, HLS oder einfaches HTTP. Benötigt ffmpeg.</translation>
        </message>
        <message>
            <source>Stream URL:</source>
            <translation>Stream-Adresse:</translation>
        </message>
        <message>
            <source>Reconnect automatically</source>
            <translation>Automatisch neu verbinden</translation>
        </message>
        <message>
            <source>Recording format</source>
            <translation>Aufnahmeformat</translation>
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
            <translation>WAV (unkomprimiert)</translation>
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
            <translation>Abtastrate:</translation>
        </message>
        <message>
            <source>%1 kbps</source>
            <translation>%1 kbit/s</translation>
        </message>
        <message>
            <source>Bit rate:</source>
            <translation>Bitrate:</translation>
        </message>
        <message>
            <source>mono</source>
            <translation>Mono</translation>
        </message>
        <message>
            <source>stereo</source>
            <translation>Stereo</translation>
        </message>
        <message>
            <source>Channels:</source>
            <translation>Kanäle:</translation>
        </message>
        <message>
            <source>Ogg quality:</source>
            <translation>Ogg-Qualität:</translation>
        </message>
        <message>
            <source> dB</source>
            <translation> dB</translation>
        </message>
        <message>
            <source>Input gain:</source>
            <translation>Eingangsverstärkung:</translation>
        </message>
        <message>
            <source>Limit peaks instead of clipping</source>
            <translation>Spitzen begrenzen statt abschneiden</translation>
        </message>
        <message>
            <source>A loopback mix can exceed 0 dBFS. With this on, overshoots are rounded off just below full scale instead of being clipped flat.</source>
            <translation>Eine Loopback-Mischung kann 0 dBFS überschreiten. Ist dies eingeschaltet, werden Übersteuerungen knapp unter Vollaussteuerung weich abgerundet, statt hart abgeschnitten zu werden.</translation>
        </message>
        <message>
            <source>&lt;b&gt;Current source:&lt;/b&gt; %1</source>
            <translation>&lt;b&gt;Aktuelle Quelle:&lt;/b&gt; %1</translation>
        </message>
        <message>
            <source>(default device)</source>
            <translation>(Standardgerät)</translation>
        </message>
        <message>
            <source>(decoded by ffmpeg)</source>
            <translation>(von ffmpeg dekodiert)</translation>
        </message>
        <message>
            <source>(ffmpeg not found - stream logging unavailable)</source>
            <translation>(ffmpeg nicht gefunden – kein Stream-Mitschnitt möglich)</translation>
        </message>
        <message>
            <source>Default playback device</source>
            <translation>Standard-Wiedergabegerät</translation>
        </message>
        <message>
            <source>MP3 needs either LAME compiled in or ffmpeg on the PATH.</source>
            <translation>MP3 braucht entweder eingebautes LAME oder ffmpeg im Suchpfad (PATH).</translation>
        </message>
        <message>
            <source>Ogg needs either libvorbis compiled in or ffmpeg on the PATH.</source>
            <translation>Ogg braucht entweder eingebautes libvorbis oder ffmpeg im Suchpfad (PATH).</translation>
        </message>
        <message>
            <source>This codec requires ffmpeg on the PATH.</source>
            <translation>Dieser Codec braucht ffmpeg im Suchpfad (PATH).</translation>
        </message>
        <message>
            <source>Opus</source>
            <translation>Opus</translation>
        </message>
        <message>
            <source>This build was compiled without Opus support; recordings are written as WAV.</source>
            <translation>Diese Version wurde ohne Opus-Unterstützung erstellt; Aufnahmen werden als WAV geschrieben.</translation>
        </message>
    </context>
    <context>
        <name>OutputPage</name>
        <message>
            <source>Output</source>
            <translation>Ausgabe</translation>
        </message>
        <message>
            <source>Folder:</source>
            <translation>Ordner:</translation>
        </message>
        <message>
            <source>Filename template:</source>
            <translation>Dateinamenvorlage:</translation>
        </message>
        <message>
            <source> minute segments</source>
            <translation>-Minuten-Abschnitte</translation>
        </message>
        <message>
            <source>do not split</source>
            <translation>nicht teilen</translation>
        </message>
        <message>
            <source>Split records into:</source>
            <translation>Aufnahmen teilen in:</translation>
        </message>
        <message>
            <source>Align splits to the clock</source>
            <translation>Teilung an der Uhrzeit ausrichten</translation>
        </message>
        <message>
            <source>Auto delete</source>
            <translation>Automatisch löschen</translation>
        </message>
        <message>
            <source>Delete records older than</source>
            <translation>Aufnahmen löschen, die älter sind als</translation>
        </message>
        <message>
            <source> day(s)</source>
            <translation> Tag(e)</translation>
        </message>
        <message>
            <source>Select the recordings folder</source>
            <translation>Aufnahmeordner wählen</translation>
        </message>
        <message>
            <source>Filename test: %1</source>
            <translation>Beispiel-Dateiname: %1</translation>
        </message>
        <message>
            <source>Filename template</source>
            <translation>Dateinamenvorlage</translation>
        </message>
        <message>
            <source>&lt;p&gt;Available tokens:&lt;/p&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%y&lt;/b&gt;&lt;/td&gt;&lt;td&gt;year (4 digits)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%m&lt;/b&gt;&lt;/td&gt;&lt;td&gt;month&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%d&lt;/b&gt;&lt;/td&gt;&lt;td&gt;day&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%hh&lt;/b&gt;&lt;/td&gt;&lt;td&gt;hour&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%mm&lt;/b&gt;&lt;/td&gt;&lt;td&gt;minute&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%ss&lt;/b&gt;&lt;/td&gt;&lt;td&gt;second&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%sn&lt;/b&gt;&lt;/td&gt;&lt;td&gt;serial number, incremented automatically for each file&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;The file extension is added automatically.&lt;/p&gt;</source>
            <translation>&lt;p&gt;Verfügbare Platzhalter:&lt;/p&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%y&lt;/b&gt;&lt;/td&gt;&lt;td&gt;Jahr (4 Ziffern)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%m&lt;/b&gt;&lt;/td&gt;&lt;td&gt;Monat&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%d&lt;/b&gt;&lt;/td&gt;&lt;td&gt;Tag&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%hh&lt;/b&gt;&lt;/td&gt;&lt;td&gt;Stunde&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%mm&lt;/b&gt;&lt;/td&gt;&lt;td&gt;Minute&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%ss&lt;/b&gt;&lt;/td&gt;&lt;td&gt;Sekunde&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%sn&lt;/b&gt;&lt;/td&gt;&lt;td&gt;laufende Nummer, wird für jede Datei automatisch erhöht&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;Die Dateiendung wird automatisch angehängt.&lt;/p&gt;</translation>
        </message>
    </context>
    <context>
        <name>TriggerPage</name>
        <message>
            <source>External trigger</source>
            <translation>Externer Auslöser</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>Aus</translation>
        </message>
        <message>
            <source>Serial contact closure</source>
            <translation>Serieller Schaltkontakt</translation>
        </message>
        <message>
            <source>Serial text command</source>
            <translation>Serieller Textbefehl</translation>
        </message>
        <message>
            <source>MIDI note or control change</source>
            <translation>MIDI-Note oder Controller</translation>
        </message>
        <message>
            <source>Trigger:</source>
            <translation>Auslöser:</translation>
        </message>
        <message>
            <source>(no serial ports found)</source>
            <translation>(keine seriellen Schnittstellen gefunden)</translation>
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
            <translation>Meldeleitung:</translation>
        </message>
        <message>
            <source>Invert (record when open)</source>
            <translation>Umkehren (bei offenem Kontakt aufnehmen)</translation>
        </message>
        <message>
            <source>Baud:</source>
            <translation>Baud:</translation>
        </message>
        <message>
            <source>Start command:</source>
            <translation>Startbefehl:</translation>
        </message>
        <message>
            <source>Stop command:</source>
            <translation>Stoppbefehl:</translation>
        </message>
        <message>
            <source>(no MIDI inputs found)</source>
            <translation>(keine MIDI-Eingänge gefunden)</translation>
        </message>
        <message>
            <source>Device:</source>
            <translation>Gerät:</translation>
        </message>
        <message>
            <source>any</source>
            <translation>alle</translation>
        </message>
        <message>
            <source>Channel:</source>
            <translation>Kanal:</translation>
        </message>
        <message>
            <source>Note / CC:</source>
            <translation>Note / CC:</translation>
        </message>
        <message>
            <source> sec</source>
            <translation> s</translation>
        </message>
        <message>
            <source>Keep recording for this long after the trigger releases, so brief gaps between links do not chop the archive into fragments.</source>
            <translation>So lange nach dem Loslassen des Auslösers weiter aufnehmen, damit kurze Pausen zwischen Zuspielungen das Archiv nicht in Bruchstücke zerlegen.</translation>
        </message>
        <message>
            <source>Run-on:</source>
            <translation>Nachlauf:</translation>
        </message>
        <message>
            <source>This build was compiled without Qt SerialPort support.</source>
            <translation>Diese Version wurde ohne Qt-SerialPort-Unterstützung erstellt.</translation>
        </message>
        <message>
            <source>This build was compiled without MIDI support.</source>
            <translation>Diese Version wurde ohne MIDI-Unterstützung erstellt.</translation>
        </message>
    </context>
    <context>
        <name>AlertsPage</name>
        <message>
            <source>Alerts</source>
            <translation>Warnungen</translation>
        </message>
        <message>
            <source>Send silence notifications</source>
            <translation>Bei Stille benachrichtigen</translation>
        </message>
        <message>
            <source>Email address:</source>
            <translation>E-Mail-Adresse:</translation>
        </message>
        <message>
            <source>Subject:</source>
            <translation>Betreff:</translation>
        </message>
        <message>
            <source> sec</source>
            <translation> s</translation>
        </message>
        <message>
            <source>Silence duration:</source>
            <translation>Dauer der Stille:</translation>
        </message>
        <message>
            <source> dB</source>
            <translation> dB</translation>
        </message>
        <message>
            <source>Threshold:</source>
            <translation>Schwelle:</translation>
        </message>
        <message>
            <source>SMTP server:</source>
            <translation>SMTP-Server:</translation>
        </message>
        <message>
            <source>User name:</source>
            <translation>Benutzername:</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Port:</translation>
        </message>
        <message>
            <source>From email:</source>
            <translation>Absenderadresse:</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>Passwort:</translation>
        </message>
        <message>
            <source>Use TLS</source>
            <translation>TLS verwenden</translation>
        </message>
        <message>
            <source>&amp;Test</source>
            <translation>&amp;Testen</translation>
        </message>
        <message>
            <source>Test</source>
            <translation>Test</translation>
        </message>
        <message>
            <source>Enter at least an SMTP server and a recipient address.</source>
            <translation>Geben Sie mindestens einen SMTP-Server und eine Empfängeradresse ein.</translation>
        </message>
        <message>
            <source>Test failed</source>
            <translation>Test fehlgeschlagen</translation>
        </message>
        <message>
            <source>Corvelle test message</source>
            <translation>Corvelle-Testnachricht</translation>
        </message>
        <message>
            <source>This is a test message from Corvelle.</source>
            <translation>Dies ist eine Testnachricht von Corvelle.</translation>
        </message>
        <message>
            <source>If you received it, silence notifications are configured correctly.</source>
            <translation>Wenn Sie sie erhalten haben, sind die Stille-Benachrichtigungen richtig eingerichtet.</translation>
        </message>
    </context>
    <context>
        <name>GeneralPage</name>
        <message>
            <source>Archive playback device</source>
            <translation>Wiedergabegerät des Archivs</translation>
        </message>
        <message>
            <source>Where the archive browser plays recordings. A loopback recording of the same device records that playback too.</source>
            <translation>Wohin der Archivbrowser Aufnahmen abspielt. Eine Loopback-Aufnahme desselben Geräts nimmt diese Wiedergabe mit auf.</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>Standard</translation>
        </message>
        <message>
            <source>Updates</source>
            <translation>Updates</translation>
        </message>
        <message>
            <source>Check for updates at startup</source>
            <translation>Beim Start nach Updates suchen</translation>
        </message>
        <message>
            <source>Checks the Penmarrow update service at most once every 20 hours, and whenever you use Help &gt; Check for Updates.</source>
            <translation>Fragt den Penmarrow-Updatedienst höchstens alle 20 Stunden ab und immer dann, wenn Sie Hilfe &gt; Nach Updates suchen wählen.</translation>
        </message>
        <message>
            <source>General</source>
            <translation>Allgemein</translation>
        </message>
        <message>
            <source>Start with the operating system</source>
            <translation>Mit dem Betriebssystem starten</translation>
        </message>
        <message>
            <source>Ask me each time</source>
            <translation>Jedes Mal fragen</translation>
        </message>
        <message>
            <source>Minimise to the tray</source>
            <translation>In den Infobereich minimieren</translation>
        </message>
        <message>
            <source>Exit Corvelle</source>
            <translation>Corvelle beenden</translation>
        </message>
        <message>
            <source>Closing the window:</source>
            <translation>Beim Schließen des Fensters:</translation>
        </message>
        <message>
            <source>Follow system</source>
            <translation>Wie das System</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Hell</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Dunkel</translation>
        </message>
        <message>
            <source>Appearance:</source>
            <translation>Erscheinungsbild:</translation>
        </message>
        <message>
            <source>Show button on taskbar</source>
            <translation>Schaltfläche in der Taskleiste zeigen</translation>
        </message>
        <message>
            <source>Restart the program if it crashes or hangs</source>
            <translation>Programm neu starten, wenn es abstürzt oder hängt</translation>
        </message>
        <message>
            <source>System language</source>
            <translation>Systemsprache</translation>
        </message>
        <message>
            <source>Language:</source>
            <translation>Sprache:</translation>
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
        <message>
            <source>Stream decoder exited: %1 - reconnecting</source>
            <translation>Stream-Decoder beendet: %1 – neue Verbindung wird aufgebaut</translation>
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
        <name>UpdateChecker</name>
        <message>
            <source>The update URL is not valid.</source>
            <translation>Die Update-Adresse ist ungültig.</translation>
        </message>
        <message>
            <source>The update server sent a malformed response.</source>
            <translation>Der Updateserver hat eine fehlerhafte Antwort gesendet.</translation>
        </message>
        <message>
            <source>The update server returned HTTP %1.</source>
            <translation>Der Updateserver hat HTTP %1 zurückgegeben.</translation>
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
        <message>
            <source>Ogg Vorbis cannot be written at %1 Hz with %2 channels.</source>
            <translation>Ogg Vorbis kann nicht mit %1 Hz und %2 Kanälen geschrieben werden.</translation>
        </message>
    </context>
    <context>
        <name>LoopbackCapture</name>
        <message>
            <source>(default playback device)</source>
            <translation>(Standard-Wiedergabegerät)</translation>
        </message>
        <message>
            <source>The default playback device is now %1.</source>
            <translation>Das Standard-Wiedergabegerät ist jetzt %1.</translation>
        </message>
    </context>
    <context>
        <name>LoopbackWorker</name>
        <message>
            <source>Cannot reach the sound server: %1</source>
            <translation>Der Soundserver ist nicht erreichbar: %1</translation>
        </message>
        <message>
            <source>No playback device is available for loopback capture.</source>
            <translation>Für die Loopback-Aufnahme ist kein Wiedergabegerät verfügbar.</translation>
        </message>
        <message>
            <source>The playback device %1 is no longer available.</source>
            <translation>Das Wiedergabegerät %1 ist nicht mehr verfügbar.</translation>
        </message>
        <message>
            <source>Loopback capture ended because the connection to the sound server was lost.</source>
            <translation>Die Loopback-Aufnahme wurde beendet, weil die Verbindung zum Soundserver abgebrochen ist.</translation>
        </message>
        <message>
            <source>Could not activate the audio client: %1</source>
            <translation>Der Audio-Client konnte nicht aktiviert werden: %1</translation>
        </message>
        <message>
            <source>Could not read the device mix format.</source>
            <translation>Das Mischformat des Geräts konnte nicht gelesen werden.</translation>
        </message>
        <message>
            <source>Could not initialise loopback capture: %1</source>
            <translation>Die Loopback-Aufnahme konnte nicht eingerichtet werden: %1</translation>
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
        <message>
            <source>Requests to end the program will end it at once: %1</source>
            <translation>Anforderungen zum Beenden beenden das Programm sofort: %1</translation>
        </message>
    </context>
    <context>
        <name>QtInputDeviceStream</name>
        <message>
            <source>The device refused to open</source>
            <translation>Das Gerät ließ sich nicht öffnen</translation>
        </message>
        <message>
            <source>Reading from the device failed</source>
            <translation>Das Lesen vom Gerät ist fehlgeschlagen</translation>
        </message>
        <message>
            <source>The device stopped working</source>
            <translation>Das Gerät funktioniert nicht mehr</translation>
        </message>
    </context>
    <context>
        <name>OperatorLog</name>
        <message>
            <source>Cannot create the log folder %1.</source>
            <translation>Der Protokollordner %1 konnte nicht angelegt werden.</translation>
        </message>
        <message>
            <source>Cannot open the log file %1: %2</source>
            <translation>Die Protokolldatei %1 konnte nicht geöffnet werden: %2</translation>
        </message>
        <message>
            <source>Cannot start a new log file %1: %2</source>
            <translation>Eine neue Protokolldatei %1 konnte nicht begonnen werden: %2</translation>
        </message>
        <message>
            <source>Cannot write to the log file %1: %2</source>
            <translation>In die Protokolldatei %1 konnte nicht geschrieben werden: %2</translation>
        </message>
    </context>
    <context>
        <name>InstanceLock</name>
        <message>
            <source>Corvelle cannot start: %1 should be its lock folder, but is not a folder.</source>
            <translation>Corvelle kann nicht starten: %1 sollte sein Sperrordner sein, ist aber kein Ordner.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 is a symbolic link.</source>
            <translation>Corvelle kann nicht starten: sein Sperrordner %1 ist ein symbolischer Link.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 belongs to another user.</source>
            <translation>Corvelle kann nicht starten: sein Sperrordner %1 gehört einem anderen Benutzer.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 is open to other users (mode %2, it must be 0700).</source>
            <translation>Corvelle kann nicht starten: sein Sperrordner %1 ist für andere Benutzer zugänglich (Modus %2, er muss 0700 sein).</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 cannot be made (%2).</source>
            <translation>Corvelle kann nicht starten: sein Sperrordner %1 kann nicht angelegt werden (%2).</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock file %1 cannot be written.</source>
            <translation>Corvelle kann nicht starten: seine Sperrdatei %1 kann nicht geschrieben werden.</translation>
        </message>
    </context>
    <context>
        <name>Station</name>
        <message>
            <source>Saved %1 (%2)</source>
            <translation>Gespeichert: %1 (%2)</translation>
        </message>
        <message>
            <source>settings changed</source>
            <translation>Einstellungen geändert</translation>
        </message>
        <message>
            <source>exit</source>
            <translation>Beenden</translation>
        </message>
        <message>
            <source>No update information is currently published.</source>
            <translation>Derzeit sind keine Update-Informationen veröffentlicht.</translation>
        </message>
        <message>
            <source>Update check failed: %1</source>
            <translation>Update-Suche fehlgeschlagen: %1</translation>
        </message>
        <message>
            <source>Update available: version %1</source>
            <translation>Update verfügbar: Version %1</translation>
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
    </context>
    <context>
        <name>CaptureDiagnostics</name>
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
            <source>Audio received: %1 % of real time</source>
            <translation>Empfangener Ton: %1 % der Echtzeit</translation>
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
    </context>
    <context>
        <name>CloseDialog</name>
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
            <source>E&amp;xit</source>
            <translation>&amp;Beenden</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>Abbre&amp;chen</translation>
        </message>
    </context>
    <context>
        <name>UpdateDialog</name>
        <message>
            <source>Update Available</source>
            <translation>Update verfügbar</translation>
        </message>
        <message>
            <source>&lt;h3 style='color:#c0392b'&gt;Important update available&lt;/h3&gt;</source>
            <translation>&lt;h3 style='color:#c0392b'&gt;Wichtiges Update verfügbar&lt;/h3&gt;</translation>
        </message>
        <message>
            <source>&lt;h3&gt;Update available&lt;/h3&gt;</source>
            <translation>&lt;h3&gt;Update verfügbar&lt;/h3&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;&lt;b&gt;Version %1&lt;/b&gt; is available. You are running %2.&lt;/p&gt;</source>
            <translation>&lt;p&gt;&lt;b&gt;Version %1&lt;/b&gt; ist verfügbar. Sie verwenden %2.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p style='color:gray'&gt;Released %1&lt;/p&gt;</source>
            <translation>&lt;p style='color:gray'&gt;Veröffentlicht am %1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;a href="%1"&gt;Full release notes&lt;/a&gt;</source>
            <translation>&lt;a href="%1"&gt;Vollständige Versionshinweise&lt;/a&gt;</translation>
        </message>
        <message>
            <source>&amp;Download...</source>
            <translation>&amp;Herunterladen...</translation>
        </message>
        <message>
            <source>&amp;Skip This Version</source>
            <translation>Diese Version ü&amp;berspringen</translation>
        </message>
        <message>
            <source>&amp;Later</source>
            <translation>&amp;Später</translation>
        </message>
    </context>
    <context>
        <name>AboutBox</name>
        <message>
            <source>About Corvelle</source>
            <translation>Über Corvelle</translation>
        </message>
        <message>
            <source>&lt;p style='margin-top:0'&gt;&lt;b&gt;Version %1&lt;/b&gt;&lt;br&gt;Continuous broadcast logging and archiving, part of the %2 suite.&lt;/p&gt;&lt;p&gt;%3&lt;/p&gt;&lt;p&gt;&lt;a href="%5"&gt;%5&lt;/a&gt;&lt;br&gt;&lt;a href="%4"&gt;%4&lt;/a&gt;&lt;/p&gt;</source>
            <translation>&lt;p style='margin-top:0'&gt;&lt;b&gt;Version %1&lt;/b&gt;&lt;br&gt;Lückenloser Sendemitschnitt und Archivierung, Teil der %2-Suite.&lt;/p&gt;&lt;p&gt;%3&lt;/p&gt;&lt;p&gt;&lt;a href="%5"&gt;%5&lt;/a&gt;&lt;br&gt;&lt;a href="%4"&gt;%4&lt;/a&gt;&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Copyright (c) 2026 Penmarrow. Free software under the GNU General Public License, version 3 or later.</source>
            <translation>Copyright (c) 2026 Penmarrow. Freie Software unter der GNU General Public License, Version 3 oder neuer.</translation>
        </message>
    </context>
    <context>
        <name>FlacEncoder</name>
        <message>
            <source>The FLAC encoder could not be started.</source>
            <translation>Der FLAC-Encoder konnte nicht gestartet werden.</translation>
        </message>
        <message>
            <source>FLAC cannot be written at %1 Hz with %2 channels.</source>
            <translation>FLAC kann nicht mit %1 Hz und %2 Kanälen geschrieben werden.</translation>
        </message>
        <message>
            <source>The FLAC encoder failed: %1.</source>
            <translation>Der FLAC-Encoder ist fehlgeschlagen: %1.</translation>
        </message>
        <message>
            <source>This build was compiled without FLAC support.</source>
            <translation>Dieser Build wurde ohne FLAC-Unterstützung kompiliert.</translation>
        </message>
    </context>
    <context>
        <name>OpusEncoder</name>
        <message>
            <source>This build was compiled without Opus support.</source>
            <translation>Diese Version wurde ohne Opus-Unterstützung erstellt.</translation>
        </message>
        <message>
            <source>Opus cannot be written at %1 Hz with %2 channels.</source>
            <translation>Opus kann nicht mit %1 Hz und %2 Kanälen geschrieben werden.</translation>
        </message>
        <message>
            <source>The Opus encoder failed.</source>
            <translation>Der Opus-Encoder ist fehlgeschlagen.</translation>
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
            <translation>Archiv</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>Abmelden</translation>
        </message>
        <message>
            <source>Main menu</source>
            <translation>Hauptmenü</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>Anmelden</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Passwort</translation>
        </message>
        <message>
            <source>Wrong password.</source>
            <translation>Falsches Passwort.</translation>
        </message>
        <message>
            <source>Too many failed attempts. Wait a minute, then try again.</source>
            <translation>Zu viele Fehlversuche. Warten Sie eine Minute und versuchen Sie es dann erneut.</translation>
        </message>
        <message>
            <source>No password is set, so nobody can sign in and the web interface answers on this computer only.</source>
            <translation>Es ist kein Passwort gesetzt: Niemand kann sich anmelden, und die Weboberfläche antwortet nur auf diesem Computer.</translation>
        </message>
        <message>
            <source>To set one, run "corvelled --set-web-password", or open the web interface page of Corvelle's settings.</source>
            <translation>Um eines zu setzen, führen Sie „corvelled --set-web-password“ aus oder öffnen Sie in den Einstellungen von Corvelle die Seite der Weboberfläche.</translation>
        </message>
        <message>
            <source>You are signed out.</source>
            <translation>Sie sind abgemeldet.</translation>
        </message>
        <message>
            <source>Your session has ended. Please sign in again.</source>
            <translation>Ihre Sitzung ist abgelaufen. Bitte melden Sie sich erneut an.</translation>
        </message>
        <message>
            <source>No connection to the recorder; retrying…</source>
            <translation>Keine Verbindung zum Rekorder; neuer Versuch läuft…</translation>
        </message>
        <message>
            <source>The request failed: %1</source>
            <translation>Die Anfrage ist fehlgeschlagen: %1</translation>
        </message>
        <message>
            <source>Version %1</source>
            <translation>Version %1</translation>
        </message>
        <message>
            <source>Recording</source>
            <translation>Aufnahme</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>Bereit</translation>
        </message>
        <message>
            <source>Source</source>
            <translation>Quelle</translation>
        </message>
        <message>
            <source>Format</source>
            <translation>Format</translation>
        </message>
        <message>
            <source>Elapsed</source>
            <translation>Verstrichen</translation>
        </message>
        <message>
            <source>Current file</source>
            <translation>Aktuelle Datei</translation>
        </message>
        <message>
            <source>None</source>
            <translation>Keine</translation>
        </message>
        <message>
            <source>Disk time left</source>
            <translation>Verbleibende Aufnahmezeit</translation>
        </message>
        <message>
            <source>Unknown</source>
            <translation>Unbekannt</translation>
        </message>
        <message>
            <source>%1 h %2 min</source>
            <translation>%1 h %2 min</translation>
        </message>
        <message>
            <source>%1 d %2 h</source>
            <translation>%1 T %2 h</translation>
        </message>
        <message>
            <source>Playback loopback</source>
            <translation>Wiedergabe-Mitschnitt</translation>
        </message>
        <message>
            <source>Input device</source>
            <translation>Eingabegerät</translation>
        </message>
        <message>
            <source>Internet stream</source>
            <translation>Internet-Stream</translation>
        </message>
        <message>
            <source>Indicators</source>
            <translation>Anzeigen</translation>
        </message>
        <message>
            <source>Silence</source>
            <translation>Stille</translation>
        </message>
        <message>
            <source>Overload</source>
            <translation>Übersteuerung</translation>
        </message>
        <message>
            <source>Trigger</source>
            <translation>Auslöser</translation>
        </message>
        <message>
            <source>Levels</source>
            <translation>Pegel</translation>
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
            <translation>Heutiger Zeitplan</translation>
        </message>
        <message>
            <source>Nothing is scheduled today.</source>
            <translation>Für heute ist nichts geplant.</translation>
        </message>
        <message>
            <source>Log</source>
            <translation>Protokoll</translation>
        </message>
        <message>
            <source>The log is empty.</source>
            <translation>Das Protokoll ist leer.</translation>
        </message>
        <message>
            <source>Control</source>
            <translation>Steuerung</translation>
        </message>
        <message>
            <source>Start recording</source>
            <translation>Aufnahme starten</translation>
        </message>
        <message>
            <source>Stop recording</source>
            <translation>Aufnahme beenden</translation>
        </message>
        <message>
            <source>Automatic mode</source>
            <translation>Automatikbetrieb</translation>
        </message>
        <message>
            <source>In automatic mode the schedule and the trigger start and stop the recording.</source>
            <translation>Im Automatikbetrieb starten und beenden der Zeitplan und der Auslöser die Aufnahme.</translation>
        </message>
        <message>
            <source>Previous month</source>
            <translation>Vorheriger Monat</translation>
        </message>
        <message>
            <source>Next month</source>
            <translation>Nächster Monat</translation>
        </message>
        <message>
            <source>There are no recordings yet.</source>
            <translation>Es gibt noch keine Aufnahmen.</translation>
        </message>
        <message>
            <source>%1 recorded</source>
            <translation>%1 aufgenommen</translation>
        </message>
        <message>
            <source>Nothing was recorded on this day.</source>
            <translation>An diesem Tag wurde nichts aufgenommen.</translation>
        </message>
        <message>
            <source>Timeline</source>
            <translation>Zeitleiste</translation>
        </message>
        <message>
            <source>Click the timeline to play from that moment.</source>
            <translation>Klicken Sie auf die Zeitleiste, um ab diesem Moment abzuspielen.</translation>
        </message>
        <message>
            <source>Play from</source>
            <translation>Abspielen ab</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Abspielen</translation>
        </message>
        <message>
            <source>Nothing was recorded at %1.</source>
            <translation>Um %1 wurde nichts aufgenommen.</translation>
        </message>
        <message>
            <source>%1 from %2</source>
            <translation>%1 ab %2</translation>
        </message>
        <message>
            <source>Recorded</source>
            <translation>Aufgenommen</translation>
        </message>
        <message>
            <source>Not recorded</source>
            <translation>Nicht aufgenommen</translation>
        </message>
        <message>
            <source>Files</source>
            <translation>Dateien</translation>
        </message>
        <message>
            <source>File</source>
            <translation>Datei</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>Zeit</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>Länge</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>Größe</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>Herunterladen</translation>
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
            <translation>Die Aufnahme konnte nicht abgespielt werden.</translation>
        </message>
        <message>
            <source>Stream out (silence)</source>
            <translation>Stream ausgefallen (Stille)</translation>
        </message>
        <message>
            <source>Integrated loudness %1 LUFS</source>
            <translation>Integrierte Lautheit %1 LUFS</translation>
        </message>
        <message>
            <source>Loudness</source>
            <translation>Lautheit</translation>
        </message>
        <message>
            <source>Silence %1–%2</source>
            <translation>Stille %1–%2</translation>
        </message>
        <message>
            <source>Overload %1–%2</source>
            <translation>Übersteuerung %1–%2</translation>
        </message>
        <message>
            <source>Verify archive</source>
            <translation>Archiv prüfen</translation>
        </message>
        <message>
            <source>Checking file %1 of %2…</source>
            <translation>Datei %1 von %2 wird geprüft…</translation>
        </message>
        <message>
            <source>Changed since it was written: %1</source>
            <translation>Seit dem Schreiben verändert: %1</translation>
        </message>
        <message>
            <source>Missing: %1</source>
            <translation>Fehlt: %1</translation>
        </message>
        <message>
            <source>Not in the catalogue: %1</source>
            <translation>Nicht im Katalog: %1</translation>
        </message>
        <message>
            <source>Unreadable: %1</source>
            <translation>Nicht lesbar: %1</translation>
        </message>
        <message>
            <source>Clip from</source>
            <translation>Ausschnitt von</translation>
        </message>
        <message>
            <source>to</source>
            <translation>bis</translation>
        </message>
        <message>
            <source>As recorded</source>
            <translation>Wie aufgenommen</translation>
        </message>
        <message>
            <source>Export clip</source>
            <translation>Ausschnitt exportieren</translation>
        </message>
        <message>
            <source>Ready:</source>
            <translation>Fertig:</translation>
        </message>
        <message>
            <source>Manifest</source>
            <translation>Manifest</translation>
        </message>
        <message>
            <source>The export failed: %1</source>
            <translation>Der Export ist fehlgeschlagen: %1</translation>
        </message>
    </context>
    <context>
        <name>WebPage</name>
        <message>
            <source>Web interface</source>
            <translation>Weboberfläche</translation>
        </message>
        <message>
            <source>Watch and control the station from a browser</source>
            <translation>Die Station im Browser beobachten und steuern</translation>
        </message>
        <message>
            <source>127.0.0.1 answers this computer only; 0.0.0.0 answers on every network this computer is on.</source>
            <translation>127.0.0.1 antwortet nur diesem Computer; 0.0.0.0 antwortet in jedem Netzwerk, in dem dieser Computer ist.</translation>
        </message>
        <message>
            <source>Address:</source>
            <translation>Adresse:</translation>
        </message>
        <message>
            <source>any free port</source>
            <translation>beliebiger freier Port</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Port:</translation>
        </message>
        <message>
            <source>HTTPS certificate:</source>
            <translation>HTTPS-Zertifikat:</translation>
        </message>
        <message>
            <source>Select the certificate file</source>
            <translation>Zertifikatsdatei auswählen</translation>
        </message>
        <message>
            <source>HTTPS key:</source>
            <translation>HTTPS-Schlüssel:</translation>
        </message>
        <message>
            <source>Select the key file</source>
            <translation>Schlüsseldatei auswählen</translation>
        </message>
        <message>
            <source>Without both a certificate and a key, the password and the pages travel unencrypted over the network.</source>
            <translation>Ohne Zertifikat und Schlüssel gehen das Passwort und die Seiten unverschlüsselt über das Netzwerk.</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Passwort</translation>
        </message>
        <message>
            <source>Set password...</source>
            <translation>Passwort festlegen...</translation>
        </message>
        <message>
            <source>Remove password</source>
            <translation>Passwort entfernen</translation>
        </message>
        <message>
            <source>A password is set.</source>
            <translation>Ein Passwort ist festgelegt.</translation>
        </message>
        <message>
            <source>No password is set: the web interface answers on this computer only (127.0.0.1).</source>
            <translation>Kein Passwort festgelegt: Die Weboberfläche antwortet nur auf diesem Computer (127.0.0.1).</translation>
        </message>
        <message>
            <source>PEM files (*.pem *.crt *.key);;All files (*)</source>
            <translation>PEM-Dateien (*.pem *.crt *.key);;Alle Dateien (*)</translation>
        </message>
    </context>
    <context>
        <name>WebPasswordDialog</name>
        <message>
            <source>Web interface password</source>
            <translation>Passwort der Weboberfläche</translation>
        </message>
        <message>
            <source>New password:</source>
            <translation>Neues Passwort:</translation>
        </message>
        <message>
            <source>Repeat:</source>
            <translation>Wiederholen:</translation>
        </message>
        <message>
            <source>The two entries differ.</source>
            <translation>Die beiden Eingaben unterscheiden sich.</translation>
        </message>
    </context>
    <context>
        <name>CoverageLedger</name>
        <message>
            <source>Clock set forward by %1</source>
            <translation>Uhr um %1 vorgestellt</translation>
        </message>
        <message>
            <source>Recorded</source>
            <translation>Aufgenommen</translation>
        </message>
        <message>
            <source>No record</source>
            <translation>Keine Angaben</translation>
        </message>
        <message>
            <source>Stopped by the schedule</source>
            <translation>Vom Zeitplan gestoppt</translation>
        </message>
        <message>
            <source>Stopped by a trigger</source>
            <translation>Von einem Auslöser gestoppt</translation>
        </message>
        <message>
            <source>Stopped by the operator</source>
            <translation>Vom Bediener gestoppt</translation>
        </message>
        <message>
            <source>The program was closed</source>
            <translation>Das Programm war beendet</translation>
        </message>
        <message>
            <source>Not recording</source>
            <translation>Keine Aufnahme</translation>
        </message>
        <message>
            <source>Capture error</source>
            <translation>Fehler der Audioquelle</translation>
        </message>
        <message>
            <source>Encoder error</source>
            <translation>Fehler des Encoders</translation>
        </message>
        <message>
            <source>The program was not running</source>
            <translation>Das Programm lief nicht</translation>
        </message>
        <message>
            <source>Clock change</source>
            <translation>Uhrzeitänderung</translation>
        </message>
        <message>
            <source>recorded in %1</source>
            <translation>aufgenommen in %1</translation>
        </message>
        <message>
            <source>stream out, silence recorded in %1</source>
            <translation>Stream ausgefallen, Stille aufgenommen in %1</translation>
        </message>
    </context>
    <context>
        <name>ArchiveVerifier</name>
        <message numerus="yes">
            <source>Archive check: %n file(s) verified</source>
            <translation>
                <numerusform>Archivprüfung: %n Datei geprüft</numerusform>
                <numerusform>Archivprüfung: %n Dateien geprüft</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n changed</source>
            <translation>
                <numerusform>%n verändert</numerusform>
                <numerusform>%n verändert</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n missing</source>
            <translation>
                <numerusform>%n fehlt</numerusform>
                <numerusform>%n fehlen</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n not in the catalogue</source>
            <translation>
                <numerusform>%n nicht im Katalog</numerusform>
                <numerusform>%n nicht im Katalog</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n unreadable</source>
            <translation>
                <numerusform>%n nicht lesbar</numerusform>
                <numerusform>%n nicht lesbar</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n not yet hashed</source>
            <translation>
                <numerusform>%n noch ohne Prüfsumme</numerusform>
                <numerusform>%n noch ohne Prüfsumme</numerusform>
            </translation>
        </message>
        <message>
            <source>cancelled</source>
            <translation>abgebrochen</translation>
        </message>
        <message>
            <source>all unaltered</source>
            <translation>alle unverändert</translation>
        </message>
    </context>
    <context>
        <name>WebInterface</name>
        <message>
            <source>Web interface stopped.</source>
            <translation>Weboberfläche beendet.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on %1: not an address.</source>
            <translation>Die Weboberfläche kann nicht auf %1 lauschen: keine Adresse.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on port %1.</source>
            <translation>Die Weboberfläche kann nicht auf Port %1 lauschen.</translation>
        </message>
        <message>
            <source>The web interface needs both a certificate and a key for HTTPS; only one is set.</source>
            <translation>Die Weboberfläche braucht für HTTPS ein Zertifikat und einen Schlüssel; nur eines davon ist angegeben.</translation>
        </message>
        <message>
            <source>The web interface cannot use its certificate %1 and key %2: they cannot be read.</source>
            <translation>Die Weboberfläche kann ihr Zertifikat %1 und ihren Schlüssel %2 nicht verwenden: sie sind nicht lesbar.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on %1 port %2: %3</source>
            <translation>Die Weboberfläche kann nicht auf %1 Port %2 lauschen: %3</translation>
        </message>
        <message>
            <source>Web interface at %1</source>
            <translation>Weboberfläche unter %1</translation>
        </message>
        <message>
            <source>No web interface password is set: it listens on 127.0.0.1 only and serves only its sign-in page.</source>
            <translation>Für die Weboberfläche ist kein Passwort gesetzt: Sie lauscht nur auf 127.0.0.1 und zeigt nur ihre Anmeldeseite.</translation>
        </message>
        <message>
            <source>The web interface is reachable from the network without HTTPS: the password and the recordings cross it unencrypted.</source>
            <translation>Die Weboberfläche ist ohne HTTPS aus dem Netz erreichbar: Passwort und Aufnahmen gehen unverschlüsselt darüber.</translation>
        </message>
        <message>
            <source>web interface</source>
            <translation>Weboberfläche</translation>
        </message>
        <message>
            <source>Verifying the archive in %1 (web interface)...</source>
            <translation>Archiv in %1 wird geprüft (Weboberfläche)...</translation>
        </message>
        <message>
            <source>Clip exported for the web interface: %1</source>
            <translation>Ausschnitt für die Weboberfläche exportiert: %1</translation>
        </message>
        <message>
            <source>Clip export failed: %1</source>
            <translation>Export des Ausschnitts fehlgeschlagen: %1</translation>
        </message>
    </context>
    <context>
        <name>Daemon</name>
        <message>
            <source>Corvelle service started</source>
            <translation>Corvelle-Dienst gestartet</translation>
        </message>
        <message>
            <source>Corvelle service started (settings %1)</source>
            <translation>Corvelle-Dienst gestartet (Einstellungen %1)</translation>
        </message>
        <message>
            <source>Settings reloaded</source>
            <translation>Einstellungen neu geladen</translation>
        </message>
        <message>
            <source>Exit requested (%1)</source>
            <translation>Beenden angefordert (%1)</translation>
        </message>
        <message>
            <source>Stopping</source>
            <translation>Wird beendet</translation>
        </message>
        <message>
            <source>The web interface cannot start: %1</source>
            <translation>Die Weboberfläche kann nicht starten: %1</translation>
        </message>
        <message>
            <source>Idle (automatic mode)</source>
            <translation>Bereit (Automatikbetrieb)</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>Bereit</translation>
        </message>
        <message>
            <source>Recording, waiting for the source</source>
            <translation>Aufnahme, warte auf die Quelle</translation>
        </message>
        <message>
            <source>Recording %1</source>
            <translation>Aufnahme %1</translation>
        </message>
        <message>
            <source>The station records again; the service watchdog is fed again</source>
            <translation>Die Station nimmt wieder auf; der Watchdog des Dienstes wird wieder bedient</translation>
        </message>
        <message>
            <source>No audio from the source for %1 s; the service watchdog is no longer fed</source>
            <translation>Seit %1 s kein Audio von der Quelle; der Watchdog des Dienstes wird nicht mehr bedient</translation>
        </message>
        <message>
            <source>No audio from the source</source>
            <translation>Kein Audio von der Quelle</translation>
        </message>
        <message>
            <source>The recording's file has not grown for %1 s; the service watchdog is no longer fed</source>
            <translation>Die Aufnahmedatei ist seit %1 s nicht gewachsen; der Watchdog des Dienstes wird nicht mehr bedient</translation>
        </message>
        <message>
            <source>The recording's file does not grow</source>
            <translation>Die Aufnahmedatei wächst nicht</translation>
        </message>
    </context>
    <context>
        <name>corvelled</name>
        <message>
            <source>New web password: </source>
            <translation>Neues Web-Passwort: </translation>
        </message>
        <message>
            <source>No password given: the web password is unchanged.</source>
            <translation>Kein Passwort angegeben: Das Web-Passwort bleibt unverändert.</translation>
        </message>
        <message>
            <source>The web password could not be stored in %1.</source>
            <translation>Das Web-Passwort konnte nicht in %1 gespeichert werden.</translation>
        </message>
        <message>
            <source>The web password is set in %1. A running corvelled takes it on SIGHUP (systemctl reload).</source>
            <translation>Das Web-Passwort ist in %1 gesetzt. Ein laufendes corvelled übernimmt es bei SIGHUP (systemctl reload).</translation>
        </message>
        <message>
            <source>Corvelle is already running with the settings %1.</source>
            <translation>Corvelle läuft bereits mit den Einstellungen %1.</translation>
        </message>
        <message>
            <source>No such folder: %1</source>
            <translation>Kein solcher Ordner: %1</translation>
        </message>
        <message>
            <source>Checking %1 of %2 files (%3 of %4)</source>
            <translation>Prüfe Datei %1 von %2 (%3 von %4)</translation>
        </message>
        <message>
            <source>changed: %1</source>
            <translation>verändert: %1</translation>
        </message>
        <message>
            <source>missing: %1</source>
            <translation>fehlt: %1</translation>
        </message>
        <message>
            <source>not in the catalogue: %1</source>
            <translation>nicht im Katalog: %1</translation>
        </message>
        <message>
            <source>unreadable: %1</source>
            <translation>nicht lesbar: %1</translation>
        </message>
        <message>
            <source>not yet hashed: %1</source>
            <translation>noch ohne Prüfsumme: %1</translation>
        </message>
        <message>
            <source>Exporting: %1 %</source>
            <translation>Exportiere: %1 %</translation>
        </message>
        <message>
            <source>Clip written: %1 (SHA-256 %2); manifest: %3 and %4</source>
            <translation>Ausschnitt geschrieben: %1 (SHA-256 %2); Nachweis: %3 und %4</translation>
        </message>
    </context>
    <context>
        <name>ClipExporter</name>
        <message>
            <source>ffmpeg gave nothing for %1 seconds.</source>
            <translation>ffmpeg hat %1 Sekunden lang nichts geliefert.</translation>
        </message>
        <message>
            <source>ffmpeg exited with code %1.</source>
            <translation>ffmpeg wurde mit Code %1 beendet.</translation>
        </message>
        <message>
            <source>The end must be after the start.</source>
            <translation>Das Ende muss nach dem Anfang liegen.</translation>
        </message>
        <message>
            <source>The name %1 says no format: give it an extension such as .wav, .flac or .mp3.</source>
            <translation>Der Name %1 nennt kein Format: Geben Sie ihm eine Endung wie .wav, .flac oder .mp3.</translation>
        </message>
        <message>
            <source>ffmpeg was not found; the export needs it to read the recordings.</source>
            <translation>ffmpeg wurde nicht gefunden; der Export braucht es, um die Aufnahmen zu lesen.</translation>
        </message>
        <message>
            <source>%1 already exists.</source>
            <translation>%1 existiert bereits.</translation>
        </message>
        <message>
            <source>The start of the recording %1 is unknown.</source>
            <translation>Der Beginn der Aufnahme %1 ist unbekannt.</translation>
        </message>
        <message>
            <source>Nothing was recorded from %1 to %2.</source>
            <translation>Von %1 bis %2 wurde nichts aufgenommen.</translation>
        </message>
        <message>
            <source>The recording %1 is missing.</source>
            <translation>Die Aufnahme %1 fehlt.</translation>
        </message>
        <message>
            <source>Cannot read the format of %1.</source>
            <translation>Das Format von %1 kann nicht gelesen werden.</translation>
        </message>
        <message>
            <source>The clip is too long for a WAV file; choose FLAC or another format.</source>
            <translation>Der Ausschnitt ist zu lang für eine WAV-Datei; wählen Sie FLAC oder ein anderes Format.</translation>
        </message>
        <message>
            <source>Cannot write %1: %2</source>
            <translation>%1 kann nicht geschrieben werden: %2</translation>
        </message>
        <message>
            <source>The export was cancelled.</source>
            <translation>Der Export wurde abgebrochen.</translation>
        </message>
        <message>
            <source>Cannot read %1: %2</source>
            <translation>%1 kann nicht gelesen werden: %2</translation>
        </message>
        <message>
            <source>A recording has changed since it was catalogued (its SHA-256 differs): %1</source>
            <translation>Eine Aufnahme hat sich geändert, seit sie katalogisiert wurde (ihr SHA-256 weicht ab): %1</translation>
        </message>
        <message>
            <source>%1 has changed since it was catalogued and was used all the same.</source>
            <translation>%1 hat sich seit der Katalogisierung geändert und wurde trotzdem verwendet.</translation>
        </message>
        <message>
            <source>%1 was converted from %2 Hz and %3 channels.</source>
            <translation>%1 wurde aus %2 Hz und %3 Kanälen umgerechnet.</translation>
        </message>
        <message>
            <source>Cannot write the clip: %1</source>
            <translation>Der Ausschnitt kann nicht geschrieben werden: %1</translation>
        </message>
        <message>
            <source>Cannot decode %1: %2</source>
            <translation>%1 kann nicht dekodiert werden: %2</translation>
        </message>
        <message>
            <source>%1 holds less than the ledger says: %2 frames of silence stand in for the rest.</source>
            <translation>%1 enthält weniger, als das Protokoll angibt: %2 Frames Stille stehen für den Rest.</translation>
        </message>
        <message>
            <source>Clip of %1</source>
            <translation>Ausschnitt von %1</translation>
        </message>
        <message>
            <source>From %1 (UTC %2)</source>
            <translation>Von %1 (UTC %2)</translation>
        </message>
        <message>
            <source>To %1 (UTC %2)</source>
            <translation>Bis %1 (UTC %2)</translation>
        </message>
        <message>
            <source>Exported %1 by Corvelle %2</source>
            <translation>Exportiert am %1 von Corvelle %2</translation>
        </message>
        <message>
            <source>File: %1</source>
            <translation>Datei: %1</translation>
        </message>
        <message>
            <source>Format: %1, %2 Hz, %3 channels, %4 frames</source>
            <translation>Format: %1, %2 Hz, %3 Kanäle, %4 Frames</translation>
        </message>
        <message>
            <source>SHA-256: %1</source>
            <translation>SHA-256: %1</translation>
        </message>
        <message>
            <source>Sources:</source>
            <translation>Quellen:</translation>
        </message>
        <message>
            <source>SHA-256: %1 (computed for this export)</source>
            <translation>SHA-256: %1 (für diesen Export berechnet)</translation>
        </message>
        <message>
            <source>SHA-256: %1 (as catalogued)</source>
            <translation>SHA-256: %1 (wie katalogisiert)</translation>
        </message>
        <message>
            <source>Changed since it was catalogued; the catalogue says %1</source>
            <translation>Seit der Katalogisierung geändert; der Katalog nennt %1</translation>
        </message>
        <message>
            <source>%1 – %2: %3 frames from frame %4 of the file (%5 s in), at frame %6 of the clip</source>
            <translation>%1 – %2: %3 Frames ab Frame %4 der Datei (bei %5 s), ab Frame %6 des Ausschnitts</translation>
        </message>
        <message>
            <source>Gaps, silence in the clip:</source>
            <translation>Lücken, im Ausschnitt still:</translation>
        </message>
        <message>
            <source>None</source>
            <translation>Keine</translation>
        </message>
        <message>
            <source>%1 – %2: %3 (%4 frames from frame %5 of the clip)</source>
            <translation>%1 – %2: %3 (%4 Frames ab Frame %5 des Ausschnitts)</translation>
        </message>
        <message>
            <source>Warnings:</source>
            <translation>Warnungen:</translation>
        </message>
    </context>
    <context>
        <name>DayTimelineWidget</name>
        <message>
            <source>Recorded</source>
            <translation>Aufgenommen</translation>
        </message>
        <message>
            <source>Stream out (silence)</source>
            <translation>Stream ausgefallen (Stille)</translation>
        </message>
        <message>
            <source>Schedule</source>
            <translation>Zeitplan</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>Angehalten</translation>
        </message>
        <message>
            <source>Not recording</source>
            <translation>Keine Aufnahme</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Fehler</translation>
        </message>
        <message>
            <source>Program not running</source>
            <translation>Programm lief nicht</translation>
        </message>
        <message>
            <source>Clock set forward</source>
            <translation>Uhr vorgestellt</translation>
        </message>
        <message>
            <source>No record</source>
            <translation>Keine Aufzeichnung</translation>
        </message>
        <message>
            <source>%1 (%2 to %3)</source>
            <translation>%1 (%2 bis %3)</translation>
        </message>
        <message>
            <source>Integrated loudness: %1 LUFS</source>
            <translation>Integrierte Lautheit: %1 LUFS</translation>
        </message>
        <message>
            <source>Silence %1 to %2</source>
            <translation>Stille %1 bis %2</translation>
        </message>
        <message>
            <source>Overload %1 to %2</source>
            <translation>Übersteuerung %1 bis %2</translation>
        </message>
        <message>
            <source>Loudness</source>
            <translation>Lautheit</translation>
        </message>
        <message>
            <source>Silence</source>
            <translation>Stille</translation>
        </message>
        <message>
            <source>Overload</source>
            <translation>Übersteuerung</translation>
        </message>
    </context>
</TS>
