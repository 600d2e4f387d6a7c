import { describe, expect, it } from 'vitest';
import { amountTotal, billsListing, filterDates, groupByTime, kindCounts, timeGroupOf } from './billsRules.js';

const doc = (id, overrides = {}) => ({ id, kind: 'due', what: 'Electricity bill', name: `bill-${id}.pdf`, amount: null, date: '2025-03-14', daysLeft: 5, done: false, ...overrides });

describe('bills time groups', () => {
  it.each([
    [-61, null],
    [-60, 'Overdue'],
    [-1, 'Overdue'],
    [0, 'This week'],
    [7, 'This week'],
    [8, 'This month'],
    [30, 'This month'],
    [31, 'Next few months'],
    [180, 'Next few months'],
    [181, 'Later'],
    [730, 'Later'],
    [731, 'Years ahead'],
  ])('%i days left is %s', (days, group) => expect(timeGroupOf(days)).toBe(group));

  it('groups in the order of the groups, leaving empty ones out', () => {
    const groups = groupByTime([doc(1, { daysLeft: 40 }), doc(2, { daysLeft: -3 }), doc(3, { daysLeft: 41 })]);
    expect(groups.map((g) => [g.title, g.docs.map((d) => d.id)])).toEqual([
      ['Overdue', [2]],
      ['Next few months', [1, 3]],
    ]);
  });
});

describe('bills filter pipeline', () => {
  const docs = [
    doc(1, { daysLeft: -61 }),
    doc(2, { daysLeft: -60, kind: 'expiry', what: 'Passport' }),
    doc(3, { daysLeft: 3, amount: '€84.20', date: '2025-03-03' }),
    doc(4, { daysLeft: 20, kind: 'renewal', what: 'Car insurance', date: '2025-04-01' }),
    doc(5, { daysLeft: 3, done: true }),
  ];
  it.each([
    [{ which: 'upcoming' }, [2, 3, 4]],
    [{ which: 'older' }, [1]],
    [{ which: 'done' }, [5]],
    [{ which: 'upcoming', focus: 'overdue' }, [2]],
    [{ which: 'upcoming', focus: 'week' }, [3]],
    [{ which: 'upcoming', focus: 'month' }, [3, 4]],
    [{ which: 'older', focus: 'week' }, [1]],
    [{ which: 'upcoming', search: ' 2025-03 ' }, [2, 3]],
    [{ which: 'upcoming', search: 'INSURANCE' }, [4]],
    [{ which: 'upcoming', search: '84.2' }, [3]],
  ])('%o keeps %o', (filter, ids) => expect(filterDates(docs, filter).map((d) => d.id)).toEqual(ids));

  it('counts kinds after filtering', () => {
    expect(kindCounts(filterDates(docs, { which: 'upcoming' }))).toEqual({ all: 3, due: 1, renewal: 1, expiry: 1, warranty: 0 });
  });
});

describe('amountTotal', () => {
  const bills = (...amounts) => amounts.map((amount, i) => doc(i, { amount }));
  it.each([
    [['₹1,200', '₹800.50'], '₹2,000.50'],
    [['$10', '€5'], ''],
    [['₹1,50,000'], '₹1,50,000'],
    [['₹100000', '₹50000'], '₹1,50,000'],
    [['$0.10', '$0.20'], '$0.30'],
    [['5', '$5'], ''],
    [['$1,000', '$234.5'], '$1,234.50'],
    [['£3', '£4'], '£7'],
    [[], ''],
  ])('%o → %j', (amounts, total) => expect(amountTotal(bills(...amounts))).toBe(total));

  it('adds only bills and renewals', () => {
    expect(amountTotal([doc(1, { amount: '$5' }), doc(2, { kind: 'expiry', amount: '$7' }), doc(3, { kind: 'renewal', amount: '$1' })])).toBe('$6');
  });
});

describe('billsListing', () => {
  const docs = [
    doc(1, { daysLeft: 2, amount: '$5' }),
    doc(2, { daysLeft: 3, amount: '$7', kind: 'renewal' }),
    doc(3, { daysLeft: 40, amount: '$9' }),
    doc(4, { daysLeft: 41 }),
    doc(5, { daysLeft: -90, date: '2025-01-02' }),
    doc(6, { daysLeft: -70, date: '2025-02-02' }),
  ];
  it('totals a group only when more than one of its documents has an amount', () => {
    const { groups, counts } = billsListing(docs, { kind: 'all', which: 'upcoming', focus: null, search: '' });
    expect(groups.map((g) => [g.title, g.total])).toEqual([
      ['This week', '$12'],
      ['Next few months', ''],
    ]);
    expect(counts).toEqual({ all: 4, due: 3, renewal: 1, expiry: 0, warranty: 0 });
  });
  it('lists older documents newest first, of the chosen kind after counting', () => {
    const { shown, groups, counts } = billsListing(docs, { kind: 'due', which: 'older', focus: null, search: '' });
    expect(shown.map((d) => d.id)).toEqual([6, 5]);
    expect(groups).toBeNull();
    expect(counts.all).toBe(2);
  });
});
