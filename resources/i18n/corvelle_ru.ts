<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
    <context>
        <name>AppSettings</name>
        <message>
            <source>No credential store is reachable: the SMTP password stays scrambled in the settings file, which only you can read.</source>
            <translation>Хранилище учётных данных недоступно: пароль SMTP остаётся в файле настроек в замаскированном виде; этот файл доступен только вам.</translation>
        </message>
        <message>
            <source>No credential store is reachable: the SMTP password could not be read.</source>
            <translation>Хранилище учётных данных недоступно: не удалось прочитать пароль SMTP.</translation>
        </message>
    </context>
    <context>
        <name>ArchiveDialog</name>
        <message>
            <source>Archive</source>
            <translation>Архив</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Воспроизвести</translation>
        </message>
        <message>
            <source>Pause</source>
            <translation>Пауза</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Стоп</translation>
        </message>
        <message>
            <source>Find by time</source>
            <translation>Поиск по времени</translation>
        </message>
        <message>
            <source>Custom range</source>
            <translation>Свой интервал</translation>
        </message>
        <message>
            <source>Last hour</source>
            <translation>Последний час</translation>
        </message>
        <message>
            <source>Last 6 hours</source>
            <translation>Последние 6 часов</translation>
        </message>
        <message>
            <source>Today</source>
            <translation>Сегодня</translation>
        </message>
        <message>
            <source>Yesterday</source>
            <translation>Вчера</translation>
        </message>
        <message>
            <source>Last 7 days</source>
            <translation>Последние 7 дней</translation>
        </message>
        <message>
            <source>&amp;Show matches</source>
            <translation>&amp;Показать найденное</translation>
        </message>
        <message>
            <source>Show &amp;all</source>
            <translation>Показать &amp;все</translation>
        </message>
        <message>
            <source>&amp;Play from start time</source>
            <translation>&amp;Воспроизвести с начального времени</translation>
        </message>
        <message>
            <source>Finds the recording covering the From time and starts playback at exactly that moment.</source>
            <translation>Находит запись, содержащую время «С», и начинает воспроизведение точно с этого момента.</translation>
        </message>
        <message>
            <source>From:</source>
            <translation>С:</translation>
        </message>
        <message>
            <source>To:</source>
            <translation>По:</translation>
        </message>
        <message>
            <source>Nothing was recorded between %1 and %2.</source>
            <translation>Между %1 и %2 ничего не записано.</translation>
        </message>
        <message>
            <source>No recording covers %1.

Either nothing was being logged then, or the recording has already been deleted by the retention policy.</source>
            <translation>Ни одна запись не содержит %1.

Либо в это время запись не велась, либо запись уже удалена по сроку хранения.</translation>
        </message>
        <message>
            <source>The file no longer exists:
%1</source>
            <translation>Файл больше не существует:
%1</translation>
        </message>
        <message>
            <source>&amp;Play</source>
            <translation>&amp;Воспроизвести</translation>
        </message>
        <message>
            <source>Show in &amp;folder</source>
            <translation>Показать в &amp;папке</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Удалить</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Удалить</translation>
        </message>
        <message numerus="yes">
            <source>Delete %n selected recording(s) from disk?</source>
            <translation>
                <numerusform>Удалить с диска %n выбранную запись?</numerusform>
                <numerusform>Удалить с диска %n выбранные записи?</numerusform>
                <numerusform>Удалить с диска %n выбранных записей?</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n recording(s)</source>
            <translation>
                <numerusform>%n запись</numerusform>
                <numerusform>%n записи</numerusform>
                <numerusform>%n записей</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1 of %n recording(s)</source>
            <translation>
                <numerusform>%1 из %n записи</numerusform>
                <numerusform>%1 из %n записей</numerusform>
                <numerusform>%1 из %n записей</numerusform>
            </translation>
        </message>
        <message>
            <source>Playback goes to the device being recorded: what you play will be in the recording.</source>
            <translation>Воспроизведение идёт на записываемое устройство: всё, что вы проигрываете, попадёт в запись.</translation>
        </message>
        <message>
            <source>Archive playback goes to the device being recorded: what is played is in the recording.</source>
            <translation>Воспроизведение архива идёт на записываемое устройство: проигрываемое попадает в запись.</translation>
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
            <translation>День</translation>
        </message>
        <message>
            <source>ddd d MMM yyyy</source>
            <translation>ddd d MMM yyyy</translation>
        </message>
        <message>
            <source>&amp;Verify archive</source>
            <translation>&amp;Проверить архив</translation>
        </message>
        <message>
            <source>Reads every recording again and compares it with the hash taken when it was written.</source>
            <translation>Заново читает каждую запись и сравнивает её с хешем, снятым при записи.</translation>
        </message>
        <message>
            <source>&amp;Export clip...</source>
            <translation>&amp;Экспорт фрагмента...</translation>
        </message>
        <message>
            <source>Cuts a stretch of the archive into one file, with a manifest of its sources and gaps.</source>
            <translation>Вырезает участок архива в один файл с манифестом его источников и пропусков.</translation>
        </message>
        <message>
            <source>Verifying the archive in %1...</source>
            <translation>Проверка архива в %1...</translation>
        </message>
        <message>
            <source>Changed since they were written:</source>
            <translation>Изменены после записи:</translation>
        </message>
        <message>
            <source>Missing:</source>
            <translation>Отсутствуют:</translation>
        </message>
        <message>
            <source>Not in the catalogue:</source>
            <translation>Нет в каталоге:</translation>
        </message>
        <message>
            <source>Unreadable:</source>
            <translation>Не читаются:</translation>
        </message>
        <message>
            <source>Hashed now for the first time:</source>
            <translation>Хеш снят впервые:</translation>
        </message>
        <message>
            <source>Verify archive</source>
            <translation>Проверка архива</translation>
        </message>
        <message>
            <source>Export clip</source>
            <translation>Экспорт фрагмента</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Обзор...</translation>
        </message>
        <message>
            <source>File:</source>
            <translation>Файл:</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Экспортировать</translation>
        </message>
        <message>
            <source>WAV audio (*.wav)</source>
            <translation>Аудио WAV (*.wav)</translation>
        </message>
        <message>
            <source>FLAC audio (*.flac)</source>
            <translation>Аудио FLAC (*.flac)</translation>
        </message>
        <message>
            <source>As recorded (*.%1)</source>
            <translation>Как записано (*.%1)</translation>
        </message>
        <message>
            <source>%1 exists. Replace it?</source>
            <translation>%1 уже существует. Заменить?</translation>
        </message>
        <message>
            <source>Exporting the clip...</source>
            <translation>Экспорт фрагмента...</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Отмена</translation>
        </message>
        <message>
            <source>The clip is in %1.
Its manifest is %2 (and %3 to read).</source>
            <translation>Фрагмент сохранён в %1.
