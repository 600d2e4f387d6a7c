// A file name of 120 characters without a space, in every view and the panel of an 800x600
// window: each element that shows it cuts it with "…" inside its row and card, its tooltip holds
// the whole name, and no view scrolls sideways. With QUORVEL_SCREENSHOTS set, Home and Find are
// also photographed, light and dark, for a person to look at.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'vitest';
import { baseStatus } from '../support/mockNative.js';
import { nav, useMockPage } from '../support/mockFixture.js';
import { expectNamesCut } from '../support/cutNames.js';
import { action, datedDocument, lifeAdmin, proposal, session } from '../support/records.js';

const f = useMockPage();
const shots = process.env.QUORVEL_SCREENSHOTS;

const LONG = 'Jahresabrechnung_Stadtwerke_Nordhafen_Kundennummer_0012345678_Abrechnungszeitraum_2025-01-01_bis_2025-12-31_final_v2.pdf';
const RENAMED = `2025-12-31_${LONG}`.slice(0, 116) + '.pdf';
if (LONG.length !== 120 || RENAMED.length !== 120 || /\s/.test(LONG)) throw new Error('the long names must be 120 characters without a space');
const FOLDER = '/home/ada/Documents/Finance/Stadtwerke';
const now = Math.floor(Date.now() / 1000);
const WINDOW = { width: 800, height: 600 };
const PANEL = { width: 380, height: 640 };

const longDate = datedDocument('power', 3, { path: `${FOLDER}/${LONG}`, name: LONG, what: 'Electricity bill', amount: '€84.20', party: 'Stadtwerke', reference: 'INV-2291' });
const longAction = action(5, { src: `/home/ada/Downloads/${LONG}`, dst: `${FOLDER}/${LONG}`, category: 'Bill' });
const longWaiting = { path: `/home/ada/Downloads/${LONG}`, name: LONG, kind: 'duplicate', reason: '', other: `${FOLDER}/${LONG}`, until: null };
const longHit = { path: `${FOLDER}/${LONG}`, name: LONG, category: 'Bill', kind: 'pdf', vendor: 'Stadtwerke', project: null, size: 48_000, modified: now - 86400, snippet: 'Total due: EUR 84.20', exists: true };
const longProposal = proposal(1, { name: LONG, src: `/home/ada/Downloads/${LONG}`, newName: RENAMED, destDir: FOLDER, category: 'Bill', confidence: 82 });
const ROOT = '/home/ada/.local/share/com.quorvel.app/demo-sandbox';

function homeAnswers(a) {
  a.get_status = baseStatus({ watched: [{ path: '/home/ada/Downloads', name: 'Downloads', looseFiles: 1, exists: true }], recent: [longAction], lastScan: now - 60 });
  Object.assign(a, {
    week_summary: null,
    life_admin: lifeAdmin([longDate]),
    waiting: [longWaiting],
    list_sessions: [],
    patterns: [{ key: 'bill|stadtwerke', dest: FOLDER, approvals: 3, examples: [LONG, 'Abrechnung_2024.pdf'] }],
    company_suggestions: [{ name: 'Stadtwerke Nordhafen', files: 3, examples: [LONG], kind: 'company', existing: null }],
    notification_permission: 'granted',
  });
}

