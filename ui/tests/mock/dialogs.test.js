// The report dialog, the update popup and the legal documents against the mock native side.
import { describe, expect, it } from 'vitest';
import { Refusal } from '../support/mockNative.js';
import { nav, useMockPage } from '../support/mockFixture.js';

const f = useMockPage();

async function openFrame(options, before) {
  const page = await f.open(options, before);
  await nav(page, 'Home').waitFor();
  return page;
}

describe('report dialog', () => {
  it('feedback can go with only a mood; a problem needs words or an error', async () => {
    f.mock.answers.send_report = null;
    const page = await openFrame();
    await nav(page, 'Feedback').click();
    const dialog = page.getByRole('dialog', { name: 'Send feedback' });
    const send = dialog.getByRole('button', { name: 'Send feedback' });
    expect(await send.isDisabled()).toBe(true);
    await dialog.getByRole('button', { name: 'Love it' }).click();
    await dialog.getByRole('button', { name: 'Love it' }).click(); // pressed again: cleared
    expect(await send.isDisabled()).toBe(true);
    await dialog.getByRole('button', { name: "It's OK" }).click();
    expect(await send.isDisabled()).toBe(false);

    await dialog.getByRole('button', { name: "Something's wrong" }).click();
    const problem = page.getByRole('dialog', { name: 'Report a problem' });
    expect(await problem.getByRole('button', { name: 'Send report' }).isDisabled()).toBe(true);
    await problem.getByRole('button', { name: 'Feedback or idea' }).click();
    await send.click();
    await page.getByText('Thank you — your feedback was sent.').waitFor();
    expect(f.mock.callsOf('send_report').map((c) => c.args)).toEqual([
      { report: { kind: 'feedback', message: '', email: '', includeLog: false, mood: 'ok' } },
    ]);
    expect(await page.locator('.toast-action').count()).toBe(0);
  });

  it('a crash record opens the crash report with the log on', async () => {
    f.mock.answers.take_crash = 'thread main panicked at engine.cpp:12';
    const page = await openFrame({}, (p) => p.clock.install());
    await page.clock.runFor(1600);
    const dialog = page.getByRole('dialog', { name: 'Quorvel closed unexpectedly' });
    await dialog.waitFor();
    expect(await dialog.getByRole('switch').isChecked()).toBe(true);
    await dialog.getByRole('button', { name: 'Show error details' }).click();
    expect(await dialog.locator('pre').textContent()).toBe('thread main panicked at engine.cpp:12');
    await dialog.getByRole('button', { name: "Don't send" }).click();
    await dialog.waitFor({ state: 'detached' });
    expect(f.mock.callsOf('take_crash')).toHaveLength(1);
  });

  it('a failed report keeps the dialog as typed, without offering a report about it', async () => {
    f.mock.answers.send_report = () => {
      throw new Refusal('No connection to the report service.');
    };
    const page = await openFrame();
    await f.connected();
    f.mock.emit('quorvel://report', { error: 'E42', title: 'Scan failed' });
    const dialog = page.getByRole('dialog', { name: 'Report this problem' });
    await dialog.getByText('Scan failed. The error details below will be included.').waitFor();
    await dialog.getByRole('textbox').first().fill('It stopped');
    await dialog.getByRole('button', { name: 'Send report' }).click();
    await page.locator('.toast-error', { hasText: 'No connection to the report service.' }).waitFor();
    expect(await page.locator('.toast-action').count()).toBe(0);
    expect(await dialog.getByRole('textbox').first().inputValue()).toBe('It stopped');
    expect(f.mock.callsOf('send_report')[0].args.report).toEqual({
      kind: 'problem',
      message: 'It stopped',
      email: '',
      includeLog: true,
      details: 'Scan failed\nE42',
    });
  });
});

describe('update popup', () => {
  it('a version dismissed 23 hours ago is not offered again by the check, but is by Check for updates', async () => {
    const at = Date.now() - 23 * 3600 * 1000;
    const page = await openFrame({ storage: { 'quorvel.update.dismissed': JSON.stringify({ version: '1.3.0', at }) } });
    await f.connected();
    const info = { version: '1.3.0', current: '1.2.1', date: '2026-12-01' };
    f.mock.emit('quorvel://update', info);
    f.mock.emit('quorvel://update', { ...info, version: '1.3.1' });
    const popup = page.getByRole('dialog', { name: 'Update available' });
    await popup.getByText('Quorvel 1.3.1 is available').waitFor();
    await popup.getByRole('button', { name: 'Later' }).click();
    await popup.waitFor({ state: 'detached' });
    await page.evaluate((detail) => window.dispatchEvent(new CustomEvent('quorvel:update', { detail })), info);
    await popup.getByText('Quorvel 1.3.0 is available').waitFor();
    await popup.getByText('You have 1.2.1. Your files and settings stay as they are.').waitFor();
  });

  it('installing shows progress; a failure returns to the buttons with its message', async () => {
    let fail;
    f.mock.answers.install_update = () => new Promise((_, reject) => (fail = () => reject(new Refusal('The update could not be verified.'))));
    const page = await openFrame();
    await f.connected();
    f.mock.emit('quorvel://update-show', { version: '1.3.0', current: '1.2.1', date: '2026-12-01' });
    const popup = page.getByRole('dialog', { name: 'Update available' });
    await popup.getByRole('button', { name: 'Update now' }).click();
    f.mock.emit('quorvel://update-progress', 40);
    await popup.getByText('Downloading… 40%').waitFor();
    expect(await popup.getByRole('button', { name: 'Close' }).count()).toBe(0);
    fail();
    await popup.getByText('The update could not be verified.').waitFor();
    await popup.getByRole('button', { name: 'Update now' }).waitFor();
  });
});

describe('legal documents', () => {
  it('switch between the two documents; markup stays text', async () => {
    const page = await openFrame();
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('quorvel:legal', { detail: 'privacy' })));
    const modal = page.getByRole('dialog', { name: 'Privacy Policy' });
    await modal.getByRole('heading', { name: 'Privacy Policy', level: 1 }).waitFor();
    await modal.getByRole('button', { name: 'Terms of Use' }).click();
    await page.getByRole('dialog', { name: 'Terms of Use' }).getByText('Effective 2026-10-17').waitFor();
    expect(await page.locator('.legal-doc strong').count()).toBeGreaterThan(0);
    expect(await page.locator('.legal-doc img, .legal-doc script').count()).toBe(0);
    await page.mouse.click(5, 5); // the backdrop
    await page.getByRole('dialog').waitFor({ state: 'detached' });
  });
});
