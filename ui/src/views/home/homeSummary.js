// The wording of Home's state card, week card and dates card.
import { countNoun } from '../../lib/format.js';
import { dateSentence } from '../wording/dates.js';

const MODE_LINES = {
  review: 'Quorvel suggests where files belong; nothing moves until you approve it in Review. Every move can be undone.',
  balanced: 'Quorvel automatically organizes files it recognizes. Anything uncertain waits for you in Review. Every move can be undone.',
  automatic: "Quorvel automatically organizes anything it's fairly sure about. Only unclear files wait for you in Review. Every move can be undone.",
};

export function headline(status) {
  if (!status.watched?.length) return 'Choose a folder to get started';
  if (status.paused) return 'Quorvel is paused';
  if (status.pendingReview > 0) return `${countNoun(status.pendingReview, 'file needs', 'files need')} a quick look`;
  if (status.lastScan) return 'Your watched folders are up to date';
  return 'Ready to check your folders';
}

export function stateLine(status) {
  if (status.paused) return "It's still watching, but nothing will move until you resume.";
  return MODE_LINES[status.mode] ?? MODE_LINES.balanced;
}

// The week card's lines: {big, caption, line}.
export function weekCard(week, organizedTotal) {
  if (week && week.organized + week.setAside + week.images > 0) {
    const parts = [];
    if (week.setAside > 0) parts.push(`${week.setAside} old or duplicate ${week.setAside === 1 ? 'file' : 'files'} set aside`);
    if (week.images > 0) parts.push(`${countNoun(week.images, 'image')} converted`);
    let line = parts.join(' · ');
    // top holds [label, count] pairs, busiest first.
    if (!line && week.top?.length) line = `Mostly ${week.top.map(([label]) => label).join(', ')}`;
    return { big: week.organized, caption: 'files organized', line };
  }
  return { big: organizedTotal ?? 0, caption: 'files organized so far', line: 'Review recent moves below, or choose a folder to get started.' };
}

const PAST_WORDS = { expiry: 'Expired', warranty: 'Ended', due: 'Due', renewal: 'Due' };

// One date as the dates card shows it.
export function dateCardText(doc) {
  if (doc.daysLeft >= 0) return { what: null, text: dateSentence(doc) };
  const when = doc.daysLeft === -1 ? 'yesterday' : `${-doc.daysLeft} days ago`;
  return { what: doc.what, text: ` · ${PAST_WORDS[doc.kind] ?? 'Due'} ${when}` };
}

// The dates Home keeps (from a week late on) and the ones the card shows.
export function shownDates(all) {
  const dates = (all ?? []).filter((d) => d.daysLeft >= -7);
  const overdue = dates.filter((d) => d.daysLeft < 0);
  return { dates, overdue, shown: overdue.length > 0 ? overdue : dates };
}
