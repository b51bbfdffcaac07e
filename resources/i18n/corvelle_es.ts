<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
    <context>
        <name>AppSettings</name>
        <message>
            <source>No credential store is reachable: the SMTP password stays scrambled in the settings file, which only you can read.</source>
            <translation>No se puede acceder a ningún almacén de credenciales: la contraseña SMTP sigue ofuscada en el archivo de ajustes, que solo usted puede leer.</translation>
        </message>
        <message>
            <source>No credential store is reachable: the SMTP password could not be read.</source>
            <translation>No se puede acceder a ningún almacén de credenciales: no se pudo leer la contraseña SMTP.</translation>
        </message>
    </context>
    <context>
        <name>ArchiveDialog</name>
        <message>
            <source>Archive</source>
            <translation>Archivo</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Reproducir</translation>
        </message>
        <message>
            <source>Pause</source>
            <translation>Pausa</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Detener</translation>
        </message>
        <message>
            <source>Find by time</source>
            <translation>Buscar por hora</translation>
        </message>
        <message>
            <source>Custom range</source>
            <translation>Intervalo personalizado</translation>
        </message>
        <message>
            <source>Last hour</source>
            <translation>Última hora</translation>
        </message>
        <message>
            <source>Last 6 hours</source>
            <translation>Últimas 6 horas</translation>
        </message>
        <message>
            <source>Today</source>
            <translation>Hoy</translation>
        </message>
        <message>
            <source>Yesterday</source>
            <translation>Ayer</translation>
        </message>
        <message>
            <source>Last 7 days</source>
            <translation>Últimos 7 días</translation>
        </message>
        <message>
            <source>&amp;Show matches</source>
            <translation>&amp;Mostrar coincidencias</translation>
        </message>
        <message>
            <source>Show &amp;all</source>
            <translation>Mostrar &amp;todo</translation>
        </message>
        <message>
            <source>&amp;Play from start time</source>
            <translation>&amp;Reproducir desde la hora de inicio</translation>
        </message>
        <message>
            <source>Finds the recording covering the From time and starts playback at exactly that moment.</source>
            <translation>Busca la grabación que contiene la hora Desde y empieza a reproducirla exactamente en ese momento.</translation>
        </message>
        <message>
            <source>From:</source>
            <translation>Desde:</translation>
        </message>
        <message>
            <source>To:</source>
            <translation>Hasta:</translation>
        </message>
        <message>
            <source>Nothing was recorded between %1 and %2.</source>
            <translation>No se grabó nada entre %1 y %2.</translation>
        </message>
        <message>
            <source>No recording covers %1.

Either nothing was being logged then, or the recording has already been deleted by the retention policy.</source>
            <translation>Ninguna grabación contiene %1.

O no se estaba grabando en ese momento, o la grabación ya se eliminó por el período de conservación.</translation>
        </message>
        <message>
            <source>The file no longer exists:
%1</source>
            <translation>El archivo ya no existe:
%1</translation>
        </message>
        <message>
            <source>&amp;Play</source>
            <translation>&amp;Reproducir</translation>
        </message>
        <message>
            <source>Show in &amp;folder</source>
            <translation>Mostrar en la &amp;carpeta</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Eliminar</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Eliminar</translation>
        </message>
        <message numerus="yes">
            <source>Delete %n selected recording(s) from disk?</source>
            <translation>
                <numerusform>¿Eliminar del disco %n grabación seleccionada?</numerusform>
                <numerusform>¿Eliminar del disco %n grabaciones seleccionadas?</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n recording(s)</source>
            <translation>
                <numerusform>%n grabación</numerusform>
                <numerusform>%n grabaciones</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1 of %n recording(s)</source>
            <translation>
                <numerusform>%1 de %n grabación</numerusform>
                <numerusform>%1 de %n grabaciones</numerusform>
            </translation>
        </message>
        <message>
            <source>Playback goes to the device being recorded: what you play will be in the recording.</source>
            <translation>La reproducción va al dispositivo que se está grabando: lo que reproduzca quedará en la grabación.</translation>
        </message>
        <message>
            <source>Archive playback goes to the device being recorded: what is played is in the recording.</source>
            <translation>La reproducción del archivo va al dispositivo que se está grabando: lo reproducido queda en la grabación.</translation>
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
            <translation>Día</translation>
        </message>
        <message>
            <source>ddd d MMM yyyy</source>
            <translation>ddd d MMM yyyy</translation>
        </message>
        <message>
            <source>&amp;Verify archive</source>
            <translation>&amp;Verificar archivo</translation>
        </message>
        <message>
            <source>Reads every recording again and compares it with the hash taken when it was written.</source>
            <translation>Vuelve a leer cada grabación y la compara con el hash tomado al escribirla.</translation>
        </message>
        <message>
            <source>&amp;Export clip...</source>
            <translation>&amp;Exportar fragmento...</translation>
        </message>
        <message>
            <source>Cuts a stretch of the archive into one file, with a manifest of its sources and gaps.</source>
            <translation>Corta un tramo del archivo en un solo fichero, con un manifiesto de sus fuentes y huecos.</translation>
        </message>
        <message>
            <source>Verifying the archive in %1...</source>
            <translation>Verificando el archivo en %1...</translation>
        </message>
        <message>
            <source>Changed since they were written:</source>
            <translation>Modificados desde que se escribieron:</translation>
        </message>
        <message>
            <source>Missing:</source>
            <translation>Ausentes:</translation>
        </message>
        <message>
            <source>Not in the catalogue:</source>
            <translation>Fuera del catálogo:</translation>
        </message>
        <message>
            <source>Unreadable:</source>
            <translation>Ilegibles:</translation>
        </message>
        <message>
            <source>Hashed now for the first time:</source>
            <translation>Con hash calculado ahora por primera vez:</translation>
        </message>
        <message>
            <source>Verify archive</source>
            <translation>Verificar archivo</translation>
        </message>
        <message>
            <source>Export clip</source>
            <translation>Exportar fragmento</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Examinar...</translation>
        </message>
        <message>
            <source>File:</source>
            <translation>Fichero:</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Exportar</translation>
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
            <translation>Como se grabó (*.%1)</translation>
        </message>
        <message>
            <source>%1 exists. Replace it?</source>
            <translation>%1 ya existe. ¿Reemplazarlo?</translation>
        </message>
        <message>
            <source>Exporting the clip...</source>
            <translation>Exportando el fragmento...</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>The clip is in %1.
Its manifest is %2 (and %3 to read).</source>
            <translation>El fragmento está en %1.
