// The menu-bar panel against the mock native side: search timing and superseded answers, its
// keys, the window size, the sections and the footer.
import { describe, expect, it } from 'vitest';
import { baseStatus, Refusal } from '../support/mockNative.js';
import { sleep, useMockPage } from '../support/mockFixture.js';
import { action, lifeAdmin } from '../support/records.js';

const f = useMockPage();
const found = (...hits) => ({ interpreted: [], hits });
const hit = (name, overrides = {}) => ({ path: `/home/ada/Documents/Invoices/Acme/${name}`, name, exists: true, snippet: null, ...overrides });

function panelAnswers(status = baseStatus({ watched: ['/home/ada/Downloads'] })) {
  const a = f.mock.answers;
  a.get_status = status;
  a.life_admin = lifeAdmin();
  a.waiting = [];
  a.panel_resize = null;
  a.panel_hide = null;
  a.panel_open_main = null;
  a.open_file = null;
  a.reveal = null;
}

const openPanel = (before) => f.open({ path: '/?panel', viewport: { width: 380, height: 640 } }, before);
const field = (page) => page.getByRole('textbox', { name: 'Find a file' });

describe('panel search', () => {
  it('searches once, 140 ms after the third key', async () => {
    panelAnswers();
    f.mock.answers.search_files = found(hit('a.pdf'), hit('gone.pdf', { exists: false }));
    const page = await openPanel((p) => p.clock.install());
    await field(page).waitFor();
    // From here the page's time moves only when the test moves it.
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
    await field(page).pressSequentially('inv');
    await page.clock.runFor(139);
    await page.settled();
    expect(f.mock.callsOf('search_files')).toHaveLength(0);
    await page.clock.runFor(2);
    await expect.poll(() => f.mock.callsOf('search_files').length).toBe(1);
    expect(f.mock.callsOf('search_files')[0].args).toEqual({ query: 'inv' });
    await page.getByRole('listbox', { name: 'Files found' }).getByRole('option').first().waitFor();
    expect(await page.getByRole('option').count()).toBe(1);
  });

  it('drops the slow answer of a superseded search', async () => {
    panelAnswers();
    f.mock.answers.search_files = async ({ query }) => {
      if (query === 'ab') await sleep(600);
      return found(hit(`${query}.pdf`));
    };
    const page = await openPanel();
    await field(page).fill('ab');
    await expect.poll(() => f.mock.callsOf('search_files').length).toBe(1);
    await field(page).fill('abc');
    await page.getByText('abc.pdf').waitFor();
    await page.settled(); // the slow answer has come and been dropped
    expect(await page.getByText('ab.pdf', { exact: true }).count()).toBe(0);
    expect(await page.getByText('abc.pdf').count()).toBe(1);
  });

  it('shows the no-match text when every hit is gone', async () => {
    panelAnswers();
    f.mock.answers.search_files = found(hit('gone.pdf', { exists: false }));
    const page = await openPanel();
    await field(page).fill('  gone ');
    await page.getByText('No files match “gone”.').waitFor();
  });

  it('Escape clears, then hides; Enter opens, Ctrl+Enter reveals, each followed by hiding', async () => {
    panelAnswers();
    f.mock.answers.search_files = found(hit('a.pdf'), hit('b.pdf'));
    const page = await openPanel();
    await field(page).fill('a');
    await page.getByRole('option').first().waitFor();
    await field(page).press('Escape');
    expect(await field(page).inputValue()).toBe('');
    await page.settled();
    expect(f.mock.callsOf('panel_hide')).toHaveLength(0);
    await field(page).press('Escape');
    await expect.poll(() => f.mock.callsOf('panel_hide').length).toBe(1);

    await field(page).fill('a');
    await page.getByRole('option').first().waitFor();
    await field(page).press('ArrowDown');
    await field(page).press('ArrowDown');
    await field(page).press('Enter');
    await expect.poll(() => f.mock.callsOf('panel_hide').length).toBe(2);
    expect(f.mock.callsOf('open_file')[0].args).toEqual({ path: '/home/ada/Documents/Invoices/Acme/b.pdf' });
    await field(page).press('Control+Enter');
    await expect.poll(() => f.mock.callsOf('panel_hide').length).toBe(3);
    expect(f.mock.callsOf('reveal')[0].args).toEqual({ path: '/home/ada/Documents/Invoices/Acme/b.pdf' });
    const order = f.mock.calls.map((c) => c.command).filter((c) => ['open_file', 'reveal', 'panel_hide'].includes(c));
    expect(order).toEqual(['panel_hide', 'open_file', 'panel_hide', 'reveal', 'panel_hide']);
  });
});

