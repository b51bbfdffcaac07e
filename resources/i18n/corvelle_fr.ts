<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
    <context>
        <name>AppSettings</name>
        <message>
            <source>No credential store is reachable: the SMTP password stays scrambled in the settings file, which only you can read.</source>
            <translation>Aucun magasin d’identifiants n’est accessible : le mot de passe SMTP reste brouillé dans le fichier de paramètres, lisible par vous seul.</translation>
        </message>
        <message>
            <source>No credential store is reachable: the SMTP password could not be read.</source>
            <translation>Aucun magasin d’identifiants n’est accessible : le mot de passe SMTP n’a pas pu être lu.</translation>
        </message>
    </context>
    <context>
        <name>ArchiveDialog</name>
        <message>
            <source>Archive</source>
            <translation>Archives</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Lecture</translation>
        </message>
        <message>
            <source>Pause</source>
            <translation>Pause</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Arrêt</translation>
        </message>
        <message>
            <source>Find by time</source>
            <translation>Rechercher par heure</translation>
        </message>
        <message>
            <source>Custom range</source>
            <translation>Période personnalisée</translation>
        </message>
        <message>
            <source>Last hour</source>
            <translation>Dernière heure</translation>
        </message>
        <message>
            <source>Last 6 hours</source>
            <translation>6 dernières heures</translation>
        </message>
        <message>
            <source>Today</source>
            <translation>Aujourd’hui</translation>
        </message>
        <message>
            <source>Yesterday</source>
            <translation>Hier</translation>
        </message>
        <message>
            <source>Last 7 days</source>
            <translation>7 derniers jours</translation>
        </message>
        <message>
            <source>&amp;Show matches</source>
            <translation>&amp;Afficher les résultats</translation>
        </message>
        <message>
            <source>Show &amp;all</source>
            <translation>Tout &amp;afficher</translation>
        </message>
        <message>
            <source>&amp;Play from start time</source>
            <translation>&amp;Lire depuis l’heure de début</translation>
        </message>
        <message>
            <source>Finds the recording covering the From time and starts playback at exactly that moment.</source>
            <translation>Trouve l’enregistrement qui couvre l’heure De et lance la lecture exactement à ce moment.</translation>
        </message>
        <message>
            <source>From:</source>
            <translation>De :</translation>
        </message>
        <message>
            <source>To:</source>
            <translation>À :</translation>
        </message>
        <message>
            <source>Nothing was recorded between %1 and %2.</source>
            <translation>Rien n’a été enregistré entre %1 et %2.</translation>
        </message>
        <message>
            <source>No recording covers %1.

Either nothing was being logged then, or the recording has already been deleted by the retention policy.</source>
            <translation>Aucun enregistrement ne couvre %1.

Soit rien n’était enregistré à ce moment-là, soit l’enregistrement a déjà été supprimé par la durée de conservation.</translation>
        </message>
        <message>
            <source>The file no longer exists:
%1</source>
            <translation>Le fichier n’existe plus :
%1</translation>
        </message>
        <message>
            <source>&amp;Play</source>
            <translation>&amp;Lire</translation>
        </message>
        <message>
            <source>Show in &amp;folder</source>
            <translation>Afficher dans le &amp;dossier</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Supprimer</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Supprimer</translation>
        </message>
        <message numerus="yes">
            <source>Delete %n selected recording(s) from disk?</source>
            <translation>
                <numerusform>Supprimer du disque %n enregistrement sélectionné ?</numerusform>
                <numerusform>Supprimer du disque %n enregistrements sélectionnés ?</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n recording(s)</source>
            <translation>
                <numerusform>%n enregistrement</numerusform>
                <numerusform>%n enregistrements</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1 of %n recording(s)</source>
            <translation>
                <numerusform>%1 sur %n enregistrement</numerusform>
                <numerusform>%1 sur %n enregistrements</numerusform>
            </translation>
        </message>
        <message>
            <source>Playback goes to the device being recorded: what you play will be in the recording.</source>
            <translation>La lecture passe par le périphérique enregistré : ce que vous écoutez sera dans l'enregistrement.</translation>
        </message>
        <message>
            <source>Archive playback goes to the device being recorded: what is played is in the recording.</source>
            <translation>La lecture des archives passe par le périphérique enregistré : ce qui est lu est dans l'enregistrement.</translation>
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
            <translation>Jour</translation>
        </message>
        <message>
            <source>ddd d MMM yyyy</source>
            <translation>ddd d MMM yyyy</translation>
        </message>
        <message>
            <source>&amp;Verify archive</source>
            <translation>&amp;Vérifier les archives</translation>
        </message>
        <message>
            <source>Reads every recording again and compares it with the hash taken when it was written.</source>
            <translation>Relit chaque enregistrement et le compare à l'empreinte prise à son écriture.</translation>
        </message>
        <message>
            <source>&amp;Export clip...</source>
            <translation>&amp;Exporter un extrait...</translation>
        </message>
        <message>
            <source>Cuts a stretch of the archive into one file, with a manifest of its sources and gaps.</source>
            <translation>Découpe un passage des archives dans un seul fichier, avec un manifeste de ses sources et de ses trous.</translation>
        </message>
        <message>
            <source>Verifying the archive in %1...</source>
            <translation>Vérification des archives dans %1...</translation>
        </message>
        <message>
            <source>Changed since they were written:</source>
            <translation>Modifiés depuis leur écriture :</translation>
        </message>
        <message>
            <source>Missing:</source>
            <translation>Manquants :</translation>
        </message>
        <message>
            <source>Not in the catalogue:</source>
            <translation>Absents du catalogue :</translation>
        </message>
        <message>
            <source>Unreadable:</source>
            <translation>Illisibles :</translation>
        </message>
        <message>
            <source>Hashed now for the first time:</source>
            <translation>Empreinte calculée pour la première fois :</translation>
        </message>
        <message>
            <source>Verify archive</source>
            <translation>Vérifier les archives</translation>
        </message>
        <message>
            <source>Export clip</source>
            <translation>Exporter un extrait</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Parcourir...</translation>
        </message>
        <message>
            <source>File:</source>
            <translation>Fichier :</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Exporter</translation>
        </message>
        <message>
            <source>WAV audio (*.wav)</source>
            <translation>Audio WAV (*.wav)</translation>
        </message>
        <message>
            <source>FLAC audio (*.flac)</source>
            <translation>Audio FLAC (*.flac)</translation>
        </message>
        <message>
            <source>As recorded (*.%1)</source>
            <translation>Comme enregistré (*.%1)</translation>
        </message>
        <message>
            <source>%1 exists. Replace it?</source>
            <translation>%1 existe. Le remplacer ?</translation>
        </message>
        <message>
            <source>Exporting the clip...</source>
            <translation>Export de l'extrait...</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>The clip is in %1.
Its manifest is %2 (and %3 to read).</source>
            <translation>L'extrait est dans %1.
