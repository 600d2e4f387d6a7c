// Wording and small rules of People & companies: where a folder came from, and the aliases a
// typed text adds, and what adding and gathering did.
import { countNoun } from '../../lib/format.js';

export function sourceLabel(source) {
  if (source === 'folder') return 'Your folder';
  if (source === 'user') return 'Added by you';
  const kind = String(source).slice(5);
  return `Found by Quorvel · ${kind.charAt(0).toUpperCase()}${kind.slice(1)}`;
}

// "AB, , Acme Ltd" → ["AB", "Acme Ltd"].
export const typedAliases = (text) =>
  text
    .split(',')
    .map((part) => part.trim())
    .filter(Boolean);

// What adding a company or person did, from its run summary.
export function addedText(name, summary) {
  if (summary?.autoApplied > 0) return `Made a folder for ${name} and moved ${countNoun(summary.autoApplied, 'file')} into it.`;
  if (summary?.review > 0) return `Made a folder for ${name} — ${countNoun(summary.review, 'file')} waiting in Review.`;
  return `From now on, files about ${name} go into their own folder.`;
}

// What gathering a company's files did, from its run summary.
export function gatheredText(name, summary) {
  if (summary?.autoApplied > 0) return `Moved ${countNoun(summary.autoApplied, 'file')} into ${name}'s folder.`;
  if (summary?.review > 0) return `${countNoun(summary.review, 'file')} waiting in Review.`;
  return 'Everything about them is already here.';
}
