import { afterEach, describe, expect, it } from 'vitest';
import { setHomeFolder } from '../../lib/format.js';
import { dateSentence, dateTone, dateUrgency, doneWord } from './dates.js';
import { approveToast, reorganizeToast, scanToastText, undoAllToast, undoSessionToast } from './outcomes.js';
import { patternLabel, shortDestination } from './patterns.js';
import { waitingReason, whenPhrase } from './waiting.js';

afterEach(() => setHomeFolder(null));

const doc = (kind, daysLeft, what = 'Electricity bill', extra = {}) => ({ kind, daysLeft, what, done: false, ...extra });

describe('dated documents', () => {
  it.each([
    [doc('due', -1), 'Electricity bill was due yesterday'],
    [doc('due', 0), 'Electricity bill is due today'],
    [doc('due', 1), 'Electricity bill is due tomorrow'],
    [doc('due', -3), 'Electricity bill was due 3 days ago'],
    [doc('renewal', 59, 'Car insurance'), 'Car insurance renews in 59 days'],
    [doc('renewal', 60, 'Car insurance'), 'Car insurance renews in 2 months'],
    [doc('expiry', 729, 'Passport'), 'Passport expires in 24 months'],
    [doc('expiry', 730, 'Passport'), 'Passport expires in 2 years'],
    [doc('expiry', -3, 'Passport'), 'Passport expired 3 days ago'],
    [doc('warranty', 10, 'Warranty'), 'Warranty ends in 10 days'],
    [doc('warranty', -400, 'Laptop'), 'Laptop warranty ended 13 months ago'],
  ])('%o reads %s', (d, sentence) => expect(dateSentence(d)).toBe(sentence));

  it.each([
    [doc('due', -3), 'overdue', 'past'],
    [doc('expiry', -3), '', 'past'], // an expiry is never overdue
    [doc('renewal', -61), '', 'past'],
    [doc('renewal', -60), 'overdue', 'past'],
    [doc('due', 7), 'due-soon', 'soon'],
    [doc('due', 8), '', 'soon'],
    [doc('due', 31), '', 'later'],
    [doc('due', 3, 'x', { done: true }), '', 'soon'],
  ])('%o: urgency %s, tone %s', (d, urgency, tone) => {
    expect(dateUrgency(d)).toBe(urgency);
    expect(dateTone(d)).toBe(tone);
  });

  it('done words', () => {
    expect(doneWord(doc('due', 1, 'Payment from Acme'))).toBe('Received');
    expect(doneWord(doc('due', 1))).toBe('Paid');
    expect(doneWord(doc('renewal', 1))).toBe('Done');
  });
});

describe('waiting reasons', () => {
  // Berlin, Sunday 2026-03-29 10:00 local, the day clocks went forward.
  const now = Date.UTC(2026, 2, 29, 8, 0, 0);
  const at = (seconds) => now / 1000 + seconds;
  it.each([
    [{ kind: 'installer', until: at(30) }, 'An installer — left so you can install it · filed in a moment'],
    [{ kind: 'installer', until: at(20 * 60) }, 'An installer — left so you can install it · filed in 20 min'],
    [{ kind: 'installer', until: at(90 * 60) }, 'An installer — left so you can install it · filed at 11:30 AM'],
    [{ kind: 'installer', until: at(24 * 3600) }, 'An installer — left so you can install it · filed tomorrow at 10:00 AM'],
    [{ kind: 'installer', until: at(3 * 24 * 3600) }, 'An installer — left so you can install it · filed on Apr 1'],
    [{ kind: 'installer', until: null }, 'An installer — left so you can install it'],
    [{ kind: 'duplicate', other: '/home/ada/Documents/Invoices/2024/scan.pdf' }, 'You already have it in Invoices › 2024'],
    [{ kind: 'duplicate', other: null, until: at(30) }, 'You already have it in another folder · this copy goes to the Archive in a moment'],
    [{ kind: 'failed', reason: 'The disk is full.' }, "Couldn't move it: The disk is full. Quorvel tries again with the next check"],
    [{ kind: 'never', reason: 'You asked Quorvel never to move these' }, 'You asked Quorvel never to move these'],
  ])('%o', (entry, text) => expect(waitingReason(entry, now)).toBe(text));

  it('whenPhrase counts days between local midnights', () => {
    // 23:30 on the 28th to 00:30 on the 29th (across the clock change) is tomorrow
    const late = Date.UTC(2026, 2, 28, 22, 30);
    expect(whenPhrase(late / 1000 + 3600, late)).toBe('tomorrow at 12:30 AM');
  });
});

describe('patterns', () => {
  it.each([
    ['invoice|acme', 'Acme Invoices'],
    ['receipts', 'Receipts'],
    ['bank statement|x', 'X Bank Statements'],
  ])('%s is labelled %s', (key, label) => expect(patternLabel(key)).toBe(label));
  it('shortens the destination under the common folders', () => {
    setHomeFolder('/home/ada');
    expect(shortDestination('/home/ada/Documents/Invoices/Acme')).toBe('Invoices/Acme');
    expect(shortDestination('/home/ada/Work/Acme')).toBe('~/Work/Acme');
    expect(shortDestination('/home/ada/Videos/Screen Recordings')).toBe('Screen Recordings');
  });
});

describe('outcome toasts', () => {
  const fail = (n) => Array.from({ length: n }, () => ({ path: '/x', reason: 'The file is open elsewhere' }));
  it.each([
    [{ done: 2, failed: fail(1) }, 'Moved 2 files. 1 skipped: The file is open elsewhere', false],
    [{ done: 0, failed: fail(3) }, 'Moved 0 files. 3 skipped: The file is open elsewhere', true],
    [{ done: 1, failed: [] }, 'Moved 1 file.', false],
  ])('approve %o', (outcome, text, error) => expect(approveToast(outcome)).toEqual({ text, error }));

  it('undo and organize again', () => {
    expect(undoSessionToast({ restored: 1, failed: [] }, true).text).toBe('Put back 1 item where it was.');
    expect(undoSessionToast({ restored: 2, failed: [] }, true).text).toBe('Put back 2 items where they were.');
    expect(undoSessionToast({ restored: 0, failed: fail(1) }, false)).toEqual({
      text: "Restored 0; 1 couldn't be restored (The file is open elsewhere).",
      error: true,
    });
    expect(undoAllToast({ restored: 3, failed: fail(1) }).text).toBe(
      "Restored 3 files — they're waiting in Review. 1 couldn't be restored (The file is open elsewhere).",
    );
    expect(reorganizeToast({ done: 0, failed: [] })).toEqual({ text: 'Those files are no longer where undo put them.', error: true });
    expect(reorganizeToast({ done: 2, failed: fail(1) }).text).toBe('Organized 2 files again. 1 skipped: The file is open elsewhere');
  });

  it.each([
    [{ autoApplied: 0, review: 0, duplicates: 1, cleanup: 0 }, 'Done — 1 cleanup idea.'],
    [{ autoApplied: 0, review: 3, duplicates: 0, cleanup: 0 }, 'Done — 3 to review.'],
    [{ autoApplied: 1, review: 2, duplicates: 1, cleanup: 1 }, 'Done — organized 1 file, 2 to review, 2 cleanup ideas.'],
    [{ autoApplied: 0, review: 0, duplicates: 0, cleanup: 0 }, "You're all caught up — nothing new to organize."],
  ])('scan %o', (summary, text) => expect(scanToastText(summary)).toBe(text));
});
