// Why a file was left where it is, and when something will happen to it.
import { localFormat } from '../../lib/format.js';

const DAY_MS = 86_400_000;
const TIME = { hour: 'numeric', minute: '2-digit' };
const DAY_MONTH = { day: 'numeric', month: 'short' };

function localMidnight(ms) {
  const date = new Date(ms);
  return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
}

export function whenPhrase(t, nowMs = Date.now()) {
  const s = t - nowMs / 1000;
  if (s < 60) return 'in a moment';
  if (s < 3600) return `in ${Math.round(s / 60)} min`;
  const at = new Date(t * 1000);
  const time = localFormat(at, TIME);
  const days = Math.round((localMidnight(t * 1000) - localMidnight(nowMs)) / DAY_MS);
  if (days === 0) return `at ${time}`;
  if (days === 1) return `tomorrow at ${time}`;
  return `on ${localFormat(at, DAY_MONTH)}`;
}

// The last-but-two and last-but-one segments of a path: "~/Documents/Invoices/2024/a.pdf" → "Invoices › 2024".
export function grandFolders(path) {
  const segments = String(path).split(/[/\\]/).filter(Boolean);
  return segments.slice(-3, -1).join(' › ');
}

export function waitingReason(entry, nowMs = Date.now()) {
  switch (entry.kind) {
    case 'duplicate': {
      const where = entry.other ? grandFolders(entry.other) : 'another folder';
      const later = entry.until ? ` · this copy goes to the Archive ${whenPhrase(entry.until, nowMs)}` : '';
      return `You already have it in ${where}${later}`;
    }
    case 'installer':
      return `An installer — left so you can install it${entry.until ? ` · filed ${whenPhrase(entry.until, nowMs)}` : ''}`;
    case 'cameBack':
      return 'Came back right after it was moved — another app needs it here, so it stays';
    case 'unsure':
      return "Quorvel isn't sure where this belongs, so it's left for you";
    case 'failed':
      return `Couldn't move it: ${String(entry.reason ?? '').replace(/\.$/, '')}. Quorvel tries again with the next check`;
    default:
      return entry.reason;
  }
}
