// First run, Preferences and the panel on the real program: the onboarding previews without
// moving anything, carries out the first batch and undoes it; a clamped number survives a
// reload; Pause disables "Tidy up now". Commands the program does not carry yet make a test skip
// with the command's own sentence.
import { existsSync, mkdirSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { openPage } from '../support/browser.js';
import { nav } from '../support/mockFixture.js';
import { NOT_YET, useProgramPage, writeTwoInvoices } from '../support/programPage.js';

const program = useProgramPage((home) => {
  mkdirSync(join(home, 'Downloads'));
  writeTwoInvoices(join(home, 'Downloads'));
});
const { invoke, skipIfNotYet } = program;

// Skips unless every command answers (each probed with harmless arguments).
async function needAll(ctx, probes) {
  for (const [command, args] of probes) {
    const answer = await invoke(command, args);
    if (!answer.ok && NOT_YET.test(answer.body)) ctx.skip(answer.body);
  }
}

describe('first run on the real program', () => {
  it('previews without moving, organizes the selection as "First tidy-up" and undoes it', async (ctx) => {
    const { page, sandbox } = program;
    const downloads = join(sandbox.home, 'Downloads');
    await needAll(ctx, [
      ['suggested_folders', {}],
      ['list_proposals', { group: 'all' }],
      ['list_sessions', { limit: 5 }],
      ['get_autostart', {}],
    ]);
    await page.getByRole('checkbox', { name: /I agree/ }).check();
    await page.getByRole('button', { name: 'Choose folders' }).click();
    await page.getByRole('heading', { name: 'Which folders should Quorvel keep tidy?' }).waitFor();
    await skipIfNotYet(ctx);
    const folder = page.getByRole('button', { name: /Downloads/ });
    if ((await folder.getAttribute('aria-pressed')) !== 'true') await folder.click();
    await page.getByRole('button', { name: 'Continue' }).click();
    await page.getByRole('button', { name: /^Balanced/ }).click();
    await page.getByRole('button', { name: 'Preview changes' }).click();
    await page.getByText(/Nothing has changed yet|Which folders|How much should/).first().waitFor();
    await skipIfNotYet(ctx);
    expect(readdirSync(downloads).sort()).toEqual(['invoice-contoso.txt', 'invoice-northwind.txt']);
    await page.getByRole('button', { name: 'Choose files' }).click();
    for (const box of await page.getByRole('checkbox', { name: /^Select / }).all()) await box.check();
    const organize = page.getByRole('button', { name: /^Organize \d+ files?$/ });
    const label = await organize.textContent();
    const count = Number(/\d+/.exec(label)[0]);
    await organize.click();
    await page.getByRole('heading', { name: /^Tidied/ }).waitFor();
    await skipIfNotYet(ctx);
    expect(readdirSync(downloads)).toHaveLength(2 - count);
    const sessions = JSON.parse((await invoke('list_sessions', { limit: 5 })).body);
    expect(sessions[0].label).toBe('First tidy-up');
    expect(existsSync(join(sandbox.home, '.config', 'autostart'))).toBe(true);

    await page.getByRole('button', { name: 'Undo this session' }).click();
    await page.getByText(/^Restored \d+ files?\. Quorvel will leave them be\.$/).waitFor();
    expect(readdirSync(downloads).sort()).toEqual(['invoice-contoso.txt', 'invoice-northwind.txt']);
    await nav(page, 'History & undo').click();
    await page.locator('[data-session-id]').first().getByText('Undone').waitFor();
  });

  it('keeps 3600 after 5000 seconds were typed and the page reloaded', async (ctx) => {
    const { page } = program;
    await needAll(ctx, [['get_status', {}], ['get_settings', {}]]);
    const status = JSON.parse((await invoke('get_status')).body);
    if (!status.onboarded) await needAll(ctx, [['accept_terms', { shareUsage: false }], ['complete_onboarding', { watched: [], mode: 'review' }]]);
    await page.reload();
    await nav(page, 'Preferences').click();
    await page.getByRole('tab', { name: /Organizing/ }).click();
    const wait = page.getByRole('spinbutton', { name: 'Wait for downloads to finish' });
    await wait.fill('5000');
    await wait.blur();
    await page.settled(); // the setting is saved
    await skipIfNotYet(ctx);
    await page.reload();
    await nav(page, 'Preferences').click();
    expect(await page.getByRole('spinbutton', { name: 'Wait for downloads to finish' }).inputValue()).toBe('3600');
  });

  it('Pause in the panel disables "Tidy up now"', async (ctx) => {
    const { page, browser } = program;
    await needAll(ctx, [['get_status', {}]]);
    const panel = await openPage(browser, { viewport: { width: 380, height: 640 } });
    await panel.context().addCookies(await page.context().cookies());
    await panel.goto(new URL('/?panel', page.url()).toString());
    await panel.getByRole('button', { name: 'Pause' }).click();
    await panel.getByText(/Resume|not available yet/).first().waitFor();
    const note = (await panel.locator('.panel-note').allTextContents()).find((t) => NOT_YET.test(t));
    if (note) ctx.skip(note);
    expect(await panel.getByRole('button', { name: 'Tidy up now' }).isDisabled()).toBe(true);
    await panel.getByRole('button', { name: 'Resume' }).click();
    await panel.getByRole('button', { name: 'Pause' }).waitFor();
    await panel.context().close();
  });
});
