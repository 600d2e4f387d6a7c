// Preferences against the mock native side: one save per change, number fields saved when left,
// file types stored in their plain form, the tab named by the native side, and the controls that
// call their own commands.
import { describe, expect, it } from 'vitest';
import { Refusal } from '../support/mockNative.js';
import { nav, useMockPage } from '../support/mockFixture.js';

const f = useMockPage();
const SETTINGS = { theme: 'auto', mode: 'review', autoThreshold: 101, reviewThreshold: 50, watched: ['/home/ada/Downloads'], stabilitySecs: 20, folderQuietDays: 7, excludedExts: [], neverTouch: [], protectedPaths: [], finderMenu: false, notifyMoves: true, privacyMode: false, archiveDir: '/home/ada/Documents/Quorvel Archive' };

function prefsAnswers(settings = SETTINGS) {
  const a = f.mock.answers;
  a.get_settings = settings;
  a.save_settings = ({ settings: s }) => s;
  a.rules = [];
  a.preferences = [];
}

async function openPrefs(tab, options = {}) {
  const page = await f.open({ storage: tab ? { 'quorvel.prefs.tab': tab } : {}, ...options });
  await nav(page, 'Preferences').click();
  await page.getByRole('heading', { name: 'Preferences' }).waitFor();
  return page;
}
const saved = () => f.mock.callsOf('save_settings').map((c) => c.args.settings);

describe('preferences', () => {
  it('Balanced saves mode and threshold in one call; the slider saves on release without changing the mode', async () => {
    prefsAnswers();
    const page = await openPrefs('general');
    await page.getByRole('button', { name: /^Balanced/ }).click();
    await expect.poll(() => saved().length).toBe(1);
    expect(saved()[0]).toMatchObject({ mode: 'balanced', autoThreshold: 75 });
    await page.getByText('Fine-tune').click();
    const slider = page.getByRole('slider', { name: 'Moves files by itself when' });
    await slider.focus();
    await page.keyboard.press('End');
    await page.getByText('Never — everything waits in Review').waitFor();
    await expect.poll(() => saved().length).toBe(2);
    expect(saved()[1]).toMatchObject({ mode: 'balanced', autoThreshold: 101 });
  });

  // Typed key by key as a person does: the field keeps each keystroke, then clamps and saves once.
  it.each([
    ['organizing', 'Wait for downloads to finish', 'stabilitySecs', '30', 'Tab', 30],
    ['organizing', 'Wait for downloads to finish', 'stabilitySecs', '120', 'Enter', 120],
    ['organizing', 'Wait for downloads to finish', 'stabilitySecs', '5000', 'Tab', 3600],
    ['organizing', 'Wait for downloads to finish', 'stabilitySecs', '', 'Tab', 5], // an empty field counts as the minimum
    ['organizing', "Leave folders I'm working in", 'folderQuietDays', '12', 'Enter', 12],
    ['cleanup', 'Suggest removing old installers after', 'staleDays', '400', 'Tab', 365],
  ])('%s: "%s" (%s) typed as "%s" then %s saves %s', async (tab, label, field, typed, leave, stored) => {
    prefsAnswers();
    const page = await openPrefs(tab);
    const input = page.getByRole('spinbutton', { name: label });
    await input.click();
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Backspace');
    for (let n = 1; n <= typed.length; n += 1) {
      await page.keyboard.type(typed[n - 1]);
      expect(await input.inputValue()).toBe(typed.slice(0, n));
    }
    expect(saved()).toHaveLength(0);
    await page.keyboard.press(leave);
    await expect.poll(() => saved().length).toBe(1);
    expect(saved()[0][field]).toBe(stored);
    expect(await input.inputValue()).toBe(String(stored));
  });

  it('stores " .PSD" as psd and ignores a type already listed', async () => {
    prefsAnswers({ ...SETTINGS, excludedExts: ['psd'] });
    const page = await openPrefs('rules');
    const types = page.getByRole('textbox', { name: 'File types' });
    await types.fill('psd');
    await types.press('Enter');
    expect(saved()).toHaveLength(0);
    f.mock.answers.get_settings = { ...SETTINGS, excludedExts: [] };
    await page.reload();
    await nav(page, 'Preferences').click();
    await page.getByRole('textbox', { name: 'File types' }).fill(' .PSD');
    await page.getByRole('textbox', { name: 'File types' }).press('Enter');
    await expect.poll(() => saved().length).toBe(1);
    expect(saved()[0].excludedExts).toEqual(['psd']);
    await page.getByRole('button', { name: 'Remove psd' }).waitFor();
  });

  it('opens the tab the native side names; an unknown stored tab opens General', async () => {
    prefsAnswers();
    const page = await openPrefs('no-such-tab');
    await page.getByRole('tab', { name: /General/, selected: true }).waitFor();
    await f.connected();
    f.mock.emit('quorvel://preferences', 'rules');
    await page.getByRole('tab', { name: /Rules & limits/, selected: true }).waitFor();
    await page.getByText('Nothing yet. When you change a suggestion in Review, Quorvel remembers it here.').waitFor();
  });

  it('a failing file-manager menu change keeps the switch and shows a toast', async () => {
    prefsAnswers();
    f.mock.answers.set_finder_menu = () => {
      throw new Refusal('The menu could not be installed.');
    };
    const page = await openPrefs('alerts');
    const menu = page.getByRole('switch', { name: "Quorvel in the file manager's right-click menu" });
    await menu.check({ force: true });
    await page.getByText('The menu could not be installed.').waitFor();
    expect(await menu.isChecked()).toBe(true);
    expect(f.mock.callsOf('set_finder_menu')[0].args).toEqual({ on: true });
    expect(saved()).toHaveLength(0);
  });

  it('offers Allow while not asked and keeps the permission it returns', async () => {
    prefsAnswers();
    f.mock.answers.notification_permission = 'notAsked';
    f.mock.answers.enable_notifications = 'granted';
    f.mock.answers.test_notification = null;
    const page = await openPrefs('alerts');
    await page.getByRole('button', { name: 'Allow' }).click();
    await page.getByRole('button', { name: 'Send a test' }).waitFor();
  });

  it('"Forget all corrections" answered No changes nothing', async () => {
    prefsAnswers();
    f.mock.answers.preferences = [{ id: 4, key: 'invoice|acme', dest: '/home/ada/Documents/Invoices/Acme', hits: 2, confirmed: true, updatedAt: 1 }];
    f.mock.answers.reset_learning = null;
    f.mock.shell.confirm_dialog = false;
    const page = await openPrefs('rules');
    await page.getByRole('button', { name: 'Forget all corrections' }).click();
    await expect.poll(() => f.mock.shellCalls.filter((c) => c.operation === 'confirm_dialog').length).toBe(1);
    expect(f.mock.shellCalls.find((c) => c.operation === 'confirm_dialog').args).toMatchObject({ title: 'Reset learned habits', kind: 'warning', okLabel: 'Reset', cancelLabel: 'No' });
    expect(f.mock.callsOf('reset_learning')).toHaveLength(0);
    await page.getByText('Approved destination').waitFor();
  });

  it('privacy mode shows the dates switch off and the text-recognition badge off', async () => {
    prefsAnswers({ ...SETTINGS, privacyMode: true, readExistingDates: true });
    f.mock.answers.capabilities = { ocr: true, finderMenu: false };
    const page = await openPrefs('smart');
    await page.getByText('Off in privacy mode').waitFor();
    expect(await page.getByRole('switch', { name: 'Find dates in documents I already have' }).isChecked()).toBe(false);
  });
});
