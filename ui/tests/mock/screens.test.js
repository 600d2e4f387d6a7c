// Screenshots of the main screens, light and dark, for a person to look at. Written only when
// QUORVEL_SCREENSHOTS names a folder.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'vitest';
import { baseStatus } from '../support/mockNative.js';
import { nav, useMockPage } from '../support/mockFixture.js';
import { action, lifeAdmin, proposal, session } from '../support/records.js';

const folder = process.env.QUORVEL_SCREENSHOTS;
const f = useMockPage();

const now = Math.floor(Date.now() / 1000);
const proposals = [
  proposal(1, { name: 'Invoice 2026-031 Acme.pdf', confidence: 96, reasons: ['An invoice from Acme', 'You filed 6 like it here'] }),
  proposal(2, { name: 'scan0042.pdf', newName: 'Invoice Zentrova 2026-11.pdf', confidence: 68, destDir: '/home/ada/Documents/Invoices/Zentrova', destExists: false }),
  proposal(3, { name: 'payslip-november.pdf', category: 'Payslip', fileKind: 'pdf', destDir: '/home/ada/Documents/Work/Payslips', confidence: 88 }),
  proposal(4, { name: 'IMG_2041.jpg', category: 'Photo', fileKind: 'image', destDir: '/home/ada/Pictures/2026/November', confidence: 52 }),
];
const views = {
  list_proposals: ({ group }) =>
    group === 'cleanup'
      ? [
          proposal(11, { kind: 'duplicate', category: 'Duplicate', name: 'report (1).pdf', duplicateOf: '/home/ada/Documents/report.pdf', size: 2_400_000 }),
          proposal(12, { kind: 'cleanup', category: 'Old installer', name: 'vscode_1.80_amd64.deb', fileKind: 'installer', size: 98_000_000 }),
        ]
      : proposals,
  approval_counts: { 'invoice|acme': 4 },
  archive_info: { path: '/home/ada/Documents/Quorvel Archive', files: 12, bytes: 340_000_000 },
  list_sessions: [
    session('s1', { kind: 'auto', label: 'Organized 4 files from Downloads', startedAt: now - 3600 }),
    session('s2', { kind: 'review', label: 'Approved 2 invoices', startedAt: now - 86400, revertedCount: 1 }),
    session('s3', { kind: 'trash', label: 'Moved 3 items to the Trash', startedAt: now - 3 * 86400, actionCount: 3, revertedCount: 3 }),
  ],
  session_actions: [action(1, { dst: '/home/ada/Documents/Invoices/Invoice Acme.pdf' }), action(2, { revertedAt: now - 60 })],
  week_summary: { organized: 23, setAside: 4, setAsideBytes: 1_000_000, images: 0, top: [], datesSoon: 1 },
  life_admin: lifeAdmin([
    { id: 'd1', path: '/home/ada/Documents/Bills/power.pdf', name: 'power.pdf', kind: 'due', date: '2026-12-19', what: 'Electricity bill', daysLeft: 3, missing: false, amount: '€84.20', done: false, party: 'Stadtwerke', reference: 'INV-2291', paidBy: null, details: null },
    { id: 'd2', path: '/home/ada/Documents/ID/passport.pdf', name: 'passport.pdf', kind: 'expiry', date: '2027-04-02', what: 'Passport', daysLeft: 107, missing: false, amount: null, done: false, party: '', reference: '', paidBy: null, details: null },
  ]),
  waiting: [{ path: '/home/ada/Downloads/setup.deb', name: 'setup.deb', kind: 'installer', reason: '', other: null, until: now + 1200 }],
  patterns: [{ key: 'invoice|acme', dest: '/home/ada/Documents/Invoices/Acme', approvals: 4, examples: ['Invoice 2026-01.pdf', 'Invoice 2026-02.pdf'] }],
  company_suggestions: [],
};
const recent = [action(5, { dst: '/home/ada/Documents/Invoices/Invoice Acme 2026-10.pdf' }), action(6, { kind: 'move', category: 'Payslip', dst: '/home/ada/Documents/Work/Payslips/october.pdf', note: 'Renamed' })];

