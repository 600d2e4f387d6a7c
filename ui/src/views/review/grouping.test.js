import { describe, expect, it } from 'vitest';
import { dayGroups, filterSessions, canPutEverythingBack } from '../history/dayGroups.js';
import { categoryGroups, filterCounts, reviewFilter } from './grouping.js';

const p = (id, category, confidence = 80) => ({ id, category, confidence });

describe('review grouping', () => {
  it('a weak proposal counts as Likely, not Unsure', () => {
    const list = [p(1, 'Invoice', 40), p(2, 'Invoice', 60), p(3, 'Invoice', 96)];
    expect(reviewFilter(list, 'good').map((x) => x.id)).toEqual([1, 3]);
    expect(reviewFilter(list, 'ask').map((x) => x.id)).toEqual([2]);
    expect(filterCounts(list)).toEqual({ all: 3, good: 2, ask: 1 });
  });

  it('orders groups by size, ties by first appearance', () => {
    const list = [p(1, 'Receipt'), p(2, 'Invoice'), p(3, 'Invoice'), p(4, 'Receipt'), p(5, 'Photo'), p(6, 'Invoice'), p(7, 'Receipt'), p(8, 'Photo'), p(9, 'Photo'), p(10, 'Photo')];
    expect(categoryGroups(list).map((g) => `${g.category}:${g.items.map((x) => x.id).join(',')}`)).toEqual([
      'Photo:5,8,9,10',
      'Receipt:1,4,7',
      'Invoice:2,3,6',
    ]);
  });
});

describe('history day groups', () => {
  // Berlin: clocks went forward on Sunday 2026-03-29 at 02:00.
  const now = new Date(2026, 2, 29, 0, 30).getTime(); // 00:30 local on the 29th
  const s = (id, y, m, d, h, min, kind = 'auto', actionCount = 2, revertedCount = 0) => ({
    id,
    kind,
    actionCount,
    revertedCount,
    startedAt: new Date(y, m, d, h, min).getTime() / 1000,
  });

  it('23:59 yesterday and 00:01 today fall on their own days across the clock change', () => {
    const sessions = [s('a', 2026, 2, 29, 0, 1), s('b', 2026, 2, 28, 23, 59), s('c', 2026, 2, 27, 12, 0), s('d', 2026, 2, 28, 0, 0)];
    expect(dayGroups(sessions, now).map((g) => `${g.label}:${g.sessions.map((x) => x.id).join('')}`)).toEqual([
      'Today:a',
      'Yesterday:bd',
      'March 27, 2026:c',
    ]);
  });

  it('filters by kind and state', () => {
    const sessions = [s('a', 2026, 1, 1, 1, 1, 'auto'), s('r', 2026, 1, 1, 1, 1, 'review', 2, 2), s('i', 2026, 1, 1, 1, 1, 'image'), s('t', 2026, 1, 1, 1, 1, 'trash')];
    expect(filterSessions(sessions, 'manual').map((x) => x.id)).toEqual(['r', 'i']);
    expect(filterSessions(sessions, 'undone').map((x) => x.id)).toEqual(['r']);
    expect(canPutEverythingBack([sessions[1], sessions[3]])).toBe(false);
    expect(canPutEverythingBack(sessions)).toBe(true);
  });
});
