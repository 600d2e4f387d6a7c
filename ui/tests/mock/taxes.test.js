// Tax pack against the mock native side: the period chosen on opening, leaving documents out,
// and the pack made with exactly the excluded paths.
import { describe, expect, it } from 'vitest';
import { scrollToEnd } from '../support/longList.js';
import { nav, useMockPage } from '../support/mockFixture.js';

const f = useMockPage();
const periods = [
  { label: 'This year (2026)', from: '2026-01-01', to: '2026-12-31' },
  { label: '2025', from: '2025-01-01', to: '2025-12-31' },
  { label: '2024', from: '2024-01-01', to: '2024-12-31' },
];
const docs = (year, n) =>
  Array.from({ length: n }, (_, i) => ({
    path: `/home/ada/Documents/Invoices/${year}-${i + 1}.pdf`,
    name: `${year}-${i + 1}.pdf`,
    group: i < 8 ? 'Invoices' : 'Receipts',
    date: `${year}-03-${String(i + 1).padStart(2, '0')}`,
    vendor: i === 0 ? 'Acme' : null,
  }));

async function openTaxes() {
  f.mock.answers.life_admin = { dates: [], years: periods, readingLeft: 0 };
  f.mock.answers.tax_preview = ({ from }) => docs(from.slice(0, 4), from.startsWith('2025') ? 12 : 2);
  const page = await f.open();
  await nav(page, 'Tax pack').click();
  await page.getByRole('heading', { name: 'Tax pack' }).waitFor();
  return page;
}

const create = (page) => page.getByRole('button', { name: /^Create tax pack/ });

describe('tax pack', () => {
  it('opens on the second period; one left out of 12 makes a pack of exactly the rest', async () => {
    f.mock.answers.make_tax_pack = '/home/ada/Documents/Tax packs/Tax pack 2025.zip';
    f.mock.answers.open_file = null;
    const page = await openTaxes();
    await expect.poll(() => create(page).textContent()).toBe(' Create tax pack (12)');
    expect(f.mock.callsOf('tax_preview')[0].args).toEqual({ from: '2025-01-01', to: '2025-12-31' });
    expect(await page.getByRole('button', { name: '2025' }).getAttribute('aria-pressed')).toBe('true');
    await page.getByText('8 of 8').waitFor();
    await page.getByText('4 of 4').waitFor();

    const second = page.locator('.tax-row', { hasText: '2025-2.pdf' });
    await second.getByRole('checkbox').uncheck();
    await page.getByText('7 of 8').waitFor();
    expect(await create(page).textContent()).toBe(' Create tax pack (11)');
    // Open inside a row opens the file without touching its checkbox
    const first = page.locator('.tax-row', { hasText: '2025-1.pdf' });
    await first.getByRole('button', { name: 'Open' }).click();
    await expect.poll(() => f.mock.callsOf('open_file').length).toBe(1);
    expect(f.mock.callsOf('open_file')[0].args).toEqual({ path: '/home/ada/Documents/Invoices/2025-1.pdf' });
    expect(await first.getByRole('checkbox').isChecked()).toBe(true);

    await create(page).click();
    await page.getByText('Tax pack ready — 11 documents copied into one zip.').waitFor();
    expect(f.mock.callsOf('make_tax_pack')[0].args).toEqual({ from: '2025-01-01', to: '2025-12-31', label: '2025', exclude: ['/home/ada/Documents/Invoices/2025-2.pdf'] });
  });

  it('leaving out every document disables the button; another period clears the exclusions', async () => {
    const page = await openTaxes();
    await page.getByRole('button', { name: '2024' }).click();
    await page.getByText('2 of 2').waitFor();
    for (const box of await page.getByRole('checkbox').all()) await box.uncheck();
    expect(await create(page).isDisabled()).toBe(true);
    expect(await create(page).textContent()).toBe(' Create tax pack');
    await page.getByRole('button', { name: 'This year (2026)' }).click();
    await page.getByText('2 of 2').waitFor();
    expect(await create(page).isDisabled()).toBe(false);
  });

  it('a period of hundreds opens with a screenful, draws the rest as scrolled, and the pack counts every one', async () => {
    f.mock.answers.life_admin = { dates: [], years: [periods[0]], readingLeft: 0 };
    f.mock.answers.tax_preview = docs('2026', 300).map((doc) => ({ ...doc, group: 'Invoices' }));
    const page = await f.open();
    await nav(page, 'Tax pack').click();
    await page.getByText('300 of 300').waitFor();
    expect(await page.locator('.tax-row').count()).toBeLessThan(100);
    expect(await create(page).textContent()).toBe(' Create tax pack (300)');
    await scrollToEnd(page.locator('.tax-row'), 300);
    await page.locator('.tax-row', { hasText: '2026-300.pdf' }).getByRole('checkbox').uncheck();
    await page.getByText('299 of 300').waitFor();
  });

  it('a later visit asks for the documents at once, and a period gone by the next answer is left', async () => {
    const page = await openTaxes();
    await page.getByText('8 of 8').waitFor();
    const held = [];
    f.mock.answers.life_admin = () => new Promise((resolve) => held.push(resolve));
    await nav(page, 'Home').click();
    await nav(page, 'Tax pack').click();
    await expect.poll(() => f.mock.callsOf('tax_preview').length).toBe(2);
    expect(f.mock.callsOf('tax_preview')[1].args).toEqual({ from: '2025-01-01', to: '2025-12-31' });
    for (const answer of held) answer({ dates: [], years: [periods[0], periods[2]], readingLeft: 0 });
    await expect.poll(() => f.mock.callsOf('tax_preview').at(-1).args).toEqual({ from: '2024-01-01', to: '2024-12-31' });
    expect(await page.getByRole('button', { name: '2024' }).getAttribute('aria-pressed')).toBe('true');
    await page.getByText('2 of 2').waitFor();
  });

  it('without periods keeps waiting', async () => {
    f.mock.answers.life_admin = () => {
      throw new Error('busy');
    };
    const page = await f.open();
    await nav(page, 'Tax pack').click();
    await page.getByText('Looking through your documents…').waitFor();
    await page.settled();
    expect(f.mock.callsOf('tax_preview')).toHaveLength(0);
  });

  it('a single period is chosen; an empty one says so', async () => {
    f.mock.answers.life_admin = { dates: [], years: [periods[0]], readingLeft: 0 };
    f.mock.answers.tax_preview = [];
    const page = await f.open();
    await nav(page, 'Tax pack').click();
    await page.getByText('No financial documents dated in this period.').waitFor();
    expect(f.mock.callsOf('tax_preview')[0].args).toEqual({ from: '2026-01-01', to: '2026-12-31' });
  });
});