const screens = [
  {
    name: 'home',
    async show(page) {
      await page.getByRole('heading', { name: 'A place for every file.' }).waitFor();
      await page.getByText('You usually move').waitFor();
    },
  },
  {
    name: 'home-toast',
    before(mock) {
      mock.answers.scan = { autoApplied: 2, review: 1, duplicates: 0, cleanup: 0, sessionId: 's9' };
    },
    async show(page) {
      await page.getByRole('button', { name: 'Check for suggestions' }).click();
      await page.locator('.toast').waitFor();
      await page.waitForTimeout(300); // past its fade-in
    },
  },
  {
    name: 'home-lower',
    async show(page) {
      await page.getByText('You usually move').waitFor();
      await page.locator('main').evaluate((main) => main.scrollTo(0, main.scrollHeight));
    },
  },
  {
    name: 'review-list',
    async show(page) {
      await nav(page, 'Review').click();
      await page.locator('.proposal').first().waitFor();
    },
  },
  {
    name: 'review-tree',
    async show(page) {
      await nav(page, 'Review').click();
      await page.getByRole('button', { name: 'Before & after' }).click();
      await page.locator('.before-after').waitFor();
    },
  },
  {
    name: 'cleanup',
    async show(page) {
      await nav(page, 'Cleanup').click();
      await page.getByText('Quorvel Archive', { exact: true }).waitFor();
    },
  },
  {
    name: 'history',
    async show(page) {
      await nav(page, 'History & undo').click();
      await page.locator('[data-session-id="s2"] .session-toggle').click();
      await page.locator('.session-actions').waitFor();
    },
  },
  {
    name: 'report',
    async show(page) {
      await nav(page, 'Feedback').click();
      await page.getByRole('dialog', { name: 'Send feedback' }).waitFor();
    },
  },
  {
    name: 'terms',
    before(mock) {
      mock.answers.legal_status = { version: '2026-10-17', accepted: false, updated: false };
    },
    async show(page) {
      await page.getByRole('dialog', { name: 'Terms of Use and Privacy Policy' }).waitFor();
    },
  },
  {
    name: 'find',
    before(mock) {
      mock.answers.calendar_events = [];
      mock.answers.search_files = {
        interpreted: ['Invoices', 'last month'],
        hits: [
          { path: '/home/ada/Documents/Invoices/Acme/Invoice 2026-031 Acme.pdf', name: 'Invoice 2026-031 Acme.pdf', category: 'Invoice', kind: 'pdf', vendor: 'Acme', project: null, size: 48_000, modified: now - 86400 * 20, snippet: 'Total due: EUR 480.00', exists: true },
          { path: '/home/ada/Documents/Work/Payslips/october.pdf', name: 'october.pdf', category: 'Payslip', kind: 'pdf', vendor: null, project: 'Tamburn', size: 120_000, modified: now - 86400 * 40, snippet: null, exists: true },
        ],
      };
    },
    async show(page) {
      await nav(page, 'Find files').click();
      await page.getByText('october.pdf').waitFor();
    },
  },
  ...featureScreens(),
  ...onboardingScreens(),
  ...prefsScreens(),
  {
    name: 'panel',
    options: { path: '/?panel', viewport: { width: 380, height: 640 } },
    before(mock) {
      mock.answers.life_admin = lifeAdmin([{ ...views.life_admin.dates[0], daysLeft: -2 }, views.life_admin.dates[0]]);
      mock.answers.waiting = [...views.waiting, { path: '/home/ada/Downloads/report (2).pdf', name: 'report (2).pdf', kind: 'pdf', reason: 'duplicate', other: '/home/ada/Documents/report.pdf', until: null }];
    },
    async show(page) {
      await page.getByText('Recently moved').waitFor();
    },
  },
];

