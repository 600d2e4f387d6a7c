import { describe, expect, it } from 'vitest';
import privacy from '../legal/privacy.md?raw';
import terms from '../legal/terms.md?raw';
import { effectiveDate, inlineRuns, legalBlocks } from './legalLines.js';

describe('legal document lines', () => {
  it('reads headings, paragraphs and lists', () => {
    const text = '# Title\nEffective 2026-10-17\n\n## Part\nOne line\n  joined line  \n- first\n- **second** item\nafter list\n### Sub';
    expect(legalBlocks(text)).toEqual([
      { type: 'heading', level: 1, text: 'Title' },
      { type: 'paragraph', text: 'Effective 2026-10-17' },
      { type: 'heading', level: 2, text: 'Part' },
      { type: 'paragraph', text: 'One line joined line' },
      { type: 'list', items: ['first', '**second** item'] },
      { type: 'paragraph', text: 'after list' },
      { type: 'heading', level: 3, text: 'Sub' },
    ]);
  });

  it.each([
    ['###Title', 'paragraph'], // no white space after the marks
    ['#### Title', 'paragraph'], // four marks
    ['-item', 'paragraph'],
  ])('%s is an ordinary line', (line, type) => expect(legalBlocks(line)[0].type).toBe(type));

  it('makes bold only between pairs of double asterisks', () => {
    expect(inlineRuns('a **b** c **d**')).toEqual([
      { text: 'a ', bold: false },
      { text: 'b', bold: true },
      { text: ' c ', bold: false },
      { text: 'd', bold: true },
    ]);
    expect(inlineRuns('a *b* c')).toEqual([{ text: 'a *b* c', bold: false }]);
    expect(inlineRuns('**a*b**')).toEqual([{ text: '**a*b**', bold: false }]);
  });

  it('keeps markup as text', () => {
    const [block] = legalBlocks('<img src=x onerror=alert(1)> **<b>x</b>**');
    expect(inlineRuns(block.text)).toEqual([
      { text: '<img src=x onerror=alert(1)> ', bold: false },
      { text: '<b>x</b>', bold: true },
    ]);
  });

  it('the documents carry their titles and the terms date', () => {
    expect(legalBlocks(privacy)[0]).toEqual({ type: 'heading', level: 1, text: 'Privacy Policy' });
    expect(legalBlocks(terms)[0]).toEqual({ type: 'heading', level: 1, text: 'Terms of Use' });
    expect(effectiveDate(privacy)).toBe('2026-10-17');
    expect(effectiveDate(terms)).toBe('2026-10-17');
  });
});
