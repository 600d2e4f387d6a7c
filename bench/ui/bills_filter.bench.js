// What Bills & renewals works out on each keystroke for 5,000 dated documents: filtering,
// counting kinds, grouping by time and totalling each group (goal: under 16 ms, one frame).
import { bench, describe } from 'vitest';
import { billsListing } from '../../ui/src/views/bills/billsRules.js';

const KINDS = ['due', 'renewal', 'expiry', 'warranty'];
const docs = Array.from({ length: 5000 }, (_, i) => ({
  id: `d${i}`,
  kind: KINDS[i % 4],
  what: i % 3 === 0 ? 'Electricity bill' : i % 3 === 1 ? 'Car insurance' : 'Passport',
  name: `document-${i}.pdf`,
  amount: i % 2 === 0 ? `$${(i % 900) + 0.5}` : null,
  date: `2025-${String((i % 12) + 1).padStart(2, '0')}-14`,
  daysLeft: (i % 900) - 100,
  done: i % 11 === 0,
}));

describe('bills list', () => {
  bench('upcoming, all kinds, one search word over 5,000 documents', () => {
    billsListing(docs, { kind: 'all', which: 'upcoming', focus: null, search: 'bill' });
  });
  bench('older bills newest first over 5,000 documents', () => {
    billsListing(docs, { kind: 'due', which: 'older', focus: null, search: '2025' });
  });
});