function featureScreens() {
  const GB = 1e9;
  const finding = (title, path, group, bytes, overrides = {}) => ({ path, title, detail: 'Made again when the app needs it.', group, safety: 'safe', kind: 'folder', bytes, items: 40, modified: null, ...overrides });
  const entry = (name, bytes, overrides = {}) => ({ name, path: `/home/ada/${name}`, bytes, items: 10, folder: true, open: true, note: null, kind: 'folder', ...overrides });
  const bill = (id, daysLeft, overrides) => ({ id, path: `/home/ada/Documents/${id}.pdf`, name: `${id}.pdf`, kind: 'due', date: '2026-12-20', daysLeft, missing: false, amount: null, done: false, party: '', reference: '', paidBy: null, details: null, ...overrides });
  const years = [
    { label: 'FY 2026-27 (Apr 2026 – Mar 2027)', from: '2026-04-01', to: '2027-03-31' },
    { label: 'FY 2025-26 (Apr 2025 – Mar 2026)', from: '2025-04-01', to: '2026-03-31' },
    { label: '2026 (Jan – Dec)', from: '2026-01-01', to: '2026-12-31' },
  ];
  const companies = [
    { name: 'Lakeview Bank', path: '/home/ada/Documents/Lakeview Bank', source: 'auto:bank', exists: true, person: false, business: false, businessSet: null },
    { name: 'Zentrova', path: '/home/ada/Documents/Clients/Zentrova', source: 'user', exists: false, person: false, business: false, businessSet: null },
    { name: 'Arvin Kestel', path: '/home/ada/Documents/People/Arvin Kestel', source: 'folder', exists: true, person: true, business: false, businessSet: null },
  ];
  const people = (mock) =>
    Object.assign(mock.answers, {
      companies,
      company_suggestions: [{ name: 'Mira Patel', files: 5, examples: ['cv.pdf', 'offer letter.pdf'], kind: 'person', auto: false, evidence: [], existing: null }],
      entity_details: {
        name: 'Lakeview Bank', path: '/home/ada/Documents/Lakeview Bank', person: false, exists: true, total: 14, totalBytes: 5_800_000,
        groups: [['Finance', 9], ['Documents', 5]],
        recent: [{ name: 'Statement 2026-11.pdf', path: '/home/ada/Documents/Lakeview Bank/Finance/Statement 2026-11.pdf', group: 'Finance', modified: now - 7200, size: 120_000 }],
        dates: [bill('card', 9, { what: 'Credit card bill', amount: '€312.40', party: 'Lakeview Bank' })],
        aliases: ['LB'],
      },
    });
  return [
    {
      name: 'storage',
      before(mock) {
        mock.answers.storage_overview = {
          disk: { total: 500 * GB, free: 100 * GB },
          running: false,
          inTrash: { items: 2, bytes: 1.2 * GB },
          report: {
            home: '/home/ada', homeBytes: 150 * GB, files: 182_034, notMeasured: ['SSH keys', 'Thunderbird mail'], finishedAt: now - 600, seconds: 41.2, cancelled: false,
            findings: [
              finding('Chromium cache', '/home/ada/.cache/chromium', 'caches', 1.8 * GB),
              finding('npm download cache', '/home/ada/.npm/_cacache', 'developer', 2.4 * GB),
              finding('old-shop', '/home/ada/code/old-shop/node_modules', 'projects', 0.6 * GB, { safety: 'reinstall', detail: 'npm install brings it back.', modified: now - 200 * 86400 }),
            ],
            bigFiles: [finding('holiday-2025.mkv', '/home/ada/Videos/holiday-2025.mkv', 'files', 4.1 * GB, { safety: 'yours', kind: 'video', modified: now - 90 * 86400 })],
          },
        };
        mock.answers.storage_folder = {
          path: '/home/ada', bytes: 150 * GB, items: 9, crumbs: [{ name: 'Home', path: '/home/ada' }],
          entries: [entry('Videos', 61 * GB), entry('code', 38 * GB), entry('.cache', 12 * GB), entry('Trash', 1.2 * GB, { path: '/home/ada/.local/share/Trash', note: 'trash', open: false }), entry('notes.txt', 0, { folder: false, open: false, kind: 'document' }), entry('.thunderbird', 0, { note: 'private', open: false })],
          otherCount: 12, otherBytes: 0.4 * GB,
        };
      },
      async show(page) {
        await nav(page, 'Disk space').click();
        await page.getByText('Where the space goes').waitFor();
      },
    },
    {
      name: 'storage-lower',
      before(mock) {
        featureScreens()[0].before(mock);
      },
      async show(page) {
        await nav(page, 'Disk space').click();
        await page.getByText('Where the space goes').waitFor();
        await page.locator('main').evaluate((main) => main.scrollTo(0, main.scrollHeight));
      },
    },
    {
      name: 'bills',
      before(mock) {
        mock.answers.life_admin = { dates: [], years, readingLeft: 12 };
        mock.answers.dated_documents = [
          bill('power', -4, { what: 'Electricity bill', amount: '€84.20', party: 'Stadtwerke', reference: 'INV-2291' }),
          bill('phone', 3, { what: 'Phone bill', amount: '€39.99', party: 'Telco' }),
          bill('water', 6, { what: 'Water bill', amount: '€21.10' }),
          bill('car', 24, { kind: 'renewal', what: 'Car insurance', party: 'Allsafe' }),
          bill('passport', 210, { kind: 'expiry', what: 'Passport', missing: true, details: 'Passport No. C01X00T47, valid until 14 Jul 2027' }),
          bill('laptop', 400, { kind: 'warranty', what: 'Warranty' }),
        ];
      },
      async show(page) {
        await nav(page, 'Bills & renewals').click();
        await page.locator('[data-date-id="laptop"]').waitFor();
      },
    },
    {
      name: 'taxes',
      before(mock) {
        mock.answers.life_admin = { dates: [], years, readingLeft: 0 };
        mock.answers.tax_preview = [
          { path: '/home/ada/Documents/Invoices/Acme 2025-031.pdf', name: 'Acme 2025-031.pdf', group: 'Invoices', date: '2025-06-12', vendor: 'Acme' },
          { path: '/home/ada/Documents/Invoices/Northwind 0042.pdf', name: 'Northwind 0042.pdf', group: 'Invoices', date: '2025-09-02', vendor: 'Northwind' },
          { path: '/home/ada/Documents/Receipts/train.pdf', name: 'train.pdf', group: 'Receipts', date: '2025-10-20', vendor: null },
          { path: '/home/ada/Documents/Work/Payslips/october.pdf', name: 'october.pdf', group: 'Salary slips', date: '2025-10-31', vendor: 'Tamburn' },
        ];
      },
      async show(page) {
        await nav(page, 'Tax pack').click();
        await page.getByText('october.pdf').waitFor();
        await page.locator('.tax-row', { hasText: 'train.pdf' }).getByRole('checkbox').uncheck();
      },
    },
    {
      name: 'people',
      before: people,
      async show(page) {
        await nav(page, 'People & companies').click();
        await page.getByText('Found by Quorvel · Bank').waitFor();
      },
    },
    {
      name: 'people-page',
      before: people,
      async show(page) {
        await nav(page, 'People & companies').click();
        await page.locator('.entry-card', { hasText: 'Lakeview Bank' }).click();
        await page.getByText('Statement 2026-11.pdf').waitFor();
      },
    },
  ];
}

