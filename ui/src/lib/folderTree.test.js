import { describe, expect, it } from 'vitest';
import { afterLeaves, beforeLeaves, buildTree, relLeaves } from './folderTree.js';

const names = (folder) => [...folder.folders.values()].map((f) => `${f.name} (${f.count})`);

describe('folder tree', () => {
  it('merges a chain of single folders into one row', () => {
    const root = buildTree([
      { dirs: ['a', 'b', 'c'], name: 'x.pdf' },
      { dirs: ['a', 'b', 'c'], name: 'y.pdf' },
    ]);
    expect(names(root)).toEqual(['a / b / c (2)']);
    expect(root.count).toBe(2);
  });

  it('keeps folders with files, and the first-seen order at the root', () => {
    const root = buildTree([
      { dirs: ['Work', 'Acme'], name: 'a.pdf' },
      { dirs: ['Bills'], name: 'b.pdf' },
      { dirs: ['Work'], name: 'c.pdf' },
      { dirs: [], name: 'loose.txt' },
    ]);
    expect(names(root)).toEqual(['Work (2)', 'Bills (1)']);
    expect(names(root.folders.get('Work'))).toEqual(['Acme (1)']);
    expect(root.files.map((f) => f.name)).toEqual(['loose.txt']);
  });

  it('makes leaves of proposals before and after', () => {
    const proposals = [
      { kind: 'organize', src: '/r/Downloads/inv.pdf', name: 'inv.pdf', destDir: '/r/Documents/Invoices', newName: 'Invoice Acme.pdf', category: 'Invoice' },
      { kind: 'duplicate', src: '/r/Downloads/a.zip', name: 'a.zip', destDir: '/r/Archive', newName: null, category: 'Duplicate' },
      { kind: 'cleanup', src: '/r/Downloads/b.pdf', name: 'b.pdf', destDir: '/r/Archive', newName: null, category: 'Older version' },
    ];
    expect(beforeLeaves(proposals, '/r')[0]).toEqual({ dirs: ['Downloads'], name: 'inv.pdf' });
    expect(afterLeaves(proposals, '/r')).toEqual([
      { dirs: ['Documents', 'Invoices'], name: 'Invoice Acme.pdf', was: 'inv.pdf' },
      { dirs: ['Archive'], name: 'a.zip', note: 'duplicate' },
      { dirs: ['Archive'], name: 'b.pdf', note: 'older version' },
    ]);
    expect(relLeaves([{ rel: 'a/b/c.txt' }, { rel: 'd.txt' }], (rel) => rel !== 'd.txt')).toEqual([{ dirs: ['a', 'b'], name: 'c.txt' }]);
  });
});
