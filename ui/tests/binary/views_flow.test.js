// Find, Disk space, Bills & renewals, Tax pack and People & companies on the real program, in a
// temporary HOME watched in review mode (nothing moves unless a test asks). Commands the program
// does not carry yet make a test skip with the command's own sentence.
import { existsSync, mkdirSync, readFileSync, readdirSync, utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { nav } from '../support/mockFixture.js';
import { NOT_YET, invoice, useProgramPage } from '../support/programPage.js';

const UNIQUE_WORD = 'quibblewort';
const CACHE_BYTES = 24 * 1024 * 1024;

function writeSettled(path, text) {
  writeFileSync(path, text);
  const hourAgo = new Date(Date.now() - 3600_000);
  utimesSync(path, hourAgo, hourAgo);
}

const program = useProgramPage((home) => {
  const downloads = join(home, 'Downloads');
  mkdirSync(downloads);
  writeSettled(join(downloads, 'garden-plan.txt'), `Planting notes for the spring beds: the ${UNIQUE_WORD} goes by the fence.\n`);
  for (const [name, company, number] of [
    ['invoice-northwind.txt', 'Northwind Traders Ltd', 'INV-2025-0042'],
    ['invoice-contoso.txt', 'Contoso Supplies GmbH', 'INV-2025-0077'],
  ]) {
    writeSettled(join(downloads, name), invoice(company, number).replace('12 March 2024', '12 June 2025'));
  }
  writeSettled(join(downloads, 'electricity-bill.txt'), 'Electricity bill\nStadtwerke Nord\nCustomer: Jane Doe\nAmount due: EUR 84.20\nDue date: 05/01/2027\n');
  const cache = join(home, '.cache', 'fakeapp');
  mkdirSync(cache, { recursive: true });
  writeFileSync(join(cache, 'blob.bin'), Buffer.alloc(CACHE_BYTES, 7));
});

// The call's JSON answer; skips the test when the program does not carry the command yet.
async function need(ctx, command, args = {}) {
  const answer = await program.invoke(command, args);
  if (!answer.ok && NOT_YET.test(answer.body)) ctx.skip(answer.body);
  expect(answer.ok, `${command}: ${answer.body}`).toBe(true);
  return JSON.parse(answer.body);
}

// Onboards once, watching Downloads in review mode, and reads it; the page is reloaded.
async function ready(ctx) {
  const status = await need(ctx, 'get_status');
  if (!status.onboarded) {
    await need(ctx, 'accept_terms', { shareUsage: false });
    await need(ctx, 'complete_onboarding', { watched: [join(program.sandbox.home, 'Downloads')], mode: 'review' });
    await need(ctx, 'scan', { apply: false });
  }
  await program.page.reload();
  await nav(program.page, 'Home').waitFor();
}

describe('the feature views on the real program', () => {
  it('finds a document by a word written inside it', async (ctx) => {
    await ready(ctx);
    const { page } = program;
    await nav(page, 'Find files').click();
    await page.getByRole('searchbox', { name: 'Search files' }).fill(UNIQUE_WORD);
    await page.locator('.find-hit', { hasText: 'garden-plan.txt' }).waitFor();
    await program.skipIfNotYet(ctx);
    // The program's own events may have the view search again meanwhile.
    await expect.poll(() => page.locator('.find-hit').count()).toBe(1);
  });

  it('finds a large cache, moves it to the Trash with allowTrash stored on, and Undo puts it back', async (ctx) => {
    await ready(ctx);
    const { page, sandbox } = program;
    const cache = join(sandbox.home, '.cache', 'fakeapp');
    expect((await need(ctx, 'get_settings')).allowTrash).toBe(false);
    await nav(page, 'Disk space').click();
    await page.getByRole('button', { name: 'Scan my disk' }).click();
    const row = page.locator('.pick-row', { hasText: '~/.cache/fakeapp' });
    await row.waitFor();
    await program.skipIfNotYet(ctx);
    await row.getByRole('checkbox').check();
    sandbox.stubZenity(null, 0); // the confirmation is answered "Move to Trash"
    await page.getByRole('button', { name: 'Move to Trash' }).click();
    await page.getByText(/^Moved 1 item to the Trash\./).waitFor();
    expect(sandbox.zenityArgs().join('\n')).toContain('This also lets Quorvel move things to the Trash');
    expect(existsSync(cache)).toBe(false);
    expect(readdirSync(join(sandbox.home, '.local', 'share', 'Trash', 'files'))).toContain('fakeapp');
    expect((await need(ctx, 'get_settings')).allowTrash).toBe(true);

    await page.locator('.toast', { hasText: 'Moved 1 item' }).getByRole('button', { name: 'Undo' }).click();
    await page.getByText('Put back 1 item. Scan again to see it here.').waitFor();
    expect(readFileSync(join(cache, 'blob.bin')).length).toBe(CACHE_BYTES);
  });

  it('packs two invoices of one year, less the one left out', async (ctx) => {
    await ready(ctx);
    const { page, sandbox } = program;
    await nav(page, 'Tax pack').click();
    await page.getByText('Invoices', { exact: true }).waitFor();
    await page.getByText('2 of 2').waitFor();
    await page.locator('.tax-row', { hasText: 'invoice-contoso.txt' }).getByRole('checkbox').uncheck();
    await page.getByRole('button', { name: 'Create tax pack (1)' }).click();
    await page.getByText('Tax pack ready — 1 document copied into one zip.').waitFor();
    await program.skipIfNotYet(ctx);
    const packs = join(sandbox.home, 'Documents', 'Tax packs');
    const zips = readdirSync(packs).filter((name) => name.endsWith('.zip'));
    expect(zips).toHaveLength(1);
    const listing = zipNames(readFileSync(join(packs, zips[0])));
    expect(listing.filter((name) => name.includes('invoice-'))).toEqual([expect.stringContaining('invoice-northwind.txt')]);
  });

  it('a bill marked paid is still paid after a reload', async (ctx) => {
    await ready(ctx);
    const { page } = program;
    await nav(page, 'Bills & renewals').click();
    const row = page.locator('.date-row', { hasText: 'Electricity bill' });
    await row.waitFor();
    await row.getByRole('button', { name: 'Paid' }).click();
    await page.getByText('Marked paid — no more reminders for electricity bill.').waitFor();
    await program.skipIfNotYet(ctx);
    await page.reload();
    await nav(page, 'Bills & renewals').click();
    await page.getByRole('group', { name: 'Which dates' }).getByRole('button', { name: 'Paid & done' }).click();
    await page.locator('.date-row.done', { hasText: 'Electricity bill' }).waitFor();
  });

  it('a company added by hand waits for its first file before its folder is made', async (ctx) => {
    await ready(ctx);
    const { page } = program;
    await nav(page, 'People & companies').click();
    await page.getByRole('textbox', { name: 'Name' }).fill('Zentrova');
    await page.getByRole('button', { name: 'Add', exact: true }).click();
    await page.getByText(/Zentrova/).first().waitFor();
    await program.skipIfNotYet(ctx);
    await page.locator('.entry-card', { hasText: 'Zentrova' }).getByText('Folder is made when the first file arrives').waitFor();
  });
});

// The names in a zip's central directory.
function zipNames(bytes) {
  const names = [];
  for (let at = bytes.lastIndexOf(Buffer.from([0x50, 0x4b, 0x01, 0x02])); at >= 0; at = bytes.lastIndexOf(Buffer.from([0x50, 0x4b, 0x01, 0x02]), at - 1)) {
    const length = bytes.readUInt16LE(at + 28);
    names.push(bytes.toString('utf8', at + 46, at + 46 + length));
  }
  return names.reverse();
}
