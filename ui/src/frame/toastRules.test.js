import { describe, expect, it, vi } from 'vitest';
import { addToast, organizedToast, toastLifetime, unhandledToast, withReportAction } from './toastRules.js';

describe('toast rules', () => {
  it('keeps the last three and no two with the same text', () => {
    let shown = [];
    for (const text of ['a', 'b', 'c', 'd']) shown = addToast(shown, { text });
    expect(shown.map((t) => t.text)).toEqual(['b', 'c', 'd']);
    expect(addToast(shown, { text: 'c' })).toBe(shown);
  });

  it.each([
    ['with an action', { text: 'x', action: { label: 'Review', run() {} } }, 9000, 'Review'],
    ['an error gets Report', { text: 'x', error: true }, 9000, 'Report'],
    ['an error with report false', { text: 'x', error: true, report: false }, 4500, undefined],
    ['plain', { text: 'x' }, 4500, undefined],
  ])('%s', (_, toast, lifetime, label) => {
    const shown = withReportAction(toast, () => {});
    expect(toastLifetime(shown)).toBe(lifetime);
    expect(shown.action?.label).toBe(label);
  });

  it('Report opens the dialog with the detail, titled by the text', () => {
    const open = vi.fn();
    withReportAction({ text: 'Failed', error: true, detail: 'stack' }, open).action.run();
    withReportAction({ text: 'Failed', error: true }, open).action.run();
    expect(open.mock.calls).toEqual([[{ error: 'stack', title: 'Failed' }], [{ error: 'Failed' }]]);
  });

  it.each([
    [{ autoApplied: 1, review: 0 }, 'Organized 1 item.', undefined],
    [{ autoApplied: 0, review: 2 }, 'Organized 0 items · 2 waiting in Review.', 'Review'],
    [{ autoApplied: 3, review: 1 }, 'Organized 3 items · 1 waiting in Review.', 'Review'],
    [{ autoApplied: 0, review: 0 }, 'Those items already look tidy.', undefined],
  ])('organized %o', (summary, text, action) => {
    const toast = organizedToast(summary, () => {});
    expect(toast.text).toBe(text);
    expect(toast.action?.label).toBe(action);
  });

  it('unhandled failures', () => {
    expect(unhandledToast(new Error('ResizeObserver loop completed'))).toBeNull();
    expect(unhandledToast('')).toBeNull();
    expect(unhandledToast('plain')).toEqual({ text: 'Something went wrong: plain', error: true, detail: 'plain' });
    const error = new Error('boom');
    expect(unhandledToast(error).detail).toBe(`boom\n\n${error.stack}`);
  });
});
