// The shared formatting helpers of every screen. All pure apart from the home folder, which the
// page learns once at start (setHomeFolder); until then paths are shown unchanged.
let homeFolder = null;

export function setHomeFolder(path) {
  homeFolder = typeof path === 'string' && path !== '' ? path.replace(/[/\\]$/, '') : null;
}

function underHome(path) {
  if (!homeFolder || typeof path !== 'string') return null;
  if (path === homeFolder) return '';
  if (path.startsWith(homeFolder + '/') || path.startsWith(homeFolder + '\\')) return path.slice(homeFolder.length + 1);
  return null;
}

export function tildePath(path) {
  const rest = underHome(path);
  if (rest === null) return path;
  return rest === '' ? '~' : `~/${rest}`;
}

export function pathCrumbs(path) {
  const rest = underHome(path);
  if (rest === null) return path;
  const folders = rest.split(/[/\\]/).filter(Boolean);
  return folders.length === 0 ? 'Home' : folders.join(' › ');
}

export function baseName(path) {
  const segments = String(path).split(/[/\\]/).filter(Boolean);
  return segments.length === 0 ? path : segments[segments.length - 1];
}

export function parentPath(path) {
  const segments = String(path).split(/[/\\]/);
  while (segments.length > 0 && segments[segments.length - 1] === '') segments.pop();
  segments.pop();
  return segments.join('/') || '/';
}

export function shortPath(path, n = 3) {
  const shown = tildePath(path);
  const segments = String(shown).split('/').filter(Boolean);
  if (segments.length <= n + 1) return shown;
  return `…/${segments.slice(-n).join('/')}`;
}

const UNITS = ['KB', 'MB', 'GB', 'TB'];

export function formatBytes(n) {
  if (n < 1024) return `${n} B`;
  let value = n / 1024;
  let unit = 0;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return `${value < 10 ? value.toFixed(1) : Math.round(value)} ${UNITS[unit]}`;
}

const SHORT_DATE = { day: 'numeric', month: 'short', year: 'numeric' };
const SHORT_DATE_TIME = { day: 'numeric', month: 'short', hour: 'numeric', minute: '2-digit' };
const formatters = new Map();

// Making a formatter costs about a millisecond on a busy machine and a list formats hundreds of
// dates, so each set of options (one object each) keeps one, made again when the local time-zone
// offset changes.
export function localFormat(date, options) {
  const offset = date.getTimezoneOffset();
  let kept = formatters.get(options);
  if (!kept || kept.offset !== offset) {
    kept = { offset, format: new Intl.DateTimeFormat(undefined, options) };
    formatters.set(options, kept);
  }
  return kept.format.format(date);
}

export function formatDate(seconds) {
  return localFormat(new Date(seconds * 1000), SHORT_DATE);
}

export function formatDateTime(seconds) {
  return localFormat(new Date(seconds * 1000), SHORT_DATE_TIME);
}

export function timeAgo(seconds, now = Date.now() / 1000) {
  if (seconds === null || seconds === undefined || seconds === 0) return 'never';
  const age = Math.max(0, now - seconds);
  if (age < 45) return 'just now';
  if (age < 3600) return `${Math.round(age / 60)} min ago`;
  if (age < 86400) return `${Math.round(age / 3600)} h ago`;
  if (age < 604800) return `${Math.round(age / 86400)} d ago`;
  return formatDate(seconds);
}

const COUNT = new Intl.NumberFormat();

export function countNoun(n, noun, plural = noun + 's') {
  return `${COUNT.format(Number(n))} ${n === 1 ? noun : plural}`;
}

export function confidenceBand(c) {
  if (c >= 95) return 'high';
  if (c >= 75) return 'good';
  if (c >= 50) return 'ask';
  return 'low';
}

export function errorText(e) {
  if (typeof e === 'string') return e;
  if (e instanceof Error) return e.message;
  if (e && typeof e === 'object' && typeof e.message === 'string') return e.message;
  return JSON.stringify(e);
}
