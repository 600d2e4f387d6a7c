// The program's version is set once, in the CMake project (the native side answers it in app_info,
// pings, reports and update checks, and the page shows that answer); the page's package carries
// the same number so that a release never names two versions.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';

const read = (path) => readFileSync(new URL(path, import.meta.url), 'utf8');

describe('version', () => {
  it('the page package and the CMake project name the same version', () => {
    const cmake = /^project\(quorvel VERSION (\d+\.\d+\.\d+)\b/m.exec(read('../../../CMakeLists.txt'));
    expect(cmake, 'CMakeLists.txt sets no project version').not.toBeNull();
    expect(JSON.parse(read('../../package.json')).version).toBe(cmake[1]);
  });
});
