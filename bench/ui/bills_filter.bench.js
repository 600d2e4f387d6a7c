// Filtering, counting and grouping 5,000 dated documents as on each keystroke in Bills &
// renewals (goal: under 16 ms, one frame).
import { bench, describe } from 'vitest';
import { amountTotal, filterDates, groupByTime, kindCounts } from '../../ui/src/views/bills/billsRules.js';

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
  bench('filter, count and group 5,000 documents for one keystroke', () => {
    const shown = filterDates(docs, { which: 'upcoming', search: 'bill' });
    kindCounts(shown);
    for (const group of groupByTime(shown.filter((d) => d.kind === 'due'))) amountTotal(group.docs);
  });
});
