// The application frame against the mock native side: start-up, views and shortcuts, events,
// toasts, the status store and the theme.
import { describe, expect, it } from 'vitest';
import { baseStatus } from '../support/mockNative.js';
import { nav, useMockPage } from '../support/mockFixture.js';

const f = useMockPage();

const toastTexts = (page) => page.locator('.toast .toast-text').allTextContents();

describe('application frame', () => {
  it('shows why the status could not load until Try again succeeds', async () => {
    delete f.mock.answers.get_status;
    const page = await f.open();
    await page.getByRole('heading', { name: 'Unable to open Quorvel' }).waitFor();
    expect(await page.getByText('Quorvel could not load your folders.', { exact: false }).count()).toBe(1);
    f.mock.answers.get_status = baseStatus();
    await page.getByRole('button', { name: 'Try again' }).click();
    await page.getByRole('navigation', { name: 'Quorvel' }).waitFor();
    await nav(page, 'Home').waitFor();
  });

  it('draws the sidebar from the status: status line, badges and folders', async () => {
    f.mock.answers.get_status = baseStatus({
      mode: 'review',
      pendingReview: 3,
      pendingCleanup: 0,
      datesOverdue: 1,
      datesSoon: 2,
      watched: [
        { path: '/home/ada/Downloads', name: 'Downloads', looseFiles: 2, exists: true },
        { path: '/home/ada/Gone', name: 'Gone', looseFiles: 0, exists: false },
      ],
    });
    f.mock.answers.reveal = null;
    const page = await f.open();
    await page.getByText('Approval required').waitFor();
    expect(await nav(page, 'Review').textContent()).toContain('3');
    expect(await nav(page, 'Cleanup').locator('.badge').count()).toBe(0);
    const bills = nav(page, 'Bills & renewals').locator('.badge');
    expect(await bills.getAttribute('title')).toBe('1 overdue, 2 due this week');
    expect(await bills.getAttribute('class')).toContain('red');
    expect(await nav(page, 'Gone').isDisabled()).toBe(true);
    await nav(page, 'Downloads').click();
    await expect.poll(() => f.mock.callsOf('reveal').map((c) => c.args)).toEqual([{ path: '/home/ada/Downloads' }]);
  });

  it('Command-2 and Control-2 switch views even from a text field', async () => {
    const page = await f.open();
    await nav(page, 'Home').waitFor();
    await page.evaluate(() => {
      const input = document.createElement('input');
      input.id = 'probe';
      document.body.append(input);
      input.focus();
    });
    await page.keyboard.press('Meta+2');
    expect(await nav(page, 'Review').getAttribute('aria-current')).toBe('page');
    await page.keyboard.press('Control+4');
    expect(await nav(page, 'History & undo').getAttribute('aria-current')).toBe('page');
    await page.keyboard.press('Control+,');
    expect(await nav(page, 'Preferences').getAttribute('aria-current')).toBe('page');
    await page.keyboard.press('Control+9'); // no view: nothing changes
    expect(await nav(page, 'Preferences').getAttribute('aria-current')).toBe('page');
  });

  it('answers the navigation events', async () => {
    const page = await f.open();
    await nav(page, 'Home').waitFor();
    await f.connected();
    f.mock.emit('quorvel://navigate', 'cleanup');
    await expect.poll(() => nav(page, 'Cleanup').getAttribute('aria-current')).toBe('page');
    f.mock.emit('quorvel://preferences', 'rules');
    await expect.poll(() => nav(page, 'Preferences').getAttribute('aria-current')).toBe('page');
    expect(await page.evaluate(() => localStorage.getItem('quorvel.prefs.tab'))).toBe('rules');
    f.mock.emit('quorvel://show-date', 7);
    await expect.poll(() => nav(page, 'Bills & renewals').getAttribute('aria-current')).toBe('page');
  });

  it('organized events give their toasts; Review opens the view', async () => {
    const page = await f.open();
    await nav(page, 'Home').waitFor();
    await f.connected();
    f.mock.emit('quorvel://organized', { autoApplied: 1, review: 0 });
    await page.getByText('Organized 1 item.').waitFor();
    expect(await page.locator('.toast-action').count()).toBe(0);
    f.mock.emit('quorvel://organized', { autoApplied: 0, review: 2 });
    await page.getByText('Organized 0 items · 2 waiting in Review.').waitFor();
    await page.locator('.toast', { hasText: 'waiting in Review' }).getByRole('button', { name: 'Review' }).click();
    expect(await nav(page, 'Review').getAttribute('aria-current')).toBe('page');
    expect(await page.getByText('Organized 0 items').count()).toBe(0);
  });

  it.each(['light', 'dark'])('a toast in the %s theme is dark with light text', async (theme) => {
    const page = await f.open({ colorScheme: theme, storage: { 'quorvel.theme': theme } });
    await nav(page, 'Home').waitFor();
    await f.connected();
    f.mock.emit('quorvel://organized', { autoApplied: 1, review: 0 });
    const toast = page.locator('.toast', { hasText: 'Organized 1 item.' });
    await toast.waitFor();
    // relative luminance of a computed rgb() colour, 0 (black) to 1 (white)
    const [background, text] = await toast.evaluate((t) => {
      const luminance = (css) => {
        const [r, g, b] = css.match(/\d+(\.\d+)?/g).slice(0, 3).map((v) => Number(v) / 255);
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      const style = getComputedStyle(t);
      return [luminance(style.backgroundColor), luminance(style.color)];
    });
    expect(background).toBeLessThan(0.3);
    expect(text).toBeGreaterThan(0.8);
  });

  it('keeps three toasts, one per text, each for its lifetime', async () => {
    const page = await f.open({}, (p) => p.clock.install());
    await nav(page, 'Home').waitFor();
    await f.connected();
    // From here the page's time moves only when the test moves it.
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 2000);
    for (const title of ['one', 'two', 'two', 'three', 'four']) f.mock.emit('quorvel://issue', { title, detail: 'd' });
    await expect.poll(() => toastTexts(page)).toEqual(['two', 'three', 'four']);
    // errors offer Report and so stay 9 seconds
    expect(await page.locator('.toast-action').allTextContents()).toEqual(['Report', 'Report', 'Report']);
    await page.clock.runFor(8900);
    expect(await toastTexts(page)).toHaveLength(3);
    await page.clock.runFor(200);
    await expect.poll(() => toastTexts(page)).toEqual([]);

    f.mock.emit('quorvel://organized', { autoApplied: 1, review: 0 }); // no action: 4.5 seconds
    await page.getByText('Organized 1 item.').waitFor();
    await page.clock.runFor(4400);
    expect(await toastTexts(page)).toHaveLength(1);
    await page.clock.runFor(200);
    await expect.poll(() => toastTexts(page)).toEqual([]);
  });

  it('a failure nobody caught becomes an error toast', async () => {
    const page = await f.open();
    await nav(page, 'Home').waitFor();
    await page.evaluate(() => {
      setTimeout(() => Promise.reject(new Error('disk on fire')), 0);
      setTimeout(() => Promise.reject(new Error('ResizeObserver loop limit exceeded')), 0);
    });
    await page.getByText('Something went wrong: disk on fire').waitFor();
    expect(await toastTexts(page)).toEqual(['Something went wrong: disk on fire']);
    await page.expectProblems(); // the two rejections were meant
  });

  it('loads the status once more for updates that arrive while it loads', async () => {
    let release;
    const page = await f.open();
    await nav(page, 'Home').waitFor();
    await f.connected();
    const before = f.mock.callsOf('get_status').length;
    f.mock.answers.get_status = () => new Promise((resolve) => (release = () => resolve(baseStatus({ pendingReview: 5 }))));
    f.mock.emit('quorvel://updated', null);
    await expect.poll(() => f.mock.callsOf('get_status').length).toBe(before + 1);
    const seen = await page.eventsSeen();
    f.mock.emit('quorvel://updated', null);
    f.mock.emit('quorvel://updated', null);
    await page.eventsHandled(seen + 2);
    expect(f.mock.callsOf('get_status').length).toBe(before + 1);
    release();
    await expect.poll(() => nav(page, 'Review').textContent()).toContain('5');
  });

  it.each([
    ['blue', 'dark', 'dark'],
    ['blue', 'light', 'light'],
    ['light', 'dark', 'light'],
  ])('a stored theme %s under a %s system paints %s', async (stored, system, painted) => {
    f.mock.answers.get_settings = { theme: stored };
    const page = await f.open({ colorScheme: system, storage: { 'quorvel.theme': stored } });
    await nav(page, 'Home').waitFor();
    await expect.poll(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe(painted);
    await expect.poll(() => f.mock.shellCalls.filter((c) => c.operation === 'set_theme').map((c) => c.args.theme)).toEqual([
      stored === 'light' ? 'light' : 'auto',
    ]);
  });

  it('the terms dialog asks until accepted and cannot be dismissed', async () => {
    f.mock.answers.legal_status = { version: '2026-10-17', accepted: false, updated: true };
    f.mock.answers.accept_terms = null;
    const page = await f.open();
    const dialog = page.getByRole('dialog', { name: 'Terms of Use and Privacy Policy' });
    await dialog.getByRole('heading', { name: "We've updated our terms" }).waitFor();
    await page.keyboard.press('Escape');
    const agree = dialog.getByRole('button', { name: 'Agree and continue' });
    expect(await agree.isDisabled()).toBe(true);
    await dialog.getByRole('button', { name: 'Terms of Use' }).click(); // the link opens the document
    await page.getByRole('dialog', { name: 'Terms of Use' }).getByRole('heading', { name: 'Terms of Use', level: 1 }).waitFor();
    expect(await dialog.getByRole('checkbox').isChecked()).toBe(false);
    await page.keyboard.press('Escape');
    await dialog.getByRole('checkbox').check();
    await agree.click();
    await dialog.waitFor({ state: 'detached' });
    expect(f.mock.callsOf('accept_terms').map((c) => c.args)).toEqual([{ shareUsage: true }]);
  });
});
