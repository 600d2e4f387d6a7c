// What the page benches share: one mock native side and one Chromium for the whole file, closed
// after it, and the categories their records cycle through.
import { afterAll, beforeAll } from 'vitest';
import { launchBrowser } from '../../ui/tests/support/browser.js';
import { startMockNative } from '../../ui/tests/support/mockNative.js';

export const categories = ['Invoice', 'Receipt', 'Payslip', 'Photo', 'Statement', 'Contract'];

// The mock and the browser, filled in before the file's first bench runs.
export function pageBenchSetUp() {
  const env = { mock: undefined, browser: undefined };
  beforeAll(async () => {
    env.mock = await startMockNative();
    env.browser = await launchBrowser();
  });
  afterAll(async () => {
    await env.browser?.close();
    await env.mock?.close();
  });
  return env;
}