Его манифест — %2 (и %3 для чтения).</translation>
        </message>
        <message>
            <source>Clip exported: %1</source>
            <translation>Фрагмент экспортирован: %1</translation>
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
            <translation>Дата</translation>
        </message>
        <message>
            <source>Started</source>
            <translation>Начало</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>Конец</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>Длительность</translation>
        </message>
        <message>
            <source>File</source>
            <translation>Файл</translation>
        </message>
        <message>
            <source>Path</source>
            <translation>Путь</translation>
        </message>
    </context>
    <context>
        <name>FfmpegEncoder</name>
        <message>
            <source>ffmpeg was not found on this system.</source>
            <translation>ffmpeg не найден в этой системе.</translation>
        </message>
        <message>
            <source>ffmpeg could not be started: %1</source>
            <translation>Не удалось запустить ffmpeg: %1</translation>
        </message>
        <message>
            <source>ffmpeg has stopped unexpectedly.</source>
            <translation>ffmpeg неожиданно завершил работу.</translation>
        </message>
        <message>
            <source>The encoder has stopped taking audio.</source>
            <translation>Кодировщик перестал принимать звук.</translation>
        </message>
        <message>
            <source>ffmpeg has stopped unexpectedly: %1</source>
            <translation>ffmpeg неожиданно завершил работу: %1</translation>
        </message>
    </context>
    <context>
        <name>Housekeeper</name>
        <message numerus="yes">
            <source>Deleted %n old recording(s)</source>
            <translation>
                <numerusform>Удалена %n старая запись</numerusform>
                <numerusform>Удалены %n старые записи</numerusform>
                <numerusform>Удалено %n старых записей</numerusform>
            </translation>
        </message>
        <message>
            <source>Old recordings are not deleted: the folder %1 cannot be read</source>
            <translation>Старые записи не удаляются: не удаётся прочитать папку %1</translation>
        </message>
    </context>
    <context>
        <name>LameEncoder</name>
        <message>
            <source>This build was compiled without LAME support.</source>
            <translation>Эта сборка скомпилирована без поддержки LAME.</translation>
        </message>
        <message>
            <source>MP3 can hold only mono or stereo, not %1 channels.</source>
            <translation>MP3 может содержать только моно или стерео, а не %1 каналов.</translation>
        </message>
        <message>
            <source>MP3 cannot be written at a sample rate of %1 Hz.</source>
            <translation>MP3 нельзя записать с частотой дискретизации %1 Гц.</translation>
        </message>
        <message>
            <source>The MP3 encoder could not be started.</source>
            <translation>Не удалось запустить кодировщик MP3.</translation>
        </message>
        <message>
            <source>The MP3 encoder refused %1 Hz with %2 channels.</source>
            <translation>Кодировщик MP3 отклонил %1 Гц с %2 каналами.</translation>
        </message>
        <message>
            <source>MP3 at %1 Hz cannot be written at %2 kbit/s.</source>
            <translation>MP3 с частотой %1 Гц нельзя записать с битрейтом %2 кбит/с.</translation>
        </message>
        <message>
            <source>The MP3 encoder failed (error %1).</source>
            <translation>Сбой кодировщика MP3 (ошибка %1).</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>Corvelle started</source>
            <translation>Corvelle запущен</translation>
        </message>
        <message>
            <source>Exit requested (%1)</source>
            <translation>Запрошен выход (%1)</translation>
        </message>
        <message>
            <source>The desktop session is ending</source>
            <translation>Сеанс рабочего стола завершается</translation>
        </message>
        <message>
            <source>Sc&amp;heduler</source>
            <translation>Рас&amp;писание</translation>
        </message>
        <message>
            <source>&amp;Archive</source>
            <translation>&amp;Архив</translation>
        </message>
        <message>
            <source>&amp;Record</source>
            <translation>&amp;Запись</translation>
        </message>
        <message>
            <source>A&amp;uto</source>
            <translation>А&amp;вто</translation>
        </message>
        <message>
            <source>&amp;Corvelle</source>
            <translation>&amp;Corvelle</translation>
        </message>
        <message>
            <source>&amp;Settings...</source>
            <translation>&amp;Настройки...</translation>
        </message>
        <message>
            <source>Sc&amp;heduler...</source>
            <translation>Рас&amp;писание...</translation>
        </message>
        <message>
            <source>&amp;Archive...</source>
            <translation>&amp;Архив...</translation>
        </message>
        <message>
            <source>Start/stop &amp;recording</source>
            <translation>Начать/остановить &amp;запись</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>В&amp;ыход</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <translation>&amp;Справка</translation>
        </message>
        <message>
            <source>Check for &amp;Updates...</source>
            <translation>Проверить &amp;обновления...</translation>
        </message>
        <message>
            <source>&amp;About Corvelle</source>
            <translation>О &amp;программе Corvelle</translation>
        </message>
        <message>
            <source>Version %1 - click to check for updates</source>
            <translation>Версия %1 — нажмите, чтобы проверить обновления</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>Готово</translation>
        </message>
        <message>
            <source>default playback device</source>
            <translation>устройство воспроизведения по умолчанию</translation>
        </message>
        <message>
            <source>default input device</source>
            <translation>устройство ввода по умолчанию</translation>
        </message>
        <message>
            <source>no stream URL</source>
            <translation>нет адреса потока</translation>
        </message>
        <message>
            <source>unknown</source>
            <translation>неизвестно</translation>
        </message>
        <message>
            <source>■ &amp;Stop</source>
            <translation>■ &amp;Стоп</translation>
        </message>
        <message>
            <source>● &amp;Record</source>
            <translation>● &amp;Запись</translation>
        </message>
        <message>
            <source>Recording</source>
            <translation>Идёт запись</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>Ожидание</translation>
        </message>
        <message>
            <source>manual</source>
            <translation>вручную</translation>
        </message>
        <message>
            <source>Schedule updated</source>
            <translation>Расписание обновлено</translation>
        </message>
        <message>
            <source>exit</source>
            <translation>выход</translation>
        </message>
        <message>
            <source>Capture diagnostics</source>
            <translation>Диагностика захвата</translation>
        </message>
        <message>
            <source>&amp;Show</source>
            <translation>&amp;Показать</translation>
        </message>
        <message>
            <source>Corvelle - recording</source>
            <translation>Corvelle — идёт запись</translation>
        </message>
        <message>
            <source>Corvelle - idle</source>
            <translation>Corvelle — ожидание</translation>
        </message>
        <message numerus="yes">
            <source>Silence detected (longer than %n second(s))</source>
            <translation>
                <numerusform>Обнаружена тишина (дольше %n секунды)</numerusform>
                <numerusform>Обнаружена тишина (дольше %n секунд)</numerusform>
                <numerusform>Обнаружена тишина (дольше %n секунд)</numerusform>
            </translation>
        </message>
        <message>
            <source>Silence detected on the recorded source.</source>
            <translation>На записываемом источнике обнаружена тишина.</translation>
        </message>
        <message>
            <source>Audio restored</source>
            <translation>Звук восстановлен</translation>
        </message>
        <message>
            <source>Input above full scale - peaks are being limited. Reduce the input gain if this persists.</source>
            <translation>Вход выше полной шкалы — пики ограничиваются. Если это повторяется, уменьшите входное усиление.</translation>
        </message>
        <message>
            <source>Capture Diagnostics</source>
            <translation>Диагностика захвата</translation>
        </message>
        <message>
            <source>Start recording first - diagnostics measure the live capture path, which only runs while recording.</source>
            <translation>Сначала начните запись: диагностика измеряет работающий тракт захвата, а он активен только во время записи.</translation>
        </message>
        <message>
            <source>Capture diagnostics: measuring for 10 seconds...</source>
            <translation>Диагностика захвата: измерение в течение 10 секунд...</translation>
        </message>
        <message>
            <source>Diagnostics copied to the clipboard</source>
            <translation>Диагностика скопирована в буфер обмена</translation>
        </message>
        <message>
            <source>Close button set to: %1</source>
            <translation>Кнопка закрытия: %1</translation>
        </message>
        <message>
            <source>minimise to tray</source>
            <translation>свернуть в область уведомлений</translation>
        </message>
        <message>
            <source>Still recording. Double-click to reopen.</source>
            <translation>Запись продолжается. Дважды щёлкните, чтобы открыть.</translation>
        </message>
        <message>
            <source>Still running. Double-click to reopen.</source>
            <translation>Программа работает. Дважды щёлкните, чтобы открыть.</translation>
        </message>
        <message>
            <source>Trigger: off</source>
            <translation>Триггер: выкл.</translation>
        </message>
        <message>
            <source>Trigger: ON</source>
            <translation>Триггер: ВКЛ.</translation>
        </message>
        <message>
            <source>Settings saved</source>
            <translation>Настройки сохранены</translation>
        </message>
        <message>
            <source>Checking for updates...</source>
            <translation>Проверка обновлений...</translation>
        </message>
        <message>
            <source>Check for Updates</source>
            <translation>Проверка обновлений</translation>
        </message>
        <message>
            <source>You are running the latest version (%1).</source>
            <translation>У вас установлена последняя версия (%1).</translation>
        </message>
        <message>
            <source>The update service has nothing published for Corvelle on this platform at the moment.</source>
            <translation>Служба обновлений пока ничего не опубликовала для Corvelle на этой платформе.</translation>
        </message>
        <message>
            <source>Could not check for updates.

%1</source>
            <translation>Не удалось проверить обновления.

