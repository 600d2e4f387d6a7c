// Bills & renewals against the mock native side: tiles, groups with totals, filters, marking
// paid, and a document shown and flashed when the program asks.
import { describe, expect, it } from 'vitest';
import { nav, useMockPage } from '../support/mockFixture.js';
import { datedDocument } from '../support/records.js';

const f = useMockPage();
const dated = datedDocument;
const rowIds = (page) => page.locator('[data-date-id]').evaluateAll((rows) => rows.map((r) => r.dataset.dateId));
const heads = (page) => page.locator('.bills-list h3').allTextContents();

async function openBills(docs, before) {
  Object.assign(f.mock.answers, { life_admin: { dates: [], years: [], readingLeft: 4 }, dated_documents: docs });
  const page = await f.open({}, before);
  await nav(page, 'Bills & renewals').click();
  await page.getByRole('heading', { name: 'Bills & renewals' }).waitFor();
  return page;
}

describe('bills', () => {
  it('groups upcoming dates with their totals; an expiry 5 days late counts as overdue; -61 days is older', async () => {
    const page = await openBills([
      dated('power', 3, { amount: '₹1,200', what: 'Electricity bill' }),
      dated('water', 5, { amount: '₹800.50' }),
      dated('passport', -5, { kind: 'expiry', what: 'Passport' }),
      dated('old', -61),
      dated('edge', -60),
      dated('mixed1', 40, { amount: '$10' }),
      dated('mixed2', 41, { amount: '€5' }),
    ]);
    await page.locator('[data-date-id="power"]').waitFor();
    expect(await heads(page)).toEqual(['Overdue· 2', 'This week· 2 · ₹2,000.50 total', 'Next few months· 2']);
    const overdueTile = page.locator('.bill-tile', { hasText: 'Overdue' });
    expect(await overdueTile.locator('.stat-value').textContent()).toBe('2');
    await page.locator('.bill-tile', { hasText: 'Next: Electricity bill' }).waitFor();
    await page.locator('.bill-tile', { hasText: '₹2,000.50 to pay' }).waitFor();
    await page.getByText('Still reading 4 more…').waitFor();
    // the expiry is listed as overdue but its row is not tinted so
    expect(await page.locator('[data-date-id="passport"]').getAttribute('class')).not.toContain('overdue');
    expect(await page.locator('[data-date-id="edge"]').getAttribute('class')).toContain('overdue');
    expect(await rowIds(page)).not.toContain('old');

    await overdueTile.click();
    await page.getByText('Showing overdue dates.').waitFor();
    expect(await rowIds(page)).toEqual(['passport', 'edge']);
    await page.getByRole('group', { name: 'Kind' }).getByRole('button', { name: 'Expiring 1' }).click();
    expect(await rowIds(page)).toEqual(['passport']);
    await page.getByRole('button', { name: 'Show all' }).click();
    await page.getByRole('group', { name: 'Kind' }).getByRole('button', { name: /^All/ }).click();
    await page.locator('.bill-tile', { hasText: 'Due this week' }).click();
    await page.getByRole('group', { name: 'Which dates' }).getByRole('button', { name: 'Older' }).click();
    expect(await page.getByText(/^Showing/).count()).toBe(0);
    expect(await rowIds(page)).toEqual(['old']);
  });

  it('the dates are shown while the count of those still being read is awaited', async () => {
    const held = [];
    const page = await openBills([dated('power', 3, { what: 'Electricity bill' })], async () => {
      f.mock.answers.life_admin = () => new Promise((resolve) => held.push(resolve));
    });
    await page.locator('[data-date-id="power"]').waitFor();
    expect(await page.getByText('Still reading 4 more…').count()).toBe(0);
    for (const answer of held) answer({ dates: [], years: [], readingLeft: 4 });
    await page.getByText('Still reading 4 more…').waitFor();
  });

  it('searches by date text and says when nothing matches', async () => {
    const page = await openBills([dated('march', 10, { date: '2025-03-04' }), dated('april', 12, { date: '2025-04-01' })]);
    const box = page.getByRole('searchbox', { name: 'Search bills' });
    await box.fill('2025-03');
    await expect.poll(() => rowIds(page)).toEqual(['march']);
    await box.fill('gas');
    await page.getByRole('heading', { name: 'Nothing matches' }).waitFor();
    await page.getByText('Try another word, or clear the search.').waitFor();
    await page.getByRole('button', { name: 'Clear' }).click();
    await expect.poll(() => rowIds(page)).toEqual(['march', 'april']);
  });

  it('marks a bill paid and takes it back quietly with Undo', async () => {
    let done = false;
    f.mock.answers.dismiss_date = () => void (done = true);
    f.mock.answers.restore_date = () => void (done = false);
    const page = await openBills([]);
    // The first list is read before the bill arrives: a busy page may ask later than the heading shows.
    await page.getByRole('heading', { name: 'Nothing coming up' }).waitFor();
    await page.getByText('Bills, renewals, expiry dates and warranties show up here as soon as Quorvel reads them').waitFor();
    f.mock.answers.dated_documents = () => [dated('power', 3, { what: 'Electricity Bill', done })];
    f.mock.emit('quorvel://updated');
    await page.locator('[data-date-id="power"]').getByRole('button', { name: 'Paid' }).click();
    await page.getByText('Marked paid — no more reminders for electricity bill.').waitFor();
    expect(f.mock.callsOf('dismiss_date')[0].args).toEqual({ id: 'power' });
    await page.getByRole('heading', { name: 'Nothing coming up' }).waitFor();
    await page.locator('.toast').getByRole('button', { name: 'Undo' }).click();
    await page.locator('[data-date-id="power"]').waitFor();
    expect(f.mock.callsOf('restore_date')[0].args).toEqual({ id: 'power' });
    await page.settled();
    expect(await page.getByText('Reminders for Electricity Bill are back on.').count()).toBe(0);
  });

  it('a paid bill asked for by the program switches to Paid & done and flashes 2,400 ms, again when asked again', async () => {
    const page = await openBills([dated('soon', 3), dated('paid', -2, { done: true })], (p) => p.clock.install());
    await page.locator('[data-date-id="soon"]').waitFor();
    await f.connected();
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
    const row = page.locator('[data-date-id="paid"]');
    const flashing = async () => (await row.getAttribute('class')).includes('flash');
    for (let time = 0; time < 2; time += 1) {
      f.mock.emit('quorvel://show-date', 'paid');
      await row.waitFor();
      expect(await page.getByRole('button', { name: 'Paid & done' }).getAttribute('aria-pressed')).toBe('true');
      await page.clock.runFor(130);
      await expect.poll(flashing).toBe(true);
      await page.clock.runFor(2300);
      expect(await flashing()).toBe(true);
      await page.clock.runFor(150);
      await expect.poll(flashing).toBe(false);
    }
    f.mock.emit('quorvel://show-date', 'unknown');
    await page.clock.runFor(200);
    expect(await flashing()).toBe(false);
  });

  it('a shown date leaves the filters chosen afterwards alone when the list reloads', async () => {
    const page = await openBills([dated('soon', 3), dated('paid', -2, { done: true })]);
    await page.locator('[data-date-id="soon"]').waitFor();
    await f.connected();
    f.mock.emit('quorvel://show-date', 'paid');
    await page.locator('[data-date-id="paid"]').waitFor();
    const which = page.getByRole('group', { name: 'Which dates' });
    await which.getByRole('button', { name: 'Upcoming' }).click();
    await page.locator('[data-date-id="soon"]').waitFor();
    const loads = f.mock.callsOf('dated_documents').length;
    f.mock.emit('quorvel://updated');
    await expect.poll(() => f.mock.callsOf('dated_documents').length).toBeGreaterThan(loads);
    await page.settled();
    expect(await which.getByRole('button', { name: 'Upcoming' }).getAttribute('aria-pressed')).toBe('true');
    expect(await page.locator('[data-date-id="paid"]').count()).toBe(0);
  });

  it('a long list draws a screenful and more as it is scrolled, and a far row asked for at once', async () => {
    const docs = Array.from({ length: 300 }, (_, i) => dated(`d${i}`, 8 + i, { what: `Bill ${i}` }));
    const page = await openBills(docs);
    await f.connected();
    const row = (id) => page.locator(`[data-date-id="${id}"]`);
    await row('d0').getByText('Bill 0 is due in 8 days').waitFor();
    expect(await row('d299').count()).toBe(0); // far below: not drawn yet
    await expect
      .poll(async () => {
        await page.locator('[data-date-id]').last().scrollIntoViewIfNeeded();
        return row('d150').count();
      })
      .toBe(1);
    await row('d150').getByText('Bill 150 is due in 5 months').waitFor();
    f.mock.emit('quorvel://show-date', 'd290');
    await expect.poll(async () => (await row('d290').getAttribute('class')).includes('flash')).toBe(true);
    await row('d290').getByText('Bill 290 is due in 10 months').waitFor();
  });
});
