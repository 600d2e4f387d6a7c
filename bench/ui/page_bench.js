// What the page benches share: one mock native side and one Chromium for the whole file, closed
// after it, and the categories their records cycle through.
import { useMockAndBrowser } from '../../ui/tests/support/mockFixture.js';

export const categories = ['Invoice', 'Receipt', 'Payslip', 'Photo', 'Statement', 'Contract'];

// The mock and the browser, filled in before the file's first bench runs.
export const pageBenchSetUp = () => useMockAndBrowser();