%1</translation>
        </message>
        <message>
            <source>Skipping version %1</source>
            <translation>Версия %1 пропущена</translation>
        </message>
        <message>
            <source>Trigger: waiting</source>
            <translation>Триггер: ожидание</translation>
        </message>
        <message>
            <source>%1d %2h</source>
            <translation>%1д %2ч</translation>
        </message>
        <message>
            <source>Open Log Folder</source>
            <translation>Открыть папку журнала</translation>
        </message>
    </context>
    <context>
        <name>MidiTrigger</name>
        <message>
            <source>No MIDI input devices were found.</source>
            <translation>Устройства MIDI-ввода не найдены.</translation>
        </message>
        <message>
            <source>Could not open the MIDI input (error %1).</source>
            <translation>Не удалось открыть MIDI-вход (ошибка %1).</translation>
        </message>
        <message>
            <source>Trigger listening on %1</source>
            <translation>Триггер ожидает сигнала: %1</translation>
        </message>
        <message>
            <source>input</source>
            <translation>вход</translation>
        </message>
        <message>
            <source>channel %1</source>
            <translation>канал %1</translation>
        </message>
        <message>
            <source>any channel</source>
            <translation>любой канал</translation>
        </message>
        <message>
            <source>MIDI %1, number %2, %3</source>
            <translation>MIDI %1, номер %2, %3</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>Follow system</source>
            <translation>Как в системе</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Светлая</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Тёмная</translation>
        </message>
    </context>
    <context>
        <name>QtAudioCapture</name>
        <message>
            <source>(no input device)</source>
            <translation>(нет устройства ввода)</translation>
        </message>
        <message>
            <source>No audio input device is available.</source>
            <translation>Нет доступного устройства ввода звука.</translation>
        </message>
        <message>
            <source>The input device %1 is no longer available.</source>
            <translation>Устройство ввода %1 больше недоступно.</translation>
        </message>
        <message>
            <source>The sound server cannot be reached.</source>
            <translation>Звуковой сервер недоступен.</translation>
        </message>
        <message>
            <source>The connection to the sound server was lost.</source>
            <translation>Соединение со звуковым сервером потеряно.</translation>
        </message>
        <message>
            <source>The device %1 does not accept a usable capture format.</source>
            <translation>Устройство %1 не поддерживает пригодный формат записи.</translation>
        </message>
        <message>
            <source>Could not open the audio input device.</source>
            <translation>Не удалось открыть устройство ввода звука.</translation>
        </message>
        <message>
            <source>Audio input error: %1</source>
            <translation>Ошибка ввода звука: %1</translation>
        </message>
        <message>
            <source>Cannot reach the sound server: %1</source>
            <translation>Звуковой сервер недоступен: %1</translation>
        </message>
        <message>
            <source>Audio input error.</source>
            <translation>Ошибка ввода звука.</translation>
        </message>
        <message>
            <source>Could not open the audio input device: %1</source>
            <translation>Не удалось открыть устройство ввода звука: %1</translation>
        </message>
    </context>
    <context>
        <name>Recorder</name>
        <message>
            <source>Shutdown</source>
            <translation>Завершение работы</translation>
        </message>
        <message>
            <source>Cannot create the output folder: %1</source>
            <translation>Не удаётся создать папку для записей: %1</translation>
        </message>
        <message>
            <source>Recording started</source>
            <translation>Запись начата</translation>
        </message>
        <message>
            <source>Recording started (%1)</source>
            <translation>Запись начата (%1)</translation>
        </message>
        <message>
            <source>Recording stopped</source>
            <translation>Запись остановлена</translation>
        </message>
        <message>
            <source>Recording stopped (%1)</source>
            <translation>Запись остановлена (%1)</translation>
        </message>
        <message>
            <source>ffmpeg was not found; recording to WAV instead.</source>
            <translation>ffmpeg не найден; запись ведётся в WAV.</translation>
        </message>
        <message>
            <source>Cannot start encoding: %1</source>
            <translation>Не удаётся начать кодирование: %1</translation>
        </message>
        <message>
            <source>Recording %1 - %2</source>
            <translation>Запись %1 – %2</translation>
        </message>
        <message>
            <source>split failed</source>
            <translation>ошибка разделения</translation>
        </message>
        <message>
            <source>Write failed: %1</source>
            <translation>Ошибка записи: %1</translation>
        </message>
        <message>
            <source>no encoder</source>
            <translation>нет кодировщика</translation>
        </message>
        <message>
            <source>write error</source>
            <translation>ошибка записи</translation>
        </message>
        <message>
            <source>capture error</source>
            <translation>ошибка захвата</translation>
        </message>
        <message>
            <source>Not enough free space in the output folder: %1</source>
            <translation>Недостаточно свободного места в папке для записей: %1</translation>
        </message>
        <message>
            <source>%1 is no longer on disk</source>
            <translation>%1 больше нет на диске</translation>
        </message>
        <message>
            <source>not enough free space left on the disk</source>
            <translation>на диске не осталось достаточно свободного места</translation>
        </message>
        <message>
            <source>Trying to record again now</source>
            <translation>Повторная попытка записи сейчас</translation>
        </message>
        <message numerus="yes">
            <source>Trying to record again in %n second(s)</source>
            <translation>
                <numerusform>Повторная попытка записи через %n секунду</numerusform>
                <numerusform>Повторная попытка записи через %n секунды</numerusform>
                <numerusform>Повторная попытка записи через %n секунд</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>The last error occurred %n more time(s)</source>
            <translation>
                <numerusform>Последняя ошибка повторилась ещё %n раз</numerusform>
                <numerusform>Последняя ошибка повторилась ещё %n раза</numerusform>
                <numerusform>Последняя ошибка повторилась ещё %n раз</numerusform>
            </translation>
        </message>
        <message>
            <source>Recording resumed after a gap of %1</source>
            <translation>Запись возобновлена после перерыва %1</translation>
        </message>
        <message>
            <source>The system clock changed by %1</source>
            <translation>Системные часы изменились на %1</translation>
        </message>
    </context>
    <context>
        <name>ScheduleController</name>
        <message>
            <source>Scheduler enabled</source>
            <translation>Расписание включено</translation>
        </message>
        <message>
            <source>Scheduler disabled</source>
            <translation>Расписание выключено</translation>
        </message>
        <message>
            <source>Scheduled block %1 - %2</source>
            <translation>Запланированный блок %1 – %2</translation>
        </message>
        <message>
            <source>scheduler</source>
            <translation>расписание</translation>
        </message>
    </context>
    <context>
        <name>SchedulerDialog</name>
        <message>
            <source>Scheduler</source>
            <translation>Расписание</translation>
        </message>
        <message>
            <source>&lt;b&gt;Hours to record&lt;/b&gt; (hours marked green will be recorded)&lt;br&gt;Drag with the left button to mark, the right button to clear, or press the space bar to toggle the selection.</source>
            <translation>&lt;b&gt;Часы записи&lt;/b&gt; (отмеченные зелёным часы будут записаны)&lt;br&gt;Перетащите левой кнопкой, чтобы отметить, правой — чтобы снять отметку, или нажмите пробел, чтобы переключить выделение.</translation>
        </message>
        <message>
            <source>Record &amp;always</source>
            <translation>Записывать &amp;всегда</translation>
        </message>
        <message>
            <source>Clear a&amp;ll</source>
            <translation>&amp;Очистить всё</translation>
        </message>
        <message>
            <source>&amp;Office hours</source>
            <translation>&amp;Рабочие часы</translation>
        </message>
    </context>
    <context>
        <name>SerialTrigger</name>
        <message>
            <source>No serial port has been selected for triggering.</source>
            <translation>Не выбран последовательный порт для триггера.</translation>
        </message>
        <message>
            <source>Cannot open %1: %2</source>
            <translation>Не удаётся открыть %1: %2</translation>
        </message>
        <message>
            <source>Trigger listening on %1</source>
            <translation>Триггер ожидает сигнала: %1</translation>
        </message>
        <message>
            <source>%1 (%2 baud, text)</source>
            <translation>%1 (%2 бод, текст)</translation>
        </message>
        <message>
            <source>%1 (%2%3)</source>
            <translation>%1 (%2%3)</translation>
        </message>
        <message>
            <source>, inverted</source>
            <translation>, инвертировано</translation>
        </message>
        <message>
            <source>Lost the serial port %1: %2</source>
            <translation>Потерян последовательный порт %1: %2</translation>
        </message>
    </context>
    <context>
        <name>SettingsDialog</name>
        <message>
            <source>Settings</source>
            <translation>Настройки</translation>
        </message>
        <message>
            <source>&amp;Recording</source>
            <translation>&amp;Запись</translation>
        </message>
        <message>
            <source>&amp;Output</source>
            <translation>&amp;Сохранение</translation>
        </message>
        <message>
            <source>&amp;Triggers</source>
            <translation>&amp;Триггеры</translation>
        </message>
        <message>
            <source>&amp;Alerts</source>
            <translation>&amp;Оповещения</translation>
        </message>
        <message>
            <source>&amp;General</source>
            <translation>Об&amp;щие</translation>
        </message>
        <message>
            <source>&amp;Web</source>
            <translation>&amp;Веб</translation>
        </message>
    </context>
    <context>
        <name>RecordingPage</name>
        <message>
            <source>Recording source</source>
            <translation>Источник записи</translation>
        </message>
        <message>
            <source>Playback device (loopback)</source>
            <translation>Устройство воспроизведения (петля)</translation>
        </message>
        <message>
            <source>Input device</source>
            <translation>Устройство ввода</translation>
        </message>
        <message>
            <source>Internet stream (URL)</source>
            <translation>Интернет-поток (URL)</translation>
        </message>
        <message>
            <source>Capture from:</source>
            <translation>Захват из:</translation>
        </message>
        <message>
            <source>Device:</source>
            <translation>Устройство:</translation>
        </message>
        <message>
            <source>&amp;Refresh</source>
            <translation>О&amp;бновить</translation>
        </message>
        <message>
            <source>Icecast, Shoutcast, HLS or plain HTTP. Requires ffmpeg.</source>
            <translation>Icecast, Shoutcast, HLS или обычный HTTP. Нужен ffmpeg.</translation>
        </message>
        <message>
            <source>Stream URL:</source>
            <translation>Адрес потока:</translation>
        </message>
        <message>
            <source>Reconnect automatically</source>
            <translation>Переподключаться автоматически</translation>
        </message>
        <message>
            <source>Recording format</source>
            <translation>Формат записи</translation>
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
            <translation>WAV (без сжатия)</translation>
        </message>
        <message>
            <source>Codec:</source>
            <translation>Кодек:</translation>
        </message>
        <message>
            <source>%1 Hz</source>
            <translation>%1 Гц</translation>
        </message>
        <message>
            <source>Sample rate:</source>
            <translation>Частота дискретизации:</translation>
        </message>
        <message>
            <source>%1 kbps</source>
            <translation>%1 кбит/с</translation>
        </message>
        <message>
            <source>Bit rate:</source>
            <translation>Битрейт:</translation>
        </message>
        <message>
            <source>mono</source>
            <translation>моно</translation>
        </message>
        <message>
            <source>stereo</source>
            <translation>стерео</translation>
        </message>
        <message>
            <source>Channels:</source>
            <translation>Каналы:</translation>
        </message>
        <message>
            <source>Ogg quality:</source>
            <translation>Качество Ogg:</translation>
        </message>
        <message>
            <source> dB</source>
            <translation> дБ</translation>
        </message>
        <message>
            <source>Input gain:</source>
            <translation>Усиление входа:</translation>
        </message>
        <message>
            <source>Limit peaks instead of clipping</source>
            <translation>Ограничивать пики вместо обрезки</translation>
        </message>
        <message>
            <source>A loopback mix can exceed 0 dBFS. With this on, overshoots are rounded off just below full scale instead of being clipped flat.</source>
            <translation>Петлевой микс может превышать 0 dBFS. Если включено, выбросы мягко скругляются чуть ниже полной шкалы, а не срезаются.</translation>
        </message>
        <message>
            <source>&lt;b&gt;Current source:&lt;/b&gt; %1</source>
            <translation>&lt;b&gt;Текущий источник:&lt;/b&gt; %1</translation>
        </message>
        <message>
            <source>(default device)</source>
            <translation>(устройство по умолчанию)</translation>
        </message>
        <message>
            <source>(decoded by ffmpeg)</source>
            <translation>(декодируется ffmpeg)</translation>
        </message>
        <message>
            <source>(ffmpeg not found - stream logging unavailable)</source>
            <translation>(ffmpeg не найден — запись потоков недоступна)</translation>
        </message>
        <message>
            <source>Default playback device</source>
            <translation>Устройство воспроизведения по умолчанию</translation>
        </message>
        <message>
            <source>MP3 needs either LAME compiled in or ffmpeg on the PATH.</source>
            <translation>Для MP3 нужен встроенный LAME или ffmpeg в PATH.</translation>
        </message>
        <message>
            <source>Ogg needs either libvorbis compiled in or ffmpeg on the PATH.</source>
            <translation>Для Ogg нужен встроенный libvorbis или ffmpeg в PATH.</translation>
        </message>
        <message>
            <source>This codec requires ffmpeg on the PATH.</source>
            <translation>Для этого кодека нужен ffmpeg в PATH.</translation>
        </message>
        <message>
            <source>Opus</source>
            <translation>Opus</translation>
        </message>
        <message>
            <source>This build was compiled without Opus support; recordings are written as WAV.</source>
            <translation>Эта сборка скомпилирована без поддержки Opus; записи сохраняются в формате WAV.</translation>
        </message>
    </context>
    <context>
        <name>OutputPage</name>
        <message>
            <source>Output</source>
            <translation>Сохранение</translation>
        </message>
        <message>
            <source>Folder:</source>
            <translation>Папка:</translation>
        </message>
        <message>
            <source>Filename template:</source>
            <translation>Шаблон имени файла:</translation>
        </message>
        <message>
            <source> minute segments</source>
            <translation>-минутные части</translation>
        </message>
        <message>
            <source>do not split</source>
            <translation>не делить</translation>
        </message>
        <message>
            <source>Split records into:</source>
            <translation>Делить записи на:</translation>
        </message>
        <message>
            <source>Align splits to the clock</source>
            <translation>Выравнивать деление по часам</translation>
        </message>
        <message>
            <source>Auto delete</source>
            <translation>Автоудаление</translation>
        </message>
        <message>
            <source>Delete records older than</source>
            <translation>Удалять записи старше</translation>
        </message>
        <message>
            <source> day(s)</source>
            <translation> дн.</translation>
        </message>
        <message>
            <source>Select the recordings folder</source>
            <translation>Выберите папку для записей</translation>
        </message>
        <message>
            <source>Filename test: %1</source>
            <translation>Пример имени файла: %1</translation>
        </message>
        <message>
            <source>Filename template</source>
            <translation>Шаблон имени файла</translation>
        </message>
        <message>
            <source>&lt;p&gt;Available tokens:&lt;/p&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%y&lt;/b&gt;&lt;/td&gt;&lt;td&gt;year (4 digits)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%m&lt;/b&gt;&lt;/td&gt;&lt;td&gt;month&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%d&lt;/b&gt;&lt;/td&gt;&lt;td&gt;day&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%hh&lt;/b&gt;&lt;/td&gt;&lt;td&gt;hour&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%mm&lt;/b&gt;&lt;/td&gt;&lt;td&gt;minute&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%ss&lt;/b&gt;&lt;/td&gt;&lt;td&gt;second&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%sn&lt;/b&gt;&lt;/td&gt;&lt;td&gt;serial number, incremented automatically for each file&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;The file extension is added automatically.&lt;/p&gt;</source>
            <translation>&lt;p&gt;Доступные метки:&lt;/p&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%y&lt;/b&gt;&lt;/td&gt;&lt;td&gt;год (4 цифры)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%m&lt;/b&gt;&lt;/td&gt;&lt;td&gt;месяц&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%d&lt;/b&gt;&lt;/td&gt;&lt;td&gt;день&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%hh&lt;/b&gt;&lt;/td&gt;&lt;td&gt;час&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%mm&lt;/b&gt;&lt;/td&gt;&lt;td&gt;минута&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%ss&lt;/b&gt;&lt;/td&gt;&lt;td&gt;секунда&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;%sn&lt;/b&gt;&lt;/td&gt;&lt;td&gt;порядковый номер, автоматически увеличивается для каждого файла&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;Расширение файла добавляется автоматически.&lt;/p&gt;</translation>
        </message>
    </context>
    <context>
        <name>TriggerPage</name>
        <message>
            <source>External trigger</source>
            <translation>Внешний триггер</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>Выкл.</translation>
        </message>
        <message>
            <source>Serial contact closure</source>
            <translation>Замыкание контакта (COM-порт)</translation>
        </message>
        <message>
            <source>Serial text command</source>
            <translation>Текстовая команда (COM-порт)</translation>
        </message>
        <message>
            <source>MIDI note or control change</source>
            <translation>MIDI-нота или контроллер</translation>
        </message>
        <message>
            <source>Trigger:</source>
            <translation>Триггер:</translation>
        </message>
        <message>
            <source>(no serial ports found)</source>
            <translation>(последовательные порты не найдены)</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Порт:</translation>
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
            <translation>Линия состояния:</translation>
        </message>
        <message>
            <source>Invert (record when open)</source>
            <translation>Инвертировать (запись при разомкнутом контакте)</translation>
        </message>
        <message>
            <source>Baud:</source>
            <translation>Скорость (бод):</translation>
        </message>
        <message>
            <source>Start command:</source>
            <translation>Команда запуска:</translation>
        </message>
        <message>
            <source>Stop command:</source>
            <translation>Команда остановки:</translation>
        </message>
        <message>
            <source>(no MIDI inputs found)</source>
            <translation>(MIDI-входы не найдены)</translation>
        </message>
        <message>
            <source>Device:</source>
            <translation>Устройство:</translation>
        </message>
        <message>
            <source>any</source>
            <translation>любой</translation>
        </message>
        <message>
            <source>Channel:</source>
            <translation>Канал:</translation>
        </message>
        <message>
            <source>Note / CC:</source>
            <translation>Нота / CC:</translation>
        </message>
        <message>
            <source> sec</source>
            <translation> с</translation>
        </message>
        <message>
            <source>Keep recording for this long after the trigger releases, so brief gaps between links do not chop the archive into fragments.</source>
            <translation>Продолжать запись столько времени после отпускания триггера, чтобы короткие паузы между включениями не дробили архив на фрагменты.</translation>
        </message>
        <message>
            <source>Run-on:</source>
            <translation>Задержка остановки:</translation>
        </message>
        <message>
            <source>This build was compiled without Qt SerialPort support.</source>
            <translation>Эта сборка скомпилирована без поддержки Qt SerialPort.</translation>
        </message>
        <message>
            <source>This build was compiled without MIDI support.</source>
            <translation>Эта сборка скомпилирована без поддержки MIDI.</translation>
        </message>
    </context>
    <context>
        <name>AlertsPage</name>
        <message>
            <source>Alerts</source>
            <translation>Оповещения</translation>
        </message>
        <message>
            <source>Send silence notifications</source>
            <translation>Отправлять уведомления о тишине</translation>
        </message>
        <message>
            <source>Email address:</source>
            <translation>Адрес эл. почты:</translation>
        </message>
        <message>
            <source>Subject:</source>
            <translation>Тема:</translation>
        </message>
        <message>
            <source> sec</source>
            <translation> с</translation>
        </message>
        <message>
            <source>Silence duration:</source>
            <translation>Длительность тишины:</translation>
        </message>
        <message>
            <source> dB</source>
            <translation> дБ</translation>
        </message>
        <message>
            <source>Threshold:</source>
            <translation>Порог:</translation>
        </message>
        <message>
            <source>SMTP server:</source>
            <translation>SMTP-сервер:</translation>
        </message>
        <message>
            <source>User name:</source>
            <translation>Имя пользователя:</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Порт:</translation>
        </message>
        <message>
            <source>From email:</source>
            <translation>Адрес отправителя:</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>Пароль:</translation>
        </message>
        <message>
            <source>Use TLS</source>
            <translation>Использовать TLS</translation>
        </message>
        <message>
            <source>&amp;Test</source>
            <translation>&amp;Проверить</translation>
        </message>
        <message>
            <source>Test</source>
            <translation>Проверка</translation>
        </message>
        <message>
            <source>Enter at least an SMTP server and a recipient address.</source>
            <translation>Укажите как минимум SMTP-сервер и адрес получателя.</translation>
        </message>
        <message>
            <source>Test failed</source>
            <translation>Проверка не удалась</translation>
        </message>
        <message>
            <source>Corvelle test message</source>
            <translation>Тестовое сообщение Corvelle</translation>
        </message>
        <message>
            <source>This is a test message from Corvelle.</source>
            <translation>Это тестовое сообщение от Corvelle.</translation>
        </message>
        <message>
            <source>If you received it, silence notifications are configured correctly.</source>
            <translation>Если вы его получили, уведомления о тишине настроены правильно.</translation>
        </message>
    </context>
    <context>
        <name>GeneralPage</name>
        <message>
            <source>Archive playback device</source>
            <translation>Устройство воспроизведения архива</translation>
        </message>
        <message>
            <source>Where the archive browser plays recordings. A loopback recording of the same device records that playback too.</source>
            <translation>Куда браузер архива выводит записи. Петлевая запись того же устройства запишет и это воспроизведение.</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>По умолчанию</translation>
        </message>
        <message>
            <source>Updates</source>
            <translation>Обновления</translation>
        </message>
        <message>
            <source>Check for updates at startup</source>
            <translation>Проверять обновления при запуске</translation>
        </message>
        <message>
            <source>Checks the Penmarrow update service at most once every 20 hours, and whenever you use Help &gt; Check for Updates.</source>
            <translation>Обращается к службе обновлений Penmarrow не чаще одного раза в 20 часов, а также при каждом выборе «Справка &gt; Проверить обновления».</translation>
        </message>
        <message>
            <source>General</source>
            <translation>Общие</translation>
        </message>
        <message>
            <source>Start with the operating system</source>
            <translation>Запускать вместе с операционной системой</translation>
        </message>
        <message>
            <source>Ask me each time</source>
            <translation>Спрашивать каждый раз</translation>
        </message>
        <message>
            <source>Minimise to the tray</source>
            <translation>Сворачивать в область уведомлений</translation>
        </message>
        <message>
            <source>Exit Corvelle</source>
            <translation>Выйти из Corvelle</translation>
        </message>
        <message>
            <source>Closing the window:</source>
            <translation>При закрытии окна:</translation>
        </message>
        <message>
            <source>Follow system</source>
            <translation>Как в системе</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Светлое</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Тёмное</translation>
        </message>
        <message>
            <source>Appearance:</source>
            <translation>Оформление:</translation>
        </message>
        <message>
            <source>Show button on taskbar</source>
            <translation>Показывать кнопку на панели задач</translation>
        </message>
        <message>
            <source>Restart the program if it crashes or hangs</source>
            <translation>Перезапускать программу при сбое или зависании</translation>
        </message>
        <message>
            <source>System language</source>
            <translation>Язык системы</translation>
        </message>
        <message>
            <source>Language:</source>
            <translation>Язык:</translation>
        </message>
    </context>
    <context>
        <name>SmtpClient</name>
        <message>
            <source>SMTP server or recipient address is not configured.</source>
            <translation>Не настроен SMTP-сервер или адрес получателя.</translation>
        </message>
        <message>
            <source>The sender, recipient or subject contains a line break; nothing was sent.</source>
            <translation>Отправитель, получатель или тема содержит перевод строки; ничего не отправлено.</translation>
        </message>
        <message>
            <source>Authentication failed: %1</source>
            <translation>Ошибка аутентификации: %1</translation>
        </message>
        <message>
            <source>Sending was cancelled by a newer message.</source>
            <translation>Отправка отменена более новым сообщением.</translation>
        </message>
        <message>
            <source>The SMTP server did not respond in time.</source>
            <translation>SMTP-сервер не ответил вовремя.</translation>
        </message>
        <message>
            <source>Notification sent.</source>
            <translation>Уведомление отправлено.</translation>
        </message>
        <message>
            <source>The SMTP server sent a reply line that is too long.</source>
            <translation>SMTP-сервер прислал слишком длинную строку ответа.</translation>
        </message>
        <message>
            <source>The SMTP port must be between 1 and 65535.</source>
            <translation>Порт SMTP должен быть от 1 до 65535.</translation>
        </message>
    </context>
    <context>
        <name>StreamCapture</name>
        <message>
            <source>No stream URL has been configured.</source>
            <translation>Адрес потока не задан.</translation>
        </message>
        <message>
            <source>The stream URL is not valid: %1</source>
            <translation>Недопустимый адрес потока: %1</translation>
        </message>
        <message>
            <source>Stream logging needs ffmpeg, which was not found on this system. Install it or place ffmpeg next to Corvelle.</source>
            <translation>Для записи потоков нужен ffmpeg, который не найден в этой системе. Установите его или поместите ffmpeg рядом с Corvelle.</translation>
        </message>
        <message>
            <source>(no stream URL)</source>
            <translation>(нет адреса потока)</translation>
        </message>
        <message>
            <source>Could not start ffmpeg: %1</source>
            <translation>Не удалось запустить ffmpeg: %1</translation>
        </message>
        <message>
            <source>Stream connected: %1</source>
            <translation>Поток подключён: %1</translation>
        </message>
        <message>
            <source>Stream decoder exited - reconnecting</source>
            <translation>Декодер потока завершился — переподключение</translation>
        </message>
        <message>
            <source>Stream stalled for %1 s - reconnecting</source>
            <translation>Поток не передаёт данные %1 с — переподключение</translation>
        </message>
        <message>
            <source>The stream ended and reconnection is disabled.</source>
            <translation>Поток завершился, а переподключение отключено.</translation>
        </message>
        <message>
            <source>Stream decoder exited: %1 - reconnecting</source>
            <translation>Декодер потока завершился: %1 — переподключение</translation>
        </message>
    </context>
    <context>
        <name>TriggerController</name>
        <message>
            <source>trigger</source>
            <translation>триггер</translation>
        </message>
        <message>
            <source>Trigger on</source>
            <translation>Триггер включён</translation>
        </message>
        <message>
            <source>Trigger off</source>
            <translation>Триггер выключен</translation>
        </message>
    </context>
    <context>
        <name>UpdateChecker</name>
        <message>
            <source>The update URL is not valid.</source>
            <translation>Недопустимый адрес обновлений.</translation>
        </message>
        <message>
            <source>The update server sent a malformed response.</source>
            <translation>Сервер обновлений прислал некорректный ответ.</translation>
        </message>
        <message>
            <source>The update server returned HTTP %1.</source>
            <translation>Сервер обновлений вернул HTTP %1.</translation>
        </message>
    </context>
    <context>
        <name>VfdPanel</name>
        <message>
            <source>ELAPSED</source>
            <translation>ПРОШЛО</translation>
        </message>
        <message>
            <source>PEAK LEVEL METER</source>
            <translation>ПИКОВЫЙ УРОВЕНЬ</translation>
        </message>
        <message>
            <source>dBFS</source>
            <translation>dBFS</translation>
        </message>
        <message>
            <source>REC</source>
            <translation>ЗАП</translation>
        </message>
        <message>
            <source>AUTO</source>
            <translation>АВТО</translation>
        </message>
        <message>
            <source>TRIG</source>
            <translation>ТРИГ</translation>
        </message>
        <message>
            <source>CLIP</source>
            <translation>ПЕРЕГР</translation>
        </message>
        <message>
            <source>NO CODEC</source>
            <translation>НЕТ КОДЕКА</translation>
        </message>
        <message>
            <source>TODAY</source>
            <translation>СЕГОДНЯ</translation>
        </message>
        <message>
            <source>DISK %1</source>
            <translation>ДИСК %1</translation>
        </message>
    </context>
    <context>
        <name>VorbisEncoder</name>
        <message>
            <source>This build was compiled without Ogg Vorbis support.</source>
            <translation>Эта сборка скомпилирована без поддержки Ogg Vorbis.</translation>
        </message>
        <message>
            <source>Ogg Vorbis cannot be written at %1 Hz with %2 channels.</source>
            <translation>Невозможно записать Ogg Vorbis с частотой %1 Гц и числом каналов %2.</translation>
        </message>
    </context>
    <context>
        <name>LoopbackCapture</name>
        <message>
            <source>(default playback device)</source>
            <translation>(устройство воспроизведения по умолчанию)</translation>
        </message>
        <message>
            <source>The default playback device is now %1.</source>
            <translation>Устройство воспроизведения по умолчанию теперь %1.</translation>
        </message>
    </context>
    <context>
        <name>LoopbackWorker</name>
        <message>
            <source>Cannot reach the sound server: %1</source>
            <translation>Звуковой сервер недоступен: %1</translation>
        </message>
        <message>
            <source>No playback device is available for loopback capture.</source>
            <translation>Нет устройства воспроизведения для захвата петли.</translation>
        </message>
        <message>
            <source>The playback device %1 is no longer available.</source>
            <translation>Устройство воспроизведения %1 больше недоступно.</translation>
        </message>
        <message>
            <source>Loopback capture ended because the connection to the sound server was lost.</source>
            <translation>Захват петли прекращён: соединение со звуковым сервером потеряно.</translation>
        </message>
        <message>
            <source>Could not activate the audio client: %1</source>
            <translation>Не удалось активировать аудиоклиент: %1</translation>
        </message>
        <message>
            <source>Could not read the device mix format.</source>
            <translation>Не удалось прочитать формат микширования устройства.</translation>
        </message>
        <message>
            <source>Could not initialise loopback capture: %1</source>
            <translation>Не удалось инициализировать захват петли: %1</translation>
        </message>
        <message>
            <source>Could not obtain the capture service.</source>
            <translation>Не удалось получить службу захвата.</translation>
        </message>
        <message>
            <source>Could not start loopback capture.</source>
            <translation>Не удалось начать захват петли.</translation>
        </message>
        <message>
            <source>Loopback capture ended because the playback device is no longer available.</source>
            <translation>Захват петли прекращён: устройство воспроизведения больше недоступно.</translation>
        </message>
    </context>
    <context>
        <name>WavEncoder</name>
        <message>
            <source>The WAV file has reached its size limit.</source>
            <translation>Файл WAV достиг предельного размера.</translation>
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
            <translation>Corvelle уже запущен.</translation>
        </message>
        <message>
            <source>Requests to end the program will end it at once: %1</source>
            <translation>Запросы на завершение завершат программу немедленно: %1</translation>
        </message>
    </context>
    <context>
        <name>QtInputDeviceStream</name>
        <message>
            <source>The device refused to open</source>
            <translation>Устройство не удалось открыть</translation>
        </message>
        <message>
            <source>Reading from the device failed</source>
            <translation>Не удалось прочитать данные с устройства</translation>
        </message>
        <message>
            <source>The device stopped working</source>
            <translation>Устройство перестало работать</translation>
        </message>
    </context>
    <context>
        <name>OperatorLog</name>
        <message>
            <source>Cannot create the log folder %1.</source>
            <translation>Не удаётся создать папку журнала %1.</translation>
        </message>
        <message>
            <source>Cannot open the log file %1: %2</source>
            <translation>Не удаётся открыть файл журнала %1: %2</translation>
        </message>
        <message>
            <source>Cannot start a new log file %1: %2</source>
            <translation>Не удаётся начать новый файл журнала %1: %2</translation>
        </message>
        <message>
            <source>Cannot write to the log file %1: %2</source>
            <translation>Не удаётся записать в файл журнала %1: %2</translation>
        </message>
    </context>
    <context>
        <name>InstanceLock</name>
        <message>
            <source>Corvelle cannot start: %1 should be its lock folder, but is not a folder.</source>
            <translation>Corvelle не может запуститься: %1 должна быть его папкой блокировки, но это не папка.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 is a symbolic link.</source>
            <translation>Corvelle не может запуститься: его папка блокировки %1 является символической ссылкой.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 belongs to another user.</source>
            <translation>Corvelle не может запуститься: его папка блокировки %1 принадлежит другому пользователю.</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 is open to other users (mode %2, it must be 0700).</source>
            <translation>Corvelle не может запуститься: его папка блокировки %1 доступна другим пользователям (режим %2, требуется 0700).</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock folder %1 cannot be made (%2).</source>
            <translation>Corvelle не может запуститься: не удаётся создать его папку блокировки %1 (%2).</translation>
        </message>
        <message>
            <source>Corvelle cannot start: its lock file %1 cannot be written.</source>
            <translation>Corvelle не может запуститься: не удаётся записать его файл блокировки %1.</translation>
        </message>
    </context>
    <context>
        <name>Station</name>
        <message>
            <source>Saved %1 (%2)</source>
            <translation>Сохранено: %1 (%2)</translation>
        </message>
        <message>
            <source>settings changed</source>
            <translation>настройки изменены</translation>
        </message>
        <message>
            <source>exit</source>
            <translation>выход</translation>
        </message>
        <message>
            <source>No update information is currently published.</source>
            <translation>Сведения об обновлениях сейчас не опубликованы.</translation>
        </message>
        <message>
            <source>Update check failed: %1</source>
            <translation>Не удалось проверить обновления: %1</translation>
        </message>
        <message>
            <source>Update available: version %1</source>
            <translation>Доступно обновление: версия %1</translation>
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
            <translation>Corvelle обнаружил тишину на записываемом источнике.