// Each view: what the mock answers, how to reach it (checking on the way what it passes) and how
// many elements show the name once it is there.
const VIEWS = [
  {
    name: 'home',
    holders: 5,
    answers: homeAnswers,
    async show(page) {
      await page.getByRole('heading', { name: 'A place for every file.' }).waitFor();
      await page.getByText('You usually move').waitFor();
    },
  },
  {
    name: 'review',
    holders: 1,
    answers(a) {
      Object.assign(a, { list_proposals: [longProposal], approval_counts: {} });
    },
    async show(page) {
      await nav(page, 'Review').click();
      await page.locator('.proposal .name').waitFor();
    },
  },
  {
    name: 'review-tree',
    holders: 2,
    answers(a) {
      Object.assign(a, { list_proposals: [longProposal], approval_counts: {} });
    },
    async show(page) {
      await nav(page, 'Review').click();
      await page.getByRole('button', { name: 'Before & after' }).click();
      await page.locator('.before-after .tree-file').first().waitFor();
    },
  },
  {
    name: 'cleanup',
    holders: 1,
    answers(a) {
      Object.assign(a, {
        list_proposals: [proposal(11, { kind: 'duplicate', category: 'Duplicate', name: LONG, src: `/home/ada/Downloads/${LONG}`, duplicateOf: `${FOLDER}/${LONG}` })],
        archive_info: { path: '/home/ada/Documents/Quorvel Archive', files: 0, bytes: 0 },
        get_settings: { theme: 'auto', allowTrash: false },
      });
    },
    async show(page) {
      await nav(page, 'Cleanup').click();
      await page.locator('.proposal .name').waitFor();
    },
  },
  {
    name: 'history',
    holders: 1,
    answers(a) {
      Object.assign(a, { list_sessions: [session('s1', { actionCount: 1 })], session_actions: [longAction] });
    },
    async show(page) {
      await nav(page, 'History & undo').click();
      await page.locator('[data-session-id="s1"] .session-toggle').click();
      await page.locator('.session-actions .name').waitFor();
    },
  },
  {
    name: 'find',
    holders: 1,
    answers(a) {
      Object.assign(a, { calendar_events: [], search_files: { interpreted: [], hits: [longHit] } });
    },
    async show(page) {
      await nav(page, 'Find files').click();
      await page.locator('.find-name').waitFor();
    },
  },
  {
    name: 'bills',
    holders: 1,
    answers(a) {
      Object.assign(a, { life_admin: lifeAdmin([longDate]), dated_documents: [longDate, datedDocument('paid', 10, { done: true, paidBy: LONG })] });
    },
    async show(page) {
      await nav(page, 'Bills & renewals').click();
      await page.locator('[data-date-id="power"]').waitFor();
      await expectNamesCut(page, LONG, 1);
      await page.getByRole('button', { name: 'Paid & done' }).click();
      await page.locator('[data-date-id="paid"]').waitFor();
    },
  },
  {
    name: 'taxes',
    holders: 1,
    answers(a) {
      Object.assign(a, {
        life_admin: lifeAdmin([], { years: [{ label: '2025 (Jan – Dec)', from: '2025-01-01', to: '2025-12-31' }] }),
        tax_preview: [{ path: `${FOLDER}/${LONG}`, name: LONG, group: 'Bills', date: '2025-06-12', vendor: 'Stadtwerke' }],
      });
    },
    async show(page) {
      await nav(page, 'Tax pack').click();
      await page.locator('.tax-row').waitFor();
    },
  },
  {
    name: 'people',
    holders: 2,
    answers(a) {
      Object.assign(a, {
        companies: [{ name: 'Stadtwerke', path: FOLDER, source: 'auto:company', exists: true, person: false, business: false, businessSet: null }],
        company_suggestions: [{ name: 'Nordhafen', files: 2, examples: [LONG], kind: 'company', auto: false, evidence: [], existing: null }],
        entity_details: {
          name: 'Stadtwerke', path: FOLDER, person: false, exists: true, total: 1, totalBytes: 48_000, groups: [['Bills', 1]],
          recent: [{ name: LONG, path: `${FOLDER}/${LONG}`, group: 'Bills', modified: now - 7200, size: 48_000 }],
          dates: [longDate], aliases: [],
        },
      });
    },
    async show(page) {
      await nav(page, 'People & companies').click();
      await page.getByText('Names that keep coming up').waitFor();
      await expectNamesCut(page, LONG, 1);
      await page.locator('.entry-card', { hasText: 'Stadtwerke' }).click();
      await page.locator('.entity-file .name').waitFor();
    },
  },
  {
    name: 'space',
    holders: 1,
    answers(a) {
      const big = { path: `/home/ada/Videos/${LONG}`, title: LONG, detail: '', group: 'files', safety: 'yours', kind: 'video', bytes: 4e9, items: 1, modified: now - 90 * 86400 };
      Object.assign(a, {
        storage_overview: {
          disk: { total: 500e9, free: 100e9 }, running: false, inTrash: { items: 0, bytes: 0 },
          report: { home: '/home/ada', homeBytes: 150e9, files: 1000, notMeasured: [], finishedAt: now - 600, seconds: 4, cancelled: false, findings: [], bigFiles: [big] },
        },
        storage_folder: { path: '/home/ada', bytes: 150e9, items: 1, crumbs: [{ name: 'Home', path: '/home/ada' }], entries: [], otherCount: 0, otherBytes: 0 },
      });
    },
    async show(page) {
      await nav(page, 'Disk space').click();
      await page.locator('.pick-row .name').waitFor();
    },
  },
  {
    name: 'demo',
    holders: 3,
    answers(a) {
      const sample = proposal(7, { name: LONG, src: `${ROOT}/Downloads/${LONG}`, destDir: `${ROOT}/Documents/Finance`, newName: RENAMED, reasons: ['Read inside the file'] });
      a.demo_reset = { root: ROOT, files: [{ rel: `Downloads/${LONG}`, size: 700 }], proposals: [sample], moved: 0 };
    },
    async show(page) {
      await nav(page, 'Try the demo').click();
      await page.locator('.demo-highlight').waitFor();
    },
  },
  {
    name: 'panel',
    holders: 1,
    options: { path: '/?panel', viewport: PANEL },
    answers(a) {
      homeAnswers(a);
      Object.assign(a, { panel_resize: null, panel_hide: null, search_files: { interpreted: [], hits: [longHit] } });
    },
    async show(page) {
      await page.getByText('Recently moved').waitFor();
      await expectNamesCut(page, LONG, 2);
      await page.getByRole('textbox', { name: 'Find a file' }).fill('Jahres');
      await page.getByRole('option').first().waitFor();
    },
  },
];

describe('a 120-character name without spaces', () => {
  for (const view of VIEWS) {
    it(`is cut inside its row in ${view.name}`, async () => {
      view.answers(f.mock.answers);
      const page = await f.open({ viewport: WINDOW, ...view.options });
      await view.show(page);
      await expectNamesCut(page, LONG, view.holders);
    });
  }
});

describe.runIf(shots)('screenshots with long names', () => {
  // Home from its top, then from the bills banner and from the last card down; Find as it opens.
  const photographed = { home: [null, '.due-banner', '.companies'], find: [null] };
  for (const view of VIEWS.filter((v) => v.name in photographed)) {
    for (const colorScheme of ['light', 'dark']) {
      it(`${view.name} ${colorScheme}`, async () => {
        mkdirSync(shots, { recursive: true });
        view.answers(f.mock.answers);
        const page = await f.open({ viewport: WINDOW, colorScheme });
        await view.show(page);
        for (const [i, from] of photographed[view.name].entries()) {
          if (from) await page.locator(from).evaluate((el) => el.scrollIntoView({ block: 'start' }));
          await page.screenshot({ path: join(shots, `long-names-${view.name}-${colorScheme}-${i + 1}.png`) });
        }
      });
    }
  }
});
