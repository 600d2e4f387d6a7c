// Disk space against the mock native side: following a scan started elsewhere or here, the
// disk meter and breakdown, and the move to the Trash with its settings and confirmation.
import { describe, expect, it } from 'vitest';
import { nav, useMockPage } from '../support/mockFixture.js';

const f = useMockPage();
const GB = 1e9;
const MB = 1e6;
const finding = (title, overrides = {}) => ({
  path: `/home/ada/.cache/${title}`,
  title,
  detail: 'Made again when the app needs it.',
  group: 'caches',
  safety: 'safe',
  kind: 'folder',
  bytes: 30 * MB,
  items: 10,
  modified: null,
  ...overrides,
});
const report = (overrides = {}) => ({
  home: '/home/ada',
  homeBytes: 150 * GB,
  files: 1204,
  findings: [finding('pip'), finding('npm download cache', { group: 'developer', safety: 'reinstall' })],
  bigFiles: [finding('holiday.mkv', { path: '/home/ada/Videos/holiday.mkv', group: 'files', safety: 'yours', kind: 'video', bytes: 400 * MB })],
  notMeasured: [],
  finishedAt: Math.floor(Date.now() / 1000) - 60,
  seconds: 3,
  cancelled: false,
  ...overrides,
});
const overview = (overrides = {}) => ({ disk: { total: 500 * GB, free: 100 * GB }, report: report(), running: false, inTrash: { items: 0, bytes: 0 }, ...overrides });
const breakdown = (path, entries) => ({
  path,
  bytes: 150 * GB,
  items: 9,
  crumbs: path === '/home/ada' ? [{ name: 'Home', path }] : [{ name: 'Home', path: '/home/ada' }, { name: 'Videos', path }],
  entries,
  otherCount: 0,
  otherBytes: 0,
});
const entry = (name, bytes, overrides = {}) => ({ name, path: `/home/ada/${name}`, bytes, items: 1, folder: true, open: true, note: null, kind: 'folder', ...overrides });

async function openSpace(answers, before) {
  Object.assign(f.mock.answers, { storage_folder: ({ path }) => breakdown(path ?? '/home/ada', [entry('Videos', 90 * GB), entry('empty.txt', 0, { folder: false, open: false, kind: 'other' })]) }, answers);
  const page = await f.open({}, before);
  await nav(page, 'Disk space').click();
  await page.getByRole('heading', { name: 'Disk space' }).waitFor();
  return page;
}

