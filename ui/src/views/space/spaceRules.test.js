import { describe, expect, it } from 'vitest';
import { barPercent, clearList, clearedToast, diskMeter, measuredLine, putBackToast, trashQuestion } from './spaceRules.js';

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

describe('clearing wording', () => {
  const item = (title, bytes = 1536) => ({ path: `/home/ada/${title}`, title, bytes });

  it('asks about the items, and about allowing the Trash only while it is off', () => {
    const items = [item('npm download cache'), item('Gradle cache')];
    const sentences = [
      'Move 2 items (3.0 KB) to the Trash?',
      '• npm download cache\n• Gradle cache',
      'They stay in the Trash until you empty it, and you can put them back from History. The space comes back once the Trash is emptied.',
    ];
    expect(trashQuestion(items, 'item', true)).toBe(sentences.join('\n\n'));
    expect(trashQuestion([item('movie.mkv')], 'file', false).split('\n\n')).toEqual([
      'Move 1 file (1.5 KB) to the Trash?',
      '• movie.mkv',
      sentences[2],
      'This also lets Quorvel move things to the Trash when you ask it to. You can turn that off again in Preferences → Cleanup.',
    ]);
  });

  it.each([
    ['all moved', { done: 2, bytes: 2048, failed: [] }, { text: 'Moved 2 items to the Trash. Empty the Trash to get 2.0 KB back.', error: false }],
    ['some stayed', { done: 1, bytes: 1024, failed: [{ name: 'a', reason: 'It is protected.' }, { name: 'b', reason: 'x' }] }, { text: 'Moved 1 item to the Trash. Empty the Trash to get 1.0 KB back. 2 items stayed put: It is protected.', error: false }],
    ['none moved', { done: 0, bytes: 0, failed: [{ name: 'a', reason: 'Scan again first.' }] }, { text: 'Scan again first.', error: true }],
    ['nothing at all', { done: 0, bytes: 0, failed: [] }, { text: 'Nothing was moved.', error: true }],
  ])('a clearing where %s', (_, outcome, toast) => expect(clearedToast(outcome)).toEqual(toast));

  it.each([
    [{ restored: 1, failed: [] }, { text: 'Put back 1 item. Scan again to see it here.', error: false }],
    [{ restored: 3, failed: [] }, { text: 'Put back 3 items. Scan again to see them here.', error: false }],
    [{ restored: 1, failed: [{ reason: 'A file is in the way.' }] }, { text: 'A file is in the way.', error: false }],
    [{ restored: 0, failed: [{ reason: 'A file is in the way.' }] }, { text: 'A file is in the way.', error: true }],
  ])('putting back %o', (outcome, toast) => expect(putBackToast(outcome)).toEqual(toast));

  it('says how long measuring took and what was not counted', () => {
    const now = 1_800_000_000;
    expect(measuredLine({ finishedAt: now - 10, files: 1, seconds: 0.4, notMeasured: [] }, now)).toBe('Measured just now, 1 file in under a second.');
    expect(measuredLine({ finishedAt: now - 600, files: 1204, seconds: 11.6, notMeasured: ['Mail', 'Messages'] }, now)).toBe(
      'Measured 10 min ago, 1,204 files in 12 s. Not counted: Mail, Messages. These are kept private.',
    );
  });
});
