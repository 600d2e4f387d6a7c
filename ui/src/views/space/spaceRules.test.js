import { describe, expect, it } from 'vitest';
import { barPercent, clearList, diskMeter } from './spaceRules.js';

const GB = 1e9;

describe('disk meter', () => {
  it.each([
    ['the example', { total: 500 * GB, free: 100 * GB }, 150 * GB, { used: 400 * GB, home: 150 * GB, homeWidth: '30.00%', otherWidth: '50.00%' }],
    ['home above used', { total: 500 * GB, free: 400 * GB }, 150 * GB, { used: 100 * GB, home: 100 * GB, homeWidth: '20.00%', otherWidth: '0.00%' }],
    ['no report', { total: 500 * GB, free: 100 * GB }, undefined, { used: 400 * GB, home: 0, homeWidth: null, otherWidth: '80.00%' }],
    ['free above total', { total: 100, free: 150 }, 0, { used: 0, home: 0, homeWidth: null, otherWidth: '0.00%' }],
    ['total 0', { total: 0, free: 0 }, 10, null],
    ['no figures', null, 10, null],
  ])('%s', (_, disk, home, figures) => expect(diskMeter(disk, home)).toEqual(figures));
});

describe('space lists', () => {
  it('an entry of 0 bytes still gets a bar of 0.5 percent', () => {
    expect(barPercent(0, 1000)).toBe(0.5);
    expect(barPercent(500, 1000)).toBe(50);
    expect(barPercent(0, 0)).toBe(0.5);
  });

  it('names five items and how many more', () => {
    const seven = ['a', 'b', 'c', 'd', 'e', 'f', 'g'];
    expect(clearList(seven)).toBe('• a\n• b\n• c\n• d\n• e\n• and 2 more');
    expect(clearList(seven.slice(0, 5))).toBe('• a\n• b\n• c\n• d\n• e');
  });
});
