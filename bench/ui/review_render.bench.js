// Review drawing 2,000 proposals in Chromium against the mock native side, from the answer of
// list_proposals to the drawn first screenful of each group (goal: under 200 ms).
import { bench, describe } from 'vitest';
import { openPage } from '../../ui/tests/support/browser.js';
import { baseStatus } from '../../ui/tests/support/mockNative.js';
import { nav } from '../../ui/tests/support/mockFixture.js';
import { categories, pageBenchSetUp } from './page_bench.js';
import { proposal } from '../../ui/tests/support/records.js';

const COUNT = Number(process.env.REVIEW_BENCH_COUNT ?? 2000);
const proposals = Array.from({ length: COUNT }, (_, i) =>
  proposal(i + 1, { name: `document-${i}.pdf`, category: categories[i % categories.length], confidence: 50 + (i % 50) }),
);

const env = pageBenchSetUp();

describe('review', () => {
  bench(
    `draw ${COUNT} proposals`,
    async () => {
      const { mock, browser } = env;
      mock.reset();
      let answered = 0;
      mock.answers.get_status = baseStatus({ pendingReview: COUNT });
      mock.answers.approval_counts = {};
      mock.answers.list_proposals = () => {
        answered = Date.now();
        return proposals;
      };
      const page = await openPage(browser);
      await page.goto(mock.url);
      await nav(page, 'Review').click();
      // Drawn: the rows on screen with their contents.
      await page.locator('.proposal:not(.unseen) .name').first().waitFor({ timeout: 30000 });
      console.log(`answer to drawn list: ${Date.now() - answered} ms`);
      await page.context().close();
    },
    { iterations: 3, warmupIterations: 1, time: 0 },
  );
});