Su manifiesto es %2 (y %3 para leer).</translation>
        </message>
        <message>
            <source>Clip exported: %1</source>
            <translation>Fragmento exportado: %1</translation>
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
            <translation>Fecha</translation>
        </message>
        <message>
            <source>Started</source>
            <translation>Inicio</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>Fin</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>Duración</translation>
        </message>
        <message>
            <source>File</source>
            <translation>Archivo</translation>
        </message>
        <message>
            <source>Path</source>
            <translation>Ruta</translation>
        </message>
    </context>
    <context>
        <name>FfmpegEncoder</name>
        <message>
            <source>ffmpeg was not found on this system.</source>
            <translation>No se encontró ffmpeg en este sistema.</translation>
        </message>
        <message>
            <source>ffmpeg could not be started: %1</source>
            <translation>No se pudo iniciar ffmpeg: %1</translation>
        </message>
        <message>
            <source>ffmpeg has stopped unexpectedly.</source>
            <translation>ffmpeg se detuvo de forma inesperada.</translation>
        </message>
        <message>
            <source>The encoder has stopped taking audio.</source>
            <translation>El codificador ha dejado de aceptar audio.</translation>
        </message>
        <message>
            <source>ffmpeg has stopped unexpectedly: %1</source>
            <translation>ffmpeg se detuvo de forma inesperada: %1</translation>
        </message>
    </context>
    <context>
        <name>Housekeeper</name>
        <message numerus="yes">
            <source>Deleted %n old recording(s)</source>
            <translation>
                <numerusform>Se eliminó %n grabación antigua</numerusform>
                <numerusform>Se eliminaron %n grabaciones antiguas</numerusform>
            </translation>
        </message>
        <message>
            <source>Old recordings are not deleted: the folder %1 cannot be read</source>
            <translation>No se eliminan las grabaciones antiguas: no se puede leer la carpeta %1</translation>
        </message>
    </context>
    <context>
        <name>LameEncoder</name>
        <message>
            <source>This build was compiled without LAME support.</source>
            <translation>Esta versión se compiló sin soporte para LAME.</translation>
        </message>
        <message>
            <source>MP3 can hold only mono or stereo, not %1 channels.</source>
            <translation>MP3 solo admite mono o estéreo, no %1 canales.</translation>
        </message>
        <message>
            <source>MP3 cannot be written at a sample rate of %1 Hz.</source>
            <translation>No se puede escribir MP3 con una frecuencia de muestreo de %1 Hz.</translation>
        </message>
        <message>
            <source>The MP3 encoder could not be started.</source>
            <translation>No se pudo iniciar el codificador MP3.</translation>
        </message>
        <message>
            <source>The MP3 encoder refused %1 Hz with %2 channels.</source>
            <translation>El codificador MP3 rechazó %1 Hz con %2 canales.</translation>
        </message>
        <message>
            <source>MP3 at %1 Hz cannot be written at %2 kbit/s.</source>
            <translation>No se puede escribir MP3 a %1 Hz con %2 kbit/s.</translation>
        </message>
        <message>
            <source>The MP3 encoder failed (error %1).</source>
            <translation>El codificador MP3 falló (error %1).</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>Corvelle started</source>
            <translation>Corvelle iniciado</translation>
        </message>
        <message>
            <source>Exit requested (%1)</source>
            <translation>Salida solicitada (%1)</translation>
        </message>
        <message>
            <source>The desktop session is ending</source>
            <translation>La sesión de escritorio está terminando</translation>
        </message>
        <message>
            <source>Sc&amp;heduler</source>
            <translation>&amp;Programación</translation>
        </message>
        <message>
            <source>&amp;Archive</source>
            <translation>&amp;Archivo</translation>
        </message>
        <message>
            <source>&amp;Record</source>
            <translation>&amp;Grabar</translation>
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
            <translation>A&amp;justes...</translation>
        </message>
        <message>
            <source>Sc&amp;heduler...</source>
            <translation>&amp;Programación...</translation>
        </message>
        <message>
            <source>&amp;Archive...</source>
            <translation>&amp;Archivo...</translation>
        </message>
        <message>
            <source>Start/stop &amp;recording</source>
            <translation>Iniciar/detener la &amp;grabación</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>&amp;Salir</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <translation>A&amp;yuda</translation>
        </message>
        <message>
            <source>Check for &amp;Updates...</source>
            <translation>Buscar &amp;actualizaciones...</translation>
        </message>
        <message>
            <source>&amp;About Corvelle</source>
            <translation>A&amp;cerca de Corvelle</translation>
        </message>
        <message>
            <source>Version %1 - click to check for updates</source>
            <translation>Versión %1: haga clic para buscar actualizaciones</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>Listo</translation>
        </message>
        <message>
            <source>default playback device</source>
            <translation>dispositivo de reproducción predeterminado</translation>
        </message>
        <message>
            <source>default input device</source>
            <translation>dispositivo de entrada predeterminado</translation>
        </message>
        <message>
            <source>no stream URL</source>
            <translation>sin URL de stream</translation>
        </message>
        <message>
            <source>unknown</source>
            <translation>desconocido</translation>
        </message>
        <message>
            <source>■ &amp;Stop</source>
            <translation>■ &amp;Detener</translation>
        </message>
        <message>
            <source>● &amp;Record</source>
            <translation>● &amp;Grabar</translation>
        </message>
        <message>
            <source>Recording</source>
            <translation>Grabando</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>En espera</translation>
        </message>
        <message>
            <source>manual</source>
            <translation>manual</translation>
        </message>
        <message>
            <source>Schedule updated</source>
            <translation>Programación actualizada</translation>
        </message>
        <message>
            <source>exit</source>
            <translation>salida</translation>
        </message>
        <message>
            <source>Capture diagnostics</source>
            <translation>Diagnóstico de captura</translation>
        </message>
        <message>
            <source>&amp;Show</source>
            <translation>&amp;Mostrar</translation>
        </message>
        <message>
            <source>Corvelle - recording</source>
            <translation>Corvelle: grabando</translation>
        </message>
        <message>
            <source>Corvelle - idle</source>
            <translation>Corvelle: en espera</translation>
        </message>
        <message numerus="yes">
            <source>Silence detected (longer than %n second(s))</source>
            <translation>
                <numerusform>Silencio detectado (más de %n segundo)</numerusform>
                <numerusform>Silencio detectado (más de %n segundos)</numerusform>
            </translation>
        </message>
        <message>
            <source>Silence detected on the recorded source.</source>
            <translation>Se ha detectado silencio en la fuente grabada.</translation>
        </message>
        <message>
            <source>Audio restored</source>
            <translation>Audio restablecido</translation>
        </message>
        <message>
            <source>Input above full scale - peaks are being limited. Reduce the input gain if this persists.</source>
            <translation>Entrada por encima del fondo de escala: se están limitando los picos. Reduzca la ganancia de entrada si persiste.</translation>
        </message>
        <message>
            <source>Capture Diagnostics</source>
            <translation>Diagnóstico de captura</translation>
        </message>
        <message>
            <source>Start recording first - diagnostics measure the live capture path, which only runs while recording.</source>
            <translation>Inicie primero una grabación: el diagnóstico mide la ruta de captura en vivo, que solo funciona mientras se graba.</translation>
        </message>
        <message>
            <source>Capture diagnostics: measuring for 10 seconds...</source>
            <translation>Diagnóstico de captura: midiendo durante 10 segundos...</translation>
        </message>
        <message>
            <source>Diagnostics copied to the clipboard</source>
            <translation>Diagnóstico copiado al portapapeles</translation>
        </message>
        <message>
            <source>Close button set to: %1</source>
            <translation>Botón de cierre configurado en: %1</translation>
        </message>
        <message>
            <source>minimise to tray</source>
            <translation>minimizar al área de notificación</translation>
        </message>
        <message>
            <source>Still recording. Double-click to reopen.</source>
            <translation>Sigue grabando. Haga doble clic para volver a abrir.</translation>
        </message>
        <message>
            <source>Still running. Double-click to reopen.</source>
            <translation>Sigue en ejecución. Haga doble clic para volver a abrir.</translation>
        </message>
        <message>
            <source>Trigger: off</source>
            <translation>Disparador: desactivado</translation>
        </message>
        <message>
            <source>Trigger: ON</source>
            <translation>Disparador: ACTIVO</translation>
        </message>
        <message>
            <source>Settings saved</source>
            <translation>Ajustes guardados</translation>
        </message>
        <message>
            <source>Checking for updates...</source>
            <translation>Buscando actualizaciones...</translation>
        </message>
        <message>
            <source>Check for Updates</source>
            <translation>Buscar actualizaciones</translation>
        </message>
        <message>
            <source>You are running the latest version (%1).</source>
            <translation>Está usando la versión más reciente (%1).</translation>
        </message>
        <message>
            <source>The update service has nothing published for Corvelle on this platform at the moment.</source>
            <translation>El servicio de actualizaciones no tiene nada publicado para Corvelle en esta plataforma por ahora.</translation>
        </message>
        <message>
            <source>Could not check for updates.

%1</source>
            <translation>No se pudieron buscar actualizaciones.

