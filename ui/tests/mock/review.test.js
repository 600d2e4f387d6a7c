// The Review view against the mock native side.
import { describe, expect, it } from 'vitest';
import { proposal } from '../support/records.js';
import { scrollToEnd } from '../support/longList.js';
import { baseStatus, Refusal } from '../support/mockNative.js';
import { nav, sleep, useMockPage } from '../support/mockFixture.js';

const f = useMockPage();

async function openReview(proposals, before) {
  f.mock.answers.list_proposals = proposals;
  f.mock.answers.approval_counts = {};
  f.mock.answers.get_status = baseStatus({ pendingReview: proposals.length });
  const page = await f.open({}, before);
  await nav(page, 'Review').click();
  return page;
}

describe('review', () => {
  it('names every icon-only button, the folder ones too', async () => {
    const page = await openReview([
      proposal(1, { fileKind: 'folder', name: 'Holiday', category: 'Folder' }),
      proposal(2, { reasons: ['Sorted out of the “images” folder'] }),
    ]);
    await page.getByRole('button', { name: "Sort what's inside instead" }).waitFor();
    await page.getByRole('button', { name: 'Keep the “images” folder together instead' }).waitFor();
    const unnamed = await page.locator('button').evaluateAll((buttons) =>
      buttons.filter((b) => !b.getAttribute('aria-label') && !b.textContent.trim()).map((b) => b.outerHTML.slice(0, 120)),
    );
    expect(unnamed).toEqual([]);
  });

  it('keeps the "new folder" tag apart from the path before it', async () => {
    const page = await openReview([proposal(1, { destDir: '/home/ada/Pictures/2026-12', destExists: false })]);
    const move = page.locator('.proposal .move').first();
    const [path, tag] = await Promise.all([move.locator('.mono').last().boundingBox(), move.locator('.tag', { hasText: 'new folder' }).boundingBox()]);
    expect(tag.x - (path.x + path.width)).toBeGreaterThanOrEqual(4);
  });

  it('"Move 2 selected" moves only the visible selected proposals', async () => {
    f.mock.answers.approve = { sessionId: null, done: 2, failed: [] };
    const page = await openReview([proposal(1, { confidence: 60 }), proposal(2, { confidence: 60 }), proposal(3, { confidence: 90 })]);
    await page.getByRole('checkbox', { name: 'Select invoice-3.pdf' }).check();
    await page.getByRole('button', { name: 'Unsure 2' }).click();
    await page.getByRole('checkbox', { name: 'Select invoice-1.pdf' }).check();
    await page.getByRole('checkbox', { name: 'Select invoice-2.pdf' }).check();
    await page.getByRole('button', { name: 'Move 2 selected' }).click();
    await page.getByText('Moved 2 files.').waitFor();
    expect(f.mock.callsOf('approve').map((c) => c.args)).toEqual([{ ids: [1, 2] }]);
  });

  it('a long list opens with a screenful, draws the rest as it is scrolled, and "Move all" still takes every one', async () => {
    f.mock.answers.approve = { sessionId: null, done: 400, failed: [] };
    const page = await openReview(Array.from({ length: 400 }, (_, i) => proposal(i + 1)));
    await page.getByRole('checkbox', { name: 'Select invoice-1.pdf' }).waitFor();
    expect(await page.locator('.proposal').count()).toBeLessThan(100);
    await scrollToEnd(page.locator('.proposal'), 400);
    await page.locator('.proposal').last().scrollIntoViewIfNeeded();
    await page.getByRole('checkbox', { name: 'Select invoice-400.pdf' }).waitFor();
    await page.getByRole('button', { name: 'Move all 400' }).click();
    await page.getByText('Moved 400 files.').waitFor();
    expect(f.mock.callsOf('approve')[0].args.ids).toHaveLength(400);
  });

  it('groups of tens open with one screenful in all, and each group draws its rows once it is reached', async () => {
    const categories = ['Invoice', 'Receipt', 'Contract'];
    const page = await openReview(Array.from({ length: 90 }, (_, i) => proposal(i + 1, { category: categories[Math.floor(i / 30)] })));
    await page.getByRole('checkbox', { name: 'Select invoice-1.pdf' }).waitFor();
    expect(await page.locator('.group[data-category="Contract"] .proposal').count()).toBe(0);
    expect(await page.locator('.proposal').count()).toBeLessThan(30);
    await scrollToEnd(page.locator('.proposal'), 90);
    expect(await page.locator('.group[data-category="Contract"] .proposal').count()).toBe(30);
  });

  it('a weak proposal is listed under Likely, and groups keep their first order', async () => {
    const list = [proposal(1, { confidence: 40, category: 'Receipt' }), proposal(2), proposal(3, { category: 'Receipt' }), proposal(4)];
    const page = await openReview(list);
    await page.getByRole('button', { name: 'Likely 4' }).click();
    expect(await page.locator('.group').evaluateAll((groups) => groups.map((g) => g.dataset.category))).toEqual(['Receipt', 'Invoice']);
    await page.getByRole('button', { name: 'Unsure 0' }).click();
    expect(await page.locator('.proposal').count()).toBe(0);
  });

  it('group buttons name the batch, and Always sets habits before approving', async () => {
    f.mock.answers.approve = { sessionId: 'b1', done: 1, failed: [] };
    f.mock.answers.set_habits = null;
    const page = await openReview([proposal(1), proposal(2, { category: 'Receipt', prefKey: 'receipt' })]);
    const invoices = page.locator('.group[data-category="Invoice"]');
    await invoices.getByRole('button', { name: 'Move 1' }).click();
    await expect.poll(() => f.mock.callsOf('approve').map((c) => c.args)).toEqual([{ ids: [1], label: 'Approved 1 invoice' }]);
    await page.locator('.group[data-category="Receipt"]').getByRole('button', { name: 'Always move these' }).click();
    await page.getByText('Done. New receipt files will be organized automatically. Change this in Preferences.').waitFor();
    const order = f.mock.calls.filter((c) => ['set_habits', 'approve'].includes(c.command)).map((c) => [c.command, c.args]);
    expect(order.slice(1)).toEqual([
      ['set_habits', { keys: ['receipt'], on: true }],
      ['approve', { ids: [2], label: 'Receipt: handled automatically from now on' }],
    ]);
  });

  it('reports partial and total failures of a move', async () => {
    const failure = { path: '/x', reason: 'The file is open elsewhere' };
    f.mock.answers.approve = ({ ids }) => ({ sessionId: 's', done: ids.length - 1, failed: [failure] });
    f.mock.answers.undo_session = { restored: 2, failed: [] };
    const page = await openReview([proposal(1), proposal(2), proposal(3)]);
    await page.getByRole('button', { name: 'Move all 3' }).click();
    const toast = page.locator('.toast', { hasText: 'Moved 2 files. 1 skipped: The file is open elsewhere' });
    await toast.waitFor();
    expect(await toast.getAttribute('class')).not.toContain('toast-error');
    await toast.getByRole('button', { name: 'Undo' }).click();
    await expect.poll(() => f.mock.callsOf('undo_session').map((c) => c.args)).toEqual([{ id: 's' }]);
  });

  it('the editor asks for suggestions once per pause and sends null for an unchanged name', async () => {
    f.mock.answers.folder_suggestions = ['/home/ada/Documents/Invoices/Acme'];
    f.mock.answers.correct = (args) => proposal(1, { destDir: '/home/ada/Work', newName: args.newName });
    const page = await openReview([proposal(1, { newName: 'Acme invoice.pdf' })], (p) => p.clock.install());
    await page.locator('.proposal').first().waitFor();
    // From here the page's time moves only when the test moves it.
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
    await page.getByRole('button', { name: 'Edit destination' }).click();
    await page.clock.runFor(200);
    await expect.poll(() => f.mock.callsOf('folder_suggestions').length).toBe(1);
    const folder = page.getByRole('textbox', { name: 'Destination folder' });
    await folder.fill('~/Wor');
    await page.clock.runFor(100);
    await folder.fill('~/Work');
    await page.clock.runFor(100);
    expect(f.mock.callsOf('folder_suggestions')).toHaveLength(1);
    await page.clock.runFor(100);
    await expect.poll(() => f.mock.callsOf('folder_suggestions').map((c) => c.args)).toEqual([{ query: 'Invoices' }, { query: 'Work' }]);
    await page.getByRole('button', { name: '~/Documents/Invoices/Acme' }).waitFor();
    await page.getByRole('textbox', { name: 'File name' }).fill('invoice-1.pdf');
    await page.getByRole('button', { name: 'Save' }).click();
    await page.getByText('Saved for this file.', { exact: false }).waitFor();
    expect(f.mock.callsOf('correct').map((c) => c.args)).toEqual([{ id: 1, destDir: '~/Work', newName: null }]);
  });

  it('a refused folder gives an error toast and keeps what was typed', async () => {
    f.mock.answers.folder_suggestions = [];
    f.mock.answers.correct = () => {
      throw new Refusal('Choose a folder inside your home folder.');
    };
    const page = await openReview([proposal(1)]);
    await page.getByRole('button', { name: 'Edit destination' }).click();
    await page.getByRole('textbox', { name: 'Destination folder' }).fill('Invoices');
    await page.getByRole('button', { name: 'Save' }).click();
    await page.locator('.toast-error', { hasText: 'Choose a folder inside your home folder.' }).waitFor();
    expect(await page.getByRole('textbox', { name: 'Destination folder' }).inputValue()).toBe('Invoices');
  });

  it('the before-and-after tree compacts single folders', async () => {
    const page = await openReview([proposal(1, { destDir: '/home/ada/a/b/c' }), proposal(2, { destDir: '/home/ada/a/b/c' })]);
    await page.getByRole('button', { name: 'Before & after' }).click();
    const row = page.locator('.before-after section').nth(1).locator('.tree-folder').first();
    expect(await row.textContent()).toBe('a / b / c2');
  });

  it('the review-mode notice switches to Balanced', async () => {
    f.mock.answers.get_settings = { theme: 'auto', mode: 'review', autoThreshold: 95, watched: ['~/Downloads'] };
    f.mock.answers.save_settings = null;
    f.mock.answers.scan = { autoApplied: 0, review: 0 };
    f.mock.answers.list_proposals = [proposal(1)];
    f.mock.answers.approval_counts = {};
    f.mock.answers.get_status = baseStatus({ mode: 'review' });
    const page = await f.open();
    await nav(page, 'Review').click();
    await page.getByRole('button', { name: 'Switch to Balanced' }).click();
    await page.getByText('Switched to Balanced — confident moves now happen on their own.').waitFor();
    expect(f.mock.callsOf('save_settings')[0].args).toEqual({
      settings: { theme: 'auto', mode: 'balanced', autoThreshold: 75, watched: ['~/Downloads'] },
    });
    expect(f.mock.callsOf('scan')[0].args).toEqual({ apply: true });
    await sleep(0);
  });
});
