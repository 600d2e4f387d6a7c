import { describe, expect, it } from 'vitest';
import { alsoSentText, buildReport, canSend, openedReport, reportTitle } from './reportRules.js';
import { DISMISS_MS, offerAllowed } from './updateOffer.js';

describe('report dialog rules', () => {
  it('opens a crash with the log on', () => {
    const opened = openedReport({ error: 'trace', crash: true });
    expect(opened).toEqual({ kind: 'problem', error: { text: 'trace', title: undefined, crash: true }, includeLog: true });
    expect(reportTitle(opened.kind, opened.error)).toBe('Quorvel closed unexpectedly');
    expect(openedReport({}).includeLog).toBe(false);
  });

  const facts = "Quorvel 1.2.1, your system version and type, the processor type and this copy's random install number";
  it.each([
    [{ kind: 'problem', error: null, includeLog: false }, `Also sent: ${facts}. Nothing else.`],
    [{ kind: 'problem', error: null, includeLog: true }, `Also sent: ${facts.replace(' and this', ', this')} and the recent activity log. Nothing else.`],
    [{ kind: 'problem', error: { text: 'x' }, includeLog: true }, 'the error shown above and the recent activity log. Nothing else.'],
    // feedback carries neither the log nor an error, whatever the switch was left at
    [{ kind: 'feedback', error: null, includeLog: true }, `Also sent: ${facts}. Nothing else.`],
  ])('says what else is sent with %o', (state, text) => expect(alsoSentText({ version: '1.2.1', ...state })).toContain(text));

  it.each([
    [{ kind: 'feedback', mood: 'love', message: '', error: null }, true],
    [{ kind: 'feedback', mood: null, message: '  ', error: null }, false],
    [{ kind: 'problem', mood: null, message: '', error: null }, false],
    [{ kind: 'problem', mood: null, message: '', error: { text: 'x' } }, true],
    [{ kind: 'problem', mood: null, message: ' hi ', error: null }, true],
  ])('can send %o: %s', (state, allowed) => expect(canSend(state)).toBe(allowed));

  it('builds the report in its key order', () => {
    expect(buildReport({ kind: 'feedback', message: ' nice ', email: '', includeLog: true, mood: 'ok', error: null })).toEqual({
      kind: 'feedback',
      message: 'nice',
      email: '',
      includeLog: false,
      mood: 'ok',
    });
    const problem = buildReport({
      kind: 'problem',
      message: '',
      email: 'a@b.c',
      includeLog: true,
      mood: 'ok',
      error: { text: 'stack', title: 'Failed', crash: false },
    });
    expect(Object.keys(problem)).toEqual(['kind', 'message', 'email', 'includeLog', 'details']);
    expect(problem.details).toBe('Failed\nstack');
    expect(buildReport({ kind: 'problem', message: 'x', email: '', includeLog: false, error: null }).details).toBe('');
    expect(buildReport({ kind: 'problem', message: '', email: '', includeLog: true, error: { text: 't', crash: true } }).kind).toBe('crash');
  });
});

describe('update offer', () => {
  const now = 1_800_000_000_000;
  it.each([
    ['nothing dismissed', null, true],
    ['same version 23 hours ago', JSON.stringify({ version: '1.3.0', at: now - 23 * 3600_000 }), false],
    ['same version a day ago', JSON.stringify({ version: '1.3.0', at: now - DISMISS_MS }), true],
    ['another version', JSON.stringify({ version: '1.2.9', at: now }), true],
    ['unreadable', '{', true],
  ])('%s', (_, stored, allowed) => expect(offerAllowed({ version: '1.3.0' }, stored, now)).toBe(allowed));
});
