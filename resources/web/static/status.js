// Status and control: the recorder's state once a second, its log every two seconds, the
// levels as they come (ten a second over one event stream), and the start, stop and automatic
// mode buttons.
'use strict';

// The front panel's meter scale: dBFS at equal steps across the meter.
const SCALE = [-40, -30, -20, -15, -10, -7, -5, -3, -1, 0];
const HOLD_MS = 1500;

function dbToPosition(db) {
  if (!(db > SCALE[0])) return 0;
  if (db >= 0) return 1;
  for (let k = 0; k < SCALE.length - 1; ++k) {
    if (db <= SCALE[k + 1]) return (k + (db - SCALE[k]) / (SCALE[k + 1] - SCALE[k])) / (SCALE.length - 1);
  }
  return 1;
}

class Meter {
  constructor(el) {
    this.el = el;
    this.fill = el.querySelector('.fill');
    this.holdMark = el.querySelector('.hold');
    this.label = el.querySelector('.db');
    this.hold = -120;
    this.holdAt = 0;
  }

  set(db) {
    const value = Number.isFinite(db) ? db : -120;
    const now = performance.now();
    if (value >= this.hold || now - this.holdAt > HOLD_MS) {
      this.hold = value;
      this.holdAt = now;
    }
    const p = dbToPosition(value);
    this.fill.style.clipPath = 'inset(0 ' + ((1 - p) * 100).toFixed(2) + '% 0 0)';
    const h = dbToPosition(this.hold);
    this.holdMark.style.left = (h * 100).toFixed(2) + '%';
    this.holdMark.hidden = h <= 0;
    this.el.dataset.db = value.toFixed(1);
    this.el.setAttribute('aria-valuenow', Math.max(-40, value).toFixed(1));
    this.label.textContent = value <= -120 ? '-∞' : Corvelle.number(value, 1);
  }
}