function onboardingScreens() {
  const steps = [
    ['welcome', async () => {}],
    ['folders', async (page) => {
      await page.getByRole('checkbox', { name: /I agree/ }).check();
      await page.getByRole('button', { name: 'Choose folders' }).click();
    }],
    ['automation', async (page) => {
      await page.getByRole('button', { name: 'Continue' }).click();
      await page.getByText('Optional: how date folders are arranged').click();
    }],
    ['preview', async (page) => {
      await page.getByRole('button', { name: 'Preview changes' }).click();
      await page.getByText(/Nothing has changed yet/).waitFor();
    }],
    ['done', async (page) => {
      await page.getByRole('button', { name: /^Organize \d/ }).click();
      await page.getByText(/^Tidied/).waitFor();
    }],
  ];
  return steps.map(([name], i) => ({
    name: `onboarding-${name}`,
    before(mock) {
      mock.answers.get_status = baseStatus({ onboarded: false });
      mock.answers.suggested_folders = [
        { path: '/home/ada/Downloads', name: 'Downloads', recommended: true },
        { path: '/home/ada/Desktop', name: 'Desktop', recommended: true },
        { path: '/home/ada/Documents', name: 'Documents', recommended: false },
      ];
      mock.answers.accept_terms = null;
      mock.answers.save_settings = ({ settings }) => settings;
      mock.answers.scan = { scanned: 48, proposals: 6, autoApplied: 0, review: 6, untouched: 42, duplicates: 2, cleanup: 2, reclaimableBytes: 100_400_000, sessionId: null, byCategory: [{ category: 'Invoice', count: 3 }, { category: 'Payslip', count: 1 }, { category: 'Photo', count: 1 }, { category: 'Duplicate', count: 2 }] };
      mock.answers.complete_onboarding = null;
      mock.answers.set_autostart = true;
      mock.answers.approve = { sessionId: 'first', done: 3, failed: [] };
      // Long names must be cut inside the before-and-after card, never widen it.
      mock.answers.list_proposals = [
        ...proposals,
        proposal(5, { name: 'Quarterly statement for the household savings account 2026-Q3 (final, signed).pdf', destDir: '/home/ada/Documents/Finance/Lakeview Savings and Loan Association of the Northern Counties', confidence: 92 }),
      ];
    },
    async show(page) {
      for (const [, step] of steps.slice(0, i + 1)) await step(page);
    },
  }));
}

