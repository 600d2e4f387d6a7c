// The rules of the Bills & renewals list: its time groups, the filter pipeline, the kind counts
// and the total of the amounts to pay. Pure, so that every keystroke stays cheap.
export const OVERDUE_FROM = -60;

export const TIME_GROUPS = [
  { title: 'Overdue', from: -60, to: -1 },
  { title: 'This week', from: 0, to: 7 },
  { title: 'This month', from: 8, to: 30 },
  { title: 'Next few months', from: 31, to: 180 },
  { title: 'Later', from: 181, to: 730 },
  { title: 'Years ahead', from: 731, to: Infinity },
];

export const timeGroupOf = (daysLeft) => TIME_GROUPS.find((g) => daysLeft >= g.from && daysLeft <= g.to)?.title ?? null;

const WHICH = {
  done: (d) => d.done,
  older: (d) => !d.done && d.daysLeft < OVERDUE_FROM,
  upcoming: (d) => !d.done && d.daysLeft >= OVERDUE_FROM,
};
const FOCUS = {
  overdue: (d) => d.daysLeft < 0,
  week: (d) => d.daysLeft >= 0 && d.daysLeft <= 7,
  month: (d) => d.daysLeft >= 0 && d.daysLeft <= 30,
};

// Which, focus and search; the kind counts are taken over this.
export function filterDates(docs, { which, focus = null, search = '' }) {
  const text = search.trim().toLowerCase();
  const focused = which === 'upcoming' && focus ? FOCUS[focus] : () => true;
  return docs.filter(
    (d) =>
      WHICH[which](d) &&
      focused(d) &&
      (!text || [d.what, d.name, d.amount ?? '', d.date].some((field) => String(field).toLowerCase().includes(text))),
  );
}

export function kindCounts(docs) {
  const counts = { all: docs.length, due: 0, renewal: 0, expiry: 0, warranty: 0 };
  for (const d of docs) if (d.kind in counts) counts[d.kind] += 1;
  return counts;
}

// The upcoming list by time group, in the order of the groups; empty groups left out.
export function groupByTime(docs) {
  return TIME_GROUPS.map((g) => ({ title: g.title, docs: docs.filter((d) => d.daysLeft >= g.from && d.daysLeft <= g.to) })).filter((g) => g.docs.length > 0);
}

const signOf = (amount) => amount.replace(/[\d.,]/g, '');
const centsOf = (amount) => Math.round(Number(amount.replace(/[^\d.]/g, '')) * 100);

// One formatter for each grouping and number of cents digits (making one costs about a millisecond).
const amountFormats = new Map();
function amountFormat(locale, digits) {
  const key = `${locale} ${digits}`;
  if (!amountFormats.has(key)) amountFormats.set(key, new Intl.NumberFormat(locale, { minimumFractionDigits: digits, maximumFractionDigits: digits }));
  return amountFormats.get(key);
}

// "₹2,000.50" for bills of "₹1,200" and "₹800.50"; empty when there is nothing to add or the
// currencies differ.
export function amountTotal(docs) {
  const amounts = docs.filter((d) => (d.kind === 'due' || d.kind === 'renewal') && d.amount).map((d) => d.amount);
  if (amounts.length === 0) return '';
  const sign = signOf(amounts[0]);
  if (amounts.some((a) => signOf(a) !== sign)) return '';
  const cents = amounts.reduce((sum, a) => sum + centsOf(a), 0);
  const digits = cents % 100 !== 0 ? 2 : 0;
  return sign + amountFormat(sign === '₹' ? 'en-IN' : 'en-US', digits).format(cents / 100);
}

const totalOfGroup = (docs) => (docs.filter((d) => d.amount).length > 1 ? amountTotal(docs) : '');
const newestFirst = (a, b) => (a.date < b.date ? 1 : a.date > b.date ? -1 : 0);

// What the list shows for one set of filters: the kind counts, and either the upcoming time
// groups with their totals or the documents newest first. Runs on every keystroke.
export function billsListing(docs, { kind, which, focus, search }) {
  const filtered = filterDates(docs, { which, focus, search });
  const counts = kindCounts(filtered);
  const shown = kind === 'all' ? filtered : filtered.filter((d) => d.kind === kind);
  if (which !== 'upcoming') return { counts, shown: [...shown].sort(newestFirst), groups: null };
  const groups = groupByTime(shown).map((g) => ({ ...g, total: totalOfGroup(g.docs) }));
  return { counts, shown, groups };
}
