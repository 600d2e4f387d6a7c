// Screenshots of the main screens, light and dark, for a person to look at. Written only when
// QUORVEL_SCREENSHOTS names a folder.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'vitest';
import { baseStatus } from '../support/mockNative.js';
import { useMockPage } from '../support/mockFixture.js';

const folder = process.env.QUORVEL_SCREENSHOTS;
const f = useMockPage();

const screens = [
  {
    name: 'frame',
    async show(page) {
      await page.getByRole('button', { name: 'Home' }).waitFor();
    },
  },
  {
    name: 'report',
    async show(page) {
      await page.getByRole('button', { name: 'Feedback' }).click();
      await page.getByRole('dialog', { name: 'Send feedback' }).waitFor();
    },
  },
  {
    name: 'terms',
    before(mock) {
      mock.answers.legal_status = { version: '2026-10-17', accepted: false, updated: false };
    },
    async show(page) {
      await page.getByRole('dialog', { name: 'Terms of Use and Privacy Policy' }).waitFor();
    },
  },
];

describe.skipIf(!folder)('screenshots', () => {
  it.each(screens.flatMap((s) => ['light', 'dark'].map((theme) => [s.name, theme, s])))('%s %s', async (name, theme, screen) => {
    mkdirSync(folder, { recursive: true });
    f.mock.answers.get_status = baseStatus({
      mode: 'review',
      pendingReview: 4,
      pendingCleanup: 2,
      datesSoon: 1,
      watched: [
        { path: '/home/ada/Downloads', name: 'Downloads', looseFiles: 3, exists: true },
        { path: '/home/ada/Desktop', name: 'Desktop', looseFiles: 0, exists: true },
      ],
    });
    screen.before?.(f.mock);
    const page = await f.open({ colorScheme: theme, storage: { 'quorvel.theme': theme } });
    await screen.show(page);
    await page.screenshot({ path: join(folder, `${name}-${theme}.png`) });
  });
});
