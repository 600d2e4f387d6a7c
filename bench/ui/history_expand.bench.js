// History opening one batch of 500 moves in Chromium against the mock native side, from the click
// to the drawn rows (goal: under 200 ms).
import { bench, describe } from 'vitest';
import { openPage } from '../../ui/tests/support/browser.js';
import { nav } from '../../ui/tests/support/mockFixture.js';
import { categories, pageBenchSetUp } from './page_bench.js';
import { action, session } from '../../ui/tests/support/records.js';

const COUNT = Number(process.env.HISTORY_BENCH_COUNT ?? 500);
const moves = Array.from({ length: COUNT }, (_, i) =>
  action(i + 1, {
    sessionId: 'big',
    src: `/home/ada/Downloads/${'quarterly statement '.repeat(8)}${i}.pdf`,
    dst: `/home/ada/Documents/Finance/${categories[i % categories.length]}s/2026/${'quarterly statement '.repeat(8)}${i}.pdf`,
    category: categories[i % categories.length],
    reasons: ['Looks like a statement', 'From Harbor Trust'],
  }),
);

const env = pageBenchSetUp();

describe('history', () => {
  bench(
    `open a batch of ${COUNT} moves`,
    async () => {
      const { mock, browser } = env;
      mock.reset();
      mock.answers.list_sessions = [session('big', { kind: 'auto', label: 'Organized automatically', actionCount: COUNT })];
      mock.answers.session_actions = () => moves;
      const page = await openPage(browser);
      await page.goto(mock.url);
      await nav(page, 'History & undo').click();
      await page.locator('[data-session-id="big"] .session-toggle').waitFor();
      // Timed inside the page, from the click to a painted frame that shows the first rows.
      const took = await page.evaluate(async () => {
        const drawn = () => document.querySelector('.session-actions .activity-row .name');
        const frame = () => new Promise((done) => requestAnimationFrame(done));
        const started = performance.now();
        document.querySelector('[data-session-id="big"] .session-toggle').click();
        while (!drawn()) await frame();
        await frame();
        return performance.now() - started;
      });
      console.log(`click to drawn batch: ${Math.round(took)} ms`);
      await page.context().close();
    },
    { iterations: 3, warmupIterations: 1, time: 0 },
  );
});
