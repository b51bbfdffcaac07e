<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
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
        <message>
            <source>%1 of %2 recordings</source>
            <translation>%1 из %2 записей</translation>
        </message>
        <message>
            <source>%1 recordings</source>
            <translation>Записей: %1</translation>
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
    </context>
    <context>
        <name>LameEncoder</name>
        <message>
            <source>This build was compiled without LAME support.</source>
            <translation>Эта сборка скомпилирована без поддержки LAME.</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>Saved %1 (%2)</source>
            <translation>Сохранено: %1 (%2)</translation>
        </message>
        <message>
            <source>Corvelle started</source>
            <translation>Corvelle запущен</translation>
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
            <source>Trigger: none</source>
            <translation>Триггер: нет</translation>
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
            <source>Audio received: %1 %% of real time</source>
            <translation>Получено звука: %1 %% от реального времени</translation>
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
        <message>
            <source>Diagnostics copied to the clipboard</source>
            <translation>Диагностика скопирована в буфер обмена</translation>
        </message>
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
            <source>&amp;Cancel</source>
            <translation>&amp;Отмена</translation>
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
            <source>The device %1 does not accept a usable capture format.</source>
            <translation>Устройство %1 не поддерживает пригодный формат записи.</translation>
        </message>
        <message>
            <source>Could not open the audio input device.</source>
            <translation>Не удалось открыть устройство ввода звука.</translation>
        </message>
        <message>
            <source>Audio input error (code %1).</source>
            <translation>Ошибка ввода звука (код %1).</translation>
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
    </context>
    <context>
        <name>WasapiLoopbackCapture</name>
        <message>
            <source>(default playback device)</source>
            <translation>(устройство воспроизведения по умолчанию)</translation>
        </message>
    </context>
    <context>
        <name>WasapiLoopbackWorker</name>
        <message>
            <source>Could not create the audio device enumerator (0x%1).</source>
            <translation>Не удалось создать перечислитель аудиоустройств (0x%1).</translation>
        </message>
        <message>
            <source>No playback device is available for loopback capture.</source>
            <translation>Нет устройства воспроизведения для захвата петли.</translation>
        </message>
        <message>
            <source>Could not activate the audio client (0x%1).</source>
            <translation>Не удалось активировать аудиоклиент (0x%1).</translation>
        </message>
        <message>
            <source>Could not read the device mix format.</source>
            <translation>Не удалось прочитать формат микширования устройства.</translation>
        </message>
        <message>
            <source>Could not initialise loopback capture (0x%1).</source>
            <translation>Не удалось инициализировать захват петли (0x%1).</translation>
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
    </context>
</TS>
