// The colour theme: "light", "dark" or "auto" (anything else stored counts as auto), kept under
// quorvel.theme and painted as the root element's data-theme. While auto, the page follows the
// system's preference as it changes.
import { setWindowTheme } from '../native/shell.js';
import { THEME_KEY, readStored, writeStored } from './storage.js';

let choice = 'auto';
let media = null;

export function normalTheme(value) {
  return value === 'light' || value === 'dark' ? value : 'auto';
}

function systemPrefersDark() {
  try {
    return window.matchMedia('(prefers-color-scheme: dark)').matches;
  } catch {
    return false;
  }
}

function paint() {
  const theme = choice === 'auto' ? (systemPrefersDark() ? 'dark' : 'light') : choice;
  document.documentElement.setAttribute('data-theme', theme);
}

export function startTheme() {
  choice = normalTheme(readStored(THEME_KEY));
  paint();
  try {
    media = window.matchMedia('(prefers-color-scheme: dark)');
    media.addEventListener('change', () => {
      if (choice === 'auto') paint();
    });
  } catch {
    // no media queries: the theme stays as painted
  }
}

export function applyTheme(value) {
  choice = normalTheme(value);
  writeStored(THEME_KEY, choice);
  paint();
  setWindowTheme(choice).catch(() => {});
}

export function currentTheme() {
  return choice;
}
