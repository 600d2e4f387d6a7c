// Building and compacting the folder tree of 10,000 leaves (goal: under 20 ms).
import { bench, describe } from 'vitest';
import { buildTree } from '../../ui/src/lib/folderTree.js';

const leaves = Array.from({ length: 10_000 }, (_, i) => ({
  dirs: ['Documents', `Area ${i % 7}`, `Project ${i % 97}`, ...(i % 3 === 0 ? ['Archive', `${2000 + (i % 25)}`] : [])],
  name: `file-${i}.pdf`,
}));

describe('folder tree', () => {
  bench('build and compact 10,000 leaves', () => {
    buildTree(leaves);
  });
});
