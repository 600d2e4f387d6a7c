import { describe, expect, it } from 'vitest';
import { setHomeFolder, shortPath } from '../../lib/format.js';
import { importedToast } from './CalendarSection.jsx';

describe('find wording', () => {
  it.each([
    ['/home/ada/Documents/Invoices/Acme', '~/Documents/Invoices/Acme'],
    ['/home/ada/a/b/c/d', '~/a/b/c/d'],
    ['/home/ada/a/b/c/d/e', '…/b/c/d/e'],
    ['/srv/a/b/c/d', '/srv/a/b/c/d'],
    ['/srv/a/b/c/d/e', '…/b/c/d/e'],
  ])('shortPath(%s, 4) is %s', (path, shown) => {
    setHomeFolder('/home/ada');
    expect(shortPath(path, 4)).toBe(shown);
  });

  it.each([
    [{ imported: 1, skipped: 0 }, 'Imported 1 event.'],
    [{ imported: 0, skipped: 0 }, 'Imported 0 events.'],
    [{ imported: 3, skipped: 1 }, 'Imported 3 events. 1 skipped (recurring, cancelled, named time zone, or invalid entries).'],
  ])('import toast for %o', (result, text) => expect(importedToast(result)).toBe(text));
});
