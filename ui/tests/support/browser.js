// Debian's Chromium driven by playwright-core for the page's tests: headless, en-US, a fixed
// time zone, no network of its own. Every page fails its test on a script error or a policy
// violation unless the test says it expects one. Never downloads a browser.
import { chromium } from 'playwright-core';

const CHROMIUM = process.env.QUORVEL_CHROMIUM ?? '/usr/bin/chromium';
export const TIME_ZONE = 'Europe/Berlin';

const FLAGS = [
  '--headless=new',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-dev-shm-usage',
  // CI runs as root, where Chromium's sandbox cannot start.
  ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
];

export function launchBrowser() {
  return chromium.launch({ executablePath: CHROMIUM, args: FLAGS, timeout: 30000 });
}

// A new page with its own context. `problems` collects page errors and policy violations;
// expectProblems() hands them over and clears them, assertNoProblems() fails on any left.
export async function openPage(browser, { colorScheme = 'light', viewport = { width: 1120, height: 740 }, storage = {} } = {}) {
  const context = await browser.newContext({ locale: 'en-US', timezoneId: TIME_ZONE, colorScheme, viewport });
  context.setDefaultTimeout(10000);
  await context.addInitScript((entries) => {
    window.__violations = [];
    document.addEventListener('securitypolicyviolation', (e) =>
      window.__violations.push(`${e.violatedDirective} ${e.blockedURI || 'inline'}`),
    );
    try {
      if (!sessionStorage.getItem('__seeded')) {
        for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
        sessionStorage.setItem('__seeded', '1');
      }
    } catch {
      // storage unavailable: the page's defaults apply
    }
  }, storage);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' && /Content Security Policy/.test(message.text())) problems.push(`policy: ${message.text()}`);
  });
  page.problems = problems;
  page.expectProblems = async () => {
    const found = [...problems, ...(await page.evaluate(() => window.__violations.splice(0)))];
    problems.length = 0;
    return found;
  };
  page.assertNoProblems = async () => {
    const found = await page.expectProblems();
    if (found.length > 0) throw new Error(`the page reported problems:\n${found.join('\n')}`);
  };
  return page;
}
