// A generated home for the view benches: `count` settled files in week folders under ~/Inbox, a
// mix of invoices and receipts from twenty companies, bills with due dates, payslips, letters to
// and from a few people, notes the program cannot place and copies of earlier files. Each week
// folder is organised as a run of its own, so History holds many batches, Review the notes,
// Cleanup the copies and People the names that keep coming up.
import { mkdirSync, utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { invoice } from '../../ui/tests/support/programPage.js';

const COMPANIES = [
  'Northwind Traders Ltd', 'Contoso Supplies GmbH', 'Harbor Trust Bank', 'Fabrikam Energy', 'Litware Insurance',
  'Tailspin Telecom', 'Wingtip Mobility', 'Adventure Works', 'Alpine Ski House', 'Blue Yonder Airlines',
  'Coho Winery', 'Fourth Coffee', 'Graphic Design Institute', 'Humongous Insurance', 'Lamna Healthcare',
  'Margie Travel', 'Proseware Inc', 'Southridge Video', 'Trey Research', 'Woodgrove Bank',
];
const PEOPLE = ['Arvin Kestel', 'Mira Solberg', 'Tomas Ferreira', 'Lena Okafor', 'Jonah Whitlock', 'Priya Raman'];
const TOPICS = ['garden', 'kitchen shelves', 'bicycle repair', 'reading list', 'holiday ideas', 'recipes', 'band practice'];

export const FILES_PER_WEEK = 100;

const receipt = (company, n) =>
  `${company}\nRECEIPT\nReceipt no. R-${n}\nDate: 03/02/2025\nCard payment\nItems: 2\nTotal paid: EUR ${(n % 90) + 9}.50\nThank you for your purchase.\n`;
const bill = (company, n) =>
  `Electricity bill\n${company}\nCustomer: Jane Doe\nAccount number: ${100000 + n}\nAmount due: EUR ${(n % 70) + 30}.20\n` +
  `Due date: ${String((n % 27) + 1).padStart(2, '0')}/0${(n % 9) + 1}/2027\n`;
const payslip = (company, n) =>
  `${company}\nPAYSLIP\nPay period: ${(n % 12) + 1}/2025\nEmployee: Jane Doe\nGross pay: EUR 4,200.00\nIncome tax: EUR 900.00\nNet pay: EUR 3,100.00\n`;
const letter = (person, n) =>
  `Dear Jane,\n\nthank you for the notes on the project. ${person} will send the drafts next week.\n\nKind regards,\n${person}\nRef ${n}\n`;
const note = (n) => `Some thoughts on ${TOPICS[n % TOPICS.length]} (${n}): try the other one first, then decide.\n`;

// The name and text of the i-th file.
function fileAt(i) {
  const company = COMPANIES[i % COMPANIES.length];
  const person = PEOPLE[i % PEOPLE.length];
  switch (i % 10) {
    case 0: case 1: case 2: return [`invoice-${i}.txt`, invoice(company, `INV-2025-${i}`).replace('12 March 2024', '12 June 2025')];
    case 3: return [`receipt-${i}.txt`, receipt(company, i)];
    case 4: return [`bill-${i}.txt`, bill(company, i)];
    case 5: return [`payslip-${i}.txt`, payslip(company, i)];
    case 6: case 7: return [`letter ${person} ${i}.txt`, letter(person, i)];
    case 8: return [`notes-${i}.txt`, note(i)];
    default: return [`copy-of-invoice-${i - 9}.txt`, invoice(COMPANIES[(i - 9) % COMPANIES.length], `INV-2025-${i - 9}`).replace('12 March 2024', '12 June 2025')];
  }
}

// Writes the files an hour old (settled) and answers the week folders, oldest first.
export function writeGeneratedHome(home, count) {
  const weeks = [];
  const hourAgo = new Date(Date.now() - 3600_000);
  for (let i = 0; i < count; i += 1) {
    const week = join(home, 'Inbox', `Week ${String(Math.floor(i / FILES_PER_WEEK) + 1).padStart(2, '0')}`);
    if (i % FILES_PER_WEEK === 0) {
      mkdirSync(week, { recursive: true });
      weeks.push(week);
    }
    const [name, text] = fileAt(i);
    writeFileSync(join(week, name), text);
    utimesSync(join(week, name), hourAgo, hourAgo);
  }
  return weeks;
}