Время: %1
Источник: %2
Порог: %3 дБ в течение %4 с
Текущий файл: %5
</translation>
        </message>
        <message>
            <source>Silence notification sent</source>
            <translation>Уведомление о тишине отправлено</translation>
        </message>
        <message>
            <source>Silence notification failed: %1</source>
            <translation>Не удалось отправить уведомление о тишине: %1</translation>
        </message>
    </context>
    <context>
        <name>CaptureDiagnostics</name>
        <message>
            <source>--- Capture diagnostics ---</source>
            <translation>--- Диагностика захвата ---</translation>
        </message>
        <message>
            <source>Source: %1</source>
            <translation>Источник: %1</translation>
        </message>
        <message>
            <source>Format: %1 Hz, %2 channel(s)</source>
            <translation>Формат: %1 Гц, каналов: %2</translation>
        </message>
        <message>
            <source>Audio buffers: %1 in %2 s (avg %3 bytes = %4 ms), largest gap %5 ms</source>
            <translation>Аудиобуферы: %1 за %2 с (в среднем %3 байт = %4 мс), наибольший разрыв %5 мс</translation>
        </message>
        <message>
            <source>Audio received: %1 % of real time</source>
            <translation>Получено звука: %1 % от реального времени</translation>
        </message>
        <message>
            <source>Meter updates: %1 (%2 per second), largest gap %3 ms</source>
            <translation>Обновления индикатора: %1 (%2 в секунду), наибольший разрыв %3 мс</translation>
        </message>
        <message>
            <source>Level range: %1 to %2 dBFS</source>
            <translation>Диапазон уровня: от %1 до %2 дБFS</translation>
        </message>
        <message>
            <source>Level range: no updates received</source>
            <translation>Диапазон уровня: обновления не получены</translation>
        </message>
        <message>
            <source>--- end ---</source>
            <translation>--- конец ---</translation>
        </message>
    </context>
    <context>
        <name>CloseDialog</name>
        <message>
            <source>Close Corvelle</source>
            <translation>Закрыть Corvelle</translation>
        </message>
        <message>
            <source>&lt;b&gt;What would you like to do?&lt;/b&gt;&lt;p&gt;Corvelle can keep running in the notification area so logging continues, or close completely.&lt;/p&gt;</source>
            <translation>&lt;b&gt;Что вы хотите сделать?&lt;/b&gt;&lt;p&gt;Corvelle может продолжать работать в области уведомлений, чтобы запись не прерывалась, или закрыться полностью.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;b&gt;Exit Corvelle?&lt;/b&gt;</source>
            <translation>&lt;b&gt;Выйти из Corvelle?&lt;/b&gt;</translation>
        </message>
        <message>
            <source>&lt;p style='color:#c0392b'&gt;&lt;b&gt;A recording is in progress.&lt;/b&gt; Exiting will stop it.&lt;/p&gt;</source>
            <translation>&lt;p style='color:#c0392b'&gt;&lt;b&gt;Идёт запись.&lt;/b&gt; При выходе она будет остановлена.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Remember my choice and stop asking</source>
            <translation>Запомнить мой выбор и больше не спрашивать</translation>
        </message>
        <message>
            <source>&amp;Minimise to Tray</source>
            <translation>&amp;Свернуть в область уведомлений</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>В&amp;ыход</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Отмена</translation>
        </message>
    </context>
    <context>
        <name>UpdateDialog</name>
        <message>
            <source>Update Available</source>
            <translation>Доступно обновление</translation>
        </message>
        <message>
            <source>&lt;h3 style='color:#c0392b'&gt;Important update available&lt;/h3&gt;</source>
            <translation>&lt;h3 style='color:#c0392b'&gt;Доступно важное обновление&lt;/h3&gt;</translation>
        </message>
        <message>
            <source>&lt;h3&gt;Update available&lt;/h3&gt;</source>
            <translation>&lt;h3&gt;Доступно обновление&lt;/h3&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;&lt;b&gt;Version %1&lt;/b&gt; is available. You are running %2.&lt;/p&gt;</source>
            <translation>&lt;p&gt;Доступна &lt;b&gt;версия %1&lt;/b&gt;. У вас установлена %2.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p style='color:gray'&gt;Released %1&lt;/p&gt;</source>
            <translation>&lt;p style='color:gray'&gt;Выпущена %1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;a href="%1"&gt;Full release notes&lt;/a&gt;</source>
            <translation>&lt;a href="%1"&gt;Полные примечания к выпуску&lt;/a&gt;</translation>
        </message>
        <message>
            <source>&amp;Download...</source>
            <translation>&amp;Скачать...</translation>
        </message>
        <message>
            <source>&amp;Skip This Version</source>
            <translation>&amp;Пропустить эту версию</translation>
        </message>
        <message>
            <source>&amp;Later</source>
            <translation>&amp;Позже</translation>
        </message>
    </context>
    <context>
        <name>AboutBox</name>
        <message>
            <source>About Corvelle</source>
            <translation>О программе Corvelle</translation>
        </message>
        <message>
            <source>&lt;p style='margin-top:0'&gt;&lt;b&gt;Version %1&lt;/b&gt;&lt;br&gt;Continuous broadcast logging and archiving, part of the %2 suite.&lt;/p&gt;&lt;p&gt;%3&lt;/p&gt;&lt;p&gt;&lt;a href="%5"&gt;%5&lt;/a&gt;&lt;br&gt;&lt;a href="%4"&gt;%4&lt;/a&gt;&lt;/p&gt;</source>
            <translation>&lt;p style='margin-top:0'&gt;&lt;b&gt;Версия %1&lt;/b&gt;&lt;br&gt;Непрерывная запись и архивирование эфира, часть пакета %2.&lt;/p&gt;&lt;p&gt;%3&lt;/p&gt;&lt;p&gt;&lt;a href="%5"&gt;%5&lt;/a&gt;&lt;br&gt;&lt;a href="%4"&gt;%4&lt;/a&gt;&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Copyright (c) 2026 Penmarrow. Free software under the GNU General Public License, version 3 or later.</source>
            <translation>Copyright (c) 2026 Penmarrow. Свободное программное обеспечение под лицензией GNU General Public License версии 3 или более поздней.</translation>
        </message>
    </context>
    <context>
        <name>FlacEncoder</name>
        <message>
            <source>The FLAC encoder could not be started.</source>
            <translation>Не удалось запустить кодировщик FLAC.</translation>
        </message>
        <message>
            <source>FLAC cannot be written at %1 Hz with %2 channels.</source>
            <translation>FLAC нельзя записать с частотой %1 Гц и %2 каналами.</translation>
        </message>
        <message>
            <source>The FLAC encoder failed: %1.</source>
            <translation>Сбой кодировщика FLAC: %1.</translation>
        </message>
        <message>
            <source>This build was compiled without FLAC support.</source>
            <translation>Эта сборка скомпилирована без поддержки FLAC.</translation>
        </message>
    </context>
    <context>
        <name>OpusEncoder</name>
        <message>
            <source>This build was compiled without Opus support.</source>
            <translation>Эта сборка скомпилирована без поддержки Opus.</translation>
        </message>
        <message>
            <source>Opus cannot be written at %1 Hz with %2 channels.</source>
            <translation>Невозможно записать Opus с частотой %1 Гц и числом каналов %2.</translation>
        </message>
        <message>
            <source>The Opus encoder failed.</source>
            <translation>Сбой кодировщика Opus.</translation>
        </message>
    </context>
    <context>
        <name>WebTexts</name>
        <message>
            <source>Status</source>
            <translation>Состояние</translation>
        </message>
        <message>
            <source>Archive</source>
            <translation>Архив</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>Выйти</translation>
        </message>
        <message>
            <source>Main menu</source>
            <translation>Главное меню</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>Войти</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Пароль</translation>
        </message>
        <message>
            <source>Wrong password.</source>
            <translation>Неверный пароль.</translation>
        </message>
        <message>
            <source>Too many failed attempts. Wait a minute, then try again.</source>
            <translation>Слишком много неудачных попыток. Подождите минуту и попробуйте снова.</translation>
        </message>
        <message>
            <source>No password is set, so nobody can sign in and the web interface answers on this computer only.</source>
            <translation>Пароль не задан: войти никто не может, а веб-интерфейс отвечает только на этом компьютере.</translation>
        </message>
        <message>
            <source>To set one, run "corvelled --set-web-password", or open the web interface page of Corvelle's settings.</source>
            <translation>Чтобы задать его, выполните «corvelled --set-web-password» или откройте страницу веб-интерфейса в настройках Corvelle.</translation>
        </message>
        <message>
            <source>You are signed out.</source>
            <translation>Вы вышли из системы.</translation>
        </message>
        <message>
            <source>Your session has ended. Please sign in again.</source>
            <translation>Сеанс завершён. Войдите снова.</translation>
        </message>
        <message>
            <source>No connection to the recorder; retrying…</source>
            <translation>Нет связи с регистратором; повторная попытка…</translation>
        </message>
        <message>
            <source>The request failed: %1</source>
            <translation>Запрос не выполнен: %1</translation>
        </message>
        <message>
            <source>Version %1</source>
            <translation>Версия %1</translation>
        </message>
        <message>
            <source>Recording</source>
            <translation>Запись</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>Ожидание</translation>
        </message>
        <message>
            <source>Source</source>
            <translation>Источник</translation>
        </message>
        <message>
            <source>Format</source>
            <translation>Формат</translation>
        </message>
        <message>
            <source>Elapsed</source>
            <translation>Прошло</translation>
        </message>
        <message>
            <source>Current file</source>
            <translation>Текущий файл</translation>
        </message>
        <message>
            <source>None</source>
            <translation>Нет</translation>
        </message>
        <message>
            <source>Disk time left</source>
            <translation>Осталось места на диске</translation>
        </message>
        <message>
            <source>Unknown</source>
            <translation>Неизвестно</translation>
        </message>
        <message>
            <source>%1 h %2 min</source>
            <translation>%1 ч %2 мин</translation>
        </message>
        <message>
            <source>%1 d %2 h</source>
            <translation>%1 д %2 ч</translation>
        </message>
        <message>
            <source>Playback loopback</source>
            <translation>Петля воспроизведения</translation>
        </message>
        <message>
            <source>Input device</source>
            <translation>Устройство ввода</translation>
        </message>
        <message>
            <source>Internet stream</source>
            <translation>Интернет-поток</translation>
        </message>
        <message>
            <source>Indicators</source>
            <translation>Индикаторы</translation>
        </message>
        <message>
            <source>Silence</source>
            <translation>Тишина</translation>
        </message>
        <message>
            <source>Overload</source>
            <translation>Перегрузка</translation>
        </message>
        <message>
            <source>Trigger</source>
            <translation>Триггер</translation>
        </message>
        <message>
            <source>Levels</source>
            <translation>Уровни</translation>
        </message>
        <message>
            <source>L</source>
            <translation>Л</translation>
        </message>
        <message>
            <source>R</source>
            <translation>П</translation>
        </message>
        <message>
            <source>Today's schedule</source>
            <translation>Расписание на сегодня</translation>
        </message>
        <message>
            <source>Nothing is scheduled today.</source>
            <translation>На сегодня ничего не запланировано.</translation>
        </message>
        <message>
            <source>Log</source>
            <translation>Журнал</translation>
        </message>
        <message>
            <source>The log is empty.</source>
            <translation>Журнал пуст.</translation>
        </message>
        <message>
            <source>Control</source>
            <translation>Управление</translation>
        </message>
        <message>
            <source>Start recording</source>
            <translation>Начать запись</translation>
        </message>
        <message>
            <source>Stop recording</source>
            <translation>Остановить запись</translation>
        </message>
        <message>
            <source>Automatic mode</source>
            <translation>Автоматический режим</translation>
        </message>
        <message>
            <source>In automatic mode the schedule and the trigger start and stop the recording.</source>
            <translation>В автоматическом режиме запись запускают и останавливают расписание и триггер.</translation>
        </message>
        <message>
            <source>Previous month</source>
            <translation>Предыдущий месяц</translation>
        </message>
        <message>
            <source>Next month</source>
            <translation>Следующий месяц</translation>
        </message>
        <message>
            <source>There are no recordings yet.</source>
            <translation>Записей пока нет.</translation>
        </message>
        <message>
            <source>%1 recorded</source>
            <translation>Записано: %1</translation>
        </message>
        <message>
            <source>Nothing was recorded on this day.</source>
            <translation>В этот день ничего не записано.</translation>
        </message>
        <message>
            <source>Timeline</source>
            <translation>Шкала времени</translation>
        </message>
        <message>
            <source>Click the timeline to play from that moment.</source>
            <translation>Щёлкните по шкале, чтобы воспроизвести с этого момента.</translation>
        </message>
        <message>
            <source>Play from</source>
            <translation>Воспроизвести с</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Воспроизвести</translation>
        </message>
        <message>
            <source>Nothing was recorded at %1.</source>
            <translation>В %1 ничего не записано.</translation>
        </message>
        <message>
            <source>%1 from %2</source>
            <translation>%1 с %2</translation>
        </message>
        <message>
            <source>Recorded</source>
            <translation>Записано</translation>
        </message>
        <message>
            <source>Not recorded</source>
            <translation>Не записано</translation>
        </message>
        <message>
            <source>Files</source>
            <translation>Файлы</translation>
        </message>
        <message>
            <source>File</source>
            <translation>Файл</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>Время</translation>
        </message>
        <message>
            <source>Length</source>
            <translation>Длительность</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>Размер</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>Скачать</translation>
        </message>
        <message>
            <source>%1 MB</source>
            <translation>%1 МБ</translation>
        </message>
        <message>
            <source>%1 kB</source>
            <translation>%1 КБ</translation>
        </message>
        <message>
            <source>The recording could not be played.</source>
            <translation>Не удалось воспроизвести запись.</translation>
        </message>
        <message>
            <source>Stream out (silence)</source>
            <translation>Поток пропал (тишина)</translation>
        </message>
        <message>
            <source>Integrated loudness %1 LUFS</source>
            <translation>Интегральная громкость %1 LUFS</translation>
        </message>
        <message>
            <source>Loudness</source>
            <translation>Громкость</translation>
        </message>
        <message>
            <source>Silence %1–%2</source>
            <translation>Тишина %1–%2</translation>
        </message>
        <message>
            <source>Overload %1–%2</source>
            <translation>Перегрузка %1–%2</translation>
        </message>
        <message>
            <source>Verify archive</source>
            <translation>Проверить архив</translation>
        </message>
        <message>
            <source>Checking file %1 of %2…</source>
            <translation>Проверка файла %1 из %2…</translation>
        </message>
        <message>
            <source>Changed since it was written: %1</source>
            <translation>Изменён после записи: %1</translation>
        </message>
        <message>
            <source>Missing: %1</source>
            <translation>Отсутствует: %1</translation>
        </message>
        <message>
            <source>Not in the catalogue: %1</source>
            <translation>Нет в каталоге: %1</translation>
        </message>
        <message>
            <source>Unreadable: %1</source>
            <translation>Не читается: %1</translation>
        </message>
        <message>
            <source>Clip from</source>
            <translation>Фрагмент с</translation>
        </message>
        <message>
            <source>to</source>
            <translation>до</translation>
        </message>
        <message>
            <source>As recorded</source>
            <translation>Как записано</translation>
        </message>
        <message>
            <source>Export clip</source>
            <translation>Экспортировать фрагмент</translation>
        </message>
        <message>
            <source>Ready:</source>
            <translation>Готово:</translation>
        </message>
        <message>
            <source>Manifest</source>
            <translation>Манифест</translation>
        </message>
        <message>
            <source>The export failed: %1</source>
            <translation>Экспорт не удался: %1</translation>
        </message>
    </context>
    <context>
        <name>WebPage</name>
        <message>
            <source>Web interface</source>
            <translation>Веб-интерфейс</translation>
        </message>
        <message>
            <source>Watch and control the station from a browser</source>
            <translation>Наблюдать за станцией и управлять ею из браузера</translation>
        </message>
        <message>
            <source>127.0.0.1 answers this computer only; 0.0.0.0 answers on every network this computer is on.</source>
            <translation>127.0.0.1 отвечает только этому компьютеру; 0.0.0.0 отвечает во всех сетях, к которым подключён этот компьютер.</translation>
        </message>
        <message>
            <source>Address:</source>
            <translation>Адрес:</translation>
        </message>
        <message>
            <source>any free port</source>
            <translation>любой свободный порт</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Порт:</translation>
        </message>
        <message>
            <source>HTTPS certificate:</source>
            <translation>Сертификат HTTPS:</translation>
        </message>
        <message>
            <source>Select the certificate file</source>
            <translation>Выберите файл сертификата</translation>
        </message>
        <message>
            <source>HTTPS key:</source>
            <translation>Ключ HTTPS:</translation>
        </message>
        <message>
            <source>Select the key file</source>
            <translation>Выберите файл ключа</translation>
        </message>
        <message>
            <source>Without both a certificate and a key, the password and the pages travel unencrypted over the network.</source>
            <translation>Без сертификата и ключа пароль и страницы передаются по сети незашифрованными.</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Пароль</translation>
        </message>
        <message>
            <source>Set password...</source>
            <translation>Задать пароль...</translation>
        </message>
        <message>
            <source>Remove password</source>
            <translation>Удалить пароль</translation>
        </message>
        <message>
            <source>A password is set.</source>
            <translation>Пароль задан.</translation>
        </message>
        <message>
            <source>No password is set: the web interface answers on this computer only (127.0.0.1).</source>
            <translation>Пароль не задан: веб-интерфейс отвечает только на этом компьютере (127.0.0.1).</translation>
        </message>
        <message>
            <source>PEM files (*.pem *.crt *.key);;All files (*)</source>
            <translation>Файлы PEM (*.pem *.crt *.key);;Все файлы (*)</translation>
        </message>
    </context>
    <context>
        <name>WebPasswordDialog</name>
        <message>
            <source>Web interface password</source>
            <translation>Пароль веб-интерфейса</translation>
        </message>
        <message>
            <source>New password:</source>
            <translation>Новый пароль:</translation>
        </message>
        <message>
            <source>Repeat:</source>
            <translation>Повтор:</translation>
        </message>
        <message>
            <source>The two entries differ.</source>
            <translation>Введённые значения не совпадают.</translation>
        </message>
    </context>
    <context>
        <name>CoverageLedger</name>
        <message>
            <source>Clock set forward by %1</source>
            <translation>Часы переведены вперёд на %1</translation>
        </message>
        <message>
            <source>Recorded</source>
            <translation>Записано</translation>
        </message>
        <message>
            <source>No record</source>
            <translation>Нет сведений</translation>
        </message>
        <message>
            <source>Stopped by the schedule</source>
            <translation>Остановлено расписанием</translation>
        </message>
        <message>
            <source>Stopped by a trigger</source>
            <translation>Остановлено триггером</translation>
        </message>
        <message>
            <source>Stopped by the operator</source>
            <translation>Остановлено оператором</translation>
        </message>
        <message>
            <source>The program was closed</source>
            <translation>Программа была закрыта</translation>
        </message>
        <message>
            <source>Not recording</source>
            <translation>Запись не шла</translation>
        </message>
        <message>
            <source>Capture error</source>
            <translation>Ошибка захвата</translation>
        </message>
        <message>
            <source>Encoder error</source>
            <translation>Ошибка кодировщика</translation>
        </message>
        <message>
            <source>The program was not running</source>
            <translation>Программа не работала</translation>
        </message>
        <message>
            <source>Clock change</source>
            <translation>Перевод часов</translation>
        </message>
        <message>
            <source>recorded in %1</source>
            <translation>записано в %1</translation>
        </message>
        <message>
            <source>stream out, silence recorded in %1</source>
            <translation>поток пропал, тишина записана в %1</translation>
        </message>
    </context>
    <context>
        <name>ArchiveVerifier</name>
        <message numerus="yes">
            <source>Archive check: %n file(s) verified</source>
            <translation>
                <numerusform>Проверка архива: проверен %n файл</numerusform>
                <numerusform>Проверка архива: проверено %n файла</numerusform>
                <numerusform>Проверка архива: проверено %n файлов</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n changed</source>
            <translation>
                <numerusform>%n изменён</numerusform>
                <numerusform>%n изменены</numerusform>
                <numerusform>%n изменены</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n missing</source>
            <translation>
                <numerusform>%n отсутствует</numerusform>
                <numerusform>%n отсутствуют</numerusform>
                <numerusform>%n отсутствуют</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n not in the catalogue</source>
            <translation>
                <numerusform>%n не в каталоге</numerusform>
                <numerusform>%n не в каталоге</numerusform>
                <numerusform>%n не в каталоге</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n unreadable</source>
            <translation>
                <numerusform>%n не читается</numerusform>
                <numerusform>%n не читаются</numerusform>
                <numerusform>%n не читаются</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n not yet hashed</source>
            <translation>
                <numerusform>%n ещё без контрольной суммы</numerusform>
                <numerusform>%n ещё без контрольной суммы</numerusform>
                <numerusform>%n ещё без контрольной суммы</numerusform>
            </translation>
        </message>
        <message>
            <source>cancelled</source>
            <translation>прервана</translation>
        </message>
        <message>
            <source>all unaltered</source>
            <translation>все без изменений</translation>
        </message>
    </context>
    <context>
        <name>WebInterface</name>
        <message>
            <source>Web interface stopped.</source>
            <translation>Веб-интерфейс остановлен.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on %1: not an address.</source>
            <translation>Веб-интерфейс не может ожидать подключений на %1: это не адрес.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on port %1.</source>
            <translation>Веб-интерфейс не может ожидать подключений на порту %1.</translation>
        </message>
        <message>
            <source>The web interface needs both a certificate and a key for HTTPS; only one is set.</source>
            <translation>Для HTTPS веб-интерфейсу нужны и сертификат, и ключ; указан только один из них.</translation>
        </message>
        <message>
            <source>The web interface cannot use its certificate %1 and key %2: they cannot be read.</source>
            <translation>Веб-интерфейс не может использовать сертификат %1 и ключ %2: их не удаётся прочитать.</translation>
        </message>
        <message>
            <source>The web interface cannot listen on %1 port %2: %3</source>
            <translation>Веб-интерфейс не может ожидать подключений на %1, порт %2: %3</translation>
        </message>
        <message>
            <source>Web interface at %1</source>
            <translation>Веб-интерфейс по адресу %1</translation>
        </message>
        <message>
            <source>No web interface password is set: it listens on 127.0.0.1 only and serves only its sign-in page.</source>
            <translation>Пароль веб-интерфейса не задан: он ожидает подключений только на 127.0.0.1 и показывает только страницу входа.</translation>
        </message>
        <message>
            <source>The web interface is reachable from the network without HTTPS: the password and the recordings cross it unencrypted.</source>
            <translation>Веб-интерфейс доступен из сети без HTTPS: пароль и записи передаются по ней незашифрованными.</translation>
        </message>
        <message>
            <source>web interface</source>
            <translation>веб-интерфейс</translation>
        </message>
        <message>
            <source>Verifying the archive in %1 (web interface)...</source>
            <translation>Проверка архива в %1 (веб-интерфейс)...</translation>
        </message>
        <message>
            <source>Clip exported for the web interface: %1</source>
            <translation>Фрагмент экспортирован для веб-интерфейса: %1</translation>
        </message>
        <message>
            <source>Clip export failed: %1</source>
            <translation>Экспорт фрагмента не удался: %1</translation>
        </message>
    </context>
    <context>
        <name>Daemon</name>
        <message>
            <source>Corvelle service started</source>
            <translation>Служба Corvelle запущена</translation>
        </message>
        <message>
            <source>Corvelle service started (settings %1)</source>
            <translation>Служба Corvelle запущена (настройки %1)</translation>
        </message>
        <message>
            <source>Settings reloaded</source>
            <translation>Настройки перезагружены</translation>
        </message>
        <message>
            <source>Exit requested (%1)</source>
            <translation>Запрошен выход (%1)</translation>
        </message>
        <message>
            <source>Stopping</source>
            <translation>Остановка</translation>
        </message>
        <message>
            <source>The web interface cannot start: %1</source>
            <translation>Веб-интерфейс не может запуститься: %1</translation>
        </message>
        <message>
            <source>Idle (automatic mode)</source>
            <translation>Ожидание (автоматический режим)</translation>
        </message>
        <message>
            <source>Idle</source>
            <translation>Ожидание</translation>
        </message>
        <message>
            <source>Recording, waiting for the source</source>
            <translation>Запись, ожидание источника</translation>
        </message>
        <message>
            <source>Recording %1</source>
            <translation>Запись %1</translation>
        </message>
        <message>
            <source>The station records again; the service watchdog is fed again</source>
            <translation>Станция снова записывает; сторожевой таймер службы снова получает сигналы</translation>
        </message>
        <message>
            <source>No audio from the source for %1 s; the service watchdog is no longer fed</source>
            <translation>Нет звука от источника уже %1 с; сторожевой таймер службы больше не получает сигналов</translation>
        </message>
        <message>
            <source>No audio from the source</source>
            <translation>Нет звука от источника</translation>
        </message>
        <message>
            <source>The recording's file has not grown for %1 s; the service watchdog is no longer fed</source>
            <translation>Файл записи не растёт уже %1 с; сторожевой таймер службы больше не получает сигналов</translation>
        </message>
        <message>
            <source>The recording's file does not grow</source>
            <translation>Файл записи не растёт</translation>
        </message>
    </context>
    <context>
        <name>corvelled</name>
        <message>
            <source>New web password: </source>
            <translation>Новый веб-пароль: </translation>
        </message>
        <message>
            <source>No password given: the web password is unchanged.</source>
            <translation>Пароль не указан: веб-пароль не изменён.</translation>
        </message>
        <message>
            <source>The web password could not be stored in %1.</source>
            <translation>Не удалось сохранить веб-пароль в %1.</translation>
        </message>
        <message>
            <source>The web password is set in %1. A running corvelled takes it on SIGHUP (systemctl reload).</source>
            <translation>Веб-пароль задан в %1. Работающий corvelled применит его по SIGHUP (systemctl reload).</translation>
        </message>
        <message>
            <source>Corvelle is already running with the settings %1.</source>
            <translation>Corvelle уже запущен с настройками %1.</translation>
        </message>
        <message>
            <source>No such folder: %1</source>
            <translation>Нет такой папки: %1</translation>
        </message>
        <message>
            <source>Checking %1 of %2 files (%3 of %4)</source>
            <translation>Проверка: %1 из %2 файлов (%3 из %4)</translation>
        </message>
        <message>
            <source>changed: %1</source>
            <translation>изменён: %1</translation>
        </message>
        <message>
            <source>missing: %1</source>
            <translation>отсутствует: %1</translation>
        </message>
        <message>
            <source>not in the catalogue: %1</source>
            <translation>нет в каталоге: %1</translation>
        </message>
        <message>
            <source>unreadable: %1</source>
            <translation>не читается: %1</translation>
        </message>
        <message>
            <source>not yet hashed: %1</source>
            <translation>ещё без хеша: %1</translation>
        </message>
        <message>
            <source>Exporting: %1 %</source>
            <translation>Экспорт: %1 %</translation>
        </message>
        <message>
            <source>Clip written: %1 (SHA-256 %2); manifest: %3 and %4</source>
            <translation>Фрагмент записан: %1 (SHA-256 %2); манифест: %3 и %4</translation>
        </message>
    </context>
    <context>
        <name>ClipExporter</name>
        <message>
            <source>ffmpeg gave nothing for %1 seconds.</source>
            <translation>ffmpeg ничего не выдал за %1 с.</translation>
        </message>
        <message>
            <source>ffmpeg exited with code %1.</source>
            <translation>ffmpeg завершился с кодом %1.</translation>
        </message>
        <message>
            <source>The end must be after the start.</source>
            <translation>Конец должен быть позже начала.</translation>
        </message>
        <message>
            <source>The name %1 says no format: give it an extension such as .wav, .flac or .mp3.</source>
            <translation>Имя %1 не указывает формат: добавьте расширение, например .wav, .flac или .mp3.</translation>
        </message>
        <message>
            <source>ffmpeg was not found; the export needs it to read the recordings.</source>
            <translation>ffmpeg не найден; он нужен экспорту, чтобы читать записи.</translation>
        </message>
        <message>
            <source>%1 already exists.</source>
            <translation>%1 уже существует.</translation>
        </message>
        <message>
            <source>The start of the recording %1 is unknown.</source>
            <translation>Начало записи %1 неизвестно.</translation>
        </message>
        <message>
            <source>Nothing was recorded from %1 to %2.</source>
            <translation>С %1 по %2 ничего не записано.</translation>
        </message>
        <message>
            <source>The recording %1 is missing.</source>
            <translation>Запись %1 отсутствует.</translation>
        </message>
        <message>
            <source>Cannot read the format of %1.</source>
            <translation>Не удаётся определить формат %1.</translation>
        </message>
        <message>
            <source>The clip is too long for a WAV file; choose FLAC or another format.</source>
            <translation>Фрагмент слишком длинный для файла WAV; выберите FLAC или другой формат.</translation>
        </message>
        <message>
            <source>Cannot write %1: %2</source>
            <translation>Не удаётся записать %1: %2</translation>
        </message>
        <message>
            <source>The export was cancelled.</source>
            <translation>Экспорт отменён.</translation>
        </message>
        <message>
            <source>Cannot read %1: %2</source>
            <translation>Не удаётся прочитать %1: %2</translation>
        </message>
        <message>
            <source>A recording has changed since it was catalogued (its SHA-256 differs): %1</source>
            <translation>Запись изменилась после внесения в каталог (SHA-256 не совпадает): %1</translation>
        </message>
        <message>
            <source>%1 has changed since it was catalogued and was used all the same.</source>
            <translation>%1 изменился после внесения в каталог и всё же был использован.</translation>
        </message>
        <message>
            <source>%1 was converted from %2 Hz and %3 channels.</source>
            <translation>%1 преобразован из %2 Гц (каналов: %3).</translation>
        </message>
        <message>
            <source>Cannot write the clip: %1</source>
            <translation>Не удаётся записать фрагмент: %1</translation>
        </message>
        <message>
            <source>Cannot decode %1: %2</source>
            <translation>Не удаётся декодировать %1: %2</translation>
        </message>
        <message>
            <source>%1 holds less than the ledger says: %2 frames of silence stand in for the rest.</source>
            <translation>%1 содержит меньше, чем указано в журнале: остаток заменён тишиной (кадров: %2).</translation>
        </message>
        <message>
            <source>Clip of %1</source>
            <translation>Фрагмент: %1</translation>
        </message>
        <message>
            <source>From %1 (UTC %2)</source>
            <translation>С %1 (UTC %2)</translation>
        </message>
        <message>
            <source>To %1 (UTC %2)</source>
            <translation>По %1 (UTC %2)</translation>
        </message>
        <message>
            <source>Exported %1 by Corvelle %2</source>
            <translation>Экспортировано %1 программой Corvelle %2</translation>
        </message>
        <message>
            <source>File: %1</source>
            <translation>Файл: %1</translation>
        </message>
        <message>
            <source>Format: %1, %2 Hz, %3 channels, %4 frames</source>
            <translation>Формат: %1, %2 Гц, каналов: %3, кадров: %4</translation>
        </message>
        <message>
            <source>SHA-256: %1</source>
            <translation>SHA-256: %1</translation>
        </message>
        <message>
            <source>Sources:</source>
            <translation>Источники:</translation>
        </message>
        <message>
            <source>SHA-256: %1 (computed for this export)</source>
            <translation>SHA-256: %1 (вычислен для этого экспорта)</translation>
        </message>
        <message>
            <source>SHA-256: %1 (as catalogued)</source>
            <translation>SHA-256: %1 (как в каталоге)</translation>
        </message>
        <message>
            <source>Changed since it was catalogued; the catalogue says %1</source>
            <translation>Изменён после внесения в каталог; в каталоге указано %1</translation>
        </message>
        <message>
            <source>%1 – %2: %3 frames from frame %4 of the file (%5 s in), at frame %6 of the clip</source>
            <translation>%1 – %2: кадров: %3, с кадра %4 файла (%5 с от начала), с кадра %6 фрагмента</translation>
        </message>
        <message>
            <source>Gaps, silence in the clip:</source>
            <translation>Пропуски (тишина во фрагменте):</translation>
        </message>
        <message>
            <source>None</source>
            <translation>Нет</translation>
        </message>
        <message>
            <source>%1 – %2: %3 (%4 frames from frame %5 of the clip)</source>
            <translation>%1 – %2: %3 (кадров: %4, с кадра %5 фрагмента)</translation>
        </message>
        <message>
            <source>Warnings:</source>
            <translation>Предупреждения:</translation>
        </message>
    </context>
    <context>
        <name>DayTimelineWidget</name>
        <message>
            <source>Recorded</source>
            <translation>Записано</translation>
        </message>
        <message>
            <source>Stream out (silence)</source>
            <translation>Поток пропал (тишина)</translation>
        </message>
        <message>
            <source>Schedule</source>
            <translation>Расписание</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>Остановлено</translation>
        </message>
        <message>
            <source>Not recording</source>
            <translation>Запись не шла</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Ошибка</translation>
        </message>
        <message>
            <source>Program not running</source>
            <translation>Программа не работала</translation>
        </message>
        <message>
            <source>Clock set forward</source>
            <translation>Часы переведены вперёд</translation>
        </message>
        <message>
            <source>No record</source>
            <translation>Нет записи</translation>
        </message>
        <message>
            <source>%1 (%2 to %3)</source>
            <translation>%1 (с %2 до %3)</translation>
        </message>
        <message>
            <source>Integrated loudness: %1 LUFS</source>
            <translation>Интегральная громкость: %1 LUFS</translation>
        </message>
        <message>
            <source>Silence %1 to %2</source>
            <translation>Тишина с %1 до %2</translation>
        </message>
        <message>
            <source>Overload %1 to %2</source>
            <translation>Перегрузка с %1 до %2</translation>
        </message>
        <message>
            <source>Loudness</source>
            <translation>Громкость</translation>
        </message>
        <message>
            <source>Silence</source>
            <translation>Тишина</translation>
        </message>
        <message>
            <source>Overload</source>
            <translation>Перегрузка</translation>
        </message>
    </context>
</TS>
