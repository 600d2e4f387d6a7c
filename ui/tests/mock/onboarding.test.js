// The onboarding against the mock native side: the order of its commands, the first selection
// and the finishing paths.
import { describe, expect, it } from 'vitest';
import { baseStatus, Refusal } from '../support/mockNative.js';
import { useMockPage } from '../support/mockFixture.js';
import { proposal } from '../support/records.js';

const f = useMockPage();
const summary = { scanned: 12, proposals: 3, autoApplied: 0, review: 3, untouched: 9, duplicates: 1, cleanup: 1, reclaimableBytes: 2_000_000, sessionId: null, byCategory: [{ category: 'Invoice', count: 2 }, { category: 'Duplicate', count: 1 }] };
const folders = [
  { path: '/home/ada/Downloads', name: 'Downloads', recommended: true },
  { path: '/home/ada/Desktop', name: 'Desktop', recommended: false },
];

function newUser({ suggested = folders, proposals = [proposal(1, { confidence: 90 }), proposal(2, { confidence: 60 }), proposal(3, { kind: 'duplicate', confidence: 100 })] } = {}) {
  const a = f.mock.answers;
  a.get_status = baseStatus({ onboarded: false });
  a.suggested_folders = suggested;
  a.accept_terms = null;
  a.get_settings = { theme: 'auto', dateLayout: 'smart', mode: 'balanced' };
  a.save_settings = ({ settings }) => settings;
  a.scan = summary;
  a.list_proposals = proposals;
  a.complete_onboarding = null;
  a.set_autostart = ({ enabled }) => enabled;
}

async function toAutomation(page) {
  await page.getByRole('checkbox', { name: /I agree/ }).check();
  await page.getByRole('button', { name: 'Choose folders' }).click();
  await page.getByRole('heading', { name: 'Which folders should Quorvel keep tidy?' }).waitFor();
  await page.getByRole('button', { name: 'Continue' }).click();
  await page.getByRole('heading', { name: 'How much should Quorvel do on its own?' }).waitFor();
}


