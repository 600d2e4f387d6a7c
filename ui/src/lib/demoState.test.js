import { describe, expect, it } from 'vitest';
import { highlightScore, highlights, messyFiles } from './demoState.js';

const proposal = (name, extra = {}) => ({ id: name, kind: 'organize', name, newName: null, category: 'Document', reasons: [], ...extra });

describe('highlightScore', () => {
  it.each([
    [{ reasons: ['Marked as a screenshot inside the file'] }, 5],
    [{ reasons: ['Taken with Canon EOS R6'] }, 5],
    [{ reasons: ['Contents are really a PDF (it is named .jpg)'], newName: 'photo.pdf' }, 5],
    [{ newName: '2026-09-02_Zentrova_Invoice.pdf' }, 4],
    [{ kind: 'cleanup', reasons: ['All 3 files from the zip are already in “project-assets”'] }, 3],
    [{ category: 'Older version' }, 3],
    [{ reasons: ['Older version of “Q3 Budget final.xlsx”'] }, 3],
    [{ kind: 'duplicate', reasons: ['Exact copy of “report.xlsx”'] }, 2],
    [{ reasons: ['About your project “Tamburn” (in its name)'] }, 2],
    // the reasons are joined with a blank before matching
    [{ reasons: ['Taken', 'with'] }, 5],
    [{ reasons: ['taken with'] }, 0],
    [{ reasons: ['Spreadsheet file (.xlsx)'] }, 0],
  ])('%j scores %i', (extra, score) => {
    expect(highlightScore(proposal('f', extra))).toBe(score);
  });
});

describe('highlights', () => {
  it('keeps eight of ten renaming proposals in list order', () => {
    const ten = Array.from({ length: 10 }, (_, i) => proposal(`f${i}`, { newName: `n${i}` }));
    expect(highlights(ten).map((p) => p.id)).toEqual(['f0', 'f1', 'f2', 'f3', 'f4', 'f5', 'f6', 'f7']);
  });

  it('orders by score and drops what scores nothing', () => {
    const list = [
      proposal('plain'),
      proposal('dup', { kind: 'duplicate' }),
      proposal('renamed', { newName: 'x' }),
      proposal('shot', { reasons: ['Screenshot tag inside the file confirms it'] }),
      proposal('renamed2', { newName: 'y' }),
    ];
    expect(highlights(list).map((p) => p.id)).toEqual(['shot', 'renamed', 'renamed2', 'dup']);
  });
});

describe('messyFiles', () => {
  it('counts only what lies in Downloads or Desktop', () => {
    const files = [{ rel: 'Desktop/a.md' }, { rel: 'Documents/b.pdf' }, { rel: 'Downloads/c.zip' }, { rel: 'DownloadsX/d' }, { rel: 'Work/Downloads/e' }];
    expect(messyFiles(files).map((f) => f.rel)).toEqual(['Desktop/a.md', 'Downloads/c.zip']);
  });
});
