// Review's filter and groups: "good" is every band but "ask" (so Sure, Likely and Weak), "ask" the
// Unsure ones; groups by category, largest first, ties in order of first appearance.
import { confidenceBand } from '../../lib/format.js';

export function reviewFilter(proposals, filter) {
  if (filter === 'good') return proposals.filter((p) => confidenceBand(p.confidence) !== 'ask');
  if (filter === 'ask') return proposals.filter((p) => confidenceBand(p.confidence) === 'ask');
  return proposals;
}

export function filterCounts(proposals) {
  const ask = proposals.filter((p) => confidenceBand(p.confidence) === 'ask').length;
  return { all: proposals.length, good: proposals.length - ask, ask };
}

export function categoryGroups(proposals) {
  const groups = new Map();
  for (const p of proposals) {
    if (!groups.has(p.category)) groups.set(p.category, []);
    groups.get(p.category).push(p);
  }
  // Array sort is stable: equal sizes keep their first-appearance order.
  return [...groups.entries()].map(([category, items]) => ({ category, items })).sort((a, b) => b.items.length - a.items.length);
}

export function distinctKeys(items) {
  return [...new Set(items.map((p) => p.prefKey).filter(Boolean))];
}