%1</translation>
        </message>
        <message>
            <source>Skipping version %1</source>
            <translation>Se omite la versión %1</translation>
        </message>
        <message>
            <source>Trigger: waiting</source>
            <translation>Disparador: en espera</translation>
        </message>
        <message>
            <source>%1d %2h</source>
            <translation>%1d %2h</translation>
        </message>
        <message>
            <source>Open Log Folder</source>
            <translation>Abrir la carpeta del registro</translation>
        </message>
    </context>
    <context>
        <name>MidiTrigger</name>
        <message>
            <source>No MIDI input devices were found.</source>
            <translation>No se encontraron dispositivos de entrada MIDI.</translation>
        </message>
        <message>
            <source>Could not open the MIDI input (error %1).</source>
            <translation>No se pudo abrir la entrada MIDI (error %1).</translation>
        </message>
        <message>
            <source>Trigger listening on %1</source>
            <translation>Disparador a la escucha en %1</translation>
        </message>
        <message>
            <source>input</source>
            <translation>entrada</translation>
        </message>
        <message>
            <source>channel %1</source>
            <translation>canal %1</translation>
        </message>
        <message>
            <source>any channel</source>
            <translation>cualquier canal</translation>
        </message>
        <message>
            <source>MIDI %1, number %2, %3</source>
            <translation>MIDI %1, número %2, %3</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>Follow system</source>
            <translation>Según el sistema</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Claro</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Oscuro</translation>
        </message>
    </context>
    <context>
        <name>QtAudioCapture</name>
        <message>
            <source>(no input device)</source>
            <translation>(ningún dispositivo de entrada)</translation>
        </message>
        <message>
            <source>No audio input device is available.</source>
            <translation>No hay ningún dispositivo de entrada de audio disponible.</translation>
        </message>
        <message>
            <source>The input device %1 is no longer available.</source>
            <translation>El dispositivo de entrada %1 ya no está disponible.</translation>
        </message>
        <message>
            <source>The sound server cannot be reached.</source>
            <translation>No se puede conectar con el servidor de sonido.</translation>
        </message>
        <message>
            <source>The connection to the sound server was lost.</source>
            <translation>Se perdió la conexión con el servidor de sonido.</translation>
        </message>
        <message>
            <source>The device %1 does not accept a usable capture format.</source>
            <translation>El dispositivo %1 no admite un formato de captura utilizable.</translation>
        </message>
        <message>
            <source>Could not open the audio input device.</source>
            <translation>No se pudo abrir el dispositivo de entrada de audio.</translation>
        </message>
        <message>
            <source>Audio input error: %1</source>
            <translation>Error de entrada de audio: %1</translation>
        </message>
        <message>
            <source>Cannot reach the sound server: %1</source>
            <translation>No se puede conectar con el servidor de sonido: %1</translation>
        </message>
        <message>
            <source>Audio input error.</source>
            <translation>Error de entrada de audio.</translation>
        </message>
        <message>
            <source>Could not open the audio input device: %1</source>
            <translation>No se pudo abrir el dispositivo de entrada de audio: %1</translation>
        </message>
    </context>
    <context>
        <name>Recorder</name>
        <message>
            <source>Shutdown</source>
            <translation>Cierre</translation>
        </message>
        <message>
            <source>Cannot create the output folder: %1</source>
            <translation>No se puede crear la carpeta de salida: %1</translation>
        </message>
        <message>
            <source>Recording started</source>
            <translation>Grabación iniciada</translation>
        </message>
        <message>
            <source>Recording started (%1)</source>
            <translation>Grabación iniciada (%1)</translation>
        </message>
        <message>
            <source>Recording stopped</source>
            <translation>Grabación detenida</translation>
        </message>
        <message>
            <source>Recording stopped (%1)</source>
            <translation>Grabación detenida (%1)</translation>
        </message>
        <message>
            <source>ffmpeg was not found; recording to WAV instead.</source>
            <translation>No se encontró ffmpeg; se graba en WAV en su lugar.</translation>
        </message>
        <message>
            <source>Cannot start encoding: %1</source>
            <translation>No se puede iniciar la codificación: %1</translation>
        </message>
        <message>
            <source>Recording %1 - %2</source>
            <translation>Grabación %1 - %2</translation>
        </message>
        <message>
            <source>split failed</source>
            <translation>fallo al dividir</translation>
        </message>
        <message>
            <source>Write failed: %1</source>
            <translation>Error de escritura: %1</translation>
        </message>
        <message>
            <source>no encoder</source>
            <translation>sin codificador</translation>
        </message>
        <message>
            <source>write error</source>
            <translation>error de escritura</translation>
        </message>
        <message>
            <source>capture error</source>
            <translation>error de captura</translation>
        </message>
        <message>
            <source>Not enough free space in the output folder: %1</source>
            <translation>No hay suficiente espacio libre en la carpeta de salida: %1</translation>
        </message>
        <message>
            <source>%1 is no longer on disk</source>
            <translation>%1 ya no está en el disco</translation>
        </message>
        <message>
            <source>not enough free space left on the disk</source>
            <translation>no queda suficiente espacio libre en el disco</translation>
        </message>
        <message>
            <source>Trying to record again now</source>
            <translation>Se intenta grabar de nuevo ahora</translation>
        </message>
        <message numerus="yes">
            <source>Trying to record again in %n second(s)</source>
            <translation>
                <numerusform>Se intentará grabar de nuevo en %n segundo</numerusform>
                <numerusform>Se intentará grabar de nuevo en %n segundos</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>The last error occurred %n more time(s)</source>
            <translation>
                <numerusform>El último error se repitió %n vez más</numerusform>
                <numerusform>El último error se repitió %n veces más</numerusform>
            </translation>
        </message>
        <message>
            <source>Recording resumed after a gap of %1</source>
            <translation>Grabación reanudada tras un hueco de %1</translation>
        </message>
        <message>
            <source>The system clock changed by %1</source>
            <translation>El reloj del sistema cambió en %1</translation>
        </message>
    </context>
    <context>
        <name>ScheduleController</name>
        <message>
            <source>Scheduler enabled</source>
            <translation>Programación activada</translation>
        </message>
        <message>
            <source>Scheduler disabled</source>
            <translation>Programación desactivada</translation>
        </message>
        <message>
            <source>Scheduled block %1 - %2</source>
            <translation>Bloque programado %1 - %2</translation>
        </message>
        <message>
            <source>scheduler</source>
            <translation>programación</translation>
        </message>
    </context>
    <context>
        <name>SchedulerDialog</name>
        <message>
            <source>Scheduler</source>
            <translation>Programación</translation>
        </message>
        <message>
            <source>&lt;b&gt;Hours to record&lt;/b&gt; (hours marked green will be recorded)&lt;br&gt;Drag with the left button to mark, the right button to clear, or press the space bar to toggle the selection.</source>
            <translation>&lt;b&gt;Horas de grabación&lt;/b&gt; (se graban las horas marcadas en verde)&lt;br&gt;Arrastre con el botón izquierdo para marcar, con el derecho para borrar, o pulse la barra espaciadora para alternar la selección.</translation>
        </message>
        <message>
            <source>Record &amp;always</source>
            <translation>Grabar &amp;siempre</translation>
        </message>
        <message>
            <source>Clear a&amp;ll</source>
            <translation>&amp;Borrar todo</translation>
        </message>
        <message>
            <source>&amp;Office hours</source>
            <translation>Horario de &amp;oficina</translation>
        </message>
    </context>
    <context>
        <name>SerialTrigger</name>
        <message>
            <source>No serial port has been selected for triggering.</source>
            <translation>No se ha seleccionado ningún puerto serie para el disparador.</translation>
        </message>
        <message>
            <source>Cannot open %1: %2</source>
            <translation>No se puede abrir %1: %2</translation>
        </message>
        <message>
            <source>Trigger listening on %1</source>
            <translation>Disparador a la escucha en %1</translation>
        </message>
        <message>
            <source>%1 (%2 baud, text)</source>
            <translation>%1 (%2 baudios, texto)</translation>
        </message>
        <message>
            <source>%1 (%2%3)</source>
            <translation>%1 (%2%3)</translation>
        </message>
        <message>
            <source>, inverted</source>
            <translation>, invertido</translation>
        </message>
        <message>
            <source>Lost the serial port %1: %2</source>
            <translation>Se perdió el puerto serie %1: %2</translation>
        </message>
    </context>
    <context>
        <name>SettingsDialog</name>
        <message>
            <source>Settings</source>
            <translation>Ajustes</translation>
        </message>
        <message>
            <source>&amp;Recording</source>
            <translation>&amp;Grabación</translation>
        </message>
        <message>
            <source>&amp;Output</source>
            <translation>&amp;Salida</translation>
        </message>
        <message>
            <source>&amp;Triggers</source>
            <translation>&amp;Disparadores</translation>
        </message>
        <message>
            <source>&amp;Alerts</source>
            <translation>&amp;Alertas</translation>
        </message>
        <message>
            <source>&amp;General</source>
            <translation>Ge&amp;neral</translation>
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
            <translation>Fuente de grabación</translation>
        </message>
        <message>
            <source>Playback device (loopback)</source>
            <translation>Dispositivo de reproducción (bucle)</translation>
        </message>
        <message>
            <source>Input device</source>
            <translation>Dispositivo de entrada</translation>
        </message>
        <message>
            <source>Internet stream (URL)</source>
            <translation>Stream de Internet (URL)</translation>
        </message>
        <message>
            <source>Capture from:</source>
            <translation>Capturar desde:</translation>
        </message>
        <message>
            <source>Device:</source>
            <translation>Dispositivo:</translation>
        </message>
        <message>
            <source>&amp;Refresh</source>
            <translation>Act&amp;ualizar</translation>
        </message>
        <message>
            <source>Icecast, Shoutcast, HLS or plain HTTP. Requires ffmpeg.</source>
            <translation>Icecast, Shoutcast, HLS o HTTP simple. Requiere ffmpeg.</translation>
        </message>
        <message>
            <source>Stream URL:</source>
            <translation>URL del stream:</translation>
        </message>
        <message>
            <source>Reconnect automatically</source>
            <translation>Reconectar automáticamente</translation>
        </message>
        <message>
            <source>Recording format</source>
            <translation>Formato de grabación</translation>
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
            <translation>WAV (sin comprimir)</translation>
        </message>
        <message>
            <source>Codec:</source>
            <translation>Códec:</translation>
        </message>
        <message>
            <source>%1 Hz</source>
            <translation>%1 Hz</translation>
        </message>
        <message>
            <source>Sample rate:</source>
            <translation>Frecuencia de muestreo:</translation>
        </message>
        <message>
            <source>%1 kbps</source>
            <translation>%1 kbps</translation>
        </message>
        <message>
            <source>Bit rate:</source>
            <translation>Tasa de bits:</translation>
        </message>
        <message>
            <source>mono</source>
            <translation>mono</translation>
        </message>
        <message>
            <source>stereo</source>
            <translation>estéreo</translation>
        </message>
        <message>
            <source>Channels:</source>
            <translation>Canales:</translation>
        </message>
        <message>
            <source>Ogg quality:</source>
            <translation>Calidad Ogg:</translation>
        </message>
        <message>
            <source> dB</source>
            <translation> dB</translation>
        </message>
        <message>
            <source>Input gain:</source>
            <translation>Ganancia de entrada:</translation>
        </message>
        <message>
            <source>Limit peaks instead of clipping</source>
            <translation>Limitar los picos en lugar de recortarlos</translation>
        </message>
        <message>
            <source>A loopback mix can exceed 0 dBFS. With this on, overshoots are rounded off just below full scale instead of being clipped flat.</source>
            <translation>Una mezcla en bucle puede superar 0 dBFS. Con esta opción, los excesos se redondean justo por debajo de la escala completa en lugar de recortarse en plano.</translation>
        </message>
        <message>
            <source>&lt;b&gt;Current source:&lt;/b&gt; %1</source>
            <translation>&lt;b&gt;Fuente actual:&lt;/b&gt; %1</translation>
        </message>
        <message>
            <source>(default device)</source>
            <translation>(dispositivo predeterminado)</translation>
        </message>
        <message>
            <source>(decoded by ffmpeg)</source>
            <translation>(decodificado por ffmpeg)</translation>
        </message>
        <message>
            <source>(ffmpeg not found - stream logging unavailable)</source>
            <translation>(no se encontró ffmpeg: grabación de streams no disponible)</translation>
        </message>
        <message>
            <source>Default playback device</source>
            <translation>Dispositivo de reproducción predeterminado</translation>
        </message>
        <message>
            <source>MP3 needs either LAME compiled in or ffmpeg on the PATH.</source>
            <translation>MP3 necesita LAME integrado o ffmpeg en el PATH.</translation>
        </message>
        <message>
            <source>Ogg needs either libvorbis compiled in or ffmpeg on the PATH.</source>
            <translation>Ogg necesita libvorbis integrado o ffmpeg en el PATH.</translation>
        </message>
        <message>
            <source>This codec requires ffmpeg on the PATH.</source>
            <translation>Este códec requiere ffmpeg en el PATH.</translation>
        </message>
        <message>
            <source>Opus</source>
            <translation>Opus</translation>
        </message>
        <message>
            <source>This build was compiled without Opus support; recordings are written as WAV.</source>
            <translation>Esta versión se compiló sin compatibilidad con Opus; las grabaciones se guardan como WAV.</translation>
        </message>
    </context>
    <context>
        <name>OutputPage</name>
        <message>
            <source>Output</source>
            <translation>Salida</translation>
        </message>
        <message>
            <source>Folder:</source>
            <translation>Carpeta:</translation>
        </message>
        <message>
            <source>Filename template:</source>
            <translation>Plantilla de nombre:</translation>
        </message>
        <message>
            <source> minute segments</source>
            <translation> segmentos de minutos</translation>
        </message>
        <message>
            <source>do not split</source>
            <translation>no dividir</translation>
        </message>
        <message>
            <source>Split records into:</source>
            <translation>Dividir las grabaciones en:</translation>
        </message>
        <message>
            <source>Align splits to the clock</source>
            <translation>Alinear las divisiones con el reloj</translation>
        </message>
        <message>
            <source>Auto delete</source>
            <translation>Borrado automático</translation>
        </message>
        <message>
            <source>Delete records older than</source>
            <translation>Eliminar grabaciones con más de</translation>
        </message>
        <message>
            <source> day(s)</source>
            <translation> día(s)</translation>
        </message>
        <message>
            <source>Select the recordings folder</source>
            <translation>Seleccione la carpeta de grabaciones</translation>
        </message>
        <message>
            <source>Filename test: %1</source>
            <translation>Nombre de prueba: %1</translation>
        </message>
        <message>
            <source>Filename template</source>
            <translation>Plantilla de nombre de archivo</translation>
        </message>
        <message>
            <source>&lt;p&gt;Available tokens:&lt;/p&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%y&lt;/b&gt;&lt;/td&gt;&lt;td&gt;year (4 digits)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%m&lt;/b&gt;&lt;/td&gt;&lt;td&gt;month&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%d&lt;/b&gt;&lt;/td&gt;&lt;td&gt;day&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%hh&lt;/b&gt;&lt;/td&gt;&lt;td&gt;hour&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%mm&lt;/b&gt;&lt;/td&gt;&lt;td&gt;minute&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%ss&lt;/b&gt;&lt;/td&gt;&lt;td&gt;second&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%sn&lt;/b&gt;&lt;/td&gt;&lt;td&gt;serial number, incremented automatically for each file&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;The file extension is added automatically.&lt;/p&gt;</source>
            <translation>&lt;p&gt;Marcadores disponibles:&lt;/p&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%y&lt;/b&gt;&lt;/td&gt;&lt;td&gt;año (4 cifras)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%m&lt;/b&gt;&lt;/td&gt;&lt;td&gt;mes&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%d&lt;/b&gt;&lt;/td&gt;&lt;td&gt;día&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%hh&lt;/b&gt;&lt;/td&gt;&lt;td&gt;hora&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%mm&lt;/b&gt;&lt;/td&gt;&lt;td&gt;minuto&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%ss&lt;/b&gt;&lt;/td&gt;&lt;td&gt;segundo&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%sn&lt;/b&gt;&lt;/td&gt;&lt;td&gt;número de serie, aumenta automáticamente con cada archivo&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;La extensión del archivo se añade automáticamente.&lt;/p&gt;</translation>
        </message>
    </context>
    <context>
        <name>TriggerPage</name>
        <message>
            <source>External trigger</source>
            <translation>Disparador externo</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>Desactivado</translation>
        </message>
        <message>
            <source>Serial contact closure</source>
            <translation>Cierre de contacto serie</translation>
        </message>
        <message>
            <source>Serial text command</source>
            <translation>Comando de texto serie</translation>
        </message>
        <message>
            <source>MIDI note or control change</source>
            <translation>Nota MIDI o cambio de control</translation>
        </message>
        <message>
            <source>Trigger:</source>
            <translation>Disparador:</translation>
        </message>
        <message>
            <source>(no serial ports found)</source>
            <translation>(no se encontraron puertos serie)</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Puerto:</translation>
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
            <translation>Línea de detección:</translation>
        </message>
        <message>
            <source>Invert (record when open)</source>
            <translation>Invertir (grabar con el contacto abierto)</translation>
        </message>
        <message>
            <source>Baud:</source>
            <translation>Baudios:</translation>
        </message>
        <message>
            <source>Start command:</source>
            <translation>Comando de inicio:</translation>
        </message>
        <message>
            <source>Stop command:</source>
            <translation>Comando de parada:</translation>
        </message>
        <message>
            <source>(no MIDI inputs found)</source>
            <translation>(no se encontraron entradas MIDI)</translation>
        </message>
        <message>
            <source>Device:</source>
            <translation>Dispositivo:</translation>
        </message>
        <message>
            <source>any</source>
            <translation>cualquiera</translation>
        </message>
        <message>
            <source>Channel:</source>
            <translation>Canal:</translation>
        </message>
        <message>
            <source>Note / CC:</source>
            <translation>Nota / CC:</translation>
        </message>
        <message>
            <source> sec</source>
            <translation> s</translation>
        </message>
        <message>
            <source>Keep recording for this long after the trigger releases, so brief gaps between links do not chop the archive into fragments.</source>
            <translation>Seguir grabando este tiempo después de que se suelte el disparador, para que las pausas breves entre conexiones no fragmenten el archivo.</translation>
        </message>
        <message>
            <source>Run-on:</source>
            <translation>Prolongación:</translation>
        </message>
        <message>
            <source>This build was compiled without Qt SerialPort support.</source>
            <translation>Esta versión se compiló sin soporte para Qt SerialPort.</translation>
        </message>
        <message>
            <source>This build was compiled without MIDI support.</source>
            <translation>Esta versión se compiló sin soporte MIDI.</translation>
        </message>
    </context>
    <context>
        <name>AlertsPage</name>
        <message>
            <source>Alerts</source>
            <translation>Alertas</translation>
        </message>
        <message>
            <source>Send silence notifications</source>
            <translation>Enviar avisos de silencio</translation>
        </message>
        <message>
            <source>Email address:</source>
            <translation>Dirección de correo:</translation>
        </message>
        <message>
            <source>Subject:</source>
            <translation>Asunto:</translation>
        </message>
        <message>
            <source> sec</source>
            <translation> s</translation>
        </message>
        <message>
            <source>Silence duration:</source>
            <translation>Duración del silencio:</translation>
        </message>
        <message>
            <source> dB</source>
            <translation> dB</translation>
        </message>
        <message>
            <source>Threshold:</source>
            <translation>Umbral:</translation>
        </message>
        <message>
            <source>SMTP server:</source>
            <translation>Servidor SMTP:</translation>
        </message>
        <message>
            <source>User name:</source>
            <translation>Usuario:</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Puerto:</translation>
        </message>
        <message>
            <source>From email:</source>
            <translation>Correo del remitente:</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>Contraseña:</translation>
        </message>
        <message>
            <source>Use TLS</source>
            <translation>Usar TLS</translation>
        </message>
        <message>
            <source>&amp;Test</source>
            <translation>&amp;Probar</translation>
        </message>
        <message>
            <source>Test</source>
            <translation>Prueba</translation>
        </message>
        <message>
            <source>Enter at least an SMTP server and a recipient address.</source>
            <translation>Introduzca al menos un servidor SMTP y una dirección de destinatario.</translation>
        </message>
        <message>
            <source>Test failed</source>
            <translation>La prueba falló</translation>
        </message>
        <message>
            <source>Corvelle test message</source>
            <translation>Mensaje de prueba de Corvelle</translation>
        </message>
        <message>
            <source>This is a test message from Corvelle.</source>
            <translation>Este es un mensaje de prueba de Corvelle.</translation>
        </message>
        <message>
            <source>If you received it, silence notifications are configured correctly.</source>
            <translation>Si lo ha recibido, los avisos de silencio están bien configurados.</translation>
        </message>
    </context>
    <context>
        <name>GeneralPage</name>
        <message>
            <source>Archive playback device</source>
            <translation>Dispositivo de reproducción del archivo</translation>
        </message>
        <message>
            <source>Where the archive browser plays recordings. A loopback recording of the same device records that playback too.</source>
            <translation>Dónde reproduce las grabaciones el explorador del archivo. Una grabación en bucle del mismo dispositivo graba también esa reproducción.</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>Predeterminado</translation>
        </message>
        <message>
            <source>Updates</source>
            <translation>Actualizaciones</translation>
        </message>
        <message>
            <source>Check for updates at startup</source>
            <translation>Buscar actualizaciones al iniciar</translation>
        </message>
        <message>
            <source>Checks the Penmarrow update service at most once every 20 hours, and whenever you use Help &gt; Check for Updates.</source>
            <translation>Consulta el servicio de actualizaciones de Penmarrow como máximo una vez cada 20 horas, y siempre que use Ayuda &gt; Buscar actualizaciones.</translation>
        </message>
        <message>
            <source>General</source>
            <translation>General</translation>
        </message>
        <message>
            <source>Start with the operating system</source>
            <translation>Iniciar con el sistema operativo</translation>
        </message>
        <message>
            <source>Ask me each time</source>
            <translation>Preguntar cada vez</translation>
        </message>
        <message>
            <source>Minimise to the tray</source>
            <translation>Minimizar al área de notificación</translation>
        </message>
        <message>
            <source>Exit Corvelle</source>
            <translation>Salir de Corvelle</translation>
        </message>
        <message>
            <source>Closing the window:</source>
            <translation>Al cerrar la ventana:</translation>
        </message>
        <message>
            <source>Follow system</source>
            <translation>Según el sistema</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Claro</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Oscuro</translation>
        </message>
        <message>
            <source>Appearance:</source>
            <translation>Apariencia:</translation>
        </message>
        <message>
            <source>Show button on taskbar</source>
            <translation>Mostrar botón en la barra de tareas</translation>
        </message>
        <message>
            <source>Restart the program if it crashes or hangs</source>
            <translation>Reiniciar el programa si falla o se bloquea</translation>
        </message>
        <message>
            <source>System language</source>
            <translation>Idioma del sistema</translation>
        </message>
        <message>
            <source>Language:</source>
            <translation>Idioma:</translation>
        </message>
    </context>
    <context>
        <name>SmtpClient</name>
        <message>
            <source>SMTP server or recipient address is not configured.</source>
            <translation>No se ha configurado el servidor SMTP o la dirección del destinatario.</translation>
        </message>
        <message>
            <source>The sender, recipient or subject contains a line break; nothing was sent.</source>
            <translation>El remitente, el destinatario o el asunto contiene un salto de línea; no se envió nada.</translation>
        </message>
        <message>
            <source>Authentication failed: %1</source>
            <translation>Error de autenticación: %1</translation>
        </message>
        <message>
            <source>Sending was cancelled by a newer message.</source>
            <translation>El envío se canceló por un mensaje más reciente.</translation>
        </message>
        <message>
            <source>The SMTP server did not respond in time.</source>
            <translation>El servidor SMTP no respondió a tiempo.</translation>
        </message>
        <message>
            <source>Notification sent.</source>
            <translation>Notificación enviada.</translation>
        </message>
        <message>
            <source>The SMTP server sent a reply line that is too long.</source>
            <translation>El servidor SMTP envió una línea de respuesta demasiado larga.</translation>
        </message>
        <message>
            <source>The SMTP port must be between 1 and 65535.</source>
            <translation>El puerto SMTP debe estar entre 1 y 65535.</translation>
        </message>
    </context>
    <context>
        <name>StreamCapture</name>
        <message>
            <source>No stream URL has been configured.</source>
            <translation>No se ha configurado ninguna URL de stream.</translation>
        </message>
        <message>
            <source>The stream URL is not valid: %1</source>
            <translation>La URL del stream no es válida: %1</translation>
        </message>
        <message>
            <source>Stream logging needs ffmpeg, which was not found on this system. Install it or place ffmpeg next to Corvelle.</source>
            <translation>Para grabar streams se necesita ffmpeg, que no se encontró en este sistema. Instálelo o coloque ffmpeg junto a Corvelle.</translation>
        </message>
        <message>
            <source>(no stream URL)</source>
            <translation>(sin URL de stream)</translation>
        </message>
        <message>
            <source>Could not start ffmpeg: %1</source>
            <translation>No se pudo iniciar ffmpeg: %1</translation>
        </message>
        <message>
            <source>Stream connected: %1</source>
            <translation>Stream conectado: %1</translation>
        </message>
        <message>
            <source>Stream decoder exited - reconnecting</source>
            <translation>El decodificador del stream terminó: reconectando</translation>
        </message>
        <message>
            <source>Stream stalled for %1 s - reconnecting</source>
            <translation>Stream detenido durante %1 s: reconectando</translation>
        </message>
        <message>
            <source>The stream ended and reconnection is disabled.</source>
            <translation>El stream terminó y la reconexión está desactivada.</translation>
        </message>
        <message>
            <source>Stream decoder exited: %1 - reconnecting</source>
            <translation>El decodificador del stream terminó: %1; reconectando</translation>
        </message>
    </context>
    <context>
        <name>TriggerController</name>
        <message>
            <source>trigger</source>
            <translation>disparador</translation>
        </message>
        <message>
            <source>Trigger on</source>
            <translation>Disparador activado</translation>
        </message>
        <message>
            <source>Trigger off</source>
            <translation>Disparador desactivado</translation>
        </message>
    </context>
    <context>
        <name>UpdateChecker</name>
        <message>
            <source>The update URL is not valid.</source>
            <translation>La URL de actualizaciones no es válida.</translation>
        </message>
        <message>
            <source>The update server sent a malformed response.</source>
            <translation>El servidor de actualizaciones envió una respuesta mal formada.</translation>
        </message>
        <message>
            <source>The update server returned HTTP %1.</source>
            <translation>El servidor de actualizaciones devolvió HTTP %1.</translation>
        </message>
    </context>
    <context>
        <name>VfdPanel</name>
        <message>
            <source>ELAPSED</source>
            <translation>TRANSCURRIDO</translation>
        </message>
        <message>
            <source>PEAK LEVEL METER</source>
            <translation>MEDIDOR DE PICO</translation>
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
            <translation>SIN CÓDEC</translation>
        </message>
        <message>
            <source>TODAY</source>
            <translation>HOY</translation>
        </message>
        <message>
            <source>DISK %1</source>
            <translation>DISCO %1</translation>
        </message>
    </context>
    <context>
        <name>VorbisEncoder</name>
        <message>
            <source>This build was compiled without Ogg Vorbis support.</source>
            <translation>Esta versión se compiló sin soporte para Ogg Vorbis.</translation>
        </message>
        <message>
            <source>Ogg Vorbis cannot be written at %1 Hz with %2 channels.</source>
            <translation>No se puede escribir Ogg Vorbis a %1 Hz con %2 canales.</translation>
        </message>
    </context>
    <context>
        <name>LoopbackCapture</name>
        <message>
            <source>(default playback device)</source>
            <translation>(dispositivo de reproducción predeterminado)</translation>
        </message>
        <message>
            <source>The default playback device is now %1.</source>
            <translation>El dispositivo de reproducción predeterminado es ahora %1.</translation>
        </message>
    </context>
    <context>
        <name>LoopbackWorker</name>
        <message>
            <source>Cannot reach the sound server: %1</source>
            <translation>No se puede conectar con el servidor de sonido: %1</translation>
        </message>
        <message>
            <source>No playback device is available for loopback capture.</source>
            <translation>No hay ningún dispositivo de reproducción disponible para la captura en bucle.</translation>
        </message>
        <message>
            <source>The playback device %1 is no longer available.</source>
            <translation>El dispositivo de reproducción %1 ya no está disponible.</translation>
        </message>
        <message>
            <source>Loopback capture ended because the connection to the sound server was lost.</source>
            <translation>La captura en bucle terminó porque se perdió la conexión con el servidor de sonido.</translation>
        </message>
        <message>
            <source>Could not activate the audio client: %1</source>
            <translation>No se pudo activar el cliente de audio: %1</translation>
        </message>
        <message>
            <source>Could not read the device mix format.</source>
            <translation>No se pudo leer el formato de mezcla del dispositivo.</translation>
        </message>
        <message>
            <source>Could not initialise loopback capture: %1</source>
            <translation>No se pudo inicializar la captura en bucle: %1</translation>
        </message>
        <message>
            <source>Could not obtain the capture service.</source>
            <translation>No se pudo obtener el servicio de captura.</translation>
        </message>
        <message>
            <source>Could not start loopback capture.</source>
            <translation>No se pudo iniciar la captura en bucle.</translation>
        </message>
        <message>
            <source>Loopback capture ended because the playback device is no longer available.</source>
            <translation>La captura en bucle terminó porque el dispositivo de reproducción ya no está disponible.</translation>
        </message>
    </context>
    <context>
        <name>WavEncoder</name>
        <message>
            <source>The WAV file has reached its size limit.</source>
            <translation>El archivo WAV ha alcanzado su tamaño máximo.</translation>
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
            <translation>Corvelle ya se está ejecutando.</translation>
        </message>
        <message>
            <source>Requests to end the program will end it at once: %1</source>
            <translation>Las solicitudes de cierre terminarán el programa de inmediato: %1</translation>
        </message>
    </context>
    <context>
        <name>QtInputDeviceStream</name>
        <message>
            <source>The device refused to open</source>
            <translation>El dispositivo no se dejó abrir</translation>
        </message>
        <message>
            <source>Reading from the device failed</source>
            <translation>Falló la lectura del dispositivo</translation>
        </message>
        <message>
            <source>The device stopped working</source>
            <translation>El dispositivo dejó de funcionar</translation>
        </message>
    </context>
    <context>
        <name>OperatorLog</name>
        <message>
            <source>Cannot create the log folder %1.</source>
            <translation>No se puede crear la carpeta del registro %1.</translation>
        </message>
        <message>
            <source>Cannot open the log file %1: %2</source>
            <translation>No se puede abrir el archivo de registro %1: %2</translation>
        </message>
        <message>
            <source>Cannot start a new log file %1: %2</source>
            <translation>No se puede empezar un nuevo archivo de registro %1: %2</translation>
        </message>
        <message>
            <source>Cannot write to the log file %1: %2</source>
            <translation>No se puede escribir en el archivo de registro %1: %2</translation>
        </message>
    </context>
    <context>
        <name>InstanceLock</name>
        <message>
            <source>Corvelle cannot start: %1 should be its lock folder, but is not a folder.</source>
            <translation>Corvelle no puede iniciarse: %1 debería ser su carpeta de bloqueo, pero no es una carpeta.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 is a symbolic link.</source>
            <translation>Corvelle no puede iniciarse: su carpeta de bloqueo %1 es un enlace simbólico.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 belongs to another user.</source>
            <translation>Corvelle no puede iniciarse: su carpeta de bloqueo %1 pertenece a otro usuario.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 is open to other users (mode %2, it must be 0700).</source>
            <translation>Corvelle no puede iniciarse: su carpeta de bloqueo %1 es accesible para otros usuarios (modo %2; debe ser 0700).</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 cannot be made (%2).</source>
            <translation>Corvelle no puede iniciarse: no se puede crear su carpeta de bloqueo %1 (%2).</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock file %1 cannot be written.</source>
            <translation>Corvelle no puede iniciarse: no se puede escribir su archivo de bloqueo %1.</translation>
        </message>
    </context>
    <context>
        <name>Station</name>
        <message>
            <source>Saved %1 (%2)</source>
            <translation>Guardado %1 (%2)</translation>
        </message>
        <message>
            <source>settings changed</source>
            <translation>ajustes modificados</translation>
        </message>
        <message>
            <source>exit</source>
            <translation>salida</translation>
        </message>
        <message>
            <source>No update information is currently published.</source>
            <translation>Actualmente no hay información de actualizaciones publicada.</translation>
        </message>
        <message>
            <source>Update check failed: %1</source>
            <translation>Falló la búsqueda de actualizaciones: %1</translation>
        </message>
        <message>
            <source>Update available: version %1</source>
            <translation>Actualización disponible: versión %1</translation>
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
            <translation>Corvelle ha detectado silencio en la fuente grabada.