describe('panel sections and footer', () => {
  it('sizes its window to the card plus the margin', async () => {
    panelAnswers();
    const page = await openPanel();
    await page.getByText('Recently moved').waitFor();
    const height = await page.locator('.panel-page').evaluate((card) => card.getBoundingClientRect().height);
    await expect.poll(() => f.mock.callsOf('panel_resize').at(-1)?.args.height).toBe(Math.ceil(height) + 16);
  });

  it('lists four recent moves of five, three waiting entries and a more-link to Home', async () => {
    const recent = [1, 2, 3, 4, 5].map((id) => action(id, id === 2 ? { revertedAt: 1 } : {}));
    panelAnswers(baseStatus({ watched: ['/a'], recent, pendingReview: 2 }));
    f.mock.answers.waiting = [1, 2, 3, 4].map((i) => ({ path: `/home/ada/Downloads/w${i}.zip`, name: `w${i}.zip`, kind: 'archive', reason: '', other: null, until: null }));
    const page = await openPanel();
    await page.getByText('2 files to review').waitFor();
    expect(await page.getByText(/^file-\d\.pdf$/).count()).toBe(4);
    expect(await page.getByText('file-2.pdf', { exact: true }).count()).toBe(0);
    await page.getByText('→ Documents › Invoices', { exact: false }).first().waitFor();
    expect(await page.getByText(/^w\d\.zip$/).count()).toBe(3);
    await page.getByRole('button', { name: '1 more in Quorvel' }).click();
    await expect.poll(() => f.mock.callsOf('panel_open_main').at(-1)?.args).toEqual({ view: 'home' });
  });

  it('undoes a move with its note; an undo that restored nothing and a failing action show red notes', async () => {
    panelAnswers(baseStatus({ watched: ['/a'], recent: [action(7, { dst: '/home/ada/Documents/Invoices/Acme.pdf' })] }));
    f.mock.answers.undo_action = { restored: 1, failed: [] };
    const page = await openPanel();
    await page.getByRole('button', { name: 'Undo this move' }).click();
    await page.locator('.panel-note:not(.error)', { hasText: '“Acme.pdf” is back where it was.' }).waitFor();
    expect(f.mock.callsOf('undo_action')[0].args).toEqual({ id: 7 });
    const gone = 'It was moved or deleted since — nothing to restore';
    f.mock.answers.undo_action = { restored: 0, failed: [{ name: 'Acme.pdf', reason: gone }] };
    await page.getByRole('button', { name: 'Undo this move' }).click();
    await page.locator('.panel-note.error', { hasText: gone }).waitFor();
    expect(await page.getByText('is back where it was').count()).toBe(0);
    f.mock.answers.scan = () => {
      throw new Refusal('The folders could not be read.');
    };
    await page.getByRole('button', { name: 'Tidy up now' }).click();
    await page.locator('.panel-note.error', { hasText: 'The folders could not be read.' }).waitFor();
  });

  it('leaves most of a row to the name and reason; Show in folder is an icon', async () => {
    const long = 'Quarterly statement for the household savings account 2026-Q3.pdf';
    panelAnswers(baseStatus({ watched: ['/a'], recent: [action(7, { dst: `/home/ada/Documents/Finance/${long}` })] }));
    f.mock.answers.waiting = [{ path: `/home/ada/Downloads/${long}`, name: long, kind: 'pdf', reason: 'duplicate', other: '/home/ada/Documents/x.pdf', until: null }];
    const page = await openPanel();
    await page.getByText('Recently moved').waitFor();
    for (const row of await page.locator('.panel-row', { hasText: long }).all()) {
      // a text button here left about 130 px of the 380 for the name
      expect((await row.locator('.grow').boundingBox()).width).toBeGreaterThan(200);
    }
    await page.getByRole('button', { name: 'Show in folder' }).first().click();
    await expect.poll(() => f.mock.callsOf('reveal').length).toBe(1);
  });

  it('notes what a tidy-up did', async () => {
    panelAnswers();
    f.mock.answers.scan = { scanned: 3, proposals: 3, autoApplied: 2, review: 1, untouched: 0, duplicates: 0, cleanup: 0, reclaimableBytes: 0, sessionId: 's', byCategory: [] };
    const page = await openPanel();
    await page.getByRole('button', { name: 'Tidy up now' }).click();
    await page.getByText('Organized 2 files · 1 to review.').waitFor();
    expect(f.mock.callsOf('scan')[0].args).toEqual({ apply: true });
  });

  it('while paused: Tidy up disabled, Resume offered, no Pause instead, the paused quit text', async () => {
    panelAnswers(baseStatus({ watched: ['/a'], paused: true }));
    f.mock.answers.set_paused = null;
    const page = await openPanel();
    await page.getByText('Paused', { exact: true }).waitFor();
    expect(await page.getByRole('button', { name: 'Tidy up now' }).isDisabled()).toBe(true);
    await page.getByRole('button', { name: 'Quit Quorvel' }).click();
    const dialog = page.getByRole('alertdialog', { name: 'Quit Quorvel?' });
    await dialog.getByText("Reminders about bills and renewals won't come until you open it again.").waitFor();
    expect(await dialog.getByRole('button', { name: 'Pause instead' }).count()).toBe(0);
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: 'Resume' }).click();
    await expect.poll(() => f.mock.callsOf('set_paused')[0]?.args).toEqual({ paused: false });
  });

  it('Pause instead pauses with its note; Quit quits', async () => {
    panelAnswers();
    f.mock.answers.set_paused = null;
    f.mock.answers.quit_app = null;
    const page = await openPanel();
    await page.getByText('Watching 1 folder').waitFor();
    await page.getByRole('button', { name: 'Quit Quorvel' }).click();
    await page.getByText("New files won't be filed, and reminders won't come, until you open it again. Files that arrive meanwhile are filed when it starts.").waitFor();
    await page.getByRole('button', { name: 'Pause instead' }).click();
    await page.getByText('Paused. Quorvel stays in the tray; press Resume to carry on.').waitFor();
    expect(f.mock.callsOf('set_paused')[0].args).toEqual({ paused: true });
    await page.getByRole('button', { name: 'Quit Quorvel' }).click();
    await page.getByRole('button', { name: 'Quit', exact: true }).click();
    await expect.poll(() => f.mock.callsOf('quit_app').length).toBe(1);
  });
});
