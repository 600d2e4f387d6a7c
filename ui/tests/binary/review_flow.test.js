// The core workflow on the real program, through the page: set up, check Downloads, review two
// invoices, correct one, move both, find the batch in History and undo it. Commands the program
// does not carry yet make the test skip with the command's own sentence.
import { existsSync, mkdirSync, readdirSync, utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, openPage } from '../support/browser.js';
import { nav } from '../support/mockFixture.js';
import { makeSandbox, startQuorvel, stopQuorvel } from '../support/quorvelProcess.js';

const invoice = (company, number) =>
  `${company}\nINVOICE\nInvoice number: ${number}\nInvoice date: 12 March 2024\nBill To:\nJane Doe\n12 Elm Street\n` +
  'Description: Consulting services\nSubtotal: 400.00\nVAT: 80.00\nTotal due: EUR 480.00\nPayment due within 30 days.\n';

const NOT_YET = /The command \w+ is not available yet\./;

let sandbox;
let quorvel;
let browser;
let page;

const invoke = (command, args = {}) =>
  page.evaluate(
    async ([c, a]) => {
      const r = await fetch(`/invoke/${c}`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(a) });
      return { ok: r.ok, body: await r.text() };
    },
    [command, args],
  );

// The call's JSON answer; skips the test when the program does not carry the command yet.
async function need(ctx, command, args) {
  const answer = await invoke(command, args);
  if (!answer.ok && NOT_YET.test(answer.body)) ctx.skip(answer.body);
  expect(answer.ok, `${command}: ${answer.body}`).toBe(true);
  return JSON.parse(answer.body);
}

// Skips when the page reports a command that is not there yet.
async function skipIfNotYet(ctx) {
  const texts = await page.locator('.toast-text').allTextContents();
  const missing = texts.find((t) => NOT_YET.test(t));
  if (missing) ctx.skip(missing);
}

beforeAll(async () => {
  sandbox = makeSandbox();
  mkdirSync(join(sandbox.home, 'Downloads'));
  quorvel = await startQuorvel(sandbox);
  browser = await launchBrowser();
  page = await openPage(browser);
  await page.goto(quorvel.address);
});

afterAll(async () => {
  await browser?.close();
  await stopQuorvel(quorvel);
  sandbox?.remove();
});

describe('review on the real program', () => {
  it('checks Downloads, corrects, moves two invoices and undoes the batch', async (ctx) => {
    const downloads = join(sandbox.home, 'Downloads');
    for (const command of ['get_status', 'list_proposals', 'list_sessions']) await need(ctx, command, command === 'list_proposals' ? { group: 'organize' } : {});
    await need(ctx, 'accept_terms', { shareUsage: false });
    await need(ctx, 'complete_onboarding', { watched: [downloads], mode: 'review' });
    const hourAgo = new Date(Date.now() - 3600_000);
    for (const [name, company, number] of [
      ['invoice-northwind.txt', 'Northwind Traders Ltd', 'INV-2024-0042'],
      ['invoice-contoso.txt', 'Contoso Supplies GmbH', 'INV-2024-0077'],
    ]) {
      writeFileSync(join(downloads, name), invoice(company, number));
      utimesSync(join(downloads, name), hourAgo, hourAgo);
    }
    await page.reload();
    await page.getByRole('button', { name: 'Check for suggestions' }).click();
    await page.locator('.toast').first().waitFor({ timeout: 30000 });
    await skipIfNotYet(ctx);

    await nav(page, 'Review').click();
    await expect.poll(() => page.locator('.proposal').count(), { timeout: 15000 }).toBe(2);
    await skipIfNotYet(ctx);
    const listed = await need(ctx, 'list_proposals', { group: 'organize' });

    // A folder that is not absolute is refused and changes nothing.
    const first = page.locator('.proposal').first();
    await first.getByRole('button', { name: 'Edit destination' }).click();
    await first.getByRole('textbox', { name: 'Destination folder' }).fill('Invoices');
    await first.getByRole('button', { name: 'Save' }).click();
    await page.locator('.toast-error').first().waitFor();
    await skipIfNotYet(ctx);
    expect(await first.getByRole('textbox', { name: 'Destination folder' }).inputValue()).toBe('Invoices');
    expect(readdirSync(downloads).sort()).toEqual(['invoice-contoso.txt', 'invoice-northwind.txt']);

    // A new name that climbs out still lands inside the destination folder.
    const firstId = await first.getAttribute('data-proposal-id');
    const target = listed.find((p) => String(p.id) === firstId);
    await first.getByRole('textbox', { name: 'Destination folder' }).fill(target.destDir);
    await first.getByRole('textbox', { name: 'File name' }).fill('../x.pdf');
    await first.getByRole('button', { name: 'Save' }).click();
    await page.getByText('Saved for this file.', { exact: false }).waitFor();

    const proposals = await need(ctx, 'list_proposals', { group: 'organize' });
    await page.getByRole('button', { name: 'Move all 2' }).click();
    await page.getByText('Moved 2 files.').waitFor({ timeout: 20000 });
    expect(readdirSync(downloads)).toEqual([]);
    for (const p of proposals) {
      const landed = join(p.destDir, p.newName ?? p.name);
      expect(landed.startsWith(p.destDir + '/')).toBe(true);
      expect(existsSync(landed), landed).toBe(true);
    }

    await nav(page, 'History & undo').click();
    const batch = page.locator('[data-session-id]').first();
    await batch.getByRole('button', { name: 'Undo session' }).click();
    await page.getByText('Restored 2 files.', { exact: false }).waitFor({ timeout: 20000 });
    await skipIfNotYet(ctx);
    expect(readdirSync(downloads).sort()).toEqual(['invoice-contoso.txt', 'invoice-northwind.txt']);
  });
});
