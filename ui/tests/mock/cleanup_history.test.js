// The Cleanup and History views against the mock native side.
import { describe, expect, it } from 'vitest';
import { scrollToEnd } from '../support/longList.js';
import { action, proposal, session } from '../support/records.js';
import { baseStatus } from '../support/mockNative.js';
import { nav, useMockPage } from '../support/mockFixture.js';

const f = useMockPage();
const duplicate = (id) => proposal(id, { kind: 'duplicate', category: 'Duplicate', name: `copy-${id}.pdf`, duplicateOf: '/home/ada/Documents/a.pdf' });
const stale = (id) => proposal(id, { kind: 'cleanup', category: 'Old installer', name: `setup-${id}.deb`, fileKind: 'installer' });

async function openCleanup({ allowTrash = true, archive = { path: '/home/ada/Documents/Quorvel Archive', files: 3, bytes: 3_000_000 } } = {}) {
  f.mock.answers.list_proposals = [duplicate(1), duplicate(2), stale(3)];
  f.mock.answers.archive_info = archive;
  f.mock.answers.get_settings = { theme: 'auto', allowTrash };
  f.mock.answers.get_status = baseStatus({ pendingCleanup: 3 });
  const page = await f.open();
  await nav(page, 'Cleanup').click();
  await page.getByRole('heading', { name: 'Cleanup' }).waitFor();
  return page;
}

describe('cleanup', () => {
  it('Keep in the Trash question moves nothing to the Trash', async () => {
    f.mock.shell.confirm_dialog = false;
    const page = await openCleanup();
    await page.getByRole('button', { name: 'Move to Trash…' }).click();
    await expect.poll(() => f.mock.shellCalls.filter((c) => c.operation === 'confirm_dialog').length).toBe(1);
    const asked = f.mock.shellCalls.find((c) => c.operation === 'confirm_dialog').args;
    expect(asked).toMatchObject({ kind: 'warning', title: 'Move archive to Trash', okLabel: 'Move to Trash', cancelLabel: 'Keep' });
    expect(asked.message).toMatch(/^Move 3 archived files \(2\.9 MB\) to the Trash\?\n\n/);
    await page.settled();
    expect(f.mock.callsOf('trash_archive')).toHaveLength(0);
  });

  it('without allowTrash there is no Trash button; an empty archive cannot be shown', async () => {
    const page = await openCleanup({ allowTrash: false, archive: { path: '/home/ada/Documents/Quorvel Archive', files: 0, bytes: 0 } });
    await page.getByText('Empty —', { exact: false }).waitFor();
    expect(await page.getByRole('button', { name: 'Move to Trash…' }).count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Show', exact: true }).isDisabled()).toBe(true);
  });

  it('changing the filter clears the selection; archiving counts what was done', async () => {
    f.mock.answers.approve = { sessionId: 'c1', done: 1, failed: [{ path: '/x', reason: 'busy' }] };
    const page = await openCleanup();
    await page.getByRole('checkbox', { name: 'Select copy-1.pdf' }).check();
    await page.getByRole('checkbox', { name: 'Select copy-2.pdf' }).check();
    await page.getByText('2 selected · 94 KB').waitFor();
    await page.getByRole('button', { name: 'Installers & zips 1' }).click();
    await page.getByText('Select files to set aside').waitFor();
    await page.getByRole('button', { name: 'All 3' }).click();
    await page.getByRole('checkbox', { name: 'Select all' }).check();
    await page.getByRole('button', { name: 'Archive 3' }).click();
    await page.getByText('Archived 1 file. Nothing was deleted.').waitFor();
    expect(f.mock.callsOf('approve')[0].args).toEqual({ ids: [1, 2, 3], label: 'Cleaned up 3 files' });
  });
});

async function openHistory(sessions) {
  f.mock.answers.list_sessions = sessions;
  const page = await f.open();
  await nav(page, 'History & undo').click();
  await page.getByRole('heading', { name: 'History' }).waitFor();
  return page;
}

describe('history', () => {
  it('offers Put everything back only while something can be put back', async () => {
    const page = await openHistory([session('a', { revertedCount: 2 }), session('t', { kind: 'trash' })]);
    await page.locator('[data-session-id="a"]').getByText('Undone').waitFor();
    expect(await page.getByRole('button', { name: 'Put everything back' }).count()).toBe(0);
    expect(await page.locator('[data-session-id="a"]').getByRole('button', { name: 'Organize again' }).count()).toBe(1);
    expect(await page.locator('[data-session-id="t"]').getByRole('button', { name: 'Organize again' }).count()).toBe(0);
  });

  it('puts a Trash batch back and lists approved batches only under Approved moves', async () => {
    f.mock.answers.undo_session = { restored: 1, failed: [] };
    const page = await openHistory([session('auto1', { kind: 'auto' }), session('img', { kind: 'image' }), session('t', { kind: 'trash', actionCount: 1 })]);
    await page.locator('[data-session-id="t"]').getByRole('button', { name: 'Put back' }).click();
    await page.getByText('Put back 1 item where it was.').waitFor();
    await page.getByRole('combobox').selectOption('manual');
    expect(await page.locator('[data-session-id]').evaluateAll((rows) => rows.map((r) => r.dataset.sessionId))).toEqual(['img']);
  });

  it('opening one batch closes the other and lists its moves', async () => {
    f.mock.answers.session_actions = ({ id }) => [action(`${id}-1`, { dst: `/home/ada/Documents/Invoices/${id}.pdf` })];
    const page = await openHistory([session('a'), session('b')]);
    await page.locator('[data-session-id="a"] .session-toggle').click();
    await page.getByText('a.pdf').waitFor();
    await page.locator('[data-session-id="b"] .session-toggle').click();
    await page.getByText('b.pdf').waitFor();
    expect(await page.getByText('a.pdf').count()).toBe(0);
    expect(await page.locator('[aria-expanded="true"]').count()).toBe(1);
  });

  it('a batch of hundreds of moves opens with a screenful and draws the rest as it is scrolled', async () => {
    const count = 300;
    f.mock.answers.session_actions = () => Array.from({ length: count }, (_, i) => action(`m${i}`));
    const page = await openHistory([session('big', { actionCount: count })]);
    await page.locator('[data-session-id="big"] .session-toggle').click();
    await page.getByText('file-m0.pdf').waitFor();
    expect(await page.locator('.session-actions .activity-row').count()).toBeLessThan(count);
    // Scrolling to the end draws every move, in order.
    await scrollToEnd(page.locator('.session-actions .activity-row'), count);
    expect(await page.locator('.session-actions .activity-row .name').last().textContent()).toBe(`file-m${count - 1}.pdf`);
  });
});
