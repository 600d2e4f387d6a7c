import { afterEach, describe, expect, it } from 'vitest';
import {
  baseName,
  confidenceBand,
  countNoun,
  errorText,
  formatBytes,
  parentPath,
  pathCrumbs,
  setHomeFolder,
  shortPath,
  tildePath,
  timeAgo,
} from './format.js';

afterEach(() => setHomeFolder(null));

describe('formatBytes', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [10240, '10 KB'],
    [10 * 1024 * 1024 - 1, '10.0 MB'], // just below 10: one decimal, rounded up
    [2 ** 30 * 3.25, '3.3 GB'],
    [2 ** 51, '2048 TB'], // the units stop at TB
  ])('%d bytes give %s', (n, text) => expect(formatBytes(n)).toBe(text));
});

describe('timeAgo', () => {
  const now = 1_800_000_000;
  it.each([
    [now - 44, 'just now'],
    [now - 45, '1 min ago'],
    [now + 600, 'just now'], // a time in the future
    [now - 3599, '60 min ago'],
    [now - 3600, '1 h ago'],
    [now - 86400 * 3, '3 d ago'],
    [null, 'never'],
    [undefined, 'never'],
  ])('%s gives %s', (at, text) => expect(timeAgo(at, now)).toBe(text));
  it('a week or more gives the date', () => expect(timeAgo(now - 604800, now)).toMatch(/2027/));
});

describe('paths', () => {
  it('are shown unchanged until the home folder is known', () => {
    expect(tildePath('/home/ada/Documents')).toBe('/home/ada/Documents');
    expect(pathCrumbs('/home/ada/Documents')).toBe('/home/ada/Documents');
  });
  it('under home use ~ and crumbs', () => {
    setHomeFolder('/home/ada/');
    expect(tildePath('/home/ada/Documents/Bills')).toBe('~/Documents/Bills');
    expect(tildePath('/home/adam/x')).toBe('/home/adam/x'); // a prefix of the name is not home
    expect(pathCrumbs('/home/ada')).toBe('Home');
    expect(pathCrumbs('/home/ada/Documents/Bills')).toBe('Documents › Bills');
    expect(pathCrumbs('/media/usb/Photos')).toBe('/media/usb/Photos');
    expect(shortPath('/home/ada/a/b/c')).toBe('~/a/b/c');
    expect(shortPath('/home/ada/a/b/c/d')).toBe('…/b/c/d');
    expect(shortPath('/home/ada/a/b/c/d', 2)).toBe('…/c/d');
  });
  it.each([
    ['/a/b/c.pdf', 'c.pdf', '/a/b'],
    ['/a/b/', 'b', '/a'],
    ['/a', 'a', '/'],
    ['C:\\Users\\x\\f.txt', 'f.txt', 'C:/Users/x'],
    ['/', '/', '/'],
  ])('%s: base %s, parent %s', (path, base, parent) => {
    expect(baseName(path)).toBe(base);
    expect(parentPath(path)).toBe(parent);
  });
});

describe('words', () => {
  it('countNoun', () => {
    expect(countNoun(0, 'file')).toBe('0 files');
    expect(countNoun(1, 'file')).toBe('1 file');
    expect(countNoun(1204, 'file')).toBe('1,204 files');
    expect(countNoun(2, 'copy', 'copies')).toBe('2 copies');
  });
  it.each([
    [95, 'high'],
    [94, 'good'],
    [75, 'good'],
    [74, 'ask'],
    [50, 'ask'],
    [49, 'low'],
  ])('confidence %d is %s', (c, band) => expect(confidenceBand(c)).toBe(band));
  it('errorText', () => {
    expect(errorText('That folder is gone')).toBe('That folder is gone');
    expect(errorText(new Error('boom'))).toBe('boom');
    expect(errorText({ code: 3 })).toBe('{"code":3}');
  });
});
