// The demo on the real program, through the page: opened from onboarding's first step, the
// sandbox is tidied and put back, and the user's own folders stay as they were. With
// QUORVEL_SCREENSHOTS naming a folder, the view is photographed light and dark for a person.
import { mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { useProgramPage } from '../support/programPage.js';

const folder = process.env.QUORVEL_SCREENSHOTS;
const program = useProgramPage((home) => {
  mkdirSync(join(home, 'Downloads'));
  mkdirSync(join(home, 'Desktop'));
});
const BEFORE = /^\d+ suggestions for 33 messy files$/;
const SLOW = { timeout: 120000 };

// Every file under the folder, relative to it, in byte order.
function filesUnder(root, rel = '') {
  return readdirSync(join(root, rel), { withFileTypes: true })
    .flatMap((e) => (e.isDirectory() ? filesUnder(root, join(rel, e.name)) : e.isFile() ? [join(rel, e.name)] : []))
    .sort((a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)));
}

// The top of the view and, scrolled down, its foot.
async function photograph(page, name) {
  if (!folder) return;
  mkdirSync(folder, { recursive: true });
  for (const colorScheme of ['light', 'dark']) {
    await page.emulateMedia({ colorScheme });
    await page.getByRole('heading', { name: 'Demo', exact: true }).scrollIntoViewIfNeeded();
    await page.waitForTimeout(300);
    await page.screenshot({ path: join(folder, `demo-${name}-${colorScheme}.png`) });
    await page.getByText('Left alone on purpose', { exact: false }).scrollIntoViewIfNeeded();
    await page.waitForTimeout(300);
    await page.screenshot({ path: join(folder, `demo-${name}-foot-${colorScheme}.png`) });
  }
  await page.emulateMedia({ colorScheme: 'light' });
}

describe('demo on the real program', () => {
  it('opens from onboarding, tidies the sandbox, undoes everything and goes back', async () => {
    const { page, sandbox } = program;
    const sandboxRoot = join(sandbox.home, '.local/share/com.quorvel.app/demo-sandbox');
    const settingsBefore = (await program.invoke('get_settings')).body;

    await page.getByRole('checkbox', { name: /I agree/ }).check();
    await page.getByRole('button', { name: 'Try a demo first' }).click();
    await page.getByRole('heading', { name: BEFORE }).waitFor(SLOW);
    const afterReset = filesUnder(sandboxRoot);
    expect(afterReset.length).toBe(33);
    await page.getByText('What Quorvel worked out').waitFor();
    await photograph(page, 'before');

    await page.getByRole('button', { name: 'Tidy up the sandbox' }).click();
    await page.getByRole('heading', { name: /^Tidied \d+ files — this is the sandbox now$/ }).waitFor(SLOW);
    expect(filesUnder(sandboxRoot).filter((rel) => rel.startsWith('Documents/')).length).toBeGreaterThan(0);
    expect(filesUnder(sandboxRoot)).toContain('Desktop/My Project/todo.md'); // the page says it is left alone
    await photograph(page, 'after');

    await page.getByRole('button', { name: 'Undo everything' }).click();
    await page.getByRole('heading', { name: BEFORE }).waitFor(SLOW);
    expect(filesUnder(sandboxRoot)).toEqual(afterReset);

    expect(readdirSync(join(sandbox.home, 'Downloads'))).toEqual([]);
    expect(readdirSync(join(sandbox.home, 'Desktop'))).toEqual([]);
    // The terms were accepted on the way in; nothing else of the settings changed.
    const withoutTerms = (text) => Object.fromEntries(Object.entries(JSON.parse(text)).filter(([key]) => !key.startsWith('accepted') && key !== 'shareUsage'));
    expect(withoutTerms((await program.invoke('get_settings')).body)).toEqual(withoutTerms(settingsBefore));
    expect(readFileSync(join(sandboxRoot, 'Downloads/notes.txt'), 'utf8')).toBe('Meeting notes for Tamburn rollout');

    await page.getByRole('button', { name: 'Back' }).click();
    await page.getByRole('button', { name: 'Choose folders' }).waitFor();
  }, 400000);  // the reset and the undo both plan with text recognition, slow on a busy machine
});