Corvelle.ready(() => {
  const $ = (id) => document.getElementById(id);
  const meters = [new Meter($('meter-left')), new Meter($('meter-right'))];
  const startButton = $('start');
  const stopButton = $('stop');
  const autoBox = $('auto');
  const controlError = $('control-error');
  let recording = false;
  let busy = false;

  // Scale labels under the meters, at the panel's ticks.
  for (const db of SCALE) {
    const s = document.createElement('span');
    s.textContent = db === -40 ? '∞' : String(-db);
    s.style.left = (dbToPosition(db + 1e-9) * 100).toFixed(2) + '%';
    $('scale').append(s);
  }
  Corvelle.hourTicks(document.querySelector('#schedule + .hours'), 24, 3, (h) => String(h));

  function setRecording(on, elapsed) {
    recording = on;
    const state = $('state');
    state.dataset.state = on ? 'recording' : 'idle';
    state.textContent = Corvelle.t(on ? 'status.recording' : 'status.idle');
    document.body.classList.toggle('recording', on);
    if (elapsed !== undefined) $('elapsed').textContent = Corvelle.clock(on ? elapsed : 0);
    startButton.disabled = busy || on;
    stopButton.disabled = busy || !on;
  }

  function sourceText(source) {
    const m = /^(loopback|device|stream)(?::\s*(.*))?$/.exec(source || '');
    if (!m) return source || '';
    const kind = Corvelle.t({ loopback: 'status.sourceLoopback', device: 'status.sourceDevice', stream: 'status.sourceStream' }[m[1]]);
    return m[2] ? kind + ': ' + m[2] : kind;
  }

  function diskText(seconds) {
    if (seconds === undefined || seconds === null || seconds < 0) return Corvelle.t('status.diskUnknown');
    const minutes = Math.floor(seconds / 60);
    const hours = Math.floor(minutes / 60);
    if (hours >= 48) return Corvelle.t('status.daysHours', Math.floor(hours / 24), hours % 24);
    return Corvelle.t('status.hoursMinutes', hours, minutes % 60);
  }

  function showSchedule(schedule) {
    const strip = $('schedule');
    for (const old of strip.querySelectorAll('.block')) old.remove();
    const minutes = (hm) => {
      const m = /^(\d\d?):(\d\d)/.exec(hm || '');
      return m ? +m[1] * 60 + +m[2] : NaN;
    };
    for (const slot of schedule || []) {
      const a = minutes(slot.start);
      let b = minutes(slot.end);
      if (!Number.isFinite(a) || !Number.isFinite(b)) continue;
      if (b <= a) b = 1440; // runs past midnight
      const block = document.createElement('div');
      block.className = 'block';
      block.style.left = (a / 14.4).toFixed(3) + '%';
      block.style.width = ((b - a) / 14.4).toFixed(3) + '%';
      block.title = slot.start + '–' + slot.end;
      strip.append(block);
    }
    $('no-schedule').hidden = (schedule || []).length > 0;
    const now = new Date();
    strip.querySelector('.now').style.left = ((now.getHours() * 60 + now.getMinutes()) / 14.4).toFixed(3) + '%';
  }

  function showStatus(s) {
    Corvelle.header(s);
    setRecording(!!s.recording, s.elapsedSeconds);
    $('source').textContent = sourceText(s.source);
    $('codec').textContent = (s.codec || '').toUpperCase();
    $('file').textContent = s.file || Corvelle.t('status.noFile');
    $('disk').textContent = diskText(s.diskSecondsLeft);
    const lamps = s.lamps || {};
    for (const name of ['silence', 'overload', 'trigger']) $('lamp-' + name).classList.toggle('lit', !!lamps[name]);
    if (!busy) autoBox.checked = !!s.autoMode;
    showSchedule(s.schedule);
  }

  // A page in a background tab asks for nothing; it catches up when shown again.
  async function pollStatus() {
    if (document.hidden) return setTimeout(pollStatus, 1000);
    try {
      showStatus(await Corvelle.get('/api/status'));
    } catch (e) {
      // The offline notice says it; the next round tries again.
    }
    setTimeout(pollStatus, 1000);
  }

  const log = $('log');
  let lastLog = '';
  async function pollLog() {
    if (document.hidden) return setTimeout(pollLog, 2000);
    try {
      const body = await Corvelle.get('/api/log');
      const text = (body.lines || []).join('\n');
      if (text !== lastLog) {
        const atEnd = log.scrollTop + log.clientHeight >= log.scrollHeight - 4;
        log.textContent = text;
        lastLog = text;
        if (atEnd) log.scrollTop = log.scrollHeight;
      }
      $('no-log').hidden = text !== '';
      log.hidden = text === '';
    } catch (e) {
      // As above.
    }
    setTimeout(pollLog, 2000);
  }

  let levels = null;
  function listen() {
    const stream = new EventSource('/api/levels');
    levels = stream;
    stream.onmessage = (ev) => {
      let d;
      try {
        d = JSON.parse(ev.data);
      } catch (e) {
        return;
      }
      meters[0].set(d.left);
      meters[1].set(d.right);
      if (typeof d.recording === 'boolean' && d.recording === recording) setRecording(d.recording, d.elapsedSeconds);
    };
    stream.onerror = () => {
      // The browser retries by itself unless the stream was refused; then the session is
      // checked (a 401 leads to the sign-in page) and the stream opened again.
      if (stream === levels && stream.readyState === EventSource.CLOSED) {
        levels = null;
        for (const m of meters) m.set(-120);
        setTimeout(async () => {
          try {
            await Corvelle.session();
          } catch (e) {
            // Offline: try again below.
          }
          if (!levels && !document.hidden) listen();
        }, 2000);
      }
    };
  }

  async function control(path, body) {
    busy = true;
    startButton.disabled = stopButton.disabled = autoBox.disabled = true;
    Corvelle.showError(controlError, null);
    try {
      await Corvelle.post(path, body);
    } catch (e) {
      Corvelle.showError(controlError, e);
    } finally {
      busy = false;
      autoBox.disabled = false;
      try {
        showStatus(await Corvelle.get('/api/status'));
      } catch (e) {
        setRecording(recording);
      }
    }
  }

  startButton.addEventListener('click', () => control('/api/recording/start'));
  stopButton.addEventListener('click', () => control('/api/recording/stop'));
  autoBox.addEventListener('change', () => control('/api/auto', { on: autoBox.checked }));

  document.addEventListener('visibilitychange', () => {
    if (document.hidden && levels) {
      levels.close();
      levels = null;
    } else if (!document.hidden && !levels) {
      listen();
    }
  });

  setRecording(false, 0);
  pollStatus();
  pollLog();
  listen();
});
