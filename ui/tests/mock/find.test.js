// The Find view against the mock native side: the pause before a search, superseded answers
// dropped, the meeting filter and the calendar import.
import { describe, expect, it } from 'vitest';
import { nav, sleep, useMockPage } from '../support/mockFixture.js';

const f = useMockPage();
const hit = (name, overrides = {}) => ({ path: `/home/ada/Documents/Invoices/${name}`, name, category: 'Invoice', kind: 'pdf', vendor: 'Acme', project: null, size: 48_000, modified: 1_760_000_000, snippet: null, exists: true, ...overrides });

async function openFind() {
  f.mock.answers.calendar_events = [{ id: 'e1', title: 'Design review', starts: 1_765_000_000 }];
  const page = await f.open();
  await nav(page, 'Find files').click();
  await page.getByRole('heading', { name: 'Find' }).waitFor();
  return page;
}

describe('find', () => {
  it('searches the empty box at once and lists it as Recently seen', async () => {
    f.mock.answers.search_files = { interpreted: [], hits: [hit('a.pdf', { snippet: '<b>Total</b> due' })] };
    const page = await openFind();
    await page.getByText('Recently seen').waitFor();
    expect(f.mock.callsOf('search_files')[0].args).toEqual({ query: '' });
    // snippets are drawn as text
    await page.getByText('<b>Total</b> due').waitFor();
  });

  it('sends one search after typing and drops the slow answer of an older query', async () => {
    f.mock.answers.search_files = async ({ query }) => {
      if (query === 'inv') await sleep(700);
      return { interpreted: query ? ['Invoices'] : [], hits: [hit(`${query || 'recent'}.pdf`)] };
    };
    const page = await openFind();
    await page.getByText('recent.pdf').waitFor();
    const before = f.mock.callsOf('search_files').length;
    // Each text arrives as one edit: keys typed one by one on a busy machine may fall further apart
    // than the pause that ends typing, and rightly send a search each.
    await page.getByRole('searchbox', { name: 'Search files' }).fill('inv');
    await expect.poll(() => f.mock.callsOf('search_files').length).toBe(before + 1);
    await page.getByRole('searchbox', { name: 'Search files' }).fill('invoice');
    await page.getByText('invoice.pdf').waitFor();
    await page.getByText('Looking for').waitFor();
    await page.settled(); // the slow answer has come and been dropped
    expect(await page.getByText('inv.pdf', { exact: true }).count()).toBe(0);
    expect(f.mock.callsOf('search_files').map((c) => c.args.query).slice(before)).toEqual(['inv', 'invoice']);
  });

  it('a chosen meeting searches before it with the same text; a failure offers Try again', async () => {
    f.mock.answers.search_files = { interpreted: [], hits: [] };
    f.mock.answers.search_before_event = () => {
      throw new Error('The meeting is gone.');
    };
    const page = await openFind();
    await page.getByText('Nothing indexed yet').waitFor();
    await page.getByText('Optional: find files from before a meeting').click();
    await page.getByRole('combobox').selectOption('e1');
    await page.getByRole('alert').getByText('The meeting is gone.').waitFor();
    expect(f.mock.callsOf('search_before_event')[0].args).toEqual({ query: '', id: 'e1' });
    f.mock.answers.search_before_event = { interpreted: [], hits: [hit('b.pdf')] };
    await page.getByRole('button', { name: 'Try again' }).click();
    await page.getByText('b.pdf').waitFor();
  });

  it('imports a calendar with the chooser filtered to .ics and reports what was skipped', async () => {
    f.mock.answers.search_files = { interpreted: [], hits: [] };
    f.mock.shell.open_dialog = '/home/ada/cal.ics';
    f.mock.answers.import_calendar = { imported: 3, skipped: 1 };
    const page = await openFind();
    await page.getByText('Optional: find files from before a meeting').click();
    await page.getByRole('button', { name: 'Import calendar (.ics)' }).click();
    await page.getByText('Imported 3 events. 1 skipped (recurring, cancelled, named time zone, or invalid entries).').waitFor();
    expect(f.mock.shellCalls.find((c) => c.operation === 'open_dialog').args).toEqual({ filters: [{ name: 'Calendar export', extensions: ['ics'] }] });
    expect(f.mock.callsOf('import_calendar')[0].args).toEqual({ path: '/home/ada/cal.ics' });
  });
});
