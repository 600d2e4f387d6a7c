// Four runs: pure logic (unit), views in Chromium against the mock native server (mock), a few
// checks of the real program (binary), and the speed checks (bench, run by hand).
import { defineConfig } from 'vitest/config';

const shared = { esbuild: { jsx: 'automatic' } };
// The browser runs wait for the page as long as tests/support/browser.js does (PATIENCE): a busy
// machine can be twenty times slower than a quiet one. A test may wait so a few times over.
const patient = { expect: { poll: { timeout: 60000 } }, hookTimeout: 180000 };

export default defineConfig({
  ...shared,
  test: {
    projects: [
      { ...shared, test: { name: 'unit', include: ['src/**/*.test.{js,jsx}', 'tests/unit/**/*.test.js'], env: { TZ: 'Europe/Berlin' } } },
      {
        ...shared,
        test: {
          name: 'mock',
          include: ['tests/mock/**/*.test.js'],
          ...patient,
          testTimeout: 180000,
          fileParallelism: false,
        },
      },
      {
        ...shared,
        test: {
          name: 'binary',
          include: ['tests/binary/**/*.test.js'],
          ...patient,
          testTimeout: 300000,
        },
      },
      {
        ...shared,
        test: { name: 'bench', dir: '..', include: [], benchmark: { include: ['bench/ui/**/*.bench.js'] }, testTimeout: 120000, hookTimeout: 60000 },
      },
    ],
  },
});
