// The core workflow on the real program, through the page: set up, check Downloads, review two
// invoices, correct one, move both, find the batch in History and undo it. Commands the program
// does not carry yet make the test skip with the command's own sentence.
import { existsSync, mkdirSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { nav } from '../support/mockFixture.js';
import { NOT_YET, useProgramPage, writeTwoInvoices } from '../support/programPage.js';

const program = useProgramPage((home) => mkdirSync(join(home, 'Downloads')));
const skipIfNotYet = program.skipIfNotYet;

// The call's JSON answer; skips the test when the program does not carry the command yet.
async function need(ctx, command, args) {
  const answer = await program.invoke(command, args);
  if (!answer.ok && NOT_YET.test(answer.body)) ctx.skip(answer.body);
  expect(answer.ok, `${command}: ${answer.body}`).toBe(true);
  return JSON.parse(answer.body);
}

describe('review on the real program', () => {
  it('checks Downloads, corrects, moves two invoices and undoes the batch', async (ctx) => {
    const { page, sandbox } = program;
    const downloads = join(sandbox.home, 'Downloads');
    for (const command of ['get_status', 'list_proposals', 'list_sessions']) await need(ctx, command, command === 'list_proposals' ? { group: 'organize' } : {});
    await need(ctx, 'accept_terms', { shareUsage: false });
    await need(ctx, 'complete_onboarding', { watched: [downloads], mode: 'review' });
    writeTwoInvoices(downloads);
    await page.reload();
    await page.reload();
    await page.getByRole('button', { name: 'Check for suggestions' }).click();
    await page.locator('.toast').first().waitFor();
    await skipIfNotYet(ctx);

    await nav(page, 'Review').click();
    await expect.poll(() => page.locator('.proposal').count()).toBe(2);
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
    await page.getByText('Moved 2 files.').waitFor();
    expect(readdirSync(downloads)).toEqual([]);
    // Each file is inside the folder its proposal named, whatever name was typed.
    const [batchSession] = await need(ctx, 'list_sessions', { limit: 1 });
    const moves = await need(ctx, 'session_actions', { id: batchSession.id });
    expect(moves).toHaveLength(2);
    for (const move of moves) {
      expect(proposals.some((p) => move.dst.startsWith(p.destDir + '/')), move.dst).toBe(true);
      expect(existsSync(move.dst), move.dst).toBe(true);
    }

    await nav(page, 'History & undo').click();
    const batch = page.locator('[data-session-id]').first();
    await batch.getByRole('button', { name: 'Undo session' }).click();
    await page.getByText('Restored 2 files.', { exact: false }).waitFor();
    await skipIfNotYet(ctx);
    expect(readdirSync(downloads).sort()).toEqual(['invoice-contoso.txt', 'invoice-northwind.txt']);
  });
});
