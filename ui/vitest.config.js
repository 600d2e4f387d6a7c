// Four runs: pure logic (unit), views in Chromium against the mock native server (mock), a few
// checks of the real program (binary), and the speed checks (bench, run by hand).
import { defineConfig } from 'vitest/config';

const shared = { esbuild: { jsx: 'automatic' } };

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
          testTimeout: 30000,
          hookTimeout: 30000,
          fileParallelism: false,
        },
      },
      {
        ...shared,
        test: {
          name: 'binary',
          include: ['tests/binary/**/*.test.js'],
          testTimeout: 45000,
          hookTimeout: 45000,
        },
      },
      {
        ...shared,
        test: { name: 'bench', dir: '..', include: [], benchmark: { include: ['bench/ui/**/*.bench.js'] }, testTimeout: 120000, hookTimeout: 60000 },
      },
    ],
  },
});
