// Every view of the main window on the real program, in Debian's Chromium, on a generated home of
// 300 and of 5,000 files organised in balanced mode: from the click on the view to the settled
// view (no command waited for, nothing loading; goal: under 200 ms each). Besides the views, the
// opening of History's newest and largest batch and of one page of People & companies. Prints the
// median and the slowest of ROUNDS clicks per view, and the commands behind the slowest.
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, bench, describe } from 'vitest';
import { VIEWS } from '../../ui/src/frame/views.js';
import { launchBrowser, openPage } from '../../ui/tests/support/browser.js';
import { nav } from '../../ui/tests/support/mockFixture.js';
import { makeSandbox, startQuorvel, stopQuorvel } from '../../ui/tests/support/quorvelProcess.js';
import { writeGeneratedHome } from './generated_home.js';
import { timeClick } from './view_timing.js';

const HOMES = (process.env.VIEWS_BENCH_HOMES ?? '300,5000').split(',').map(Number);
// A folder where the organised homes are kept and used again by later runs (to compare two
// builds on the same home); by default each run makes its homes afresh and removes them.
const KEPT = process.env.VIEWS_BENCH_KEEP;
const ROUNDS = Number(process.env.VIEWS_BENCH_ROUNDS ?? 5);
const SETUP_MS = 40 * 60_000;
// The demo view sets up a sandbox of its own; it is not a view of the user's files.
const TIMED_VIEWS = VIEWS.filter((view) => view.id !== 'demo');
const REVIEW_BATCHES = 12;
const FILES_PER_APPROVAL = 4;

async function invoke(page, command, args = {}) {
  const answer = await page.evaluate(
    async ([c, a]) => {
      const r = await fetch(`/invoke/${c}`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(a) });
      return { ok: r.ok, body: await r.text() };
    },
    [command, args],
  );
  if (!answer.ok) throw new Error(`${command}: ${answer.body}`);
  return JSON.parse(answer.body);
}

// Onboards in balanced mode, organises each week folder as a run of its own, approves a few
// review batches and undoes one of them and one move of the largest batch.
async function organise(page, home, weeks) {
  mkdirSync(join(home, 'Downloads'), { recursive: true });
  await invoke(page, 'accept_terms', { shareUsage: false });
  await invoke(page, 'complete_onboarding', { watched: [join(home, 'Downloads')], mode: 'balanced' });
  const started = Date.now();
  for (const week of weeks) await invoke(page, 'scan', { apply: true, watched: [week] });
  const organised = Date.now() - started;
  const pending = await invoke(page, 'list_proposals', { group: 'organize' });
  for (let b = 0; b < REVIEW_BATCHES && (b + 1) * FILES_PER_APPROVAL <= pending.length / 2; b += 1) {
    await invoke(page, 'approve', { ids: pending.slice(b * FILES_PER_APPROVAL, (b + 1) * FILES_PER_APPROVAL).map((p) => p.id) });
  }
  const sessions = await invoke(page, 'list_sessions', { limit: 150 });
  await invoke(page, 'undo_session', { id: sessions[0].id });
  const largest = sessions.reduce((a, b) => (b.actionCount > a.actionCount ? b : a));
  const moves = await invoke(page, 'session_actions', { id: largest.id });
  await invoke(page, 'undo_action', { id: moves[0].id });
  return organised;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Records one timed click under `label`.
function recorder() {
  const times = new Map();
  return {
    async time(label, element) {
      const timing = await timeClick(element);
      if (!times.has(label)) times.set(label, []);
      times.get(label).push(timing);
    },
    print(title) {
      const rows = [...times].map(([label, timings]) => {
        const slowest = timings.reduce((a, b) => (b.took > a.took ? b : a));
        const commands = slowest.commands.map((c) => `${c.name} ${c.took}`).join(', ');
        const late = slowest.late.length ? ` | late: ${slowest.late.map((c) => `${c.name}@${c.at}`).join(', ')}` : '';
        return `${label.padEnd(30)} ${String(Math.round(median(timings.map((t) => t.took)))).padStart(5)} ms ${String(Math.round(slowest.took)).padStart(5)} ms   ${commands}${late}`;
      });
      console.log(`\n${title}\n${'view'.padEnd(30)} median   slowest   commands of the slowest (ms)\n${rows.join('\n')}`);
    },
  };
}

async function oneRound(page, record, largestId) {
  const home = () => nav(page, 'Home');
  for (const view of TIMED_VIEWS) {
    if (view.id === 'home') continue;
    await record.time(view.label, await nav(page, view.label).elementHandle());
    if (view.id === 'history') {
      const newest = page.locator('.session-toggle').first();
      await record.time('History: newest batch', await newest.elementHandle());
      await newest.click();
      const largest = page.locator(`[data-session-id="${largestId}"] .session-toggle`);
      await record.time('History: largest batch', await largest.elementHandle());
      await largest.click();
    }
    if (view.id === 'people') {
      await record.time('People: one page', await page.locator('.entry-card').first().elementHandle());
    }
    await record.time('Home', await home().elementHandle());
  }
}

// The organised home, its program and a browser page on it.
async function setUp(count) {
  const env = { count, sandbox: null, quorvel: null, browser: null, page: null, largest: null };
  env.sandbox = KEPT ? makeSandbox(join(KEPT, String(count))) : makeSandbox();
  const ready = join(env.sandbox.root, 'organised');
  const weeks = existsSync(ready) ? null : writeGeneratedHome(env.sandbox.home, count);
  env.quorvel = await startQuorvel(env.sandbox);
  env.browser = await launchBrowser();
  env.page = await openPage(env.browser, { viewport: { width: 1280, height: 900 } });
  await env.page.goto(env.quorvel.address);
  if (weeks) {
    const organised = await organise(env.page, env.sandbox.home, weeks);
    console.log(`\n${count} files organised in ${Math.round(organised / 1000)} s`);
    writeFileSync(ready, '');
  }
  const status = await invoke(env.page, 'get_status');
  const sessions = await invoke(env.page, 'list_sessions', { limit: 150 });
  env.largest = sessions.reduce((a, b) => (b.actionCount > a.actionCount ? b : a)).id;
  console.log(
    `\n${count} files: ${status.organizedTotal} moved, ${status.pendingReview} to review, ` +
      `${status.pendingCleanup} to clean up, ${sessions.length} batches`,
  );
  await env.page.reload();
  await nav(env.page, 'Home').waitFor();
  await env.page.settled();
  return env;
}

async function tearDown(env) {
  await env.browser?.close();
  await stopQuorvel(env.quorvel);
  if (!KEPT) env.sandbox?.remove();
}

// The benchmark runner runs the hooks of the file, not those of a describe block.
const homes = [];
beforeAll(async () => {
  for (const count of HOMES) homes.push(await setUp(count));
}, SETUP_MS * HOMES.length);
afterAll(async () => {
  for (const env of homes) await tearDown(env);
});

describe('views', () => {
  HOMES.forEach((count, at) => {
    bench(
      `${count} files, every view, ${ROUNDS} rounds`,
      async () => {
        const env = homes[at];
        const record = recorder();
        for (let round = 0; round < ROUNDS; round += 1) await oneRound(env.page, record, env.largest);
        record.print(`${count} files, from the click to the settled view`);
      },
      { iterations: 1, warmupIterations: 0, time: 0 },
    );
  });
});
