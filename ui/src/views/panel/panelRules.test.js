import { describe, expect, it } from 'vitest';
import { setHomeFolder } from '../../lib/format.js';
import { clampNumber, keyWords, normalExt } from '../preferences/choices.js';
import { firstSelection, withPickedFolder } from '../onboarding/steps.js';
import { folderCrumb, kindOfPath, stateText, tidyNote } from './panelRules.js';

describe('panel wording', () => {
  it.each([
    ['/a/Report.PDF', 'pdf'],
    ['/a/notes.md', 'document'],
    ['/a/photo.HEIC', 'image'],
    ['/a/setup.msi', 'installer'],
    ['/a/archive.tar.gz', 'archive'],
    ['/a/README', 'other'],
    ['/a/.hidden', 'other'],
  ])('kind of %s is %s', (path, kind) => expect(kindOfPath(path)).toBe(kind));

  it('crumbs the last two folders under home', () => {
    setHomeFolder('/home/ada');
    expect(folderCrumb('/home/ada/Documents/Invoices/Acme/a.pdf')).toBe('Invoices › Acme');
    expect(folderCrumb('/home/ada/a.pdf')).toBe('~');
  });

  it.each([
    [{ autoApplied: 2, review: 1 }, 'Organized 2 files · 1 to review.'],
    [{ autoApplied: 1, review: 0 }, 'Organized 1 file.'],
    [{ autoApplied: 0, review: 3 }, 'Organized 0 files · 3 to review.'],
    [{ autoApplied: 0, review: 0 }, "Everything's already tidy."],
  ])('tidy-up note for %o', (summary, text) => expect(tidyNote(summary)).toBe(text));

  it('state text', () => {
    expect(stateText(null)).toBe('');
    expect(stateText({ paused: true, watched: [] })).toBe('Paused');
    expect(stateText({ paused: false, watched: [{}] })).toBe('Watching 1 folder');
  });
});

describe('preferences and onboarding rules', () => {
  it.each([
    ['5000', 5, 3600, 3600],
    ['', 5, 3600, 5],
    ['2', 5, 3600, 5],
    ['12.6', 1, 90, 13],
    ['x', 1, 90, 1],
  ])('clamps %j into %i..%i as %i', (text, min, max, value) => expect(clampNumber(text, min, max)).toBe(value));

  it('stores file types plainly and shows learned keys in words', () => {
    expect(normalExt(' .PSD')).toBe('psd');
    expect(normalExt('..tar')).toBe('.tar');
    expect(keyWords('invoice|acme corp')).toBe('Invoice from Acme Corp');
    expect(keyWords('screenshot')).toBe('Screenshot');
  });

  it('lists a picked folder once and chooses it', () => {
    const once = withPickedFolder([], [], '/home/ada/Scans/');
    expect(once.folders).toEqual([{ path: '/home/ada/Scans/', name: 'Scans', recommended: false }]);
    const twice = withPickedFolder(once.folders, once.chosen, '/home/ada/Scans/');
    expect(twice).toEqual(once);
  });

  it('first selects sure organize proposals only', () => {
    const ps = [
      { id: 1, kind: 'organize', confidence: 75 },
      { id: 2, kind: 'organize', confidence: 74 },
      { id: 3, kind: 'duplicate', confidence: 100 },
    ];
    expect([...firstSelection(ps)]).toEqual([1]);
  });
});
