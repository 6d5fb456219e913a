// The password prompt: nothing of the map shows before the right password;
// the third wrong one ends the page, as in the viewer.
import { texts } from './texts.js';

const TRIES = 3;

export function showMessage(text) {
  document.body.replaceChildren();
  const box = document.createElement('div');
  box.className = 'message';
  box.textContent = text;
  document.body.append(box);
}

// Resolves with what `open(password)` gives for the right password, or
// null after three wrong ones or a cancel.
export function askPassword(open) {
  return new Promise((resolve) => {
    const overlay = document.createElement('div');
    overlay.className = 'overlay';
    overlay.innerHTML =
      '<form class="dialog" role="dialog" aria-modal="true" aria-labelledby="pw-label">' +
      '<label id="pw-label" for="pw"></label><input id="pw" type="password" autocomplete="current-password">' +
      '<div class="error" role="alert"></div>' +
      '<div class="buttons"><button type="submit" id="pw-ok"></button><button type="button" id="pw-cancel"></button></div>' +
      '</form>';
    overlay.querySelector('label').textContent = texts.passwordPrompt;
    overlay.querySelector('#pw-ok').textContent = texts.ok;
    overlay.querySelector('#pw-cancel').textContent = texts.cancel;
    document.body.append(overlay);
    const input = overlay.querySelector('input');
    const error = overlay.querySelector('.error');
    const form = overlay.querySelector('form');
    let wrong = 0;
    const end = (value) => {
      overlay.remove();
      if (!value) showMessage(texts.passwordGiveUp);
      resolve(value);
    };
    overlay.querySelector('#pw-cancel').addEventListener('click', () => end(null));
    form.addEventListener('submit', async (event) => {
      event.preventDefault();
      form.querySelectorAll('button, input').forEach((e) => (e.disabled = true));
      const value = await open(input.value);
      form.querySelectorAll('button, input').forEach((e) => (e.disabled = false));
      if (value) return end(value);
      if (++wrong >= TRIES) return end(null);
      error.textContent = texts.passwordWrong;
      input.value = '';
      input.focus();
    });
    input.focus();
  });
}
