// The archive: a calendar of the days with recordings, a day's 24-hour timeline (recorded
// stretches, gaps coloured by their reason, the loudness curve, silences and overloads) with a
// one-hour close-up, a player that starts at the moment clicked, a check of the archive and
// the export of a clip.
'use strict';

Corvelle.ready(() => {
  const $ = (id) => document.getElementById(id);
  const player = $('player');
  const dayLine = $('timeline');
  const hourLine = $('hour-line');
  const seekTime = $('seek-time');
  const nowPlaying = $('now-playing');
  const playError = $('play-error');

  let days = new Map(); // "2026-12-19" -> {records, seconds}
  let shown = null; // {year, month} of the calendar, month 0-based
  let selected = null; // "2026-12-19"
  let day = null; // the selected day's answer
  let line = null; // the selected day's timeline (/timeline), null where the server has none
  let hour = 0; // the close-up's hour
  let current = null; // {record, start} playing, start in seconds of the selected day
  let pendingSeek = null;

  const pad = Corvelle.two;
  const isoDate = (y, m, d) => y + '-' + pad(m + 1) + '-' + pad(d);
  function today() {
    const n = new Date();
    return isoDate(n.getFullYear(), n.getMonth(), n.getDate());
  }

  function firstDayOfWeek() {
    try {
      const loc = new Intl.Locale(document.documentElement.lang || 'en');
      const info = loc.getWeekInfo ? loc.getWeekInfo() : loc.weekInfo;
      if (info && info.firstDay) return info.firstDay % 7; // 1 = Monday ... 7 = Sunday
    } catch (e) {
      // Older browsers: Monday.
    }
    return 1;
  }

  function renderCalendar() {
    const { year, month } = shown;
    $('month').textContent = Corvelle.dateName(isoDate(year, month, 1), { year: 'numeric', month: 'long' });
    const first = firstDayOfWeek();
    const head = $('weekdays');
    head.textContent = '';
    for (let i = 0; i < 7; ++i) {
      const th = document.createElement('th');
      // 2026-11-01 was a Sunday.
      const wd = (first + i) % 7;
      th.textContent = Corvelle.dateName(isoDate(2026, 10, 1 + wd), { weekday: 'narrow' });
      th.title = Corvelle.dateName(isoDate(2026, 10, 1 + wd), { weekday: 'long' });
      head.append(th);
    }
    const body = $('days');
    body.textContent = '';
    const lead = (new Date(Date.UTC(year, month, 1)).getUTCDay() - first + 7) % 7;
    const count = new Date(Date.UTC(year, month + 1, 0)).getUTCDate();
    let row = null;
    for (let cell = 0; cell < lead + count; ++cell) {
      if (cell % 7 === 0) {
        row = document.createElement('tr');
        body.append(row);
      }
      const td = document.createElement('td');
      row.append(td);
      if (cell < lead) continue;
      const date = isoDate(year, month, cell - lead + 1);
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = String(cell - lead + 1);
      b.dataset.date = date;
      const info = days.get(date);
      const label = Corvelle.dateName(date, { weekday: 'long', day: 'numeric', month: 'long' });
      if (info) {
        b.classList.add('has-records');
        b.title = label + ' · ' + Corvelle.t('archive.dayRecorded', Corvelle.clock(info.seconds));
      } else {
        b.title = label;
      }
      b.setAttribute('aria-label', b.title);
      if (date === today()) b.classList.add('today');
      if (date === selected) b.setAttribute('aria-pressed', 'true');
      b.addEventListener('click', () => selectDay(date));
      td.append(b);
    }
  }

  function place(el, from, to, span, origin = 0) {
    const a = Math.max(0, (from - origin) / span);
    const b = Math.min(1, (to - origin) / span);
    el.style.left = (a * 100).toFixed(4) + '%';
    el.style.width = (Math.max(0, b - a) * 100).toFixed(4) + '%';
    return b > a;
  }

  // The day's records as spans in seconds of the day, earliest first.
  function spans() {
    if (!day) return [];
    const now = Date.now();
    return (day.records || [])
      .map((r) => {
        const start = Corvelle.secondsInDay(r.start, selected);
        let end = Corvelle.secondsInDay(r.end, selected);
        if (!Number.isFinite(end) || end <= start) end = start + (r.durationMs || 0) / 1000;
        if (r.inProgress && !r.end) end = start + (now - Date.parse(r.start)) / 1000;
        return { record: r, start, end };
      })
      .filter((s) => Number.isFinite(s.start))
      .sort((a, b) => a.start - b.start);
  }

  const SVG = 'http://www.w3.org/2000/svg';
  // Loudness on the curve's scale: -50 LUFS at the foot, -5 at the top.
  const curveY = (lufs) => 100 - Math.min(1, Math.max(0, (lufs + 50) / 45)) * 100;

  // What the day's line says at `at` seconds: the stretch (recorded or a gap and why), its
  // loudness, and the silences and overloads within a few seconds.
  function describe(at, slack) {
    if (!line) return '';
    const seg = (line.segments || []).find((g) => {
      const a = Corvelle.secondsInDay(g.start, selected);
      const b = Corvelle.secondsInDay(g.end, selected);
      return a <= at && at < b;
    });
    if (!seg) return '';
    const a = Math.max(0, Corvelle.secondsInDay(seg.start, selected));
    const b = Math.min(86400, Corvelle.secondsInDay(seg.end, selected));
    const parts = [Corvelle.timeOfDay(at) + ' (' + Corvelle.timeOfDay(a) + '–' + (b >= 86400 ? '24:00:00' : Corvelle.timeOfDay(b)) + ')'];
    if (seg.kind === 'gap') {
      parts.push(seg.reasonText || seg.reason);
      if (seg.text) parts.push(seg.text);
    } else {
      parts.push(seg.file);
      if (seg.kind === 'silence-filled') parts.push(Corvelle.t('archive.silenceFilled') + (seg.text ? ': ' + seg.text : ''));
      if (typeof seg.integratedLufs === 'number') parts.push(Corvelle.t('archive.loudness', Corvelle.number(seg.integratedLufs, 1)));
    }
    for (const e of line.episodes || []) {
      const ea = Corvelle.secondsInDay(e.start, selected);
      const eb = Corvelle.secondsInDay(e.end, selected);
      if (at >= ea - slack && at <= eb + slack)
        parts.push(Corvelle.t(e.kind === 'silence' ? 'archive.silenceAt' : 'archive.overloadAt', Corvelle.timeOfDay(ea), Corvelle.timeOfDay(eb)));
    }
    return parts.join(' · ');
  }

  function drawLine(el, span, origin) {
    for (const old of el.querySelectorAll('.rec, .gap, .ep, svg')) old.remove();
    if (!line) {
      for (const g of (day && day.gaps) || []) {
        const d = document.createElement('div');
        d.className = 'gap';
        if (place(d, Corvelle.secondsInDay(g.start, selected), Corvelle.secondsInDay(g.end, selected), span, origin)) el.append(d);
      }
      for (const s of spans()) {
        const d = document.createElement('div');
        d.className = s.record.inProgress ? 'rec live' : 'rec';
        d.title = s.record.file + ' · ' + Corvelle.timeOfDay(s.start) + '–' + Corvelle.timeOfDay(s.end);
        if (place(d, s.start, s.end, span, origin)) el.append(d);
      }
      return;
    }
    const live = new Set(((day && day.records) || []).filter((r) => r.inProgress).map((r) => r.file));
    for (const g of line.segments || []) {
      const a = Corvelle.secondsInDay(g.start, selected);
      const b = Corvelle.secondsInDay(g.end, selected);
      const d = document.createElement('div');
      if (g.kind === 'gap') {
        d.className = 'gap r-' + g.reason;
        d.dataset.reason = g.reason;
      } else {
        d.className = 'rec' + (g.kind === 'silence-filled' ? ' filled' : '') + (live.has(g.file) ? ' live' : '');
      }
      if (place(d, a, b, span, origin)) el.append(d);
    }
    for (const e of line.episodes || []) {
      const d = document.createElement('div');
      d.className = 'ep ' + e.kind;
      const a = Corvelle.secondsInDay(e.start, selected);
      // At least visible: a second of overload is far less than a pixel of the day.
      const b = Math.max(Corvelle.secondsInDay(e.end, selected), a + span / 400);
      if (place(d, a, b, span, origin)) el.append(d);
    }
    const points = (line.loudness && line.loudness.points) || [];
    const svg = document.createElementNS(SVG, 'svg');
    svg.setAttribute('class', 'curve');
    svg.setAttribute('viewBox', '0 0 1000 100');
    svg.setAttribute('preserveAspectRatio', 'none');
    svg.setAttribute('aria-hidden', 'true');
    let d = '';
    let last = -Infinity;
    for (const [t, lufs] of points) {
      if (t < origin - 60 || t > origin + span + 60) continue;
      const x = (((t - origin) / span) * 1000).toFixed(2);
      d += (t - last > 60 ? 'M' : 'L') + x + ' ' + curveY(lufs).toFixed(1);
      last = t;
    }
    if (d) {
      const path = document.createElementNS(SVG, 'path');
      path.setAttribute('d', d);
      path.setAttribute('vector-effect', 'non-scaling-stroke');
      svg.append(path);
      el.append(svg);
    }
  }

  // The legend names the reasons the day has, besides what every day has.
  function drawLegend() {
    const legend = $('legend');
    legend.textContent = '';
    const key = (cls, text) => {
      const k = document.createElement('span');
      k.className = 'key ' + cls;
      k.textContent = text;
      legend.append(k);
    };
    key('rec', Corvelle.t('archive.recorded'));
    if (!line) {
      key('gap', Corvelle.t('archive.gap'));
      key('live', Corvelle.t('archive.inProgress'));
      return;
    }
    const seen = new Set();
    for (const g of line.segments || []) {
      if (g.kind === 'silence-filled' && !seen.has('filled')) {
        seen.add('filled');
        key('rec filled', Corvelle.t('archive.silenceFilled'));
      }
      if (g.kind !== 'gap' || seen.has(g.reason)) continue;
      seen.add(g.reason);
      key('gap r-' + g.reason, g.reasonText || g.reason);
    }
    if (((day && day.records) || []).some((r) => r.inProgress)) key('live', Corvelle.t('archive.inProgress'));
    key('curve', Corvelle.t('archive.loudnessCurve'));
    key('ep silence', Corvelle.t('archive.silence'));
    key('ep overload', Corvelle.t('archive.overload'));
  }

  function drawHour() {
    drawLine(hourLine, 3600, hour * 3600);
    // Labels every ten minutes where they fit, else every twenty.
    Corvelle.hourTicks($('hour-ticks'), 60, hourLine.clientWidth < 560 ? 20 : 10, (m) => (m === 60 ? pad((hour + 1) % 24 || 24) : pad(hour)) + ':' + pad(m % 60));
    hourLine.setAttribute('aria-label', Corvelle.t('archive.timeline') + ' ' + pad(hour) + ':00');
    moveCursor();
  }

  function renderDay() {
    $('day-title').textContent = Corvelle.dateName(selected, { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' });
    drawLine(dayLine, 86400, 0);
    drawLegend();
    drawHour();
    const list = $('files');
    list.textContent = '';
    const all = spans();
    $('no-records').hidden = all.length > 0;
    for (const s of all) {
      const r = s.record;
      const tr = document.createElement('tr');
      const time = document.createElement('td');
      time.textContent = Corvelle.timeOfDay(s.start) + '–' + Corvelle.timeOfDay(s.end);
      const name = document.createElement('td');
      const play = document.createElement('button');
      play.type = 'button';
      play.className = 'link';
      play.textContent = r.file;
      play.title = Corvelle.t('archive.play');
      play.addEventListener('click', () => playAt(Math.max(0, s.start)));
      name.append(play);
      if (r.inProgress) {
        const live = document.createElement('span');
        live.className = 'badge live';
        live.textContent = Corvelle.t('archive.inProgress');
        name.append(' ', live);
      }
      const length = document.createElement('td');
      length.textContent = Corvelle.clock((r.durationMs || 0) / 1000);
      const size = document.createElement('td');
      size.textContent = Corvelle.bytes(r.bytes || 0);
      const dl = document.createElement('td');
      const a = document.createElement('a');
      a.href = r.download;
      a.setAttribute('download', r.file);
      a.className = 'download';
      a.textContent = Corvelle.t('archive.download');
      dl.append(a);
      tr.append(time, name, length, size, dl);
      list.append(tr);
    }
  }

  async function loadDay() {
    try {
      day = await Corvelle.get('/api/days/' + selected);
    } catch (e) {
      if (e.status === 404) day = { date: selected, records: [], gaps: [] };
      else return Corvelle.showError(playError, e);
    }
    try {
      line = await Corvelle.get('/api/days/' + selected + '/timeline');
    } catch (e) {
      // A server without timelines: the day's records and gaps draw it.
      line = null;
    }
    renderDay();
    dayLine.dataset.loaded = selected;
  }

  async function selectDay(date) {
    selected = date;
    const [y, m] = date.split('-').map(Number);
    shown = { year: y, month: m - 1 };
    history.replaceState(null, '', '#' + date);
    renderCalendar();
    await loadDay();
  }

  function moveCursor() {
    const at = current ? current.start + (player.currentTime || 0) : NaN;
    for (const [line, span, origin] of [[dayLine, 86400, 0], [hourLine, 3600, hour * 3600]]) {
      const c = line.querySelector('.cursor');
      const p = (at - origin) / span;
      c.hidden = !(p >= 0 && p <= 1);
      if (!c.hidden) c.style.left = (p * 100).toFixed(4) + '%';
    }
  }

  // Plays the selected day from `at` seconds into it, in whichever record covers that moment.
  function playAt(at) {
    seekTime.value = Corvelle.timeOfDay(at);
    Corvelle.showError(playError, null);
    const all = spans();
    let hit = null;
    for (const s of all) if (s.start <= at && at < s.end) hit = s;
    if (!hit) {
      nowPlaying.textContent = Corvelle.t('archive.nothingAt', Corvelle.timeOfDay(at));
      return;
    }
    start(hit, at - hit.start);
  }

  function start(span, offset) {
    current = span;
    const url = new URL(span.record.url, location.href).href;
    player.dataset.record = span.record.id;
    player.dataset.offset = offset.toFixed(3);
    nowPlaying.textContent = Corvelle.t('archive.playing', span.record.file, Corvelle.timeOfDay(span.start + offset));
    if (player.src !== url) {
      // The position applies once the file's length is known.
      pendingSeek = offset;
      player.src = url;
      player.load();
    } else {
      player.currentTime = offset;
    }
    player.play().catch((e) => {
      if (e.name !== 'AbortError') Corvelle.showError(playError, e);
    });
  }

  player.addEventListener('loadedmetadata', () => {
    if (pendingSeek !== null) {
      player.currentTime = pendingSeek;
      pendingSeek = null;
    }
  });
  player.addEventListener('timeupdate', moveCursor);
  player.addEventListener('error', () => {
    playError.textContent = Corvelle.t('archive.playError');
    playError.hidden = false;
  });
  // One file ends, the next goes on.
  player.addEventListener('ended', () => {
    if (!current) return;
    const next = spans().find((s) => s.start >= current.end - 1 && s.record.id !== current.record.id);
    if (next) start(next, Math.max(0, -next.start));
  });

  function fraction(ev, line) {
    const r = line.getBoundingClientRect();
    return Math.min(1, Math.max(0, (ev.clientX - r.left) / r.width));
  }
  const hover = $('timeline-hover');
  // A clicked moment is where a clip starts by default: ten minutes from it.
  function prefillExport(at) {
    $('export-from').value = Corvelle.timeOfDay(at);
    $('export-to').value = Corvelle.timeOfDay(Math.min(86399, at + 600));
  }
  dayLine.addEventListener('click', (ev) => {
    const at = Math.min(86399, fraction(ev, dayLine) * 86400);
    hour = Math.floor(at / 3600);
    drawHour();
    prefillExport(at);
    playAt(at);
  });
  hourLine.addEventListener('click', (ev) => {
    const at = Math.min(86399, hour * 3600 + fraction(ev, hourLine) * 3600);
    prefillExport(at);
    playAt(at);
  });
  for (const [el, span, origin] of [[dayLine, 86400, () => 0], [hourLine, 3600, () => hour * 3600]]) {
    el.addEventListener('mousemove', (ev) => {
      const f = fraction(ev, el);
      const text = describe(Math.min(86399, origin() + f * span), (span / el.clientWidth) * 3);
      hover.textContent = text;
      el.title = text;
    });
    el.addEventListener('mouseleave', () => {
      hover.textContent = '';
    });
  }

  // The check of the whole archive: progress while it runs, then what it found.
  const verifyButton = $('verify');
  const verifyProgress = $('verify-progress');
  async function followVerify() {
    let state;
    try {
      state = await Corvelle.get('/api/verify');
    } catch (e) {
      verifyButton.disabled = false;
      return Corvelle.showError($('verify-result'), e);
    }
    const p = state.progress || {};
    verifyProgress.hidden = !state.running;
    if (p.bytesTotal > 0) verifyProgress.value = p.bytesDone / p.bytesTotal;
    else verifyProgress.removeAttribute('value');
    if (state.running) {
      $('verify-result').textContent = Corvelle.t('archive.verifying', p.filesDone || 0, p.filesTotal || 0);
      setTimeout(followVerify, 500);
      return;
    }
    verifyButton.disabled = false;
    const r = state.report;
    if (!r) return;
    $('verify-result').textContent = r.summary;
    $('verify-result').classList.toggle('error', !r.clean);
    const list = $('verify-list');
    list.textContent = '';
    for (const [key, names] of [['archive.changed', r.changed], ['archive.missing', r.missing], ['archive.stray', r.stray], ['archive.unreadable', r.unreadable]]) {
      for (const n of names || []) {
        const li = document.createElement('li');
        li.textContent = Corvelle.t(key, n);
        list.append(li);
      }
    }
  }
  verifyButton.addEventListener('click', async () => {
    verifyButton.disabled = true;
    $('verify-result').classList.remove('error');
    $('verify-list').textContent = '';
    try {
      await Corvelle.post('/api/verify');
    } catch (e) {
      if (e.status !== 409) {
        verifyButton.disabled = false;
        return Corvelle.showError($('verify-result'), e);
      }
    }
    followVerify();
  });

  // A clip of the selected day: started, followed, then links to it and its manifest.
  const exportResult = $('export-result');
  const exportProgress = $('export-progress');
  async function followExport(url) {
    let state;
    try {
      state = await Corvelle.get(url);
    } catch (e) {
      $('export').disabled = false;
      exportProgress.hidden = true;
      return Corvelle.showError(exportResult, e);
    }
    exportProgress.value = state.fraction || 0;
    if (state.running) {
      setTimeout(() => followExport(url), 400);
      return;
    }
    $('export').disabled = false;
    exportProgress.hidden = true;
    exportResult.textContent = '';
    if (!state.ok) {
      exportResult.textContent = Corvelle.t('archive.exportFailed', state.error || '');
      return;
    }
    const clip = document.createElement('a');
    clip.href = state.download;
    clip.setAttribute('download', state.file);
    clip.id = 'export-clip';
    clip.textContent = state.file;
    const manifest = document.createElement('a');
    manifest.href = state.manifest;
    manifest.id = 'export-manifest';
    manifest.textContent = Corvelle.t('archive.manifest');
    exportResult.append(Corvelle.t('archive.exportReady') + ' ', clip, ' · ', manifest);
  }
  $('export-form').addEventListener('submit', async (ev) => {
    ev.preventDefault();
    const full = (v) => (v.length === 5 ? v + ':00' : v);
    const from = selected + 'T' + full($('export-from').value);
    const to = selected + 'T' + full($('export-to').value);
    exportResult.textContent = '';
    $('export').disabled = true;
    exportProgress.hidden = false;
    exportProgress.value = 0;
    try {
      const r = await Corvelle.post('/api/export', { from, to, format: $('export-format').value });
      followExport(r.url);
    } catch (e) {
      $('export').disabled = false;
      exportProgress.hidden = true;
      Corvelle.showError(exportResult, e);
    }
  });
  $('seek-form').addEventListener('submit', (ev) => {
    ev.preventDefault();
    const m = /^(\d\d):(\d\d)(?::(\d\d))?/.exec(seekTime.value);
    if (!m) return;
    const at = +m[1] * 3600 + +m[2] * 60 + (+m[3] || 0);
    hour = Math.floor(at / 3600);
    drawHour();
    playAt(at);
  });
  const shift = (n) => () => {
    const d = new Date(Date.UTC(shown.year, shown.month + n, 1));
    shown = { year: d.getUTCFullYear(), month: d.getUTCMonth() };
    renderCalendar();
  };
  $('prev-month').addEventListener('click', shift(-1));
  $('next-month').addEventListener('click', shift(1));
  Corvelle.hourTicks($('day-hours'), 24, 3, (h) => pad(h));

  async function init() {
    Corvelle.get('/api/status').then(Corvelle.header, () => {});
    try {
      const body = await Corvelle.get('/api/days');
      days = new Map((body.days || []).map((d) => [d.date, d]));
    } catch (e) {
      Corvelle.showError(playError, e);
    }
    $('no-days').hidden = days.size > 0;
    const wanted = /^#(\d{4}-\d\d-\d\d)$/.exec(location.hash);
    const last = [...days.keys()].pop();
    const first = wanted ? wanted[1] : days.has(today()) || !last ? today() : last;
    hour = new Date().getHours();
    await selectDay(first);
    const recent = spans().pop();
    if (recent) {
      hour = Math.min(23, Math.max(0, Math.floor(recent.start / 3600)));
      drawHour();
    }
  }

  // Today's picture grows while recording goes on.
  setInterval(() => {
    if (selected === today()) loadDay();
  }, 15000);

  init();
});
