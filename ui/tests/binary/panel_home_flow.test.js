// Preferences, the panel and Home on the real program, as a person meets them: number fields
// typed key by key keep what was typed, an undo of a file moved away by hand says it failed, and
// the week card names the folders that got the files. Commands the program does not carry yet
// make a test skip with the command's own sentence.
import { mkdirSync, readFileSync, renameSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { openPage } from '../support/browser.js';
import { nav } from '../support/mockFixture.js';
import { NOT_YET, useProgramPage, writeTwoInvoices } from '../support/programPage.js';

const program = useProgramPage((home) => {
  mkdirSync(join(home, 'Downloads'));
  writeTwoInvoices(join(home, 'Downloads'));
});

// The call's JSON answer; skips the test when the program does not carry the command yet.
async function need(ctx, command, args = {}) {
  const answer = await program.invoke(command, args);
  if (!answer.ok && NOT_YET.test(answer.body)) ctx.skip(answer.body);
  expect(answer.ok, `${command}: ${answer.body}`).toBe(true);
  return JSON.parse(answer.body);
}

// Onboards once in review mode and approves every proposal, so two invoices have moved.
async function movedTwo(ctx) {
  const status = await need(ctx, 'get_status');
  if (!status.onboarded) {
    await need(ctx, 'accept_terms', { shareUsage: false });
    await need(ctx, 'complete_onboarding', { watched: [join(program.sandbox.home, 'Downloads')], mode: 'review' });
    await need(ctx, 'scan', { apply: false });
    const proposals = await need(ctx, 'list_proposals', { group: 'all' });
    await need(ctx, 'approve', { ids: proposals.map((p) => p.id), label: 'Test batch' });
  }
  const moved = (await need(ctx, 'get_status')).recent.filter((a) => !a.revertedAt);
  expect(moved.length).toBeGreaterThan(0);
  return moved;
}

describe('what a person meets on the real program', () => {
  it.for([
    ['30', 'Tab', 30],
    ['120', 'Enter', 120],
    ['12', 'Tab', 12],
  ])('"Wait for downloads to finish" typed as %s then %s stores %s', async ([typed, leave, stored], ctx) => {
    await movedTwo(ctx);
    const { page } = program;
    await page.reload();
    await nav(page, 'Preferences').click();
    await page.getByRole('tab', { name: /Organizing/ }).click();
    const field = page.getByRole('spinbutton', { name: 'Wait for downloads to finish' });
    await field.click();
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Backspace');
    for (const key of typed) await page.keyboard.type(key, { delay: 30 });
    expect(await field.inputValue()).toBe(typed);
    await page.keyboard.press(leave);
    await expect.poll(async () => (await need(ctx, 'get_settings')).stabilitySecs).toBe(stored);
    expect(await field.inputValue()).toBe(String(stored));
  });

  it('the panel says so when a move cannot be undone because the file was moved away by hand', async (ctx) => {
    const moved = await movedTwo(ctx);
    const { page, browser, sandbox } = program;
    const gone = moved[0];
    const name = gone.dst.split('/').pop();
    renameSync(gone.dst, join(sandbox.home, name)); // moved away by hand
    const panel = await openPage(browser, { viewport: { width: 380, height: 640 } });
    try {
      await panel.context().addCookies(await page.context().cookies());
      await panel.goto(new URL('/?panel', page.url()).toString());
      const row = panel.locator('.panel-row', { hasText: name });
      await row.getByRole('button', { name: 'Undo this move' }).click();
      await panel.locator('.panel-note.error').waitFor();
      expect(await panel.getByText('is back where it was', { exact: false }).count()).toBe(0);
      const outcome = (await need(ctx, 'get_status')).recent.find((a) => a.id === gone.id);
      expect(outcome.revertedAt).toBeNull();
      await panel.assertNoProblems();
    } finally {
      await panel.context().close();
    }
  });

  it('Preferences shows the version the program answers, the one the page package names', async (ctx) => {
    await movedTwo(ctx);
    const { version } = JSON.parse(readFileSync(new URL('../../package.json', import.meta.url), 'utf8'));
    expect((await need(ctx, 'app_info')).version).toBe(version);
    const { page } = program;
    await page.reload();
    await nav(page, 'Preferences').click();
    await page.getByRole('tab', { name: /Updates & help/ }).click();
    await page.getByText(`Quorvel ${version}`, { exact: true }).waitFor();
  });

  it('Home\'s week card names the folders that got the files, without their counts', async (ctx) => {
    await movedTwo(ctx);
    const week = await need(ctx, 'week_summary');
    expect(week.top.length).toBeGreaterThan(0);
    const { page } = program;
    await page.reload();
    await nav(page, 'Home').click();
    const line = page.getByText(/^Mostly /);
    await line.waitFor();
    expect(await line.textContent()).toBe(`Mostly ${week.top.map(([label]) => label).join(', ')}`);
  });
});
