// History's filter and its day groups ("Today", "Yesterday", or the local date).
import { localFormat } from '../../lib/format.js';

const LONG_DATE = { day: 'numeric', month: 'long', year: 'numeric' };

export function filterSessions(sessions, filter) {
  switch (filter) {
    case 'auto':
      return sessions.filter((s) => s.kind === 'auto');
    case 'trash':
      return sessions.filter((s) => s.kind === 'trash');
    case 'manual':
      return sessions.filter((s) => s.kind !== 'auto' && s.kind !== 'trash');
    case 'undone':
      return sessions.filter((s) => s.revertedCount === s.actionCount);
    default:
      return sessions;
  }
}

function dayKey(date) {
  return `${date.getFullYear()}-${date.getMonth()}-${date.getDate()}`;
}

export function dayLabel(seconds, nowMs = Date.now()) {
  const day = new Date(seconds * 1000);
  const today = new Date(nowMs);
  const yesterday = new Date(today.getFullYear(), today.getMonth(), today.getDate() - 1);
  if (dayKey(day) === dayKey(today)) return 'Today';
  if (dayKey(day) === dayKey(yesterday)) return 'Yesterday';
  return localFormat(day, LONG_DATE);
}

export function dayGroups(sessions, nowMs = Date.now()) {
  const groups = [];
  for (const session of sessions) {
    const label = dayLabel(session.startedAt, nowMs);
    const last = groups.find((g) => g.label === label);
    if (last) last.sessions.push(session);
    else groups.push({ label, sessions: [session] });
  }
  return groups;
}

export function canPutEverythingBack(sessions) {
  return sessions.some((s) => s.kind !== 'trash' && s.revertedCount < s.actionCount);
}
