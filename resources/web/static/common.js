// Shared by every page: the translated texts, the calls to the recorder's JSON interface with
// the session's CSRF token, and small formatting helpers. No framework, no build step.
'use strict';

const Corvelle = (() => {
  let texts = {};
  let csrf = null;

  // A text by its key, with %1, %2 ... replaced by the arguments; the key itself when missing,
  // so an absent text shows up instead of leaving a hole.
  function t(key, ...args) {
    const text = Object.prototype.hasOwnProperty.call(texts, key) ? texts[key] : key;
    return text.replace(/%(\d+)/g, (m, n) => (args[n - 1] !== undefined ? String(args[n - 1]) : m));
  }

  function applyTexts(root = document) {
    for (const el of root.querySelectorAll('[data-t]')) el.textContent = t(el.dataset.t);
    for (const el of root.querySelectorAll('[data-t-aria-label]')) el.setAttribute('aria-label', t(el.dataset.tAriaLabel));
    for (const el of root.querySelectorAll('[data-t-title]')) el.title = t(el.dataset.tTitle);
    const title = document.querySelector('title[data-t]');
    if (title) document.title = t(title.dataset.t) + ' · ' + t('app.name');
  }

  async function loadTexts() {
    try {
      const r = await fetch('/api/texts', { credentials: 'same-origin', cache: 'no-cache' });
      if (r.ok) texts = await r.json();
    } catch (e) {
      // Keys stay visible; the page still works.
    }
    if (texts.lang) document.documentElement.lang = texts.lang;
    applyTexts();
    document.body.classList.add('ready');
  }

  class HttpError extends Error {
    constructor(status, message) {
      super(message);
      this.status = status;
    }
  }

  function setOffline(off) {
    const el = document.getElementById('offline');
    if (el) el.hidden = !off;
  }

  // The session has ended (expired, signed out elsewhere, password changed): back to sign-in.
  function toLogin(reason) {
    location.replace('/login' + (reason ? '?' + reason : ''));
  }

  async function request(path, options = {}) {
    let r;
    try {
      r = await fetch(path, { credentials: 'same-origin', cache: 'no-store', ...options });
    } catch (e) {
      setOffline(true);
      throw new HttpError(0, e.message);
    }
    setOffline(false);
    if (r.status === 401 && path !== '/api/login') {
      toLogin('expired');
      throw new HttpError(401, 'signed out');
    }
    let body = null;
    const type = r.headers.get('Content-Type') || '';
    if (type.includes('json')) body = await r.json().catch(() => null);
    if (!r.ok) {
      const message = body && (body.error || body.message) ? body.error || body.message : r.status + ' ' + r.statusText;
      const err = new HttpError(r.status, message);
      err.body = body;
      throw err;
    }
    return body;
  }

  function get(path) {
    return request(path);
  }

  async function session() {
    const s = await request('/api/session');
    csrf = s && s.csrf ? s.csrf : null;
    return s;
  }

  // State changes carry the session's token; it is fetched once and again after a refusal.
  async function post(path, body) {
    if (!csrf) await session();
    const send = () =>
      request(path, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'X-CSRF-Token': csrf || '' },
        body: JSON.stringify(body === undefined ? {} : body),
      });
    try {
      return await send();
    } catch (e) {
      if (e.status !== 403) throw e;
      await session();
      return send();
    }
  }

  async function signOut() {
    try {
      await post('/api/logout');
    } catch (e) {
      // Signed out already, or the recorder is gone: the sign-in page is right either way.
    }
    toLogin('signedout');
  }

  function two(n) {
    return String(n).padStart(2, '0');
  }

  // 3725 -> "1:02:05"
  function clock(seconds) {
    const s = Math.max(0, Math.floor(seconds || 0));
    return Math.floor(s / 3600) + ':' + two(Math.floor((s % 3600) / 60)) + ':' + two(s % 60);
  }

  // Seconds of the day -> "HH:MM:SS" (or "HH:MM").
  function timeOfDay(seconds, withSeconds = true) {
    const s = Math.max(0, Math.min(86399, Math.floor(seconds)));
    const text = two(Math.floor(s / 3600)) + ':' + two(Math.floor((s % 3600) / 60));
    return withSeconds ? text + ':' + two(s % 60) : text;
  }

  // The recorder's times are its own local wall-clock times with their offset
  // ("2026-12-19T10:15:00+01:00"); days and timelines are in the recorder's time, whatever the
  // browser's zone. Seconds from the start of `date` ("2026-12-19") to the wall-clock time of
  // `iso`: negative before that day, 86400 or more after it.
  function secondsInDay(iso, date) {
    const m = /^(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d)(?::(\d\d)(\.\d+)?)?/.exec(iso || '');
    const d = /^(\d{4})-(\d\d)-(\d\d)/.exec(date || '');
    if (!m || !d) return NaN;
    const days = (Date.UTC(+m[1], m[2] - 1, +m[3]) - Date.UTC(+d[1], d[2] - 1, +d[3])) / 86400000;
    return days * 86400 + +m[4] * 3600 + +m[5] * 60 + (+m[6] || 0) + (m[7] ? parseFloat(m[7]) : 0);
  }

  // "2026-12-19" -> a Date at noon UTC of that day, for the browser's date names only.
  function dateOnly(date) {
    const d = /^(\d{4})-(\d\d)-(\d\d)/.exec(date);
    return new Date(Date.UTC(+d[1], d[2] - 1, +d[3], 12));
  }

  function dateName(date, options) {
    return new Intl.DateTimeFormat(texts.lang || undefined, { timeZone: 'UTC', ...options }).format(dateOnly(date));
  }

  function number(n, digits = 0) {
    return new Intl.NumberFormat(texts.lang || undefined, { maximumFractionDigits: digits, minimumFractionDigits: digits }).format(n);
  }

  function bytes(n) {
    if (n >= 1e6) return t('archive.megabytes', number(n / 1e6, 1));
    return t('archive.kilobytes', number(Math.max(1, Math.round(n / 1e3))));
  }

  function showError(el, error) {
    if (!el) return;
    el.textContent = error ? t('common.failed', error.message || String(error)) : '';
    el.hidden = !error;
  }

  // The header's parts every signed-in page has: station name, version, sign-out.
  function header(status) {
    const station = document.getElementById('station');
    if (station && status) station.textContent = status.station || '';
    const version = document.getElementById('version');
    if (version && status && status.version) version.textContent = t('common.version', status.version);
  }

  // Labels under a timeline of `span` units, every `step`, at their place along it.
  function hourTicks(el, span, step, label) {
    if (!el) return;
    el.textContent = '';
    for (let h = 0; h <= span; h += step) {
      const s = document.createElement('span');
      s.textContent = label(h);
      s.style.left = ((h / span) * 100).toFixed(3) + '%';
      el.append(s);
    }
  }

  function ready(fn) {
    document.addEventListener('DOMContentLoaded', async () => {
      await loadTexts();
      const out = document.getElementById('sign-out');
      if (out) out.addEventListener('click', signOut);
      fn();
    });
  }

  return { t, applyTexts, get, post, request, session, signOut, toLogin, clock, timeOfDay, secondsInDay, dateName, number, bytes, showError, header, setOffline, hourTicks, ready, two, HttpError };
})();
