// Records as the native side answers them, for the views' tests.
export function proposal(id, overrides = {}) {
  const name = overrides.name ?? `invoice-${id}.pdf`;
  return {
    id,
    kind: 'organize',
    src: `/home/ada/Downloads/${name}`,
    name,
    destDir: '/home/ada/Documents/Invoices',
    newName: null,
    category: 'Invoice',
    fileKind: 'pdf',
    reasons: ['Looks like an invoice', 'From Acme'],
    confidence: 80,
    size: 48_000,
    prefKey: 'invoice|acme',
    duplicateOf: null,
    destExists: true,
    ...overrides,
  };
}

export function session(id, overrides = {}) {
  return {
    id,
    kind: 'review',
    label: `Batch ${id}`,
    startedAt: Math.floor(Date.now() / 1000) - 600,
    actionCount: 2,
    revertedCount: 0,
    bytes: 90_000,
    ...overrides,
  };
}

export function action(id, overrides = {}) {
  return {
    id,
    sessionId: 's1',
    proposalId: null,
    kind: 'move',
    src: `/home/ada/Downloads/file-${id}.pdf`,
    dst: `/home/ada/Documents/Invoices/file-${id}.pdf`,
    category: 'Invoice',
    at: Math.floor(Date.now() / 1000) - 300,
    revertedAt: null,
    reasons: ['Looks like an invoice'],
    confidence: 90,
    note: null,
    ...overrides,
  };
}

// A life_admin answer holding `dates`.
export const lifeAdmin = (dates = [], overrides = {}) => ({ years: [], readingLeft: 0, dates, ...overrides });

// A dated document as dated_documents and life_admin list it.
export const datedDocument = (id, daysLeft, overrides = {}) => ({
  id,
  path: `/home/ada/Documents/${id}.pdf`,
  name: `${id}.pdf`,
  kind: 'due',
  date: '2026-12-20',
  what: `Bill ${id}`,
  daysLeft,
  missing: false,
  amount: null,
  done: false,
  party: 'Acme',
  reference: '',
  paidBy: null,
  details: null,
  looksPaid: null,
  ...overrides,
});
