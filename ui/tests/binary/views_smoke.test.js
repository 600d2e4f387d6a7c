// Every view of the main window opened on the real program, with a document, an invoice and a
// dated bill in its index: none may fall into the page's problem screen or log an error, which
// is how an answer of another shape than the page expects shows itself.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { VIEWS } from '../../src/frame/views.js';
import { nav } from '../support/mockFixture.js';
import { useProgramPage, writeTwoInvoices } from '../support/programPage.js';

const program = useProgramPage((home) => {
  mkdirSync(join(home, 'Downloads'));
  writeTwoInvoices(join(home, 'Downloads'));
});

describe('every view on the real program', () => {
  it('opens without the problem screen or a logged error', async () => {
    const { page, sandbox, invoke } = program;
    const errors = [];
    // The browser's own favicon request is not the page's.
    page.on('console', (message) => {
      if (message.type() === 'error' && !message.location().url.endsWith('/favicon.ico')) errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push(String(error)));
    expect((await invoke('accept_terms', { shareUsage: false })).ok).toBe(true);
    expect((await invoke('complete_onboarding', { watched: [join(sandbox.home, 'Downloads')], mode: 'review' })).ok).toBe(true);
    expect((await invoke('scan', { apply: false })).ok).toBe(true);
    await page.reload();
    for (const view of VIEWS) {
      await nav(page, view.label).click();
      await page.settled(); // the view has its answers
      expect(await page.getByText('This page ran into a problem').count(), view.label).toBe(0);
    }
    expect(errors).toEqual([]);
  });
});