Son manifeste est %2 (et %3 à lire).</translation>
        </message>
        <message>
            <source>Clip exported: %1</source>
            <translation>Extrait exporté : %1</translation>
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
            <translation>Début</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>Fin</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>Durée</translation>
        </message>
        <message>
            <source>File</source>
            <translation>Fichier</translation>
        </message>
        <message>
            <source>Path</source>
            <translation>Chemin</translation>
        </message>
    </context>
    <context>
        <name>FfmpegEncoder</name>
        <message>
            <source>ffmpeg was not found on this system.</source>
            <translation>ffmpeg est introuvable sur ce système.</translation>
        </message>
        <message>
            <source>ffmpeg could not be started: %1</source>
            <translation>Impossible de démarrer ffmpeg : %1</translation>
        </message>
        <message>
            <source>ffmpeg has stopped unexpectedly.</source>
            <translation>ffmpeg s’est arrêté de façon inattendue.</translation>
        </message>
        <message>
            <source>The encoder has stopped taking audio.</source>
            <translation>L’encodeur n’accepte plus d’audio.</translation>
        </message>
        <message>
            <source>ffmpeg has stopped unexpectedly: %1</source>
            <translation>ffmpeg s’est arrêté de façon inattendue : %1</translation>
        </message>
    </context>
    <context>
        <name>Housekeeper</name>
        <message numerus="yes">
            <source>Deleted %n old recording(s)</source>
            <translation>
                <numerusform>%n ancien enregistrement supprimé</numerusform>
                <numerusform>%n anciens enregistrements supprimés</numerusform>
            </translation>
        </message>
        <message>
            <source>Old recordings are not deleted: the folder %1 cannot be read</source>
            <translation>Les anciens enregistrements ne sont pas supprimés : impossible de lire le dossier %1</translation>
        </message>
    </context>
    <context>
        <name>LameEncoder</name>
        <message>
            <source>This build was compiled without LAME support.</source>
            <translation>Cette version a été compilée sans prise en charge de LAME.</translation>
        </message>
        <message>
            <source>MP3 can hold only mono or stereo, not %1 channels.</source>
            <translation>Le MP3 ne peut contenir que du mono ou de la stéréo, pas %1 canaux.</translation>
        </message>
        <message>
            <source>MP3 cannot be written at a sample rate of %1 Hz.</source>
            <translation>Impossible d’écrire du MP3 à une fréquence d’échantillonnage de %1 Hz.</translation>
        </message>
        <message>
            <source>The MP3 encoder could not be started.</source>
            <translation>Impossible de démarrer l’encodeur MP3.</translation>
        </message>
        <message>
            <source>The MP3 encoder refused %1 Hz with %2 channels.</source>
            <translation>L’encodeur MP3 a refusé %1 Hz avec %2 canaux.</translation>
        </message>
        <message>
            <source>MP3 at %1 Hz cannot be written at %2 kbit/s.</source>
            <translation>Impossible d’écrire du MP3 à %1 Hz avec %2 kbit/s.</translation>
        </message>
        <message>
            <source>The MP3 encoder failed (error %1).</source>
            <translation>L’encodeur MP3 a échoué (erreur %1).</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>Corvelle started</source>
            <translation>Corvelle démarré</translation>
        </message>
        <message>
            <source>Exit requested (%1)</source>
            <translation>Sortie demandée (%1)</translation>
        </message>
        <message>
            <source>The desktop session is ending</source>
            <translation>La session de bureau se termine</translation>
        </message>
        <message>
            <source>Sc&amp;heduler</source>
            <translation>&amp;Planning</translation>
        </message>
        <message>
            <source>&amp;Archive</source>
            <translation>&amp;Archives</translation>
        </message>
        <message>
            <source>&amp;Record</source>
            <translation>&amp;Enregistrer</translation>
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
            <translation>&amp;Paramètres...</translation>
        </message>
        <message>
            <source>Sc&amp;heduler...</source>
            <translation>P&amp;lanning...</translation>
        </message>
        <message>
            <source>&amp;Archive...</source>
            <translation>&amp;Archives...</translation>
        </message>
        <message>
            <source>Start/stop &amp;recording</source>
            <translation>Démarrer/arrêter l’&amp;enregistrement</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>&amp;Quitter</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <translation>&amp;Aide</translation>
        </message>
        <message>
            <source>Check for &amp;Updates...</source>
            <translation>Rechercher des &amp;mises à jour...</translation>
        </message>
        <message>
            <source>&amp;About Corvelle</source>
            <translation>À &amp;propos de Corvelle</translation>
        </message>
        <message>
            <source>Version %1 - click to check for updates</source>
            <translation>Version %1 – cliquez pour rechercher des mises à jour</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>Prêt</translation>
        </message>
        <message>
            <source>default playback device</source>
            <translation>périphérique de lecture par défaut</translation>
        </message>
        <message>
            <source>default input device</source>
            <translation>périphérique d’entrée par défaut</translation>
        </message>
        <message>
            <source>no stream URL</source>
            <translation>aucune URL de flux</translation>
        </message>
        <message>
            <source>unknown</source>
            <translation>inconnu</translation>
        </message>
        <message>
            <source>■ &amp;Stop</source>
            <translation>■ &amp;Arrêter</translation>
        </message>
        <message>
            <source>● &amp;Record</source>
            <translation>● &amp;Enregistrer</translation>
        </message>
        <message>
            <source>Recording</source>
            <translation>Enregistrement en cours</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>Inactif</translation>
        </message>
        <message>
            <source>manual</source>
            <translation>manuel</translation>
        </message>
        <message>
            <source>Schedule updated</source>
            <translation>Planning mis à jour</translation>
        </message>
        <message>
            <source>exit</source>
            <translation>sortie</translation>
        </message>
        <message>
            <source>Capture diagnostics</source>
            <translation>Diagnostic de capture</translation>
        </message>
        <message>
            <source>&amp;Show</source>
            <translation>&amp;Afficher</translation>
        </message>
        <message>
            <source>Corvelle - recording</source>
            <translation>Corvelle – enregistrement en cours</translation>
        </message>
        <message>
            <source>Corvelle - idle</source>
            <translation>Corvelle – en attente</translation>
        </message>
        <message numerus="yes">
            <source>Silence detected (longer than %n second(s))</source>
            <translation>
                <numerusform>Silence détecté (plus de %n seconde)</numerusform>
                <numerusform>Silence détecté (plus de %n secondes)</numerusform>
            </translation>
        </message>
        <message>
            <source>Silence detected on the recorded source.</source>
            <translation>Un silence a été détecté sur la source enregistrée.</translation>
        </message>
        <message>
            <source>Audio restored</source>
            <translation>Son rétabli</translation>
        </message>
        <message>
            <source>Input above full scale - peaks are being limited. Reduce the input gain if this persists.</source>
            <translation>Entrée au-delà de la pleine échelle – les crêtes sont limitées. Réduisez le gain d’entrée si cela persiste.</translation>
        </message>
        <message>
            <source>Capture Diagnostics</source>
            <translation>Diagnostic de capture</translation>
        </message>
        <message>
            <source>Start recording first - diagnostics measure the live capture path, which only runs while recording.</source>
            <translation>Lancez d’abord un enregistrement – le diagnostic mesure la chaîne de capture en direct, qui ne fonctionne que pendant l’enregistrement.</translation>
        </message>
        <message>
            <source>Capture diagnostics: measuring for 10 seconds...</source>
            <translation>Diagnostic de capture : mesure pendant 10 secondes...</translation>
        </message>
        <message>
            <source>Diagnostics copied to the clipboard</source>
            <translation>Diagnostic copié dans le presse-papiers</translation>
        </message>
        <message>
            <source>Close button set to: %1</source>
            <translation>Bouton de fermeture réglé sur : %1</translation>
        </message>
        <message>
            <source>minimise to tray</source>
            <translation>réduire dans la zone de notification</translation>
        </message>
        <message>
            <source>Still recording. Double-click to reopen.</source>
            <translation>L’enregistrement continue. Double-cliquez pour rouvrir.</translation>
        </message>
        <message>
            <source>Still running. Double-click to reopen.</source>
            <translation>Toujours en cours d’exécution. Double-cliquez pour rouvrir.</translation>
        </message>
        <message>
            <source>Trigger: off</source>
            <translation>Déclencheur : désactivé</translation>
        </message>
        <message>
            <source>Trigger: ON</source>
            <translation>Déclencheur : ACTIF</translation>
        </message>
        <message>
            <source>Settings saved</source>
            <translation>Paramètres enregistrés</translation>
        </message>
        <message>
            <source>Checking for updates...</source>
            <translation>Recherche de mises à jour...</translation>
        </message>
        <message>
            <source>Check for Updates</source>
            <translation>Rechercher des mises à jour</translation>
        </message>
        <message>
            <source>You are running the latest version (%1).</source>
            <translation>Vous utilisez la dernière version (%1).</translation>
        </message>
        <message>
            <source>The update service has nothing published for Corvelle on this platform at the moment.</source>
            <translation>Le service de mise à jour n’a rien publié pour Corvelle sur cette plateforme pour le moment.</translation>
        </message>
        <message>
            <source>Could not check for updates.

%1</source>
            <translation>Impossible de rechercher des mises à jour.

