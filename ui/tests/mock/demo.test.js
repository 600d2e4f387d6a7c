// The demo view against the mock native side: the working texts, the before and after states,
// the highlights, a failing command, revealing the sandbox and the way in from onboarding.
import { describe, expect, it } from 'vitest';
import { baseStatus, Refusal } from '../support/mockNative.js';
import { nav, useMockPage } from '../support/mockFixture.js';
import { proposal } from '../support/records.js';

const f = useMockPage();
const ROOT = '/home/ada/.local/share/com.quorvel.app/demo-sandbox';

const sample = (name, overrides) => proposal(name, { name, src: `${ROOT}/Downloads/${name}`, destDir: `${ROOT}/Documents/Finance`, ...overrides });
const BEFORE = {
  root: ROOT,
  files: [
    { rel: 'Desktop/budget.xlsx', size: 16 },
    { rel: 'Downloads/IMG_4821.jpg', size: 16099 },
    { rel: 'Downloads/scan00071.pdf', size: 737 },
  ],
  proposals: [
    sample('scan00071.pdf', { newName: '2026-09-02_Zentrova_Invoice.pdf', confidence: 84, reasons: ['About your company “Zentrova” (found in its contents)'] }),
    sample('IMG_4821.jpg', { category: 'Photo', fileKind: 'image', destDir: `${ROOT}/Pictures/Photos/2024`, confidence: 93, reasons: ['Taken with Canon EOS R6'] }),
    sample('budget.xlsx', { category: 'Spreadsheet', fileKind: 'spreadsheet', reasons: ['Spreadsheet file (.xlsx)'] }),
  ],
  moved: 0,
};
const AFTER = {
  root: ROOT,
  files: [
    { rel: 'Documents/Finance/2026-09-02_Zentrova_Invoice.pdf', size: 737 },
    { rel: 'Documents/Spreadsheets/budget.xlsx', size: 16 },
    { rel: 'Downloads/mystery.xyz', size: 3 },
    { rel: 'Pictures/Photos/2024/IMG_4821.jpg', size: 16099 },
  ],
  proposals: [],
  moved: 3,
};

// An answer the test releases itself, so the working text can be seen.
function held(value) {
  const answer = { release: null };
  answer.fn = () => new Promise((resolve, reject) => (answer.release = (refusal) => (refusal ? reject(new Refusal(refusal)) : resolve(value))));
  return answer;
}

async function openDemo() {
  const page = await f.open();
  await nav(page, 'Try the demo').click();
  return page;
}

describe('demo view', () => {
  it('resets on opening, tidies up and undoes with its working texts', async () => {
    const reset = held(BEFORE);
    f.mock.answers.demo_reset = reset.fn;
    const page = await openDemo();
    await page.getByText('Creating sample files…').waitFor();
    reset.release();
    await page.getByRole('heading', { name: '3 suggestions for 3 messy files' }).waitFor();
    await page.getByText('preview — nothing has moved yet').waitFor();
    await page.getByText('→ 2026-09-02_Zentrova_Invoice.pdf').waitFor();
    await page.getByText('Left alone on purpose: unknown files, downloads still in progress, a fresh installer, and the folder "My Project".').waitFor();
    // The photo read from inside the file comes before the rename; the plain spreadsheet is no highlight.
    const cards = page.locator('.demo-highlight strong');
    expect(await cards.allTextContents()).toEqual(['IMG_4821.jpg', 'scan00071.pdf']);

    const apply = held(AFTER);
    f.mock.answers.demo_apply = apply.fn;
    await page.getByRole('button', { name: 'Tidy up the sandbox' }).click();
    await page.getByText('Tidying up the sandbox…').waitFor();
    expect(await page.getByRole('button', { name: 'Reset' }).isDisabled()).toBe(true);
    apply.release();
    await page.getByRole('heading', { name: 'Tidied 3 files — this is the sandbox now' }).waitFor();
    await page.getByText('Downloads & Desktop').waitFor();
    await page.getByText('real folders in the sandbox').waitFor();
    expect(await page.getByText('What Quorvel worked out').count()).toBe(0);

    const undo = held({ ...BEFORE, proposals: BEFORE.proposals.slice(1) });
    f.mock.answers.demo_undo = undo.fn;
    await page.getByRole('button', { name: 'Undo everything' }).click();
    await page.getByText('Putting everything back…').waitFor();
    undo.release();
    await page.getByRole('heading', { name: '2 suggestions for 3 messy files' }).waitFor();
    await page.getByRole('button', { name: 'Tidy up the sandbox' }).waitFor();
    expect(f.mock.calls.filter((c) => c.command.startsWith('demo_')).map((c) => [c.command, c.args])).toEqual([
      ['demo_reset', {}],
      ['demo_apply', {}],
      ['demo_undo', {}],
    ]);
  });

  it('shows no suggestions with the tidy-up disabled', async () => {
    f.mock.answers.demo_reset = { ...BEFORE, proposals: [] };
    const page = await openDemo();
    await page.getByRole('heading', { name: '0 suggestions for 3 messy files' }).waitFor();
    expect(await page.getByRole('button', { name: 'Tidy up the sandbox' }).isDisabled()).toBe(true);
  });

  it('keeps the last state when a command fails, and the spinner without text when there is none', async () => {
    f.mock.answers.demo_reset = () => {
      throw new Refusal('Refusing to reset a non-demo folder');
    };
    const page = await openDemo();
    await page.locator('.toast-error', { hasText: 'Refusing to reset a non-demo folder' }).waitFor();
    expect((await page.locator('.demo-working').textContent()).trim()).toBe('');

    f.mock.answers.demo_reset = BEFORE;
    await page.getByRole('button', { name: 'Reset' }).click();
    await page.getByRole('heading', { name: '3 suggestions for 3 messy files' }).waitFor();
    f.mock.answers.demo_apply = () => {
      throw new Refusal('No space left on device');
    };
    await page.getByRole('button', { name: 'Tidy up the sandbox' }).click();
    await page.locator('.toast-error', { hasText: 'No space left on device' }).waitFor();
    await page.getByRole('heading', { name: '3 suggestions for 3 messy files' }).waitFor();
  });

  it('shows the sandbox in the file manager', async () => {
    f.mock.answers.demo_reset = BEFORE;
    f.mock.answers.demo_reveal = null;
    const page = await openDemo();
    await page.getByRole('button', { name: 'Show in folder' }).click();
    await expect.poll(() => f.mock.callsOf('demo_reveal').length).toBe(1);
  });

  it('opens from onboarding after the terms and goes back to the first step', async () => {
    f.mock.answers.get_status = baseStatus({ onboarded: false });
    f.mock.answers.suggested_folders = [];
    f.mock.answers.accept_terms = null;
    f.mock.answers.demo_reset = BEFORE;
    const page = await f.open();
    const demo = page.getByRole('button', { name: 'Try a demo first' });
    expect(await demo.isDisabled()).toBe(true);
    await page.getByRole('checkbox', { name: /I agree/ }).check();
    await demo.click();
    await page.getByRole('heading', { name: '3 suggestions for 3 messy files' }).waitFor();
    expect(f.mock.callsOf('accept_terms').length).toBe(1);
    await page.getByRole('button', { name: 'Back' }).click();
    await page.getByRole('button', { name: 'Choose folders' }).waitFor();
  });
});
