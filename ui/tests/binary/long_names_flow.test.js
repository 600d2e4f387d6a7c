// A file whose name has 120 characters and no space, organised by the real program and shown in
// an 800x600 window: Home's "Recently moved" and Find's "Recently seen" cut it with "…" inside
// its row, show it whole on hover, and the main column never scrolls sideways.
import { mkdirSync, utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { expectNamesCut } from '../support/cutNames.js';
import { nav } from '../support/mockFixture.js';
import { NOT_YET, invoice, useProgramPage } from '../support/programPage.js';

const LONG = 'Jahresabrechnung_Stadtwerke_Nordhafen_Kundennummer_0012345678_Abrechnungszeitraum_2025-01-01_bis_2025-12-31_final_v2.txt';

const program = useProgramPage((home) => {
  mkdirSync(join(home, 'Downloads'));
  const file = join(home, 'Downloads', LONG);
  writeFileSync(file, invoice('Northwind Traders Ltd', 'INV-2024-0099'));
  const hourAgo = new Date(Date.now() - 3600_000);
  utimesSync(file, hourAgo, hourAgo);
});

async function need(ctx, command, args = {}) {
  const answer = await program.invoke(command, args);
  if (!answer.ok && NOT_YET.test(answer.body)) ctx.skip(answer.body);
  expect(answer.ok, `${command}: ${answer.body}`).toBe(true);
  return JSON.parse(answer.body);
}

describe('a 120-character name on the real program', () => {
  it('is cut inside its row on Home and in Find at 800x600', async (ctx) => {
    expect(LONG).toHaveLength(120);
    await need(ctx, 'accept_terms', { shareUsage: false });
    await need(ctx, 'complete_onboarding', { watched: [join(program.sandbox.home, 'Downloads')], mode: 'review' });
    const settings = await need(ctx, 'get_settings');
    await need(ctx, 'save_settings', { settings: { ...settings, renameFiles: false } });
    await need(ctx, 'scan', { apply: false });
    const proposals = await need(ctx, 'list_proposals', { group: 'all' });
    expect(proposals.map((p) => p.name)).toContain(LONG);
    await need(ctx, 'approve', { ids: proposals.map((p) => p.id), label: 'Long name' });
    expect((await need(ctx, 'get_status')).recent.map((a) => a.dst.split('/').pop())).toContain(LONG);

    const { page } = program;
    await page.setViewportSize({ width: 800, height: 600 });
    await page.reload();
    await page.getByRole('heading', { name: 'Recently moved' }).waitFor();
    await page.locator('.activity-row .name', { hasText: 'Jahresabrechnung' }).waitFor();
    await expectNamesCut(page, LONG, 1);

    await nav(page, 'Find files').click();
    await page.locator('.find-name', { hasText: 'Jahresabrechnung' }).waitFor();
    await expectNamesCut(page, LONG, 1);
    await page.assertNoProblems();
  });
});