%1</translation>
        </message>
        <message>
            <source>Skipping version %1</source>
            <translation>Version %1 ignorée</translation>
        </message>
        <message>
            <source>Trigger: waiting</source>
            <translation>Déclencheur : en attente</translation>
        </message>
        <message>
            <source>%1d %2h</source>
            <translation>%1j %2h</translation>
        </message>
        <message>
            <source>Open Log Folder</source>
            <translation>Ouvrir le dossier du journal</translation>
        </message>
    </context>
    <context>
        <name>MidiTrigger</name>
        <message>
            <source>No MIDI input devices were found.</source>
            <translation>Aucun périphérique d’entrée MIDI n’a été trouvé.</translation>
        </message>
        <message>
            <source>Could not open the MIDI input (error %1).</source>
            <translation>Impossible d’ouvrir l’entrée MIDI (erreur %1).</translation>
        </message>
        <message>
            <source>Trigger listening on %1</source>
            <translation>Déclencheur à l’écoute sur %1</translation>
        </message>
        <message>
            <source>input</source>
            <translation>entrée</translation>
        </message>
        <message>
            <source>channel %1</source>
            <translation>canal %1</translation>
        </message>
        <message>
            <source>any channel</source>
            <translation>tous les canaux</translation>
        </message>
        <message>
            <source>MIDI %1, number %2, %3</source>
            <translation>MIDI %1, numéro %2, %3</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>Follow system</source>
            <translation>Selon le système</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Clair</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Sombre</translation>
        </message>
    </context>
    <context>
        <name>QtAudioCapture</name>
        <message>
            <source>(no input device)</source>
            <translation>(aucun périphérique d’entrée)</translation>
        </message>
        <message>
            <source>No audio input device is available.</source>
            <translation>Aucun périphérique d’entrée audio n’est disponible.</translation>
        </message>
        <message>
            <source>The input device %1 is no longer available.</source>
            <translation>Le périphérique d’entrée %1 n’est plus disponible.</translation>
        </message>
        <message>
            <source>The sound server cannot be reached.</source>
            <translation>Le serveur de son est injoignable.</translation>
        </message>
        <message>
            <source>The connection to the sound server was lost.</source>
            <translation>La connexion au serveur de son a été perdue.</translation>
        </message>
        <message>
            <source>The device %1 does not accept a usable capture format.</source>
            <translation>Le périphérique %1 n’accepte aucun format de capture utilisable.</translation>
        </message>
        <message>
            <source>Could not open the audio input device.</source>
            <translation>Impossible d’ouvrir le périphérique d’entrée audio.</translation>
        </message>
        <message>
            <source>Audio input error: %1</source>
            <translation>Erreur d’entrée audio : %1</translation>
        </message>
        <message>
            <source>Cannot reach the sound server: %1</source>
            <translation>Le serveur de son est injoignable : %1</translation>
        </message>
        <message>
            <source>Audio input error.</source>
            <translation>Erreur d’entrée audio.</translation>
        </message>
        <message>
            <source>Could not open the audio input device: %1</source>
            <translation>Impossible d’ouvrir le périphérique d’entrée audio : %1</translation>
        </message>
    </context>
    <context>
        <name>Recorder</name>
        <message>
            <source>Shutdown</source>
            <translation>Arrêt</translation>
        </message>
        <message>
            <source>Cannot create the output folder: %1</source>
            <translation>Impossible de créer le dossier de sortie : %1</translation>
        </message>
        <message>
            <source>Recording started</source>
            <translation>Enregistrement démarré</translation>
        </message>
        <message>
            <source>Recording started (%1)</source>
            <translation>Enregistrement démarré (%1)</translation>
        </message>
        <message>
            <source>Recording stopped</source>
            <translation>Enregistrement arrêté</translation>
        </message>
        <message>
            <source>Recording stopped (%1)</source>
            <translation>Enregistrement arrêté (%1)</translation>
        </message>
        <message>
            <source>ffmpeg was not found; recording to WAV instead.</source>
            <translation>ffmpeg est introuvable ; enregistrement en WAV à la place.</translation>
        </message>
        <message>
            <source>Cannot start encoding: %1</source>
            <translation>Impossible de démarrer l’encodage : %1</translation>
        </message>
        <message>
            <source>Recording %1 - %2</source>
            <translation>Enregistrement %1 - %2</translation>
        </message>
        <message>
            <source>split failed</source>
            <translation>échec du découpage</translation>
        </message>
        <message>
            <source>Write failed: %1</source>
            <translation>Échec de l’écriture : %1</translation>
        </message>
        <message>
            <source>no encoder</source>
            <translation>aucun encodeur</translation>
        </message>
        <message>
            <source>write error</source>
            <translation>erreur d’écriture</translation>
        </message>
        <message>
            <source>capture error</source>
            <translation>erreur de capture</translation>
        </message>
        <message>
            <source>Not enough free space in the output folder: %1</source>
            <translation>Espace libre insuffisant dans le dossier de sortie : %1</translation>
        </message>
        <message>
            <source>%1 is no longer on disk</source>
            <translation>%1 n’est plus sur le disque</translation>
        </message>
        <message>
            <source>not enough free space left on the disk</source>
            <translation>il ne reste plus assez d’espace libre sur le disque</translation>
        </message>
        <message>
            <source>Trying to record again now</source>
            <translation>Nouvelle tentative d'enregistrement maintenant</translation>
        </message>
        <message numerus="yes">
            <source>Trying to record again in %n second(s)</source>
            <translation>
                <numerusform>Nouvelle tentative d'enregistrement dans %n seconde</numerusform>
                <numerusform>Nouvelle tentative d'enregistrement dans %n secondes</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>The last error occurred %n more time(s)</source>
            <translation>
                <numerusform>La dernière erreur s'est reproduite %n fois de plus</numerusform>
                <numerusform>La dernière erreur s'est reproduite %n fois de plus</numerusform>
            </translation>
        </message>
        <message>
            <source>Recording resumed after a gap of %1</source>
            <translation>Enregistrement repris après une interruption de %1</translation>
        </message>
        <message>
            <source>The system clock changed by %1</source>
            <translation>L'horloge système a changé de %1</translation>
        </message>
    </context>
    <context>
        <name>ScheduleController</name>
        <message>
            <source>Scheduler enabled</source>
            <translation>Planning activé</translation>
        </message>
        <message>
            <source>Scheduler disabled</source>
            <translation>Planning désactivé</translation>
        </message>
        <message>
            <source>Scheduled block %1 - %2</source>
            <translation>Bloc planifié %1 - %2</translation>
        </message>
        <message>
            <source>scheduler</source>
            <translation>planning</translation>
        </message>
    </context>
    <context>
        <name>SchedulerDialog</name>
        <message>
            <source>Scheduler</source>
            <translation>Planning</translation>
        </message>
        <message>
            <source>&lt;b&gt;Hours to record&lt;/b&gt; (hours marked green will be recorded)&lt;br&gt;Drag with the left button to mark, the right button to clear, or press the space bar to toggle the selection.</source>
            <translation>&lt;b&gt;Heures à enregistrer&lt;/b&gt; (les heures en vert seront enregistrées)&lt;br&gt;Faites glisser avec le bouton gauche pour marquer, avec le bouton droit pour effacer, ou appuyez sur la barre d’espace pour inverser la sélection.</translation>
        </message>
        <message>
            <source>Record &amp;always</source>
            <translation>Enregistrer &amp;toujours</translation>
        </message>
        <message>
            <source>Clear a&amp;ll</source>
            <translation>&amp;Tout effacer</translation>
        </message>
        <message>
            <source>&amp;Office hours</source>
            <translation>Heures de &amp;bureau</translation>
        </message>
    </context>
    <context>
        <name>SerialTrigger</name>
        <message>
            <source>No serial port has been selected for triggering.</source>
            <translation>Aucun port série n’a été choisi pour le déclenchement.</translation>
        </message>
        <message>
            <source>Cannot open %1: %2</source>
            <translation>Impossible d’ouvrir %1 : %2</translation>
        </message>
        <message>
            <source>Trigger listening on %1</source>
            <translation>Déclencheur à l’écoute sur %1</translation>
        </message>
        <message>
            <source>%1 (%2 baud, text)</source>
            <translation>%1 (%2 bauds, texte)</translation>
        </message>
        <message>
            <source>%1 (%2%3)</source>
            <translation>%1 (%2%3)</translation>
        </message>
        <message>
            <source>, inverted</source>
            <translation>, inversé</translation>
        </message>
        <message>
            <source>Lost the serial port %1: %2</source>
            <translation>Port série %1 perdu : %2</translation>
        </message>
    </context>
    <context>
        <name>SettingsDialog</name>
        <message>
            <source>Settings</source>
            <translation>Paramètres</translation>
        </message>
        <message>
            <source>&amp;Recording</source>
            <translation>&amp;Enregistrement</translation>
        </message>
        <message>
            <source>&amp;Output</source>
            <translation>&amp;Sortie</translation>
        </message>
        <message>
            <source>&amp;Triggers</source>
            <translation>&amp;Déclencheurs</translation>
        </message>
        <message>
            <source>&amp;Alerts</source>
            <translation>&amp;Alertes</translation>
        </message>
        <message>
            <source>&amp;General</source>
            <translation>&amp;Général</translation>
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
            <translation>Source d’enregistrement</translation>
        </message>
        <message>
            <source>Playback device (loopback)</source>
            <translation>Périphérique de lecture (boucle)</translation>
        </message>
        <message>
            <source>Input device</source>
            <translation>Périphérique d’entrée</translation>
        </message>
        <message>
            <source>Internet stream (URL)</source>
            <translation>Flux Internet (URL)</translation>
        </message>
        <message>
            <source>Capture from:</source>
            <translation>Capturer depuis :</translation>
        </message>
        <message>
            <source>Device:</source>
            <translation>Périphérique :</translation>
        </message>
        <message>
            <source>&amp;Refresh</source>
            <translation>&amp;Rafraîchir</translation>
        </message>
        <message>
            <source>Icecast, Shoutcast, HLS or plain HTTP. Requires ffmpeg.</source>
            <translation>Icecast, Shoutcast, HLS ou HTTP simple. Nécessite ffmpeg.</translation>
        </message>
        <message>
            <source>Stream URL:</source>
            <translation>URL du flux :</translation>
        </message>
        <message>
            <source>Reconnect automatically</source>
            <translation>Se reconnecter automatiquement</translation>
        </message>
        <message>
            <source>Recording format</source>
            <translation>Format d’enregistrement</translation>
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
            <translation>WAV (non compressé)</translation>
        </message>
        <message>
            <source>Codec:</source>
            <translation>Codec :</translation>
        </message>
        <message>
            <source>%1 Hz</source>
            <translation>%1 Hz</translation>
        </message>
        <message>
            <source>Sample rate:</source>
            <translation>Fréquence d’échantillonnage :</translation>
        </message>
        <message>
            <source>%1 kbps</source>
            <translation>%1 kbit/s</translation>
        </message>
        <message>
            <source>Bit rate:</source>
            <translation>Débit :</translation>
        </message>
        <message>
            <source>mono</source>
            <translation>mono</translation>
        </message>
        <message>
            <source>stereo</source>
            <translation>stéréo</translation>
        </message>
        <message>
            <source>Channels:</source>
            <translation>Canaux :</translation>
        </message>
        <message>
            <source>Ogg quality:</source>
            <translation>Qualité Ogg :</translation>
        </message>
        <message>
            <source> dB</source>
            <translation> dB</translation>
        </message>
        <message>
            <source>Input gain:</source>
            <translation>Gain d’entrée :</translation>
        </message>
        <message>
            <source>Limit peaks instead of clipping</source>
            <translation>Limiter les crêtes au lieu d’écrêter</translation>
        </message>
        <message>
            <source>A loopback mix can exceed 0 dBFS. With this on, overshoots are rounded off just below full scale instead of being clipped flat.</source>
            <translation>Un mixage en boucle peut dépasser 0 dBFS. Avec cette option, les dépassements sont arrondis juste sous la pleine échelle au lieu d’être écrêtés à plat.</translation>
        </message>
        <message>
            <source>&lt;b&gt;Current source:&lt;/b&gt; %1</source>
            <translation>&lt;b&gt;Source actuelle :&lt;/b&gt; %1</translation>
        </message>
        <message>
            <source>(default device)</source>
            <translation>(périphérique par défaut)</translation>
        </message>
        <message>
            <source>(decoded by ffmpeg)</source>
            <translation>(décodé par ffmpeg)</translation>
        </message>
        <message>
            <source>(ffmpeg not found - stream logging unavailable)</source>
            <translation>(ffmpeg introuvable – enregistrement de flux indisponible)</translation>
        </message>
        <message>
            <source>Default playback device</source>
            <translation>Périphérique de lecture par défaut</translation>
        </message>
        <message>
            <source>MP3 needs either LAME compiled in or ffmpeg on the PATH.</source>
            <translation>MP3 nécessite LAME intégré ou ffmpeg dans le PATH.</translation>
        </message>
        <message>
            <source>Ogg needs either libvorbis compiled in or ffmpeg on the PATH.</source>
            <translation>Ogg nécessite libvorbis intégré ou ffmpeg dans le PATH.</translation>
        </message>
        <message>
            <source>This codec requires ffmpeg on the PATH.</source>
            <translation>Ce codec nécessite ffmpeg dans le PATH.</translation>
        </message>
        <message>
            <source>Opus</source>
            <translation>Opus</translation>
        </message>
        <message>
            <source>This build was compiled without Opus support; recordings are written as WAV.</source>
            <translation>Cette version a été compilée sans prise en charge d’Opus ; les enregistrements sont écrits en WAV.</translation>
        </message>
    </context>
    <context>
        <name>OutputPage</name>
        <message>
            <source>Output</source>
            <translation>Sortie</translation>
        </message>
        <message>
            <source>Folder:</source>
            <translation>Dossier :</translation>
        </message>
        <message>
            <source>Filename template:</source>
            <translation>Modèle de nom de fichier :</translation>
        </message>
        <message>
            <source> minute segments</source>
            <translation> segments de minutes</translation>
        </message>
        <message>
            <source>do not split</source>
            <translation>ne pas découper</translation>
        </message>
        <message>
            <source>Split records into:</source>
            <translation>Découper les enregistrements en :</translation>
        </message>
        <message>
            <source>Align splits to the clock</source>
            <translation>Aligner les découpes sur l’horloge</translation>
        </message>
        <message>
            <source>Auto delete</source>
            <translation>Suppression automatique</translation>
        </message>
        <message>
            <source>Delete records older than</source>
            <translation>Supprimer les enregistrements de plus de</translation>
        </message>
        <message>
            <source> day(s)</source>
            <translation> jour(s)</translation>
        </message>
        <message>
            <source>Select the recordings folder</source>
            <translation>Choisir le dossier des enregistrements</translation>
        </message>
        <message>
            <source>Filename test: %1</source>
            <translation>Nom de fichier d’essai : %1</translation>
        </message>
        <message>
            <source>Filename template</source>
            <translation>Modèle de nom de fichier</translation>
        </message>
        <message>
            <source>&lt;p&gt;Available tokens:&lt;/p&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%y&lt;/b&gt;&lt;/td&gt;&lt;td&gt;year (4 digits)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%m&lt;/b&gt;&lt;/td&gt;&lt;td&gt;month&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%d&lt;/b&gt;&lt;/td&gt;&lt;td&gt;day&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%hh&lt;/b&gt;&lt;/td&gt;&lt;td&gt;hour&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%mm&lt;/b&gt;&lt;/td&gt;&lt;td&gt;minute&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%ss&lt;/b&gt;&lt;/td&gt;&lt;td&gt;second&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%sn&lt;/b&gt;&lt;/td&gt;&lt;td&gt;serial number, incremented automatically for each file&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;The file extension is added automatically.&lt;/p&gt;</source>
            <translation>&lt;p&gt;Balises disponibles :&lt;/p&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%y&lt;/b&gt;&lt;/td&gt;&lt;td&gt;année (4 chiffres)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%m&lt;/b&gt;&lt;/td&gt;&lt;td&gt;mois&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%d&lt;/b&gt;&lt;/td&gt;&lt;td&gt;jour&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%hh&lt;/b&gt;&lt;/td&gt;&lt;td&gt;heure&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%mm&lt;/b&gt;&lt;/td&gt;&lt;td&gt;minute&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%ss&lt;/b&gt;&lt;/td&gt;&lt;td&gt;seconde&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%sn&lt;/b&gt;&lt;/td&gt;&lt;td&gt;numéro de série, incrémenté automatiquement à chaque fichier&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;L’extension du fichier est ajoutée automatiquement.&lt;/p&gt;</translation>
        </message>
    </context>
    <context>
        <name>TriggerPage</name>
        <message>
            <source>External trigger</source>
            <translation>Déclencheur externe</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>Désactivé</translation>
        </message>
        <message>
            <source>Serial contact closure</source>
            <translation>Fermeture de contact série</translation>
        </message>
        <message>
            <source>Serial text command</source>
            <translation>Commande texte série</translation>
        </message>
        <message>
            <source>MIDI note or control change</source>
            <translation>Note MIDI ou changement de contrôle</translation>
        </message>
        <message>
            <source>Trigger:</source>
            <translation>Déclencheur :</translation>
        </message>
        <message>
            <source>(no serial ports found)</source>
            <translation>(aucun port série trouvé)</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Port :</translation>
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
            <translation>Ligne de détection :</translation>
        </message>
        <message>
            <source>Invert (record when open)</source>
            <translation>Inverser (enregistrer contact ouvert)</translation>
        </message>
        <message>
            <source>Baud:</source>
            <translation>Bauds :</translation>
        </message>
        <message>
            <source>Start command:</source>
            <translation>Commande de démarrage :</translation>
        </message>
        <message>
            <source>Stop command:</source>
            <translation>Commande d’arrêt :</translation>
        </message>
        <message>
            <source>(no MIDI inputs found)</source>
            <translation>(aucune entrée MIDI trouvée)</translation>
        </message>
        <message>
            <source>Device:</source>
            <translation>Périphérique :</translation>
        </message>
        <message>
            <source>any</source>
            <translation>tous</translation>
        </message>
        <message>
            <source>Channel:</source>
            <translation>Canal :</translation>
        </message>
        <message>
            <source>Note / CC:</source>
            <translation>Note / CC :</translation>
        </message>
        <message>
            <source> sec</source>
            <translation> s</translation>
        </message>
        <message>
            <source>Keep recording for this long after the trigger releases, so brief gaps between links do not chop the archive into fragments.</source>
            <translation>Continuer d’enregistrer pendant cette durée après le relâchement du déclencheur, pour que de brèves coupures entre les liaisons ne fragmentent pas les archives.</translation>
        </message>
        <message>
            <source>Run-on:</source>
            <translation>Prolongation :</translation>
        </message>
        <message>
            <source>This build was compiled without Qt SerialPort support.</source>
            <translation>Cette version a été compilée sans prise en charge de Qt SerialPort.</translation>
        </message>
        <message>
            <source>This build was compiled without MIDI support.</source>
            <translation>Cette version a été compilée sans prise en charge MIDI.</translation>
        </message>
    </context>
    <context>
        <name>AlertsPage</name>
        <message>
            <source>Alerts</source>
            <translation>Alertes</translation>
        </message>
        <message>
            <source>Send silence notifications</source>
            <translation>Envoyer des alertes de silence</translation>
        </message>
        <message>
            <source>Email address:</source>
            <translation>Adresse e-mail :</translation>
        </message>
        <message>
            <source>Subject:</source>
            <translation>Objet :</translation>
        </message>
        <message>
            <source> sec</source>
            <translation> s</translation>
        </message>
        <message>
            <source>Silence duration:</source>
            <translation>Durée du silence :</translation>
        </message>
        <message>
            <source> dB</source>
            <translation> dB</translation>
        </message>
        <message>
            <source>Threshold:</source>
            <translation>Seuil :</translation>
        </message>
        <message>
            <source>SMTP server:</source>
            <translation>Serveur SMTP :</translation>
        </message>
        <message>
            <source>User name:</source>
            <translation>Nom d’utilisateur :</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Port :</translation>
        </message>
        <message>
            <source>From email:</source>
            <translation>E-mail de l’expéditeur :</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>Mot de passe :</translation>
        </message>
        <message>
            <source>Use TLS</source>
            <translation>Utiliser TLS</translation>
        </message>
        <message>
            <source>&amp;Test</source>
            <translation>&amp;Tester</translation>
        </message>
        <message>
            <source>Test</source>
            <translation>Test</translation>
        </message>
        <message>
            <source>Enter at least an SMTP server and a recipient address.</source>
            <translation>Saisissez au moins un serveur SMTP et une adresse de destinataire.</translation>
        </message>
        <message>
            <source>Test failed</source>
            <translation>Échec du test</translation>
        </message>
        <message>
            <source>Corvelle test message</source>
            <translation>Message de test de Corvelle</translation>
        </message>
        <message>
            <source>This is a test message from Corvelle.</source>
            <translation>Ceci est un message de test de Corvelle.</translation>
        </message>
        <message>
            <source>If you received it, silence notifications are configured correctly.</source>
            <translation>Si vous l’avez reçu, les alertes de silence sont correctement configurées.</translation>
        </message>
    </context>
    <context>
        <name>GeneralPage</name>
        <message>
            <source>Archive playback device</source>
            <translation>Périphérique de lecture des archives</translation>
        </message>
        <message>
            <source>Where the archive browser plays recordings. A loopback recording of the same device records that playback too.</source>
            <translation>Où le navigateur d'archives lit les enregistrements. Un enregistrement en boucle du même périphérique enregistre aussi cette lecture.</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>Par défaut</translation>
        </message>
        <message>
            <source>Updates</source>
            <translation>Mises à jour</translation>
        </message>
        <message>
            <source>Check for updates at startup</source>
            <translation>Rechercher des mises à jour au démarrage</translation>
        </message>
        <message>
            <source>Checks the Penmarrow update service at most once every 20 hours, and whenever you use Help &gt; Check for Updates.</source>
            <translation>Interroge le service de mise à jour de Penmarrow au plus une fois toutes les 20 heures, et chaque fois que vous utilisez Aide &gt; Rechercher des mises à jour.</translation>
        </message>
        <message>
            <source>General</source>
            <translation>Général</translation>
        </message>
        <message>
            <source>Start with the operating system</source>
            <translation>Démarrer avec le système d’exploitation</translation>
        </message>
        <message>
            <source>Ask me each time</source>
            <translation>Me demander à chaque fois</translation>
        </message>
        <message>
            <source>Minimise to the tray</source>
            <translation>Réduire dans la zone de notification</translation>
        </message>
        <message>
            <source>Exit Corvelle</source>
            <translation>Quitter Corvelle</translation>
        </message>
        <message>
            <source>Closing the window:</source>
            <translation>À la fermeture de la fenêtre :</translation>
        </message>
        <message>
            <source>Follow system</source>
            <translation>Suivre le système</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Clair</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Sombre</translation>
        </message>
        <message>
            <source>Appearance:</source>
            <translation>Apparence :</translation>
        </message>
        <message>
            <source>Show button on taskbar</source>
            <translation>Afficher un bouton dans la barre des tâches</translation>
        </message>
        <message>
            <source>Restart the program if it crashes or hangs</source>
            <translation>Redémarrer le programme s’il plante ou se bloque</translation>
        </message>
        <message>
            <source>System language</source>
            <translation>Langue du système</translation>
        </message>
        <message>
            <source>Language:</source>
            <translation>Langue :</translation>
        </message>
    </context>
    <context>
        <name>SmtpClient</name>
        <message>
            <source>SMTP server or recipient address is not configured.</source>
            <translation>Le serveur SMTP ou l’adresse du destinataire n’est pas configuré.</translation>
        </message>
        <message>
            <source>The sender, recipient or subject contains a line break; nothing was sent.</source>
            <translation>L’expéditeur, le destinataire ou l’objet contient un saut de ligne ; rien n’a été envoyé.</translation>
        </message>
        <message>
            <source>Authentication failed: %1</source>
            <translation>Échec de l’authentification : %1</translation>
        </message>
        <message>
            <source>Sending was cancelled by a newer message.</source>
            <translation>L’envoi a été annulé par un message plus récent.</translation>
        </message>
        <message>
            <source>The SMTP server did not respond in time.</source>
            <translation>Le serveur SMTP n’a pas répondu à temps.</translation>
        </message>
        <message>
            <source>Notification sent.</source>
            <translation>Notification envoyée.</translation>
        </message>
        <message>
            <source>The SMTP server sent a reply line that is too long.</source>
            <translation>Le serveur SMTP a envoyé une ligne de réponse trop longue.</translation>
        </message>
        <message>
            <source>The SMTP port must be between 1 and 65535.</source>
            <translation>Le port SMTP doit être compris entre 1 et 65535.</translation>
        </message>
    </context>
    <context>
        <name>StreamCapture</name>
        <message>
            <source>No stream URL has been configured.</source>
            <translation>Aucune URL de flux n’a été configurée.</translation>
        </message>
        <message>
            <source>The stream URL is not valid: %1</source>
            <translation>L’URL du flux n’est pas valide : %1</translation>
        </message>
        <message>
            <source>Stream logging needs ffmpeg, which was not found on this system. Install it or place ffmpeg next to Corvelle.</source>
            <translation>L’enregistrement de flux nécessite ffmpeg, introuvable sur ce système. Installez-le ou placez ffmpeg à côté de Corvelle.</translation>
        </message>
        <message>
            <source>(no stream URL)</source>
            <translation>(aucune URL de flux)</translation>
        </message>
        <message>
            <source>Could not start ffmpeg: %1</source>
            <translation>Impossible de démarrer ffmpeg : %1</translation>
        </message>
        <message>
            <source>Stream connected: %1</source>
            <translation>Flux connecté : %1</translation>
        </message>
        <message>
            <source>Stream decoder exited - reconnecting</source>
            <translation>Le décodeur du flux s’est arrêté – reconnexion</translation>
        </message>
        <message>
            <source>Stream stalled for %1 s - reconnecting</source>
            <translation>Flux bloqué depuis %1 s – reconnexion</translation>
        </message>
        <message>
            <source>The stream ended and reconnection is disabled.</source>
            <translation>Le flux s’est terminé et la reconnexion est désactivée.</translation>
        </message>
        <message>
            <source>Stream decoder exited: %1 - reconnecting</source>
            <translation>Le décodeur du flux s’est arrêté : %1 – reconnexion</translation>
        </message>
    </context>
    <context>
        <name>TriggerController</name>
        <message>
            <source>trigger</source>
            <translation>déclencheur</translation>
        </message>
        <message>
            <source>Trigger on</source>
            <translation>Déclencheur activé</translation>
        </message>
        <message>
            <source>Trigger off</source>
            <translation>Déclencheur désactivé</translation>
        </message>
    </context>
    <context>
        <name>UpdateChecker</name>
        <message>
            <source>The update URL is not valid.</source>
            <translation>L’URL de mise à jour n’est pas valide.</translation>
        </message>
        <message>
            <source>The update server sent a malformed response.</source>
            <translation>Le serveur de mise à jour a envoyé une réponse mal formée.</translation>
        </message>
        <message>
            <source>The update server returned HTTP %1.</source>
            <translation>Le serveur de mise à jour a renvoyé HTTP %1.</translation>
        </message>
    </context>
    <context>
        <name>VfdPanel</name>
        <message>
            <source>ELAPSED</source>
            <translation>ÉCOULÉ</translation>
        </message>
        <message>
            <source>PEAK LEVEL METER</source>
            <translation>CRÊTE-MÈTRE</translation>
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
            <translation>DÉCL</translation>
        </message>
        <message>
            <source>CLIP</source>
            <translation>SAT</translation>
        </message>
        <message>
            <source>NO CODEC</source>
            <translation>AUCUN CODEC</translation>
        </message>
        <message>
            <source>TODAY</source>
            <translation>AUJ.</translation>
        </message>
        <message>
            <source>DISK %1</source>
            <translation>DISQUE %1</translation>
        </message>
    </context>
    <context>
        <name>VorbisEncoder</name>
        <message>
            <source>This build was compiled without Ogg Vorbis support.</source>
            <translation>Cette version a été compilée sans prise en charge d’Ogg Vorbis.</translation>
        </message>
        <message>
            <source>Ogg Vorbis cannot be written at %1 Hz with %2 channels.</source>
            <translation>Impossible d’écrire de l’Ogg Vorbis à %1 Hz avec %2 canaux.</translation>
        </message>
    </context>
    <context>
        <name>LoopbackCapture</name>
        <message>
            <source>(default playback device)</source>
            <translation>(périphérique de lecture par défaut)</translation>
        </message>
        <message>
            <source>The default playback device is now %1.</source>
            <translation>Le périphérique de lecture par défaut est désormais %1.</translation>
        </message>
    </context>
    <context>
        <name>LoopbackWorker</name>
        <message>
            <source>Cannot reach the sound server: %1</source>
            <translation>Le serveur de son est injoignable : %1</translation>
        </message>
        <message>
            <source>No playback device is available for loopback capture.</source>
            <translation>Aucun périphérique de lecture n’est disponible pour la capture en boucle.</translation>
        </message>
        <message>
            <source>The playback device %1 is no longer available.</source>
            <translation>Le périphérique de lecture %1 n’est plus disponible.</translation>
        </message>
        <message>
            <source>Loopback capture ended because the connection to the sound server was lost.</source>
            <translation>La capture en boucle s’est arrêtée car la connexion au serveur de son a été perdue.</translation>
        </message>
        <message>
            <source>Could not activate the audio client: %1</source>
            <translation>Impossible d’activer le client audio : %1</translation>
        </message>
        <message>
            <source>Could not read the device mix format.</source>
            <translation>Impossible de lire le format de mixage du périphérique.</translation>
        </message>
        <message>
            <source>Could not initialise loopback capture: %1</source>
            <translation>Impossible d’initialiser la capture en boucle : %1</translation>
        </message>
        <message>
            <source>Could not obtain the capture service.</source>
            <translation>Impossible d’obtenir le service de capture.</translation>
        </message>
        <message>
            <source>Could not start loopback capture.</source>
            <translation>Impossible de démarrer la capture en boucle.</translation>
        </message>
        <message>
            <source>Loopback capture ended because the playback device is no longer available.</source>
            <translation>La capture en boucle s’est arrêtée car le périphérique de lecture n’est plus disponible.</translation>
        </message>
    </context>
    <context>
        <name>WavEncoder</name>
        <message>
            <source>The WAV file has reached its size limit.</source>
            <translation>Le fichier WAV a atteint sa taille maximale.</translation>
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
            <translation>Corvelle est déjà en cours d’exécution.</translation>
        </message>
        <message>
            <source>Requests to end the program will end it at once: %1</source>
            <translation>Les demandes d’arrêt termineront le programme immédiatement : %1</translation>
        </message>
    </context>
    <context>
        <name>QtInputDeviceStream</name>
        <message>
            <source>The device refused to open</source>
            <translation>Le périphérique a refusé de s’ouvrir</translation>
        </message>
        <message>
            <source>Reading from the device failed</source>
            <translation>La lecture depuis le périphérique a échoué</translation>
        </message>
        <message>
            <source>The device stopped working</source>
            <translation>Le périphérique a cessé de fonctionner</translation>
        </message>
    </context>
    <context>
        <name>OperatorLog</name>
        <message>
            <source>Cannot create the log folder %1.</source>
            <translation>Impossible de créer le dossier du journal %1.</translation>
        </message>
        <message>
            <source>Cannot open the log file %1: %2</source>
            <translation>Impossible d’ouvrir le fichier journal %1 : %2</translation>
        </message>
        <message>
            <source>Cannot start a new log file %1: %2</source>
            <translation>Impossible de commencer un nouveau fichier journal %1 : %2</translation>
        </message>
        <message>
            <source>Cannot write to the log file %1: %2</source>
            <translation>Impossible d’écrire dans le fichier journal %1 : %2</translation>
        </message>
    </context>
    <context>
        <name>InstanceLock</name>
        <message>
            <source>Corvelle cannot start: %1 should be its lock folder, but is not a folder.</source>
            <translation>Corvelle ne peut pas démarrer : %1 devrait être son dossier de verrou, mais ce n’est pas un dossier.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 is a symbolic link.</source>
            <translation>Corvelle ne peut pas démarrer : son dossier de verrou %1 est un lien symbolique.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 belongs to another user.</source>
            <translation>Corvelle ne peut pas démarrer : son dossier de verrou %1 appartient à un autre utilisateur.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 is open to other users (mode %2, it must be 0700).</source>
            <translation>Corvelle ne peut pas démarrer : son dossier de verrou %1 est accessible aux autres utilisateurs (mode %2, il doit être 0700).</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 cannot be made (%2).</source>
            <translation>Corvelle ne peut pas démarrer : son dossier de verrou %1 ne peut pas être créé (%2).</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock file %1 cannot be written.</source>
            <translation>Corvelle ne peut pas démarrer : son fichier de verrou %1 ne peut pas être écrit.</translation>
        </message>
    </context>
    <context>
        <name>Station</name>
        <message>
            <source>Saved %1 (%2)</source>
            <translation>Enregistré %1 (%2)</translation>
        </message>
        <message>
            <source>settings changed</source>
            <translation>paramètres modifiés</translation>
        </message>
        <message>
            <source>exit</source>
            <translation>sortie</translation>
        </message>
        <message>
            <source>No update information is currently published.</source>
            <translation>Aucune information de mise à jour n’est publiée pour le moment.</translation>
        </message>
        <message>
            <source>Update check failed: %1</source>
            <translation>Échec de la recherche de mises à jour : %1</translation>
        </message>
        <message>
            <source>Update available: version %1</source>
            <translation>Mise à jour disponible : version %1</translation>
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
            <translation>Corvelle a détecté un silence sur la source enregistrée.

