// The Home view and its cards against the mock native side.
import { describe, expect, it } from 'vitest';
import { scrollToEnd } from '../support/longList.js';
import { datedDocument, lifeAdmin, session } from '../support/records.js';
import { baseStatus } from '../support/mockNative.js';
import { nav, useMockPage } from '../support/mockFixture.js';

const f = useMockPage();
const watched = [{ path: '/home/ada/Downloads', name: 'Downloads', looseFiles: 1, exists: true }];
const dated = (id, daysLeft) => datedDocument(id, daysLeft, { date: '2026-12-01' });

async function openHome(status, answers = {}) {
  f.mock.answers.get_status = baseStatus(status);
  Object.assign(f.mock.answers, { week_summary: null, life_admin: lifeAdmin(), waiting: [], list_sessions: [], patterns: [], company_suggestions: [] }, answers);
  const page = await f.open();
  await page.getByRole('heading', { name: 'A place for every file.' }).waitFor();
  return page;
}

describe('home', () => {
  it('without watched folders asks to choose one and cannot check', async () => {
    const page = await openHome({ watched: [] });
    await page.getByRole('heading', { name: 'Choose a folder to get started' }).waitFor();
    expect(await page.getByRole('button', { name: 'Organize watched folders' }).isDisabled()).toBe(true);
    await page.locator('summary', { hasText: 'Folders & automation' }).click();
    await page.getByText('Watched folders: None selected').waitFor();
  });

  it('names the settings put back to their defaults and leads to Preferences', async () => {
    const text = "Quorvel couldn't read these settings and put them back to their defaults: Protected folders. Organizing is paused until you check them in Preferences.";
    const page = await openHome({ watched, paused: true, settingsReset: text });
    await page.getByRole('alert').getByText(text).waitFor();
    await page.getByRole('button', { name: 'Open Preferences' }).click();
    await expect.poll(() => nav(page, 'Preferences').getAttribute('aria-current')).toBe('page');
  });

  it('a check that finds one duplicate says so; three for review have no Undo', async () => {
    f.mock.answers.scan = { autoApplied: 0, review: 0, duplicates: 1, cleanup: 0, sessionId: null };
    const page = await openHome({ watched, mode: 'review' });
    await page.getByRole('button', { name: 'Check for suggestions' }).click();
    await page.getByText('Done — 1 cleanup idea.').waitFor();
    expect(f.mock.callsOf('scan')[0].args).toEqual({ apply: true });
    f.mock.answers.scan = { autoApplied: 0, review: 3, duplicates: 0, cleanup: 0, sessionId: null };
    await page.getByRole('button', { name: 'Check for suggestions' }).click();
    const toast = page.locator('.toast', { hasText: 'Done — 3 to review.' });
    await toast.waitFor();
    expect(await toast.locator('.toast-action').count()).toBe(0);
  });

  it('hundreds of files left in place open with a screenful and draw the rest as scrolled', async () => {
    const waiting = Array.from({ length: 200 }, (_, i) => ({ path: `/home/ada/Downloads/note-${i + 1}.txt`, name: `note-${i + 1}.txt`, kind: 'text', reason: '', other: null, until: null }));
    const page = await openHome({ watched }, { waiting });
    const rows = page.locator('.activity-row', { has: page.getByRole('button', { name: /^note-/ }) });
    await page.getByRole('button', { name: 'note-1.txt', exact: true }).waitFor();
    expect(await rows.count()).toBeLessThan(100);
    await scrollToEnd(rows, 200);
  });

  it('the dates card keeps overdue dates from a week on; the banner lists every urgent one, overdue first', async () => {
    const page = await openHome({ watched }, { life_admin: lifeAdmin([dated('late', -9), dated('soon', 3), dated('due', -2)]) });
    const card = page.locator('.dates-card');
    await card.getByText('Overdue').waitFor();
    expect(await card.locator('.date-line').allTextContents()).toEqual(['Bill due · Due 2 days ago']);
    await card.getByText('1 date coming up').waitFor();
    const banner = page.getByRole('region', { name: 'Bills and dates due' });
    await banner.getByText('2 overdue · 1 due this week').waitFor();
    expect(await banner.getAttribute('class')).toContain('red');
    expect(await banner.locator('[data-date-id]').evaluateAll((rows) => rows.map((r) => r.dataset.dateId))).toEqual(['late', 'due', 'soon']);
  });

  it('offers Review beside the watching line and in the row below; the week names its busiest folders', async () => {
    const week = { organized: 3, setAside: 0, setAsideBytes: 0, images: 0, top: [['Finance', 2], ['Travel', 1]], datesSoon: 0 };
    const page = await openHome({ watched, pendingReview: 2 }, { week_summary: week, list_proposals: [], approval_counts: {} });
    const reviews = page.getByRole('button', { name: 'Review 2 files' });
    await expect.poll(() => reviews.count()).toBe(2);
    await page.locator('.hero .row', { hasText: 'Watching 1 folder' }).getByRole('button', { name: 'Review 2 files' }).click();
    await expect.poll(() => nav(page, 'Review').getAttribute('aria-current')).toBe('page');
    await nav(page, 'Home').click();
    await page.getByText('Mostly Finance, Travel', { exact: true }).waitFor();
  });

  it('shows no undo strip when the newest batches are all undone', async () => {
    const page = await openHome({ watched }, { list_sessions: [session('a', { revertedCount: 2 }), session('b', { actionCount: 1, revertedCount: 1 })] });
    await page.getByText('Recently moved').waitFor();
    expect(await page.locator('.strip').count()).toBe(0);
  });

  it('a request answered with a search opens Find files with its query', async () => {
    f.mock.answers.ask = { message: 'Searching', view: 'search', query: 'macbook invoice' };
    const page = await openHome({ watched });
    await page.getByRole('button', { name: 'Find my MacBook invoice' }).click();
    expect(f.mock.callsOf('ask')).toHaveLength(0); // the chip only fills the box
    await page.getByRole('button', { name: 'Ask', exact: true }).click();
    await expect.poll(() => nav(page, 'Find files').getAttribute('aria-current')).toBe('page');
    expect(f.mock.callsOf('ask')[0].args).toEqual({ text: 'Find my MacBook invoice' });
    expect(await page.locator('.toast').count()).toBe(0);
  });

  it('names a learned pattern and confirms it', async () => {
    f.mock.answers.confirm_destination = null;
    const pattern = { key: 'invoice|acme', dest: '/home/ada/Documents/Invoices/Acme', approvals: 4, examples: ['a.pdf', 'b.pdf'] };
    const page = await openHome({ watched }, { patterns: [pattern] });
    await page.getByText('You usually move').waitFor();
    expect(await page.locator('.pattern p').first().textContent()).toBe('You usually move Acme Invoices to Invoices → Acme');
    await page.getByRole('button', { name: 'Use this destination' }).click();
    await page.getByText('Learned from 4 previous moves: Acme Invoices will use Invoices/Acme in automatic modes.').waitFor();
  });
});
