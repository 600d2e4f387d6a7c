// One real program and one browser page on it per test file, in a temporary HOME, with the
// helpers the flows on the real program share: calling a command from inside the page and
// skipping a test with the program's own sentence while a command is not built yet.
import { utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll } from 'vitest';
import { launchBrowser, openPage } from './browser.js';
import { makeSandbox, startQuorvel, stopQuorvel } from './quorvelProcess.js';

export const NOT_YET = /The command \w+ is not available yet\./;

// A text invoice the program recognises.
export const invoice = (company, number) =>
  `${company}\nINVOICE\nInvoice number: ${number}\nInvoice date: 12 March 2024\nBill To:\nJane Doe\n12 Elm Street\n` +
  'Description: Consulting services\nSubtotal: 400.00\nVAT: 80.00\nTotal due: EUR 480.00\nPayment due within 30 days.\n';

// Two invoices from different companies, an hour old (settled), in `folder`.
export function writeTwoInvoices(folder) {
  const hourAgo = new Date(Date.now() - 3600_000);
  for (const [name, company, number] of [
    ['invoice-northwind.txt', 'Northwind Traders Ltd', 'INV-2024-0042'],
    ['invoice-contoso.txt', 'Contoso Supplies GmbH', 'INV-2024-0077'],
  ]) {
    writeFileSync(join(folder, name), invoice(company, number));
    utimesSync(join(folder, name), hourAgo, hourAgo);
  }
}

// `prepare(home)` fills the temporary HOME before the program starts.
export function useProgramPage(prepare = () => {}) {
  const fixture = { sandbox: null, quorvel: null, browser: null, page: null };
  beforeAll(async () => {
    fixture.sandbox = makeSandbox();
    prepare(fixture.sandbox.home);
    fixture.quorvel = await startQuorvel(fixture.sandbox);
    fixture.browser = await launchBrowser();
    fixture.page = await openPage(fixture.browser);
    await fixture.page.goto(fixture.quorvel.address);
  });
  afterAll(async () => {
    await fixture.browser?.close();
    await stopQuorvel(fixture.quorvel);
    fixture.sandbox?.remove();
  });
  // {ok, body} of a command called from inside the page (with its key cookie).
  fixture.invoke = (command, args = {}) =>
    fixture.page.evaluate(
      async ([c, a]) => {
        const r = await fetch(`/invoke/${c}`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(a) });
        return { ok: r.ok, body: await r.text() };
      },
      [command, args],
    );
  // Skips when the page's toasts report a command that is not there yet.
  fixture.skipIfNotYet = async (ctx) => {
    const texts = await fixture.page.locator('.toast-text').allTextContents();
    const missing = texts.find((t) => NOT_YET.test(t));
    if (missing) ctx.skip(missing);
  };
  return fixture;
}