Heure : %1
Source : %2
Seuil : %3 dB pendant %4 secondes
Fichier en cours : %5
</translation>
        </message>
        <message>
            <source>Silence notification sent</source>
            <translation>Alerte de silence envoyée</translation>
        </message>
        <message>
            <source>Silence notification failed: %1</source>
            <translation>Échec de l’envoi de l’alerte de silence : %1</translation>
        </message>
    </context>
    <context>
        <name>CaptureDiagnostics</name>
        <message>
            <source>--- Capture diagnostics ---</source>
            <translation>--- Diagnostic de capture ---</translation>
        </message>
        <message>
            <source>Source: %1</source>
            <translation>Source : %1</translation>
        </message>
        <message>
            <source>Format: %1 Hz, %2 channel(s)</source>
            <translation>Format : %1 Hz, %2 canal(aux)</translation>
        </message>
        <message>
            <source>Audio buffers: %1 in %2 s (avg %3 bytes = %4 ms), largest gap %5 ms</source>
            <translation>Tampons audio : %1 en %2 s (moy. %3 octets = %4 ms), plus grand écart %5 ms</translation>
        </message>
        <message>
            <source>Audio received: %1 % of real time</source>
            <translation>Son reçu : %1 % du temps réel</translation>
        </message>
        <message>
            <source>Meter updates: %1 (%2 per second), largest gap %3 ms</source>
            <translation>Mises à jour du vumètre : %1 (%2 par seconde), plus grand écart %3 ms</translation>
        </message>
        <message>
            <source>Level range: %1 to %2 dBFS</source>
            <translation>Plage de niveau : %1 à %2 dBFS</translation>
        </message>
        <message>
            <source>Level range: no updates received</source>
            <translation>Plage de niveau : aucune mise à jour reçue</translation>
        </message>
        <message>
            <source>--- end ---</source>
            <translation>--- fin ---</translation>
        </message>
    </context>
    <context>
        <name>CloseDialog</name>
        <message>
            <source>Close Corvelle</source>
            <translation>Fermer Corvelle</translation>
        </message>
        <message>
            <source>&lt;b&gt;What would you like to do?&lt;/b&gt;&lt;p&gt;Corvelle can keep running in the notification area so logging continues, or close completely.&lt;/p&gt;</source>
            <translation>&lt;b&gt;Que souhaitez-vous faire ?&lt;/b&gt;&lt;p&gt;Corvelle peut continuer à fonctionner dans la zone de notification pour que l’enregistrement se poursuive, ou se fermer complètement.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;b&gt;Exit Corvelle?&lt;/b&gt;</source>
            <translation>&lt;b&gt;Quitter Corvelle ?&lt;/b&gt;</translation>
        </message>
        <message>
            <source>&lt;p style='color:#c0392b'&gt;&lt;b&gt;A recording is in progress.&lt;/b&gt; Exiting will stop it.&lt;/p&gt;</source>
            <translation>&lt;p style='color:#c0392b'&gt;&lt;b&gt;Un enregistrement est en cours.&lt;/b&gt; Quitter l’arrêtera.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Remember my choice and stop asking</source>
            <translation>Mémoriser mon choix et ne plus demander</translation>
        </message>
        <message>
            <source>&amp;Minimise to Tray</source>
            <translation>&amp;Réduire dans la zone de notification</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>&amp;Quitter</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Annuler</translation>
        </message>
    </context>
    <context>
        <name>UpdateDialog</name>
        <message>
            <source>Update Available</source>
            <translation>Mise à jour disponible</translation>
        </message>
        <message>
            <source>&lt;h3 style='color:#c0392b'&gt;Important update available&lt;/h3&gt;</source>
            <translation>&lt;h3 style='color:#c0392b'&gt;Mise à jour importante disponible&lt;/h3&gt;</translation>
        </message>
        <message>
            <source>&lt;h3&gt;Update available&lt;/h3&gt;</source>
            <translation>&lt;h3&gt;Mise à jour disponible&lt;/h3&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;&lt;b&gt;Version %1&lt;/b&gt; is available. You are running %2.&lt;/p&gt;</source>
            <translation>&lt;p&gt;La &lt;b&gt;version %1&lt;/b&gt; est disponible. Vous utilisez la %2.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p style='color:gray'&gt;Released %1&lt;/p&gt;</source>
            <translation>&lt;p style='color:gray'&gt;Publiée le %1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;a href="%1"&gt;Full release notes&lt;/a&gt;</source>
            <translation>&lt;a href="%1"&gt;Notes de version complètes&lt;/a&gt;</translation>
        </message>
        <message>
            <source>&amp;Download...</source>
            <translation>&amp;Télécharger...</translation>
        </message>
        <message>
            <source>&amp;Skip This Version</source>
            <translation>&amp;Ignorer cette version</translation>
        </message>
        <message>
            <source>&amp;Later</source>
            <translation>Plus &amp;tard</translation>
        </message>
    </context>
    <context>
        <name>AboutBox</name>
        <message>
            <source>About Corvelle</source>
            <translation>À propos de Corvelle</translation>
        </message>
        <message>
            <source>&lt;p style='margin-top:0'&gt;&lt;b&gt;Version %1&lt;/b&gt;&lt;br&gt;Continuous broadcast logging and archiving, part of the %2 suite.&lt;/p&gt;&lt;p&gt;%3&lt;/p&gt;&lt;p&gt;&lt;a href="%5"&gt;%5&lt;/a&gt;&lt;br&gt;&lt;a href="%4"&gt;%4&lt;/a&gt;&lt;/p&gt;</source>
            <translation>&lt;p style='margin-top:0'&gt;&lt;b&gt;Version %1&lt;/b&gt;&lt;br&gt;Enregistrement et archivage continus de l’antenne, de la suite %2.&lt;/p&gt;&lt;p&gt;%3&lt;/p&gt;&lt;p&gt;&lt;a href="%5"&gt;%5&lt;/a&gt;&lt;br&gt;&lt;a href="%4"&gt;%4&lt;/a&gt;&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Copyright (c) 2026 Penmarrow. Free software under the GNU General Public License, version 3 or later.</source>
            <translation>Copyright (c) 2026 Penmarrow. Logiciel libre sous licence publique générale GNU, version 3 ou ultérieure.</translation>
        </message>
    </context>
    <context>
        <name>FlacEncoder</name>
        <message>
            <source>The FLAC encoder could not be started.</source>
            <translation>Impossible de démarrer l’encodeur FLAC.</translation>
        </message>
        <message>
            <source>FLAC cannot be written at %1 Hz with %2 channels.</source>
            <translation>Impossible d’écrire du FLAC à %1 Hz avec %2 canaux.</translation>
        </message>
        <message>
            <source>The FLAC encoder failed: %1.</source>
            <translation>L’encodeur FLAC a échoué : %1.</translation>
        </message>
        <message>
            <source>This build was compiled without FLAC support.</source>
            <translation>Cette version a été compilée sans prise en charge du FLAC.</translation>
        </message>
    </context>
    <context>
        <name>OpusEncoder</name>
        <message>
            <source>This build was compiled without Opus support.</source>
            <translation>Cette version a été compilée sans prise en charge d’Opus.</translation>
        </message>
        <message>
            <source>Opus cannot be written at %1 Hz with %2 channels.</source>
            <translation>Impossible d’écrire de l’Opus à %1 Hz avec %2 canaux.</translation>
        </message>
        <message>
            <source>The Opus encoder failed.</source>
            <translation>L’encodeur Opus a échoué.</translation>
        </message>
    </context>
    <context>
        <name>WebTexts</name>
        <message>
            <source>Status</source>
            <translation>État</translation>
        </message>
        <message>
            <source>Archive</source>
            <translation>Archives</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>Se déconnecter</translation>
        </message>
        <message>
            <source>Main menu</source>
            <translation>Menu principal</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>Se connecter</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Mot de passe</translation>
        </message>
        <message>
            <source>Wrong password.</source>
            <translation>Mot de passe incorrect.</translation>
        </message>
        <message>
            <source>Too many failed attempts. Wait a minute, then try again.</source>
            <translation>Trop de tentatives échouées. Patientez une minute, puis réessayez.</translation>
        </message>
        <message>
            <source>No password is set, so nobody can sign in and the web interface answers on this computer only.</source>
            <translation>Aucun mot de passe n’est défini : personne ne peut se connecter et l’interface web ne répond que sur cet ordinateur.</translation>
        </message>
        <message>
            <source>To set one, run "corvelled --set-web-password", or open the web interface page of Corvelle's settings.</source>
            <translation>Pour en définir un, exécutez « corvelled --set-web-password » ou ouvrez la page de l’interface web dans les réglages de Corvelle.</translation>
        </message>
        <message>
            <source>You are signed out.</source>
            <translation>Vous êtes déconnecté.</translation>
        </message>
        <message>
            <source>Your session has ended. Please sign in again.</source>
            <translation>Votre session a pris fin. Veuillez vous reconnecter.</translation>
        </message>
        <message>
            <source>No connection to the recorder; retrying…</source>
            <translation>Pas de connexion avec l’enregistreur ; nouvelle tentative…</translation>
        </message>
        <message>
            <source>The request failed: %1</source>
            <translation>La requête a échoué : %1</translation>
        </message>
        <message>
            <source>Version %1</source>
            <translation>Version %1</translation>
        </message>
        <message>
            <source>Recording</source>
            <translation>Enregistrement</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>En attente</translation>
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
            <translation>Écoulé</translation>
        </message>
        <message>
            <source>Current file</source>
            <translation>Fichier en cours</translation>
        </message>
        <message>
            <source>None</source>
            <translation>Aucun</translation>
        </message>
        <message>
            <source>Disk time left</source>
            <translation>Durée restante sur le disque</translation>
        </message>
        <message>
            <source>Unknown</source>
            <translation>Inconnue</translation>
        </message>
        <message>
            <source>%1 h %2 min</source>
            <translation>%1 h %2 min</translation>
        </message>
        <message>
            <source>%1 d %2 h</source>
            <translation>%1 j %2 h</translation>
        </message>
        <message>
            <source>Playback loopback</source>
            <translation>Boucle de lecture</translation>
        </message>
        <message>
            <source>Input device</source>
            <translation>Périphérique d’entrée</translation>
        </message>
        <message>
            <source>Internet stream</source>
            <translation>Flux Internet</translation>
        </message>
        <message>
            <source>Indicators</source>
            <translation>Voyants</translation>
        </message>
        <message>
            <source>Silence</source>
            <translation>Silence</translation>
        </message>
        <message>
            <source>Overload</source>
            <translation>Saturation</translation>
        </message>
        <message>
            <source>Trigger</source>
            <translation>Déclencheur</translation>
        </message>
        <message>
            <source>Levels</source>
            <translation>Niveaux</translation>
        </message>
        <message>
            <source>L</source>
            <translation>G</translation>
        </message>
        <message>
            <source>R</source>
            <translation>D</translation>
        </message>
        <message>
            <source>Today's schedule</source>
            <translation>Programme du jour</translation>
        </message>
        <message>
            <source>Nothing is scheduled today.</source>
            <translation>Rien n’est programmé aujourd’hui.</translation>
        </message>
        <message>
            <source>Log</source>
            <translation>Journal</translation>
        </message>
        <message>
            <source>The log is empty.</source>
            <translation>Le journal est vide.</translation>
        </message>
        <message>
            <source>Control</source>
            <translation>Commande</translation>
        </message>
        <message>
            <source>Start recording</source>
            <translation>Démarrer l’enregistrement</translation>
        </message>
        <message>
            <source>Stop recording</source>
            <translation>Arrêter l’enregistrement</translation>
        </message>
        <message>
            <source>Automatic mode</source>
            <translation>Mode automatique</translation>
        </message>
        <message>
            <source>In automatic mode the schedule and the trigger start and stop the recording.</source>
            <translation>En mode automatique, le programme et le déclencheur démarrent et arrêtent l’enregistrement.</translation>
        </message>
        <message>
            <source>Previous month</source>
            <translation>Mois précédent</translation>
        </message>
        <message>
            <source>Next month</source>
            <translation>Mois suivant</translation>
        </message>
        <message>
            <source>There are no recordings yet.</source>
            <translation>Il n’y a encore aucun enregistrement.</translation>
        </message>
        <message>
            <source>%1 recorded</source>
            <translation>%1 enregistré</translation>
        </message>
        <message>
            <source>Nothing was recorded on this day.</source>
            <translation>Rien n’a été enregistré ce jour-là.</translation>
        </message>
        <message>
            <source>Timeline</source>
            <translation>Frise chronologique</translation>
        </message>
        <message>
            <source>Click the timeline to play from that moment.</source>
            <translation>Cliquez sur la frise pour écouter à partir de cet instant.</translation>
        </message>
        <message>
            <source>Play from</source>
            <translation>Écouter à partir de</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Écouter</translation>
        </message>
        <message>
            <source>Nothing was recorded at %1.</source>
            <translation>Rien n’a été enregistré à %1.</translation>
        </message>
        <message>
            <source>%1 from %2</source>
            <translation>%1 à partir de %2</translation>
        </message>
        <message>
            <source>Recorded</source>
            <translation>Enregistré</translation>
        </message>
        <message>
            <source>Not recorded</source>
            <translation>Non enregistré</translation>
        </message>
        <message>
            <source>Files</source>
            <translation>Fichiers</translation>
        </message>
        <message>
            <source>File</source>
            <translation>Fichier</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>Heure</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>Durée</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>Taille</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>Télécharger</translation>
        </message>
        <message>
            <source>%1 MB</source>
            <translation>%1 Mo</translation>
        </message>
        <message>
            <source>%1 kB</source>
            <translation>%1 ko</translation>
        </message>
        <message>
            <source>The recording could not be played.</source>
            <translation>L’enregistrement n’a pas pu être lu.</translation>
        </message>
        <message>
            <source>Stream out (silence)</source>
            <translation>Flux coupé (silence)</translation>
        </message>
        <message>
            <source>Integrated loudness %1 LUFS</source>
            <translation>Sonie intégrée %1 LUFS</translation>
        </message>
        <message>
            <source>Loudness</source>
            <translation>Sonie</translation>
        </message>
        <message>
            <source>Silence %1–%2</source>
            <translation>Silence %1–%2</translation>
        </message>
        <message>
            <source>Overload %1–%2</source>
            <translation>Saturation %1–%2</translation>
        </message>
        <message>
            <source>Verify archive</source>
            <translation>Vérifier les archives</translation>
        </message>
        <message>
            <source>Checking file %1 of %2…</source>
            <translation>Vérification du fichier %1 sur %2…</translation>
        </message>
        <message>
            <source>Changed since it was written: %1</source>
            <translation>Modifié depuis son écriture : %1</translation>
        </message>
        <message>
            <source>Missing: %1</source>
            <translation>Manquant : %1</translation>
        </message>
        <message>
            <source>Not in the catalogue: %1</source>
            <translation>Absent du catalogue : %1</translation>
        </message>
        <message>
            <source>Unreadable: %1</source>
            <translation>Illisible : %1</translation>
        </message>
        <message>
            <source>Clip from</source>
            <translation>Extrait de</translation>
        </message>
        <message>
            <source>to</source>
            <translation>à</translation>
        </message>
        <message>
            <source>As recorded</source>
            <translation>Comme enregistré</translation>
        </message>
        <message>
            <source>Export clip</source>
            <translation>Exporter l'extrait</translation>
        </message>
        <message>
            <source>Ready:</source>
            <translation>Prêt :</translation>
        </message>
        <message>
            <source>Manifest</source>
            <translation>Manifeste</translation>
        </message>
        <message>
            <source>The export failed: %1</source>
            <translation>L'export a échoué : %1</translation>
        </message>
    </context>
    <context>
        <name>WebPage</name>
        <message>
            <source>Web interface</source>
            <translation>Interface web</translation>
        </message>
        <message>
            <source>Watch and control the station from a browser</source>
            <translation>Surveiller et piloter la station depuis un navigateur</translation>
        </message>
        <message>
            <source>127.0.0.1 answers this computer only; 0.0.0.0 answers on every network this computer is on.</source>
            <translation>127.0.0.1 ne répond qu'à cet ordinateur ; 0.0.0.0 répond sur tous les réseaux où se trouve cet ordinateur.</translation>
        </message>
        <message>
            <source>Address:</source>
            <translation>Adresse :</translation>
        </message>
        <message>
            <source>any free port</source>
            <translation>n'importe quel port libre</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Port :</translation>
        </message>
        <message>
            <source>HTTPS certificate:</source>
            <translation>Certificat HTTPS :</translation>
        </message>
        <message>
            <source>Select the certificate file</source>
            <translation>Choisir le fichier du certificat</translation>
        </message>
        <message>
            <source>HTTPS key:</source>
            <translation>Clé HTTPS :</translation>
        </message>
        <message>
            <source>Select the key file</source>
            <translation>Choisir le fichier de la clé</translation>
        </message>
        <message>
            <source>Without both a certificate and a key, the password and the pages travel unencrypted over the network.</source>
            <translation>Sans certificat et clé, le mot de passe et les pages circulent en clair sur le réseau.</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Mot de passe</translation>
        </message>
        <message>
            <source>Set password...</source>
            <translation>Définir le mot de passe...</translation>
        </message>
        <message>
            <source>Remove password</source>
            <translation>Supprimer le mot de passe</translation>
        </message>
        <message>
            <source>A password is set.</source>
            <translation>Un mot de passe est défini.</translation>
        </message>
        <message>
            <source>No password is set: the web interface answers on this computer only (127.0.0.1).</source>
            <translation>Aucun mot de passe n'est défini : l'interface web ne répond que sur cet ordinateur (127.0.0.1).</translation>
        </message>
        <message>
            <source>PEM files (*.pem *.crt *.key);;All files (*)</source>
            <translation>Fichiers PEM (*.pem *.crt *.key);;Tous les fichiers (*)</translation>
        </message>
    </context>
    <context>
        <name>WebPasswordDialog</name>
        <message>
            <source>Web interface password</source>
            <translation>Mot de passe de l'interface web</translation>
        </message>
        <message>
            <source>New password:</source>
            <translation>Nouveau mot de passe :</translation>
        </message>
        <message>
            <source>Repeat:</source>
            <translation>Répéter :</translation>
        </message>
        <message>
            <source>The two entries differ.</source>
            <translation>Les deux saisies diffèrent.</translation>
        </message>
    </context>
    <context>
        <name>CoverageLedger</name>
        <message>
            <source>Clock set forward by %1</source>
            <translation>Horloge avancée de %1</translation>
        </message>
        <message>
            <source>Recorded</source>
            <translation>Enregistré</translation>
        </message>
        <message>
            <source>No record</source>
            <translation>Aucune trace</translation>
        </message>
        <message>
            <source>Stopped by the schedule</source>
            <translation>Arrêté par le planning</translation>
        </message>
        <message>
            <source>Stopped by a trigger</source>
            <translation>Arrêté par un déclencheur</translation>
        </message>
        <message>
            <source>Stopped by the operator</source>
            <translation>Arrêté par l’opérateur</translation>
        </message>
        <message>
            <source>The program was closed</source>
            <translation>Le programme était fermé</translation>
        </message>
        <message>
            <source>Not recording</source>
            <translation>Pas d’enregistrement</translation>
        </message>
        <message>
            <source>Capture error</source>
            <translation>Erreur de capture</translation>
        </message>
        <message>
            <source>Encoder error</source>
            <translation>Erreur de l’encodeur</translation>
        </message>
        <message>
            <source>The program was not running</source>
            <translation>Le programme ne tournait pas</translation>
        </message>
        <message>
            <source>Clock change</source>
            <translation>Changement d’heure</translation>
        </message>
        <message>
            <source>recorded in %1</source>
            <translation>enregistré dans %1</translation>
        </message>
        <message>
            <source>stream out, silence recorded in %1</source>
            <translation>flux coupé, silence enregistré dans %1</translation>
        </message>
    </context>
    <context>
        <name>ArchiveVerifier</name>
        <message numerus="yes">
            <source>Archive check: %n file(s) verified</source>
            <translation>
                <numerusform>Vérification des archives : %n fichier vérifié</numerusform>
                <numerusform>Vérification des archives : %n fichiers vérifiés</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n changed</source>
            <translation>
                <numerusform>%n modifié</numerusform>
                <numerusform>%n modifiés</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n missing</source>
            <translation>
                <numerusform>%n manquant</numerusform>
                <numerusform>%n manquants</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n not in the catalogue</source>
            <translation>
                <numerusform>%n absent du catalogue</numerusform>
                <numerusform>%n absents du catalogue</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n unreadable</source>
            <translation>
                <numerusform>%n illisible</numerusform>
                <numerusform>%n illisibles</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n not yet hashed</source>
            <translation>
                <numerusform>%n encore sans empreinte</numerusform>
                <numerusform>%n encore sans empreinte</numerusform>
            </translation>
        </message>
        <message>
            <source>cancelled</source>
            <translation>annulée</translation>
        </message>
        <message>
            <source>all unaltered</source>
            <translation>tous intacts</translation>
        </message>
    </context>
    <context>
        <name>WebInterface</name>
        <message>
            <source>Web interface stopped.</source>
            <translation>Interface web arrêtée.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on %1: not an address.</source>
            <translation>L'interface web ne peut pas écouter sur %1 : ce n'est pas une adresse.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on port %1.</source>
            <translation>L'interface web ne peut pas écouter sur le port %1.</translation>
        </message>
        <message>
            <source>The web interface needs both a certificate and a key for HTTPS; only one is set.</source>
            <translation>L'interface web a besoin d'un certificat et d'une clé pour HTTPS ; un seul des deux est indiqué.</translation>
        </message>
        <message>
            <source>The web interface cannot use its certificate %1 and key %2: they cannot be read.</source>
            <translation>L'interface web ne peut pas utiliser son certificat %1 et sa clé %2 : ils sont illisibles.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on %1 port %2: %3</source>
            <translation>L'interface web ne peut pas écouter sur %1, port %2 : %3</translation>
        </message>
        <message>
            <source>Web interface at %1</source>
            <translation>Interface web à l'adresse %1</translation>
        </message>
        <message>
            <source>No web interface password is set: it listens on 127.0.0.1 only and serves only its sign-in page.</source>
            <translation>Aucun mot de passe n'est défini pour l'interface web : elle n'écoute que sur 127.0.0.1 et ne sert que sa page de connexion.</translation>
        </message>
        <message>
            <source>The web interface is reachable from the network without HTTPS: the password and the recordings cross it unencrypted.</source>
            <translation>L'interface web est accessible depuis le réseau sans HTTPS : le mot de passe et les enregistrements y circulent en clair.</translation>
        </message>
        <message>
            <source>web interface</source>
            <translation>interface web</translation>
        </message>
        <message>
            <source>Verifying the archive in %1 (web interface)...</source>
            <translation>Vérification des archives dans %1 (interface web)...</translation>
        </message>
        <message>
            <source>Clip exported for the web interface: %1</source>
            <translation>Extrait exporté pour l'interface web : %1</translation>
        </message>
        <message>
            <source>Clip export failed: %1</source>
            <translation>Échec de l'export de l'extrait : %1</translation>
        </message>
    </context>
    <context>
        <name>Daemon</name>
        <message>
            <source>Corvelle service started</source>
            <translation>Service Corvelle démarré</translation>
        </message>
        <message>
            <source>Corvelle service started (settings %1)</source>
            <translation>Service Corvelle démarré (paramètres %1)</translation>
        </message>
        <message>
            <source>Settings reloaded</source>
            <translation>Paramètres rechargés</translation>
        </message>
        <message>
            <source>Exit requested (%1)</source>
            <translation>Sortie demandée (%1)</translation>
        </message>
        <message>
            <source>Stopping</source>
            <translation>Arrêt en cours</translation>
        </message>
        <message>
            <source>The web interface cannot start: %1</source>
            <translation>L’interface web ne peut pas démarrer : %1</translation>
        </message>
        <message>
            <source>Idle (automatic mode)</source>
            <translation>En attente (mode automatique)</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>En attente</translation>
        </message>
        <message>
            <source>Recording, waiting for the source</source>
            <translation>Enregistrement, en attente de la source</translation>
        </message>
        <message>
            <source>Recording %1</source>
            <translation>Enregistrement %1</translation>
        </message>
        <message>
            <source>The station records again; the service watchdog is fed again</source>
            <translation>La station enregistre de nouveau ; le chien de garde du service est de nouveau alimenté</translation>
        </message>
        <message>
            <source>No audio from the source for %1 s; the service watchdog is no longer fed</source>
            <translation>Aucun son de la source depuis %1 s ; le chien de garde du service n’est plus alimenté</translation>
        </message>
        <message>
            <source>No audio from the source</source>
            <translation>Aucun son de la source</translation>
        </message>
        <message>
            <source>The recording's file has not grown for %1 s; the service watchdog is no longer fed</source>
            <translation>Le fichier de l’enregistrement n’a pas grandi depuis %1 s ; le chien de garde du service n’est plus alimenté</translation>
        </message>
        <message>
            <source>The recording's file does not grow</source>
            <translation>Le fichier de l’enregistrement ne grandit pas</translation>
        </message>
    </context>
    <context>
        <name>corvelled</name>
        <message>
            <source>New web password: </source>
            <translation>Nouveau mot de passe web : </translation>
        </message>
        <message>
            <source>No password given: the web password is unchanged.</source>
            <translation>Aucun mot de passe indiqué : le mot de passe web reste inchangé.</translation>
        </message>
        <message>
            <source>The web password could not be stored in %1.</source>
            <translation>Le mot de passe web n’a pas pu être enregistré dans %1.</translation>
        </message>
        <message>
            <source>The web password is set in %1. A running corvelled takes it on SIGHUP (systemctl reload).</source>
            <translation>Le mot de passe web est défini dans %1. Un corvelled en cours d’exécution le prend en compte sur SIGHUP (systemctl reload).</translation>
        </message>
        <message>
            <source>Corvelle is already running with the settings %1.</source>
            <translation>Corvelle est déjà en cours d’exécution avec les paramètres %1.</translation>
        </message>
        <message>
            <source>No such folder: %1</source>
            <translation>Dossier introuvable : %1</translation>
        </message>
        <message>
            <source>Checking %1 of %2 files (%3 of %4)</source>
            <translation>Vérification de %1 fichiers sur %2 (%3 sur %4)</translation>
        </message>
        <message>
            <source>changed: %1</source>
            <translation>modifié : %1</translation>
        </message>
        <message>
            <source>missing: %1</source>
            <translation>manquant : %1</translation>
        </message>
        <message>
            <source>not in the catalogue: %1</source>
            <translation>absent du catalogue : %1</translation>
        </message>
        <message>
            <source>unreadable: %1</source>
            <translation>illisible : %1</translation>
        </message>
        <message>
            <source>not yet hashed: %1</source>
            <translation>pas encore d'empreinte : %1</translation>
        </message>
        <message>
            <source>Exporting: %1 %</source>
            <translation>Exportation : %1 %</translation>
        </message>
        <message>
            <source>Clip written: %1 (SHA-256 %2); manifest: %3 and %4</source>
            <translation>Extrait écrit : %1 (SHA-256 %2) ; manifeste : %3 et %4</translation>
        </message>
    </context>
    <context>
        <name>ClipExporter</name>
        <message>
            <source>ffmpeg gave nothing for %1 seconds.</source>
            <translation>ffmpeg n’a rien fourni pendant %1 secondes.</translation>
        </message>
        <message>
            <source>ffmpeg exited with code %1.</source>
            <translation>ffmpeg s’est terminé avec le code %1.</translation>
        </message>
        <message>
            <source>The end must be after the start.</source>
            <translation>La fin doit être après le début.</translation>
        </message>
        <message>
            <source>The name %1 says no format: give it an extension such as .wav, .flac or .mp3.</source>
            <translation>Le nom %1 n’indique aucun format : donnez-lui une extension comme .wav, .flac ou .mp3.</translation>
        </message>
        <message>
            <source>ffmpeg was not found; the export needs it to read the recordings.</source>
            <translation>ffmpeg est introuvable ; l’export en a besoin pour lire les enregistrements.</translation>
        </message>
        <message>
            <source>%1 already exists.</source>
            <translation>%1 existe déjà.</translation>
        </message>
        <message>
            <source>The start of the recording %1 is unknown.</source>
            <translation>Le début de l’enregistrement %1 est inconnu.</translation>
        </message>
        <message>
            <source>Nothing was recorded from %1 to %2.</source>
            <translation>Rien n’a été enregistré de %1 à %2.</translation>
        </message>
        <message>
            <source>The recording %1 is missing.</source>
            <translation>L’enregistrement %1 est manquant.</translation>
        </message>
        <message>
            <source>Cannot read the format of %1.</source>
            <translation>Impossible de lire le format de %1.</translation>
        </message>
        <message>
            <source>The clip is too long for a WAV file; choose FLAC or another format.</source>
            <translation>L’extrait est trop long pour un fichier WAV ; choisissez FLAC ou un autre format.</translation>
        </message>
        <message>
            <source>Cannot write %1: %2</source>
            <translation>Impossible d’écrire %1 : %2</translation>
        </message>
        <message>
            <source>The export was cancelled.</source>
            <translation>L’export a été annulé.</translation>
        </message>
        <message>
            <source>Cannot read %1: %2</source>
            <translation>Impossible de lire %1 : %2</translation>
        </message>
        <message>
            <source>A recording has changed since it was catalogued (its SHA-256 differs): %1</source>
            <translation>Un enregistrement a changé depuis son catalogage (son SHA-256 diffère) : %1</translation>
        </message>
        <message>
            <source>%1 has changed since it was catalogued and was used all the same.</source>
            <translation>%1 a changé depuis son catalogage et a été utilisé malgré tout.</translation>
        </message>
        <message>
            <source>%1 was converted from %2 Hz and %3 channels.</source>
            <translation>%1 a été converti depuis %2 Hz et %3 canaux.</translation>
        </message>
        <message>
            <source>Cannot write the clip: %1</source>
            <translation>Impossible d’écrire l’extrait : %1</translation>
        </message>
        <message>
            <source>Cannot decode %1: %2</source>
            <translation>Impossible de décoder %1 : %2</translation>
        </message>
        <message>
            <source>%1 holds less than the ledger says: %2 frames of silence stand in for the rest.</source>
            <translation>%1 contient moins que ce qu’indique le journal : %2 trames de silence remplacent le reste.</translation>
        </message>
        <message>
            <source>Clip of %1</source>
            <translation>Extrait de %1</translation>
        </message>
        <message>
            <source>From %1 (UTC %2)</source>
            <translation>De %1 (UTC %2)</translation>
        </message>
        <message>
            <source>To %1 (UTC %2)</source>
            <translation>À %1 (UTC %2)</translation>
        </message>
        <message>
            <source>Exported %1 by Corvelle %2</source>
            <translation>Exporté le %1 par Corvelle %2</translation>
        </message>
        <message>
            <source>File: %1</source>
            <translation>Fichier : %1</translation>
        </message>
        <message>
            <source>Format: %1, %2 Hz, %3 channels, %4 frames</source>
            <translation>Format : %1, %2 Hz, %3 canaux, %4 trames</translation>
        </message>
        <message>
            <source>SHA-256: %1</source>
            <translation>SHA-256 : %1</translation>
        </message>
        <message>
            <source>Sources:</source>
            <translation>Sources :</translation>
        </message>
        <message>
            <source>SHA-256: %1 (computed for this export)</source>
            <translation>SHA-256 : %1 (calculé pour cet export)</translation>
        </message>
        <message>
            <source>SHA-256: %1 (as catalogued)</source>
            <translation>SHA-256 : %1 (tel que catalogué)</translation>
        </message>
        <message>
            <source>Changed since it was catalogued; the catalogue says %1</source>
            <translation>Modifié depuis son catalogage ; le catalogue indique %1</translation>
        </message>
        <message>
            <source>%1 – %2: %3 frames from frame %4 of the file (%5 s in), at frame %6 of the clip</source>
            <translation>%1 – %2 : %3 trames depuis la trame %4 du fichier (à %5 s), à la trame %6 de l’extrait</translation>
        </message>
        <message>
            <source>Gaps, silence in the clip:</source>
            <translation>Lacunes, silence dans l’extrait :</translation>
        </message>
        <message>
            <source>None</source>
            <translation>Aucune</translation>
        </message>
        <message>
            <source>%1 – %2: %3 (%4 frames from frame %5 of the clip)</source>
            <translation>%1 – %2 : %3 (%4 trames depuis la trame %5 de l’extrait)</translation>
        </message>
        <message>
            <source>Warnings:</source>
            <translation>Avertissements :</translation>
        </message>
    </context>
    <context>
        <name>DayTimelineWidget</name>
        <message>
            <source>Recorded</source>
            <translation>Enregistré</translation>
        </message>
        <message>
            <source>Stream out (silence)</source>
            <translation>Flux coupé (silence)</translation>
        </message>
        <message>
            <source>Schedule</source>
            <translation>Programmation</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>Arrêté</translation>
        </message>
        <message>
            <source>Not recording</source>
            <translation>Pas d'enregistrement</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Erreur</translation>
        </message>
        <message>
            <source>Program not running</source>
            <translation>Programme arrêté</translation>
        </message>
        <message>
            <source>Clock set forward</source>
            <translation>Horloge avancée</translation>
        </message>
        <message>
            <source>No record</source>
            <translation>Aucune trace</translation>
        </message>
        <message>
            <source>%1 (%2 to %3)</source>
            <translation>%1 (de %2 à %3)</translation>
        </message>
        <message>
            <source>Integrated loudness: %1 LUFS</source>
            <translation>Sonie intégrée : %1 LUFS</translation>
        </message>
        <message>
            <source>Silence %1 to %2</source>
            <translation>Silence de %1 à %2</translation>
        </message>
        <message>
            <source>Overload %1 to %2</source>
            <translation>Saturation de %1 à %2</translation>
        </message>
        <message>
            <source>Loudness</source>
            <translation>Sonie</translation>
        </message>
        <message>
            <source>Silence</source>
            <translation>Silence</translation>
        </message>
        <message>
            <source>Overload</source>
            <translation>Saturation</translation>
        </message>
    </context>
</TS>