function prefsScreens() {
  const tabs = ['General', 'Organizing', 'Smart features', 'Cleanup', 'Rules & limits', 'Notifications', 'Updates & help'];
  return tabs.map((label) => ({
    name: `prefs-${label.split(' ')[0].toLowerCase()}`,
    before(mock) {
      Object.assign(mock.answers, {
        rules: [{ id: 1, text: 'Anything about Tamburn goes in my Tamburn folder', keyword: 'Tamburn', dest: '/home/ada/Documents/Tamburn' }],
        preferences: [{ id: 4, key: 'invoice|acme', dest: '/home/ada/Documents/Invoices/Acme', hits: 2, confirmed: true, updatedAt: Math.floor(Date.now() / 1000) - 7200 }],
        never_list: ['installer'],
        habits: [{ key: 'screenshot', approvals: 3 }],
        get_autostart: true,
        capabilities: { ocr: true, finderMenu: true },
        notification_permission: 'granted',
        ai_status: { available: false, reason: 'No local model is installed', engine: null },
        app_info: { version: '1.2.1', statsEnabled: true },
      });
    },
    async show(page) {
      await nav(page, 'Preferences').click();
      await page.getByRole('tab', { name: new RegExp(label.replace('&', '\\&')) }).click();
    },
    settings: { watched: ['/home/ada/Downloads', '/home/ada/Desktop'], mode: 'balanced', autoThreshold: 75, reviewThreshold: 50, dateLayout: 'smart', renameFiles: true, organizeFolders: true, stabilitySecs: 20, folderQuietDays: 7, staleDays: 60, archiveDir: '/home/ada/Documents/Quorvel Archive', excludedExts: ['psd', 'key'], neverTouch: ['draft-*'], protectedPaths: ['/home/ada/Documents/Taxes'], notifyMoves: true, remindDates: true, shareUsage: true },
  }));
}

describe.skipIf(!folder)('screenshots', () => {
  it.each(screens.flatMap((s) => ['light', 'dark'].map((theme) => [s.name, theme, s])))('%s %s', async (name, theme, screen) => {
    mkdirSync(folder, { recursive: true });
    f.mock.answers.get_status = baseStatus({
      mode: 'review',
      pendingReview: 4,
      pendingCleanup: 2,
      datesSoon: 1,
      watched: [
        { path: '/home/ada/Downloads', name: 'Downloads', looseFiles: 3, exists: true },
        { path: '/home/ada/Desktop', name: 'Desktop', looseFiles: 0, exists: true },
      ],
      lastScan: Math.floor(Date.now() / 1000) - 900,
      recent,
      reclaimableBytes: 100_400_000,
    });
    Object.assign(f.mock.answers, views);
    f.mock.answers.get_settings = { theme, allowTrash: true, ...screen.settings };
    f.mock.shell.home_dir = '/home/ada';
    screen.before?.(f.mock);
    const page = await f.open({ colorScheme: theme, storage: { 'quorvel.theme': theme }, ...screen.options });
    await screen.show(page);
    await page.screenshot({ path: join(folder, `${name}-${theme}.png`) });
  });
});