describe('disk space', () => {
  it('draws the meter, the stats, the breakdown bars and opens a folder', async () => {
    const page = await openSpace({ storage_overview: overview() });
    await page.getByRole('heading', { name: /free of/ }).waitFor();
    const widths = await page.locator('.disk-bar span').evaluateAll((spans) => spans.map((s) => s.style.width));
    expect(widths).toEqual(['30%', '50%']);
    await page.getByText('Your home folder takes').waitFor();
    await page.getByText('2 caches and build folders').waitFor();
    await page.getByText('1 file over 100 MB').waitFor();
    await page.getByText('Nothing Quorvel moved is waiting there').waitFor();
    await page.getByRole('group', { name: 'Filter' }).getByRole('button', { name: 'Developer' }).click();
    expect(await page.getByRole('checkbox', { name: 'Select pip' }).count()).toBe(0);
    await page.getByText('Reinstall to restore').waitFor();
    // an entry of 0 bytes still shows a sliver of bar
    expect(await page.locator('.breakdown-bar span').evaluateAll((spans) => spans.map((s) => s.style.width))).toEqual(['100%', '0.5%']);
    await page.getByRole('button', { name: /Videos/ }).click();
    await expect.poll(() => f.mock.callsOf('storage_folder').at(-1).args).toEqual({ path: '/home/ada/Videos' });
    await page.getByRole('navigation', { name: 'Folder' }).getByRole('button', { name: 'Home' }).click();
    await expect.poll(() => f.mock.callsOf('storage_folder').at(-1).args).toEqual({ path: null });
    await page.getByText('Measured 1 min ago, 1,204 files in 3 s.').waitFor();
  });

  it('calls a folder empty only when it holds nothing at all; private places say they are kept private', async () => {
    const folders = {
      '/home/ada': { ...breakdown('/home/ada', [entry('Videos', 90 * GB)]), otherCount: 0 },
      '/home/ada/Videos': { ...breakdown('/home/ada/Videos', []), otherCount: 4, otherBytes: 348_000 },
    };
    const page = await openSpace({
      storage_overview: overview({ report: report({ notMeasured: ['~/.gnupg', '~/.ssh'] }) }),
      storage_folder: ({ path }) => folders[path ?? '/home/ada'],
    });
    await page.getByText('Not counted: ~/.gnupg, ~/.ssh. These are kept private.', { exact: false }).waitFor();
    await page.getByRole('button', { name: /Videos/ }).click();
    await page.getByText('4 smaller items').waitFor();
    expect(await page.getByText('This folder is empty.').count()).toBe(0);
    folders['/home/ada/Videos'].otherCount = 0;
    await page.getByRole('navigation', { name: 'Folder' }).getByRole('button', { name: 'Home' }).click();
    await page.getByRole('button', { name: /Videos/ }).click();
    await page.getByText('This folder is empty.').waitFor();
  });

  it('a failed first load offers Try again', async () => {
    const page = await openSpace({
      storage_overview: () => {
        throw new Error('The database is busy.');
      },
    });
    await page.getByText("Couldn't load this page. Nothing on your disk was changed.").waitFor();
    f.mock.answers.storage_overview = overview({ report: null });
    await page.getByRole('button', { name: 'Try again' }).click();
    await page.getByRole('heading', { name: "What's taking up space?" }).waitFor();
  });

  it('polls a scan started elsewhere once a second until it ends, with Stop meanwhile', async () => {
    f.mock.answers.storage_cancel = null;
    const page = await openSpace({ storage_overview: overview({ report: null, running: true }) }, (p) => p.clock.install());
    await page.getByText('Measuring', { exact: true }).waitFor();
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
    await page.settled();
    const calls = () => f.mock.callsOf('storage_overview').length;
    const before = calls();
    await page.getByText("Nothing gets changed while measuring.").waitFor();
    await page.getByRole('button', { name: 'Stop' }).click();
    await expect.poll(() => f.mock.callsOf('storage_cancel').length).toBe(1);
    await page.clock.runFor(1000);
    await expect.poll(calls).toBe(before + 1);
    await page.clock.runFor(1000);
    await expect.poll(calls).toBe(before + 2);
    f.mock.answers.storage_overview = overview();
    await page.clock.runFor(1000);
    await expect.poll(calls).toBe(before + 3);
    await page.getByRole('button', { name: 'Scan again' }).waitFor();
    await page.clock.runFor(5000);
    await page.settled();
    expect(calls()).toBe(before + 3);
  });

  it('follows its own scan by its progress and its answer, not by polling', async () => {
    let finish;
    f.mock.answers.storage_scan = () => new Promise((resolve) => (finish = resolve));
    const page = await openSpace({ storage_overview: overview({ report: null }) }, (p) => p.clock.install());
    await page.getByRole('button', { name: 'Scan my disk' }).click();
    await page.getByText('Measuring…').waitFor();
    await f.connected();
    f.mock.emit('quorvel://storage-progress', { files: 1204, bytes: 3 * 1024 * 1024, current: '/home/ada/Music/a.mp3' });
    await page.getByText('Measuring · 1,204 files · 3.0 MB').waitFor();
    await page.getByText('~/Music/a.mp3').waitFor();
    // a status change shows the scan running; this view does not poll its own scan
    f.mock.answers.storage_overview = overview({ report: null, running: true });
    f.mock.emit('quorvel://updated');
    await expect.poll(() => f.mock.callsOf('storage_overview').length).toBe(2);
    await page.clock.runFor(2500);
    await page.settled(1); // the scan itself is held back
    expect(f.mock.callsOf('storage_overview')).toHaveLength(2);
    f.mock.answers.storage_overview = overview();
    finish(report());
    await page.getByRole('button', { name: 'Scan again' }).waitFor();
    expect(f.mock.callsOf('storage_overview')).toHaveLength(3);
  });

  it('a cancelled scan keeps the picks and the shown folder', async () => {
    f.mock.answers.storage_scan = report({ cancelled: true });
    const page = await openSpace({ storage_overview: overview() });
    await page.getByRole('checkbox', { name: 'Select pip' }).check();
    await page.getByRole('button', { name: /Videos/ }).click();
    await page.getByRole('navigation', { name: 'Folder' }).getByText('Videos').waitFor();
    await page.getByRole('button', { name: 'Scan again' }).click();
    await expect.poll(() => f.mock.callsOf('storage_overview').length).toBe(2);
    await page.settled();
    expect(await page.getByRole('checkbox', { name: 'Select pip' }).isChecked()).toBe(true);
    expect(f.mock.callsOf('storage_folder').at(-1).args).toEqual({ path: '/home/ada/Videos' });
  });

  it('with the Trash off: confirm, read the settings again, save them with only allowTrash turned on, then clear', async () => {
    const seven = ['a', 'b', 'c', 'd', 'e', 'f', 'g'].map((t) => finding(t));
    let paused = false;
    f.mock.answers.get_settings = () => ({ theme: 'auto', allowTrash: false, paused, mode: 'review' });
    f.mock.shell.confirm_dialog = () => {
      paused = true; // paused from the panel while the dialog was open
      return true;
    };
    f.mock.answers.save_settings = ({ settings }) => settings;
    f.mock.answers.storage_clear = { sessionId: 's9', done: 7, bytes: 210 * MB, failed: [] };
    f.mock.answers.undo_session = { restored: 7, failed: [] };
    const page = await openSpace({ storage_overview: overview({ report: report({ findings: seven }) }) });
    await page.getByRole('checkbox', { name: 'Select all' }).first().check();
    await page.getByText('7 selected · 200 MB').waitFor();
    await page.getByRole('button', { name: 'Move to Trash' }).click();
    await page.getByText('Moved 7 items to the Trash. Empty the Trash to get 200 MB back.').waitFor();

    const dialog = f.mock.shellCalls.find((c) => c.operation === 'confirm_dialog').args;
    expect(dialog).toMatchObject({ kind: 'warning', title: 'Move to Trash', okLabel: 'Move to Trash', cancelLabel: 'Cancel' });
    expect(dialog.message).toContain('Move 7 items (200 MB) to the Trash?\n\n• a\n• b\n• c\n• d\n• e\n• and 2 more\n\n');
    expect(dialog.message).toContain('This also lets Quorvel move things to the Trash');
    const order = f.mock.calls.map((c) => c.command).filter((c) => ['get_settings', 'save_settings', 'storage_clear'].includes(c));
    expect(order.slice(-4)).toEqual(['get_settings', 'get_settings', 'save_settings', 'storage_clear']);
    expect(f.mock.callsOf('save_settings')[0].args).toEqual({ settings: { theme: 'auto', allowTrash: true, paused: true, mode: 'review' } });
    expect(f.mock.callsOf('storage_clear')[0].args).toEqual({ paths: seven.map((s) => s.path) });
    expect(await page.getByRole('checkbox', { name: 'Select a', exact: true }).isChecked()).toBe(false);

    await page.locator('.toast', { hasText: 'Moved 7 items' }).getByRole('button', { name: 'Undo' }).click();
    await page.getByText('Put back 7 items. Scan again to see them here.').waitFor();
    expect(f.mock.callsOf('undo_session')[0].args).toEqual({ id: 's9' });
  });

  it('cancelling the confirmation changes nothing; a failed settings save moves nothing', async () => {
    f.mock.answers.get_settings = { theme: 'auto', allowTrash: false };
    f.mock.shell.confirm_dialog = false;
    f.mock.answers.storage_clear = { sessionId: null, done: 1, bytes: 1, failed: [] };
    const page = await openSpace({ storage_overview: overview() });
    await page.getByRole('checkbox', { name: 'Select holiday.mkv' }).check();
    await page.getByRole('button', { name: 'Move to Trash' }).click();
    await expect.poll(() => f.mock.shellCalls.filter((c) => c.operation === 'confirm_dialog').length).toBe(1);
    expect(f.mock.shellCalls[f.mock.shellCalls.length - 1].args.message).toMatch(/^Move 1 file \(381 MB\) to the Trash\?/);
    await page.settled();
    expect(f.mock.callsOf('save_settings')).toHaveLength(0);
    expect(f.mock.callsOf('storage_clear')).toHaveLength(0);

    f.mock.shell.confirm_dialog = true;
    f.mock.answers.save_settings = () => {
      throw new Error('The settings could not be saved.');
    };
    await page.getByRole('button', { name: 'Move to Trash' }).click();
    await page.getByText('The settings could not be saved.').waitFor();
    expect(f.mock.callsOf('storage_clear')).toHaveLength(0);
  });
});