describe('onboarding', () => {
  it('accepts the terms first, previews with the chosen layout and finishes in order', async () => {
    newUser();
    f.mock.answers.approve = { sessionId: 's1', done: 1, failed: [] };
    f.mock.answers.undo_session = { restored: 1, failed: [] };
    const page = await f.open();
    const next = page.getByRole('button', { name: 'Choose folders' });
    expect(await next.isDisabled()).toBe(true);
    expect(await next.getAttribute('title')).toBe('Agree to the Terms and Privacy Policy first');
    await page.getByRole('switch', { name: /Count my install anonymously/ }).uncheck({ force: true });
    await toAutomation(page);
    expect(f.mock.callsOf('accept_terms')[0].args).toEqual({ shareUsage: false });
    await page.getByText('Optional: how date folders are arranged').click();
    await page.getByRole('button', { name: 'Year → Month' }).click();
    await page.getByText('Invoices/Amazon/2026/09 · Screenshots/2026/09').waitFor();
    await page.getByRole('checkbox', { name: /Open Quorvel at login/ }).uncheck();
    await page.getByRole('button', { name: 'Preview changes' }).click();
    await page.getByText('Nothing has changed yet. Scanned 12 items; 9 left exactly where they are.').waitFor();
    await page.getByText('1 cleanup suggestion will wait in Cleanup — nothing is archived without you.').waitFor();
    const seq = f.mock.calls.map((c) => c.command).filter((c) => ['get_settings', 'save_settings', 'scan', 'list_proposals'].includes(c));
    expect(seq.slice(-4)).toEqual(['get_settings', 'save_settings', 'scan', 'list_proposals']);
    expect(f.mock.callsOf('save_settings')[0].args.settings.dateLayout).toBe('year_month');
    expect(f.mock.callsOf('scan')[0].args).toEqual({ apply: false, watched: ['/home/ada/Downloads'] });
    expect(f.mock.callsOf('list_proposals')[0].args).toEqual({ group: 'all' });
    // Only the sure organize proposal starts selected.
    await page.getByRole('button', { name: 'Organize 1 file' }).click();
    await page.getByRole('heading', { name: 'Tidied 1 file.' }).waitFor();
    const finish = f.mock.calls.map((c) => c.command).filter((c) => ['complete_onboarding', 'set_autostart', 'approve'].includes(c));
    expect(finish).toEqual(['approve', 'complete_onboarding', 'set_autostart']);
    expect(f.mock.callsOf('complete_onboarding')[0].args).toEqual({ watched: ['/home/ada/Downloads'], mode: 'balanced' });
    expect(f.mock.callsOf('set_autostart')[0].args).toEqual({ enabled: false });
    expect(f.mock.callsOf('approve')[0].args).toEqual({ ids: [1], label: 'First tidy-up' });
    f.mock.answers.get_status = baseStatus();
    await page.getByRole('button', { name: 'Undo this session' }).click();
    await page.getByText('Restored 1 file. Quorvel will leave them be.').waitFor();
    expect(f.mock.callsOf('undo_session')[0].args).toEqual({ id: 's1' });
  });

  it('without a recommended folder Continue waits for a choice; a folder picked twice is listed once', async () => {
    newUser({ suggested: [{ path: '/home/ada/Desktop', name: 'Desktop', recommended: false }] });
    f.mock.shell.open_dialog = '/home/ada/Scans';
    const page = await f.open();
    await page.getByRole('checkbox', { name: /I agree/ }).check();
    await page.getByRole('button', { name: 'Choose folders' }).click();
    const cont = page.getByRole('button', { name: 'Continue' });
    expect(await cont.isDisabled()).toBe(true);
    await page.getByRole('button', { name: 'Another folder…' }).click();
    await page.getByRole('button', { name: /Scans/ }).waitFor();
    await page.getByRole('button', { name: 'Another folder…' }).click();
    await expect.poll(() => f.mock.shellCalls.filter((c) => c.operation === 'open_dialog').length).toBe(2);
    expect(await page.getByRole('button', { name: /Scans/ }).count()).toBe(1);
    expect(await page.getByRole('button', { name: /Scans/ }).getAttribute('aria-pressed')).toBe('true');
    expect(await cont.isDisabled()).toBe(false);
  });

  it('a failing terms acceptance stays on Welcome; a failing preview returns to Automation', async () => {
    newUser();
    f.mock.answers.accept_terms = () => {
      throw new Refusal('Could not save your answer.');
    };
    const page = await f.open();
    await page.getByRole('checkbox', { name: /I agree/ }).check();
    await page.getByRole('button', { name: 'Choose folders' }).click();
    await page.getByText('Could not save your answer.').waitFor();
    expect(await page.getByText('Step 1 of 4 · Welcome').count()).toBe(1);
    f.mock.answers.accept_terms = null;
    f.mock.answers.scan = () => {
      throw new Refusal('The folder could not be read.');
    };
    await toAutomation(page);
    await page.getByRole('button', { name: 'Preview changes' }).click();
    await page.getByText('The folder could not be read.').waitFor();
    await page.getByText('Step 3 of 4 · Automation').waitFor();
  });

  it('with nothing sure enough only the secondary button finishes, worded for Review everything', async () => {
    newUser({ proposals: [proposal(1, { confidence: 60 })] });
    const page = await f.open();
    await toAutomation(page);
    await page.getByRole('button', { name: /Review everything/ }).click();
    await page.getByRole('button', { name: 'Preview changes' }).click();
    await page.getByText(/Nothing has changed yet/).waitFor();
    expect(await page.getByRole('button', { name: 'Organize 0 files' }).isDisabled()).toBe(true);
    f.mock.answers.get_status = baseStatus();
    await page.getByRole('button', { name: 'Finish setup without moving files' }).click();
    await page.getByRole('navigation', { name: 'Quorvel' }).waitFor();
    expect(f.mock.callsOf('approve')).toHaveLength(0);
    expect(f.mock.callsOf('complete_onboarding')[0].args.mode).toBe('review');
  });

  it('the preview cuts long folder and file names inside its card', async () => {
    const long = 'Lakeview Savings and Loan Association of the Northern Counties';
    newUser({ proposals: [proposal(1, { name: `Quarterly statement ${long} 2026-Q3 (final, signed).pdf`, destDir: `/home/ada/Documents/Finance/${long}/Statements`, confidence: 92 })] });
    const page = await f.open();
    await toAutomation(page);
    await page.getByRole('button', { name: 'Preview changes' }).click();
    const card = page.locator('.before-after');
    await card.waitFor();
    await card.getByText(long).first().waitFor();
    const sizes = await card.evaluate((c) => ({ card: c.getBoundingClientRect().right, widest: Math.max(...[...c.querySelectorAll('*')].map((e) => e.getBoundingClientRect().right)) }));
    expect(sizes.widest).toBeLessThanOrEqual(sizes.card);
    expect(await card.evaluate((c) => c.scrollWidth <= c.clientWidth)).toBe(true);
  });

  it('a failing approve keeps the preview', async () => {
    newUser();
    f.mock.answers.approve = () => {
      throw new Refusal('A file is in use.');
    };
    const page = await f.open();
    await toAutomation(page);
    await page.getByRole('button', { name: 'Preview changes' }).click();
    await page.getByRole('button', { name: 'Organize 1 file' }).click();
    await page.getByText('A file is in use.').waitFor();
    await page.getByText('Step 4 of 4 · Preview').waitFor();
    expect(await page.getByRole('button', { name: 'Organize 1 file' }).isDisabled()).toBe(false);
  });
});
