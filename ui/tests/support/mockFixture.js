// One mock native side and one browser per test file; each test gets a fresh page and fresh
// answers, and fails when its page reported a script error or a policy violation.
import { afterAll, afterEach, beforeAll, beforeEach } from 'vitest';
import { launchBrowser, openPage, PATIENCE } from './browser.js';
import { startMockNative } from './mockNative.js';

// The mock native side and the browser of a whole file, set in `fixture` before its first test
// (or bench) and closed after its last.
export function useMockAndBrowser(fixture = {}) {
  fixture.mock = null;
  fixture.browser = null;
  beforeAll(async () => {
    fixture.mock = await startMockNative();
    fixture.browser = await launchBrowser();
  });
  afterAll(async () => {
    await fixture.browser?.close();
    await fixture.mock?.close();
  });
  return fixture;
}

export function useMockPage() {
  const fixture = useMockAndBrowser({ pages: [] });
  beforeEach(() => fixture.mock.reset());
  afterEach(async () => {
    const pages = fixture.pages.splice(0);
    try {
      for (const page of pages) await page.assertNoProblems();
    } finally {
      for (const page of pages) await page.context().close();
    }
  });
  // Opens the page; `before(page)` runs before it loads (for instance to install the clock).
  fixture.open = async (options = {}, before = async () => {}) => {
    const page = await openPage(fixture.browser, options);
    fixture.pages.push(page);
    await before(page);
    await page.goto(fixture.mock.url + (options.path ?? '/'));
    return page;
  };
  // Resolves once the page's event stream is connected (events sent before would be lost).
  fixture.connected = async () => {
    const deadline = Date.now() + PATIENCE;
    while (fixture.mock.streamCount() === 0) {
      if (Date.now() > deadline) throw new Error('the page did not connect to /events');
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  };
  return fixture;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The sidebar's button of a view.
export const nav = (page, label) => page.getByRole('navigation', { name: 'Quorvel' }).getByRole('button', { name: label, exact: true });
