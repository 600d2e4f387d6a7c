// The wording and urgency of dated documents (bills, renewals, expiry dates, warranties).

// One formatter for every row of a list (making one costs about a millisecond); a calendar date has
// no time zone, so it is formatted as the UTC midnight of that day.
const CALENDAR_DATE = new Intl.DateTimeFormat(undefined, { day: 'numeric', month: 'short', year: 'numeric', timeZone: 'UTC' });

// A "YYYY-MM-DD" date as the reader's short date.
export function dateText(date) {
  const [y, m, d] = date.split('-').map(Number);
  return CALENDAR_DATE.format(new Date(Date.UTC(y, m - 1, d)));
}

function span(x) {
  if (x >= 730) return `${Math.floor(x / 365)} years`;
  if (x >= 60) return `${Math.round(x / 30.4)} months`;
  return `${x} days`;
}

export function whenWords(d) {
  if (d < -1) return `${span(-d)} ago`;
  if (d === -1) return 'yesterday';
  if (d === 0) return 'today';
  if (d === 1) return 'tomorrow';
  return `in ${span(d)}`;
}

const VERBS = {
  due: ['was due', 'is due'],
  renewal: ['was due for renewal', 'renews'],
  warranty: ['warranty ended', 'warranty ends'],
  expiry: ['expired', 'expires'],
};

export function dateSentence(doc) {
  const d = doc.daysLeft;
  const past = d < 0;
  const when = whenWords(d);
  if (doc.kind === 'warranty' && doc.what === 'Warranty') return `Warranty ${past ? 'ended' : 'ends'} ${when}`;
  const [pastVerb, verb] = VERBS[doc.kind] ?? VERBS.due;
  return `${doc.what} ${past ? pastVerb : verb} ${when}`;
}

export function dateUrgency(doc) {
  if (doc.done) return '';
  const d = doc.daysLeft;
  if (d >= -60 && d <= -1 && (doc.kind === 'due' || doc.kind === 'renewal')) return 'overdue';
  if (d >= 0 && d <= 7) return 'due-soon';
  return '';
}

// The overdue and soon-due dates of a life_admin answer, the nearest first.
export function urgentDates(summary) {
  return (summary?.dates ?? []).filter((d) => dateUrgency(d) !== '').sort((a, b) => a.daysLeft - b.daysLeft);
}

export function dateTone(doc) {
  if (doc.daysLeft < 0) return 'past';
  if (doc.daysLeft <= 30) return 'soon';
  return 'later';
}

export function doneWord(doc) {
  if (String(doc.what).startsWith('Payment from ')) return 'Received';
  return doc.kind === 'due' ? 'Paid' : 'Done';
}
