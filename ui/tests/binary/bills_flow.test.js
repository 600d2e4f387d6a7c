// Bills that look paid by another document, on the real program: the row says "Looks paid —
// {document}" and the user marks it paid or keeps it open; either answer holds after a reload,
// and the same document does not ask again.
import { mkdirSync, utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { nav } from '../support/mockFixture.js';
import { useProgramPage } from '../support/programPage.js';

function writeSettled(path, text) {
  writeFileSync(path, text);
  const hourAgo = new Date(Date.now() - 3600_000);
  utimesSync(path, hourAgo, hourAgo);
}

// A due date three weeks ahead, written dd/mm/yyyy.
function dueDate() {
  const date = new Date(Date.now() + 21 * 86400_000);
  const two = (n) => String(n).padStart(2, '0');
  return `${two(date.getDate())}/${two(date.getMonth() + 1)}/${date.getFullYear()}`;
}

const program = useProgramPage((home) => {
  const downloads = join(home, 'Downloads');
  mkdirSync(downloads);
  // Each payment names its bill's account but not its amount: not certain, so it asks.
  writeSettled(join(downloads, 'aquaflow-bill.txt'), `Aquaflow Water\nWater bill\nAccount No. WA-55012\nDue date: ${dueDate()}\nAmount due: £39.75\n`);
  writeSettled(join(downloads, 'aquaflow-payment.txt'), 'Aquaflow Water\nAccount No. WA-55012\nPayment successful\n');
  writeSettled(join(downloads, 'lumen-gas-bill.txt'), `Lumen Gas\nGas bill\nAccount No. LG-88120\nDue date: ${dueDate()}\nAmount due: £63.15\n`);
  writeSettled(join(downloads, 'lumen-gas-payment.txt'), 'Lumen Gas\nAccount No. LG-88120\nPayment successful\n');
});

async function call(command, args = {}) {
  const answer = await program.invoke(command, args);
  expect(answer.ok, `${command}: ${answer.body}`).toBe(true);
  return JSON.parse(answer.body);
}

async function openBills() {
  const { page } = program;
  const status = await call('get_status');
  if (!status.onboarded) {
    await call('accept_terms', { shareUsage: false });
    await call('complete_onboarding', { watched: [join(program.sandbox.home, 'Downloads')], mode: 'review' });
    await call('scan', { apply: false });
  }
  await page.reload();
  await nav(page, 'Bills & renewals').click();
}

// The bill's row in Bills, once it asks whether the payment paid it.
async function rowLookingPaid(bill, payment) {
  await openBills();
  const row = program.page.locator('.date-row', { hasText: bill });
  await row.getByText(`Looks paid — ${payment}`).waitFor();
  return row;
}

describe('bills that look paid, on the real program', () => {
  it('marking one paid records the document that paid it', async () => {
    const { page } = program;
    const row = await rowLookingPaid('aquaflow-bill.txt', 'aquaflow-payment.txt');
    await row.getByRole('button', { name: 'Mark paid' }).click();
    await page.getByText(/Marked paid — no more reminders for/).waitFor();

    await page.reload();
    await nav(page, 'Bills & renewals').click();
    await page.getByRole('group', { name: 'Which dates' }).getByRole('button', { name: 'Paid & done' }).click();
    await page.locator('.date-row.done', { hasText: 'aquaflow-bill.txt' }).getByText('a paid copy arrived: aquaflow-payment.txt').waitFor();
    const documents = await call('dated_documents');
    expect(documents.find((d) => d.name === 'aquaflow-bill.txt')).toMatchObject({ done: true, paidBy: 'aquaflow-payment.txt', looksPaid: null });
  });

  it('keeping one open keeps its reminders and the same document does not ask again', async () => {
    const { page } = program;
    const row = await rowLookingPaid('lumen-gas-bill.txt', 'lumen-gas-payment.txt');
    await row.getByRole('button', { name: 'Keep open' }).click();
    await page.getByText(/Kept open — you'll still be reminded/).waitFor();

    // The life-admin summary reads every document again; the answer holds.
    await call('life_admin');
    await page.reload();
    await nav(page, 'Bills & renewals').click();
    const again = page.locator('.date-row', { hasText: 'lumen-gas-bill.txt' });
    await again.waitFor();
    await expect.poll(() => again.getByText(/Looks paid/).count()).toBe(0);
    const documents = await call('dated_documents');
    expect(documents.find((d) => d.name === 'lumen-gas-bill.txt')).toMatchObject({ done: false, looksPaid: null });
  });
});
