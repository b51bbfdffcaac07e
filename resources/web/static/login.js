// Sign-in: the password goes to /api/login; the session cookie it sets opens the other pages.
'use strict';

Corvelle.ready(async () => {
  const form = document.getElementById('login-form');
  const password = document.getElementById('password');
  const submit = document.getElementById('login-submit');
  const error = document.getElementById('login-error');
  const message = document.getElementById('login-message');
  const noPassword = document.getElementById('no-password');

  // With no password set the recorder lets nobody in and says so in its answers.
  function note(body) {
    if (body && body.passwordSet === false) {
      noPassword.hidden = false;
      password.disabled = true;
      submit.disabled = true;
    }
  }

  const reason = location.search.replace(/^\?/, '');
  if (reason === 'signedout' || reason === 'expired') {
    message.textContent = Corvelle.t(reason === 'signedout' ? 'login.signedOut' : 'login.expired');
    message.hidden = false;
  }

  try {
    const r = await fetch('/api/session', { credentials: 'same-origin', cache: 'no-store' });
    const body = await r.json().catch(() => null);
    if (r.ok && body && body.signedIn) {
      location.replace('/');
      return;
    }
    note(body);
  } catch (e) {
    Corvelle.setOffline(true);
  }

  form.addEventListener('submit', async (ev) => {
    ev.preventDefault();
    error.hidden = true;
    submit.disabled = true;
    try {
      const r = await fetch('/api/login', {
        method: 'POST',
        credentials: 'same-origin',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ password: password.value }),
      });
      const body = await r.json().catch(() => null);
      if (r.ok) {
        location.replace('/');
        return;
      }
      note(body);
      if (noPassword.hidden) {
        error.textContent = r.status === 429 ? Corvelle.t('login.tooMany') : r.status === 401 ? Corvelle.t('login.wrong') : Corvelle.t('common.failed', (body && body.error) || r.status);
        error.hidden = false;
        password.select();
      }
    } catch (e) {
      Corvelle.showError(error, e);
    } finally {
      if (noPassword.hidden) submit.disabled = false;
    }
  });
});