Hora: %1
Fuente: %2
Umbral: %3 dB durante %4 segundos
Archivo actual: %5
</translation>
        </message>
        <message>
            <source>Silence notification sent</source>
            <translation>Aviso de silencio enviado</translation>
        </message>
        <message>
            <source>Silence notification failed: %1</source>
            <translation>No se pudo enviar el aviso de silencio: %1</translation>
        </message>
    </context>
    <context>
        <name>CaptureDiagnostics</name>
        <message>
            <source>--- Capture diagnostics ---</source>
            <translation>--- Diagnóstico de captura ---</translation>
        </message>
        <message>
            <source>Source: %1</source>
            <translation>Fuente: %1</translation>
        </message>
        <message>
            <source>Format: %1 Hz, %2 channel(s)</source>
            <translation>Formato: %1 Hz, %2 canal(es)</translation>
        </message>
        <message>
            <source>Audio buffers: %1 in %2 s (avg %3 bytes = %4 ms), largest gap %5 ms</source>
            <translation>Búferes de audio: %1 en %2 s (media %3 bytes = %4 ms), mayor hueco %5 ms</translation>
        </message>
        <message>
            <source>Audio received: %1 % of real time</source>
            <translation>Audio recibido: %1 % del tiempo real</translation>
        </message>
        <message>
            <source>Meter updates: %1 (%2 per second), largest gap %3 ms</source>
            <translation>Actualizaciones del medidor: %1 (%2 por segundo), mayor hueco %3 ms</translation>
        </message>
        <message>
            <source>Level range: %1 to %2 dBFS</source>
            <translation>Rango de nivel: %1 a %2 dBFS</translation>
        </message>
        <message>
            <source>Level range: no updates received</source>
            <translation>Rango de nivel: no se recibieron actualizaciones</translation>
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
            <translation>Cerrar Corvelle</translation>
        </message>
        <message>
            <source>&lt;b&gt;What would you like to do?&lt;/b&gt;&lt;p&gt;Corvelle can keep running in the notification area so logging continues, or close completely.&lt;/p&gt;</source>
            <translation>&lt;b&gt;¿Qué desea hacer?&lt;/b&gt;&lt;p&gt;Corvelle puede seguir funcionando en el área de notificación para que la grabación continúe, o cerrarse por completo.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;b&gt;Exit Corvelle?&lt;/b&gt;</source>
            <translation>&lt;b&gt;¿Salir de Corvelle?&lt;/b&gt;</translation>
        </message>
        <message>
            <source>&lt;p style='color:#c0392b'&gt;&lt;b&gt;A recording is in progress.&lt;/b&gt; Exiting will stop it.&lt;/p&gt;</source>
            <translation>&lt;p style='color:#c0392b'&gt;&lt;b&gt;Hay una grabación en curso.&lt;/b&gt; Al salir se detendrá.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Remember my choice and stop asking</source>
            <translation>Recordar mi elección y no volver a preguntar</translation>
        </message>
        <message>
            <source>&amp;Minimise to Tray</source>
            <translation>&amp;Minimizar al área de notificación</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>&amp;Salir</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Cancelar</translation>
        </message>
    </context>
    <context>
        <name>UpdateDialog</name>
        <message>
            <source>Update Available</source>
            <translation>Actualización disponible</translation>
        </message>
        <message>
            <source>&lt;h3 style='color:#c0392b'&gt;Important update available&lt;/h3&gt;</source>
            <translation>&lt;h3 style='color:#c0392b'&gt;Actualización importante disponible&lt;/h3&gt;</translation>
        </message>
        <message>
            <source>&lt;h3&gt;Update available&lt;/h3&gt;</source>
            <translation>&lt;h3&gt;Actualización disponible&lt;/h3&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;&lt;b&gt;Version %1&lt;/b&gt; is available. You are running %2.&lt;/p&gt;</source>
            <translation>&lt;p&gt;La &lt;b&gt;versión %1&lt;/b&gt; está disponible. Usted usa la %2.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p style='color:gray'&gt;Released %1&lt;/p&gt;</source>
            <translation>&lt;p style='color:gray'&gt;Publicada el %1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;a href="%1"&gt;Full release notes&lt;/a&gt;</source>
            <translation>&lt;a href="%1"&gt;Notas de la versión completas&lt;/a&gt;</translation>
        </message>
        <message>
            <source>&amp;Download...</source>
            <translation>&amp;Descargar...</translation>
        </message>
        <message>
            <source>&amp;Skip This Version</source>
            <translation>&amp;Omitir esta versión</translation>
        </message>
        <message>
            <source>&amp;Later</source>
            <translation>&amp;Más tarde</translation>
        </message>
    </context>
    <context>
        <name>AboutBox</name>
        <message>
            <source>About Corvelle</source>
            <translation>Acerca de Corvelle</translation>
        </message>
        <message>
            <source>&lt;p style='margin-top:0'&gt;&lt;b&gt;Version %1&lt;/b&gt;&lt;br&gt;Continuous broadcast logging and archiving, part of the %2 suite.&lt;/p&gt;&lt;p&gt;%3&lt;/p&gt;&lt;p&gt;&lt;a href="%5"&gt;%5&lt;/a&gt;&lt;br&gt;&lt;a href="%4"&gt;%4&lt;/a&gt;&lt;/p&gt;</source>
            <translation>&lt;p style='margin-top:0'&gt;&lt;b&gt;Versión %1&lt;/b&gt;&lt;br&gt;Grabación y archivo continuos de la emisión, parte de la suite %2.&lt;/p&gt;&lt;p&gt;%3&lt;/p&gt;&lt;p&gt;&lt;a href="%5"&gt;%5&lt;/a&gt;&lt;br&gt;&lt;a href="%4"&gt;%4&lt;/a&gt;&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Copyright (c) 2026 Penmarrow. Free software under the GNU General Public License, version 3 or later.</source>
            <translation>Copyright (c) 2026 Penmarrow. Software libre bajo la Licencia Pública General de GNU, versión 3 o posterior.</translation>
        </message>
    </context>
    <context>
        <name>FlacEncoder</name>
        <message>
            <source>The FLAC encoder could not be started.</source>
            <translation>No se pudo iniciar el codificador FLAC.</translation>
        </message>
        <message>
            <source>FLAC cannot be written at %1 Hz with %2 channels.</source>
            <translation>No se puede escribir FLAC a %1 Hz con %2 canales.</translation>
        </message>
        <message>
            <source>The FLAC encoder failed: %1.</source>
            <translation>El codificador FLAC falló: %1.</translation>
        </message>
        <message>
            <source>This build was compiled without FLAC support.</source>
            <translation>Esta compilación se hizo sin compatibilidad con FLAC.</translation>
        </message>
    </context>
    <context>
        <name>OpusEncoder</name>
        <message>
            <source>This build was compiled without Opus support.</source>
            <translation>Esta versión se compiló sin compatibilidad con Opus.</translation>
        </message>
        <message>
            <source>Opus cannot be written at %1 Hz with %2 channels.</source>
            <translation>No se puede escribir Opus a %1 Hz con %2 canales.</translation>
        </message>
        <message>
            <source>The Opus encoder failed.</source>
            <translation>El codificador Opus ha fallado.</translation>
        </message>
    </context>
    <context>
        <name>WebTexts</name>
        <message>
            <source>Status</source>
            <translation>Estado</translation>
        </message>
        <message>
            <source>Archive</source>
            <translation>Archivo</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>Cerrar sesión</translation>
        </message>
        <message>
            <source>Main menu</source>
            <translation>Menú principal</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>Iniciar sesión</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Contraseña</translation>
        </message>
        <message>
            <source>Wrong password.</source>
            <translation>Contraseña incorrecta.</translation>
        </message>
        <message>
            <source>Too many failed attempts. Wait a minute, then try again.</source>
            <translation>Demasiados intentos fallidos. Espere un minuto y vuelva a intentarlo.</translation>
        </message>
        <message>
            <source>No password is set, so nobody can sign in and the web interface answers on this computer only.</source>
            <translation>No hay ninguna contraseña establecida: nadie puede iniciar sesión y la interfaz web solo responde en este equipo.</translation>
        </message>
        <message>
            <source>To set one, run "corvelled --set-web-password", or open the web interface page of Corvelle's settings.</source>
            <translation>Para establecerla, ejecute «corvelled --set-web-password» o abra la página de la interfaz web en los ajustes de Corvelle.</translation>
        </message>
        <message>
            <source>You are signed out.</source>
            <translation>Ha cerrado la sesión.</translation>
        </message>
        <message>
            <source>Your session has ended. Please sign in again.</source>
            <translation>Su sesión ha terminado. Inicie sesión de nuevo.</translation>
        </message>
        <message>
            <source>No connection to the recorder; retrying…</source>
            <translation>Sin conexión con la grabadora; reintentando…</translation>
        </message>
        <message>
            <source>The request failed: %1</source>
            <translation>La solicitud falló: %1</translation>
        </message>
        <message>
            <source>Version %1</source>
            <translation>Versión %1</translation>
        </message>
        <message>
            <source>Recording</source>
            <translation>Grabando</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>En espera</translation>
        </message>
        <message>
            <source>Source</source>
            <translation>Fuente</translation>
        </message>
        <message>
            <source>Format</source>
            <translation>Formato</translation>
        </message>
        <message>
            <source>Elapsed</source>
            <translation>Transcurrido</translation>
        </message>
        <message>
            <source>Current file</source>
            <translation>Archivo actual</translation>
        </message>
        <message>
            <source>None</source>
            <translation>Ninguno</translation>
        </message>
        <message>
            <source>Disk time left</source>
            <translation>Tiempo de disco restante</translation>
        </message>
        <message>
            <source>Unknown</source>
            <translation>Desconocido</translation>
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
            <translation>Captura de la reproducción</translation>
        </message>
        <message>
            <source>Input device</source>
            <translation>Dispositivo de entrada</translation>
        </message>
        <message>
            <source>Internet stream</source>
            <translation>Emisión por Internet</translation>
        </message>
        <message>
            <source>Indicators</source>
            <translation>Indicadores</translation>
        </message>
        <message>
            <source>Silence</source>
            <translation>Silencio</translation>
        </message>
        <message>
            <source>Overload</source>
            <translation>Saturación</translation>
        </message>
        <message>
            <source>Trigger</source>
            <translation>Disparador</translation>
        </message>
        <message>
            <source>Levels</source>
            <translation>Niveles</translation>
        </message>
        <message>
            <source>L</source>
            <translation>I</translation>
        </message>
        <message>
            <source>R</source>
            <translation>D</translation>
        </message>
        <message>
            <source>Today's schedule</source>
            <translation>Programación de hoy</translation>
        </message>
        <message>
            <source>Nothing is scheduled today.</source>
            <translation>No hay nada programado para hoy.</translation>
        </message>
        <message>
            <source>Log</source>
            <translation>Registro</translation>
        </message>
        <message>
            <source>The log is empty.</source>
            <translation>El registro está vacío.</translation>
        </message>
        <message>
            <source>Control</source>
            <translation>Control</translation>
        </message>
        <message>
            <source>Start recording</source>
            <translation>Iniciar grabación</translation>
        </message>
        <message>
            <source>Stop recording</source>
            <translation>Detener grabación</translation>
        </message>
        <message>
            <source>Automatic mode</source>
            <translation>Modo automático</translation>
        </message>
        <message>
            <source>In automatic mode the schedule and the trigger start and stop the recording.</source>
            <translation>En modo automático, la programación y el disparador inician y detienen la grabación.</translation>
        </message>
        <message>
            <source>Previous month</source>
            <translation>Mes anterior</translation>
        </message>
        <message>
            <source>Next month</source>
            <translation>Mes siguiente</translation>
        </message>
        <message>
            <source>There are no recordings yet.</source>
            <translation>Todavía no hay grabaciones.</translation>
        </message>
        <message>
            <source>%1 recorded</source>
            <translation>%1 grabado</translation>
        </message>
        <message>
            <source>Nothing was recorded on this day.</source>
            <translation>Este día no se grabó nada.</translation>
        </message>
        <message>
            <source>Timeline</source>
            <translation>Línea de tiempo</translation>
        </message>
        <message>
            <source>Click the timeline to play from that moment.</source>
            <translation>Haga clic en la línea de tiempo para reproducir desde ese momento.</translation>
        </message>
        <message>
            <source>Play from</source>
            <translation>Reproducir desde</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Reproducir</translation>
        </message>
        <message>
            <source>Nothing was recorded at %1.</source>
            <translation>A las %1 no se grabó nada.</translation>
        </message>
        <message>
            <source>%1 from %2</source>
            <translation>%1 desde %2</translation>
        </message>
        <message>
            <source>Recorded</source>
            <translation>Grabado</translation>
        </message>
        <message>
            <source>Not recorded</source>
            <translation>No grabado</translation>
        </message>
        <message>
            <source>Files</source>
            <translation>Archivos</translation>
        </message>
        <message>
            <source>File</source>
            <translation>Archivo</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>Hora</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>Duración</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>Tamaño</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>Descargar</translation>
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
            <translation>No se pudo reproducir la grabación.</translation>
        </message>
        <message>
            <source>Stream out (silence)</source>
            <translation>Stream caído (silencio)</translation>
        </message>
        <message>
            <source>Integrated loudness %1 LUFS</source>
            <translation>Sonoridad integrada %1 LUFS</translation>
        </message>
        <message>
            <source>Loudness</source>
            <translation>Sonoridad</translation>
        </message>
        <message>
            <source>Silence %1–%2</source>
            <translation>Silencio %1–%2</translation>
        </message>
        <message>
            <source>Overload %1–%2</source>
            <translation>Saturación %1–%2</translation>
        </message>
        <message>
            <source>Verify archive</source>
            <translation>Verificar archivo</translation>
        </message>
        <message>
            <source>Checking file %1 of %2…</source>
            <translation>Comprobando el fichero %1 de %2…</translation>
        </message>
        <message>
            <source>Changed since it was written: %1</source>
            <translation>Modificado desde que se escribió: %1</translation>
        </message>
        <message>
            <source>Missing: %1</source>
            <translation>Ausente: %1</translation>
        </message>
        <message>
            <source>Not in the catalogue: %1</source>
            <translation>Fuera del catálogo: %1</translation>
        </message>
        <message>
            <source>Unreadable: %1</source>
            <translation>Ilegible: %1</translation>
        </message>
        <message>
            <source>Clip from</source>
            <translation>Fragmento de</translation>
        </message>
        <message>
            <source>to</source>
            <translation>a</translation>
        </message>
        <message>
            <source>As recorded</source>
            <translation>Como se grabó</translation>
        </message>
        <message>
            <source>Export clip</source>
            <translation>Exportar fragmento</translation>
        </message>
        <message>
            <source>Ready:</source>
            <translation>Listo:</translation>
        </message>
        <message>
            <source>Manifest</source>
            <translation>Manifiesto</translation>
        </message>
        <message>
            <source>The export failed: %1</source>
            <translation>Falló la exportación: %1</translation>
        </message>
    </context>
    <context>
        <name>WebPage</name>
        <message>
            <source>Web interface</source>
            <translation>Interfaz web</translation>
        </message>
        <message>
            <source>Watch and control the station from a browser</source>
            <translation>Supervisar y controlar la estación desde un navegador</translation>
        </message>
        <message>
            <source>127.0.0.1 answers this computer only; 0.0.0.0 answers on every network this computer is on.</source>
            <translation>127.0.0.1 responde solo a este equipo; 0.0.0.0 responde en todas las redes en las que está este equipo.</translation>
        </message>
        <message>
            <source>Address:</source>
            <translation>Dirección:</translation>
        </message>
        <message>
            <source>any free port</source>
            <translation>cualquier puerto libre</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Puerto:</translation>
        </message>
        <message>
            <source>HTTPS certificate:</source>
            <translation>Certificado HTTPS:</translation>
        </message>
        <message>
            <source>Select the certificate file</source>
            <translation>Seleccionar el archivo del certificado</translation>
        </message>
        <message>
            <source>HTTPS key:</source>
            <translation>Clave HTTPS:</translation>
        </message>
        <message>
            <source>Select the key file</source>
            <translation>Seleccionar el archivo de la clave</translation>
        </message>
        <message>
            <source>Without both a certificate and a key, the password and the pages travel unencrypted over the network.</source>
            <translation>Sin un certificado y una clave, la contraseña y las páginas viajan sin cifrar por la red.</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Contraseña</translation>
        </message>
        <message>
            <source>Set password...</source>
            <translation>Establecer contraseña...</translation>
        </message>
        <message>
            <source>Remove password</source>
            <translation>Quitar la contraseña</translation>
        </message>
        <message>
            <source>A password is set.</source>
            <translation>Hay una contraseña establecida.</translation>
        </message>
        <message>
            <source>No password is set: the web interface answers on this computer only (127.0.0.1).</source>
            <translation>No hay contraseña: la interfaz web solo responde en este equipo (127.0.0.1).</translation>
        </message>
        <message>
            <source>PEM files (*.pem *.crt *.key);;All files (*)</source>
            <translation>Archivos PEM (*.pem *.crt *.key);;Todos los archivos (*)</translation>
        </message>
    </context>
    <context>
        <name>WebPasswordDialog</name>
        <message>
            <source>Web interface password</source>
            <translation>Contraseña de la interfaz web</translation>
        </message>
        <message>
            <source>New password:</source>
            <translation>Nueva contraseña:</translation>
        </message>
        <message>
            <source>Repeat:</source>
            <translation>Repetir:</translation>
        </message>
        <message>
            <source>The two entries differ.</source>
            <translation>Las dos entradas no coinciden.</translation>
        </message>
    </context>
    <context>
        <name>CoverageLedger</name>
        <message>
            <source>Clock set forward by %1</source>
            <translation>Reloj adelantado %1</translation>
        </message>
        <message>
            <source>Recorded</source>
            <translation>Grabado</translation>
        </message>
        <message>
            <source>No record</source>
            <translation>Sin registro</translation>
        </message>
        <message>
            <source>Stopped by the schedule</source>
            <translation>Detenida por la programación</translation>
        </message>
        <message>
            <source>Stopped by a trigger</source>
            <translation>Detenida por un disparador</translation>
        </message>
        <message>
            <source>Stopped by the operator</source>
            <translation>Detenida por el operador</translation>
        </message>
        <message>
            <source>The program was closed</source>
            <translation>El programa estaba cerrado</translation>
        </message>
        <message>
            <source>Not recording</source>
            <translation>Sin grabar</translation>
        </message>
        <message>
            <source>Capture error</source>
            <translation>Error de captura</translation>
        </message>
        <message>
            <source>Encoder error</source>
            <translation>Error del codificador</translation>
        </message>
        <message>
            <source>The program was not running</source>
            <translation>El programa no se estaba ejecutando</translation>
        </message>
        <message>
            <source>Clock change</source>
            <translation>Cambio de hora</translation>
        </message>
        <message>
            <source>recorded in %1</source>
            <translation>grabado en %1</translation>
        </message>
        <message>
            <source>stream out, silence recorded in %1</source>
            <translation>flujo caído, silencio grabado en %1</translation>
        </message>
    </context>
    <context>
        <name>ArchiveVerifier</name>
        <message numerus="yes">
            <source>Archive check: %n file(s) verified</source>
            <translation>
                <numerusform>Comprobación del archivo: %n fichero verificado</numerusform>
                <numerusform>Comprobación del archivo: %n ficheros verificados</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n changed</source>
            <translation>
                <numerusform>%n modificado</numerusform>
                <numerusform>%n modificados</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n missing</source>
            <translation>
                <numerusform>%n falta</numerusform>
                <numerusform>%n faltan</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n not in the catalogue</source>
            <translation>
                <numerusform>%n fuera del catálogo</numerusform>
                <numerusform>%n fuera del catálogo</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n unreadable</source>
            <translation>
                <numerusform>%n ilegible</numerusform>
                <numerusform>%n ilegibles</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n not yet hashed</source>
            <translation>
                <numerusform>%n aún sin suma de control</numerusform>
                <numerusform>%n aún sin suma de control</numerusform>
            </translation>
        </message>
        <message>
            <source>cancelled</source>
            <translation>cancelada</translation>
        </message>
        <message>
            <source>all unaltered</source>
            <translation>todos sin alterar</translation>
        </message>
    </context>
    <context>
        <name>WebInterface</name>
        <message>
            <source>Web interface stopped.</source>
            <translation>Interfaz web detenida.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on %1: not an address.</source>
            <translation>La interfaz web no puede escuchar en %1: no es una dirección.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on port %1.</source>
            <translation>La interfaz web no puede escuchar en el puerto %1.</translation>
        </message>
        <message>
            <source>The web interface needs both a certificate and a key for HTTPS; only one is set.</source>
            <translation>La interfaz web necesita un certificado y una clave para HTTPS; solo se ha indicado uno de los dos.</translation>
        </message>
        <message>
            <source>The web interface cannot use its certificate %1 and key %2: they cannot be read.</source>
            <translation>La interfaz web no puede usar su certificado %1 y su clave %2: no se pueden leer.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on %1 port %2: %3</source>
            <translation>La interfaz web no puede escuchar en %1, puerto %2: %3</translation>
        </message>
        <message>
            <source>Web interface at %1</source>
            <translation>Interfaz web en %1</translation>
        </message>
        <message>
            <source>No web interface password is set: it listens on 127.0.0.1 only and serves only its sign-in page.</source>
            <translation>No hay contraseña para la interfaz web: solo escucha en 127.0.0.1 y solo sirve su página de inicio de sesión.</translation>
        </message>
        <message>
            <source>The web interface is reachable from the network without HTTPS: the password and the recordings cross it unencrypted.</source>
            <translation>La interfaz web es accesible desde la red sin HTTPS: la contraseña y las grabaciones viajan por ella sin cifrar.</translation>
        </message>
        <message>
            <source>web interface</source>
            <translation>interfaz web</translation>
        </message>
        <message>
            <source>Verifying the archive in %1 (web interface)...</source>
            <translation>Verificando el archivo en %1 (interfaz web)...</translation>
        </message>
        <message>
            <source>Clip exported for the web interface: %1</source>
            <translation>Fragmento exportado para la interfaz web: %1</translation>
        </message>
        <message>
            <source>Clip export failed: %1</source>
            <translation>Falló la exportación del fragmento: %1</translation>
        </message>
    </context>
    <context>
        <name>Daemon</name>
        <message>
            <source>Corvelle service started</source>
            <translation>Servicio de Corvelle iniciado</translation>
        </message>
        <message>
            <source>Corvelle service started (settings %1)</source>
            <translation>Servicio de Corvelle iniciado (ajustes %1)</translation>
        </message>
        <message>
            <source>Settings reloaded</source>
            <translation>Ajustes recargados</translation>
        </message>
        <message>
            <source>Exit requested (%1)</source>
            <translation>Salida solicitada (%1)</translation>
        </message>
        <message>
            <source>Stopping</source>
            <translation>Deteniéndose</translation>
        </message>
        <message>
            <source>The web interface cannot start: %1</source>
            <translation>La interfaz web no puede iniciarse: %1</translation>
        </message>
        <message>
            <source>Idle (automatic mode)</source>
            <translation>En espera (modo automático)</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>En espera</translation>
        </message>
        <message>
            <source>Recording, waiting for the source</source>
            <translation>Grabando, esperando a la fuente</translation>
        </message>
        <message>
            <source>Recording %1</source>
            <translation>Grabando %1</translation>
        </message>
        <message>
            <source>The station records again; the service watchdog is fed again</source>
            <translation>La estación vuelve a grabar; el watchdog del servicio vuelve a recibir señales</translation>
        </message>
        <message>
            <source>No audio from the source for %1 s; the service watchdog is no longer fed</source>
            <translation>Sin audio de la fuente desde hace %1 s; el watchdog del servicio ya no recibe señales</translation>
        </message>
        <message>
            <source>No audio from the source</source>
            <translation>Sin audio de la fuente</translation>
        </message>
        <message>
            <source>The recording's file has not grown for %1 s; the service watchdog is no longer fed</source>
            <translation>El archivo de la grabación no ha crecido desde hace %1 s; el watchdog del servicio ya no recibe señales</translation>
        </message>
        <message>
            <source>The recording's file does not grow</source>
            <translation>El archivo de la grabación no crece</translation>
        </message>
    </context>
    <context>
        <name>corvelled</name>
        <message>
            <source>New web password: </source>
            <translation>Nueva contraseña web: </translation>
        </message>
        <message>
            <source>No password given: the web password is unchanged.</source>
            <translation>No se indicó ninguna contraseña: la contraseña web no cambia.</translation>
        </message>
        <message>
            <source>The web password could not be stored in %1.</source>
            <translation>No se pudo guardar la contraseña web en %1.</translation>
        </message>
        <message>
            <source>The web password is set in %1. A running corvelled takes it on SIGHUP (systemctl reload).</source>
            <translation>La contraseña web está establecida en %1. Un corvelled en ejecución la adopta con SIGHUP (systemctl reload).</translation>
        </message>
        <message>
            <source>Corvelle is already running with the settings %1.</source>
            <translation>Corvelle ya se está ejecutando con los ajustes %1.</translation>
        </message>
        <message>
            <source>No such folder: %1</source>
            <translation>No existe la carpeta: %1</translation>
        </message>
        <message>
            <source>Checking %1 of %2 files (%3 of %4)</source>
            <translation>Comprobando %1 de %2 archivos (%3 de %4)</translation>
        </message>
        <message>
            <source>changed: %1</source>
            <translation>modificado: %1</translation>
        </message>
        <message>
            <source>missing: %1</source>
            <translation>falta: %1</translation>
        </message>
        <message>
            <source>not in the catalogue: %1</source>
            <translation>no está en el catálogo: %1</translation>
        </message>
        <message>
            <source>unreadable: %1</source>
            <translation>ilegible: %1</translation>
        </message>
        <message>
            <source>not yet hashed: %1</source>
            <translation>aún sin hash: %1</translation>
        </message>
        <message>
            <source>Exporting: %1 %</source>
            <translation>Exportando: %1 %</translation>
        </message>
        <message>
            <source>Clip written: %1 (SHA-256 %2); manifest: %3 and %4</source>
            <translation>Fragmento escrito: %1 (SHA-256 %2); manifiesto: %3 y %4</translation>
        </message>
    </context>
    <context>
        <name>ClipExporter</name>
        <message>
            <source>ffmpeg gave nothing for %1 seconds.</source>
            <translation>ffmpeg no ha entregado nada durante %1 segundos.</translation>
        </message>
        <message>
            <source>ffmpeg exited with code %1.</source>
            <translation>ffmpeg terminó con el código %1.</translation>
        </message>
        <message>
            <source>The end must be after the start.</source>
            <translation>El final debe ser posterior al inicio.</translation>
        </message>
        <message>
            <source>The name %1 says no format: give it an extension such as .wav, .flac or .mp3.</source>
            <translation>El nombre %1 no indica ningún formato: póngale una extensión como .wav, .flac o .mp3.</translation>
        </message>
        <message>
            <source>ffmpeg was not found; the export needs it to read the recordings.</source>
            <translation>No se encontró ffmpeg; la exportación lo necesita para leer las grabaciones.</translation>
        </message>
        <message>
            <source>%1 already exists.</source>
            <translation>%1 ya existe.</translation>
        </message>
        <message>
            <source>The start of the recording %1 is unknown.</source>
            <translation>Se desconoce el inicio de la grabación %1.</translation>
        </message>
        <message>
            <source>Nothing was recorded from %1 to %2.</source>
            <translation>No se grabó nada entre %1 y %2.</translation>
        </message>
        <message>
            <source>The recording %1 is missing.</source>
            <translation>Falta la grabación %1.</translation>
        </message>
        <message>
            <source>Cannot read the format of %1.</source>
            <translation>No se puede leer el formato de %1.</translation>
        </message>
        <message>
            <source>The clip is too long for a WAV file; choose FLAC or another format.</source>
            <translation>El fragmento es demasiado largo para un archivo WAV; elija FLAC u otro formato.</translation>
        </message>
        <message>
            <source>Cannot write %1: %2</source>
            <translation>No se puede escribir %1: %2</translation>
        </message>
        <message>
            <source>The export was cancelled.</source>
            <translation>Se canceló la exportación.</translation>
        </message>
        <message>
            <source>Cannot read %1: %2</source>
            <translation>No se puede leer %1: %2</translation>
        </message>
        <message>
            <source>A recording has changed since it was catalogued (its SHA-256 differs): %1</source>
            <translation>Una grabación ha cambiado desde que se catalogó (su SHA-256 difiere): %1</translation>
        </message>
        <message>
            <source>%1 has changed since it was catalogued and was used all the same.</source>
            <translation>%1 ha cambiado desde que se catalogó y se usó de todos modos.</translation>
        </message>
        <message>
            <source>%1 was converted from %2 Hz and %3 channels.</source>
            <translation>%1 se convirtió desde %2 Hz y %3 canales.</translation>
        </message>
        <message>
            <source>Cannot write the clip: %1</source>
            <translation>No se puede escribir el fragmento: %1</translation>
        </message>
        <message>
            <source>Cannot decode %1: %2</source>
            <translation>No se puede decodificar %1: %2</translation>
        </message>
        <message>
            <source>%1 holds less than the ledger says: %2 frames of silence stand in for the rest.</source>
            <translation>%1 contiene menos de lo que indica el registro: %2 tramas de silencio sustituyen al resto.</translation>
        </message>
        <message>
            <source>Clip of %1</source>
            <translation>Fragmento de %1</translation>
        </message>
        <message>
            <source>From %1 (UTC %2)</source>
            <translation>Desde %1 (UTC %2)</translation>
        </message>
        <message>
            <source>To %1 (UTC %2)</source>
            <translation>Hasta %1 (UTC %2)</translation>
        </message>
        <message>
            <source>Exported %1 by Corvelle %2</source>
            <translation>Exportado el %1 por Corvelle %2</translation>
        </message>
        <message>
            <source>File: %1</source>
            <translation>Archivo: %1</translation>
        </message>
        <message>
            <source>Format: %1, %2 Hz, %3 channels, %4 frames</source>
            <translation>Formato: %1, %2 Hz, %3 canales, %4 tramas</translation>
        </message>
        <message>
            <source>SHA-256: %1</source>
            <translation>SHA-256: %1</translation>
        </message>
        <message>
            <source>Sources:</source>
            <translation>Fuentes:</translation>
        </message>
        <message>
            <source>SHA-256: %1 (computed for this export)</source>
            <translation>SHA-256: %1 (calculado para esta exportación)</translation>
        </message>
        <message>
            <source>SHA-256: %1 (as catalogued)</source>
            <translation>SHA-256: %1 (según el catálogo)</translation>
        </message>
        <message>
            <source>Changed since it was catalogued; the catalogue says %1</source>
            <translation>Cambiado desde que se catalogó; el catálogo indica %1</translation>
        </message>
        <message>
            <source>%1 – %2: %3 frames from frame %4 of the file (%5 s in), at frame %6 of the clip</source>
            <translation>%1 – %2: %3 tramas desde la trama %4 del archivo (a %5 s), en la trama %6 del fragmento</translation>
        </message>
        <message>
            <source>Gaps, silence in the clip:</source>
            <translation>Huecos, silencio en el fragmento:</translation>
        </message>
        <message>
            <source>None</source>
            <translation>Ninguno</translation>
        </message>
        <message>
            <source>%1 – %2: %3 (%4 frames from frame %5 of the clip)</source>
            <translation>%1 – %2: %3 (%4 tramas desde la trama %5 del fragmento)</translation>
        </message>
        <message>
            <source>Warnings:</source>
            <translation>Advertencias:</translation>
        </message>
    </context>
    <context>
        <name>DayTimelineWidget</name>
        <message>
            <source>Recorded</source>
            <translation>Grabado</translation>
        </message>
        <message>
            <source>Stream out (silence)</source>
            <translation>Stream caído (silencio)</translation>
        </message>
        <message>
            <source>Schedule</source>
            <translation>Programación</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>Detenido</translation>
        </message>
        <message>
            <source>Not recording</source>
            <translation>Sin grabar</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>Program not running</source>
            <translation>Programa no en marcha</translation>
        </message>
        <message>
            <source>Clock set forward</source>
            <translation>Reloj adelantado</translation>
        </message>
        <message>
            <source>No record</source>
            <translation>Sin registro</translation>
        </message>
        <message>
            <source>%1 (%2 to %3)</source>
            <translation>%1 (de %2 a %3)</translation>
        </message>
        <message>
            <source>Integrated loudness: %1 LUFS</source>
            <translation>Sonoridad integrada: %1 LUFS</translation>
        </message>
        <message>
            <source>Silence %1 to %2</source>
            <translation>Silencio de %1 a %2</translation>
        </message>
        <message>
            <source>Overload %1 to %2</source>
            <translation>Saturación de %1 a %2</translation>
        </message>
        <message>
            <source>Loudness</source>
            <translation>Sonoridad</translation>
        </message>
        <message>
            <source>Silence</source>
            <translation>Silencio</translation>
        </message>
        <message>
            <source>Overload</source>
            <translation>Saturación</translation>
        </message>
    </context>
</TS>
