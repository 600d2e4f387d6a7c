// The page's local storage, guarded: a failing read gives the default, a failing write is ignored.
export const THEME_KEY = 'quorvel.theme';
export const PREFS_TAB_KEY = 'quorvel.prefs.tab';
export const UPDATE_DISMISSED_KEY = 'quorvel.update.dismissed';

export function readStored(key, fallback = null) {
  try {
    const value = window.localStorage.getItem(key);
    return value === null ? fallback : value;
  } catch {
    return fallback;
  }
}

export function writeStored(key, value) {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // private browsing or full storage: the default applies next time
  }
}
