// The built page served by the real program: its four files, its policy, the shell operations
// and what the page hears from the program.
import { createHash } from 'node:crypto';
import { utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, openPage } from '../support/browser.js';
import { makeSandbox, runQuorvel, startQuorvel, stopQuorvel } from '../support/quorvelProcess.js';

let sandbox;
let quorvel;
let browser;
let page;
const responses = [];

// POST from inside the page (with its key cookie), answering {status, body}.
const post = (path, args = {}) =>
  page.evaluate(
    async ([p, a]) => {
      const r = await fetch(p, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(a) });
      return { status: r.status, body: await r.text() };
    },
    [path, args],
  );

beforeAll(async () => {
  sandbox = makeSandbox();
  quorvel = await startQuorvel(sandbox);
  browser = await launchBrowser();
  page = await openPage(browser);
  page.on('response', (r) => responses.push(r));
  await page.goto(quorvel.address);
  await page.locator('img.brand-mark').first().waitFor();
});

afterAll(async () => {
  await browser?.close();
  await stopQuorvel(quorvel);
  sandbox?.remove();
});

describe('the page served by the program', () => {
  it('loads in four asset requests under a policy that admits its theme script by hash', async () => {
    await page.locator('img.brand-mark').first().waitFor();
    const assets = responses.filter((r) => r.request().method() === 'GET' && !/\/(events|launch\/|favicon)/.test(r.url()));
    // the mark is both the page's icon and its brand image: one asset, asked for once or twice
    const paths = [...new Set(assets.map((r) => new URL(r.url()).pathname))].sort();
    expect(paths).toHaveLength(4);
    expect(paths[0]).toBe('/');
    expect(paths.slice(1).map((p) => p.replace(/-[\w-]+\./, '-#.')).sort()).toEqual([
      '/assets/index-#.css',
      '/assets/index-#.js',
      '/assets/mark-#.svg',
    ]);
    for (const r of assets) expect(r.status()).toBe(200);

    const document = assets.find((r) => new URL(r.url()).pathname === '/');
    const html = await document.text();
    const inline = /<script>([\s\S]*?)<\/script>/.exec(html)[1];
    const hash = createHash('sha256').update(inline).digest('base64');
    const policy = (await document.allHeaders())['content-security-policy'];
    expect(policy).toContain(`script-src 'self' 'sha256-${hash}';`);
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe('light'); // the inline script ran
    await page.assertNoProblems();
  });

  it('serves the icon the page names, so the browser asks for no missing favicon', async () => {
    const href = await page.evaluate(() => document.querySelector('link[rel="icon"]')?.getAttribute('href'));
    expect(href).toMatch(/^\/assets\/mark-[\w-]+\.svg$/);
    const answer = await page.evaluate(async (path) => {
      const r = await fetch(path);
      return { status: r.status, type: r.headers.get('content-type') };
    }, href);
    expect(answer).toEqual({ status: 200, type: 'image/svg+xml' });
    expect(responses.filter((r) => r.status() === 404).map((r) => r.url())).toEqual([]);
  });

  it('blocks a remote fetch and an inline script without the hash', async () => {
    const fetched = await page.evaluate(() =>
      fetch('http://192.0.2.1/x').then(
        () => 'fetched',
        () => 'blocked',
      ),
    );
    expect(fetched).toBe('blocked');
    await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = 'window.__ran = true';
      document.body.append(script);
    });
    expect(await page.evaluate(() => window.__ran === true)).toBe(false);
    const problems = await page.expectProblems();
    expect(problems.some((p) => p.includes('connect-src'))).toBe(true);
    expect(problems.some((p) => p.includes('script-src'))).toBe(true);
  });

  it('answers the shell operations beside the commands, and nothing else under /shell/', async () => {
    expect(await post('/shell/home_dir')).toEqual({ status: 200, body: JSON.stringify(sandbox.home) });
    expect((await post('/shell/set_size', { width: 10, height: 10 })).status).toBe(404);
    expect((await post('/invoke/panel_resize', { height: 300 })).status).toBe(200);
    expect(await post('/shell/set_theme', { theme: 'dark' })).toEqual({ status: 200, body: 'null' });

    sandbox.stubZenity('/home/ada/cal.ics', 0);
    const opened = await post('/shell/open_dialog', { filters: [{ name: 'Calendar export', extensions: ['ics'] }] });
    expect(opened).toEqual({ status: 200, body: '"/home/ada/cal.ics"' });
    expect(sandbox.zenityArgs()).toEqual(['--file-selection', '--no-markup', '--file-filter=Calendar export | *.ics']);
    sandbox.stubZenity(null, 1);
    expect((await post('/shell/confirm_dialog', { message: 'Move to Trash?', kind: 'warning' })).body).toBe('false');
    sandbox.stubZenity(null, 0);
    expect((await post('/shell/confirm_dialog', { message: 'Move to Trash?' })).body).toBe('true');
    sandbox.stubZenity(null, 9);
    expect(await post('/shell/confirm_dialog', { message: 'x' })).toEqual({ status: 500, body: 'Quorvel could not show a dialog.' });
  });

  it('the legal documents carry the date of the terms the program reports', async () => {
    const legal = JSON.parse((await post('/invoke/legal_status')).body);
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('quorvel:legal', { detail: 'terms' })));
    const modal = page.getByRole('dialog', { name: 'Terms of Use' });
    await modal.getByText(`Effective ${legal.version}`).waitFor();
    await modal.getByRole('button', { name: 'Privacy Policy' }).click();
    await page.getByRole('dialog', { name: 'Privacy Policy' }).getByText(`Effective ${legal.version}`).waitFor();
    await page.keyboard.press('Escape');
  });

  it('a file handed over with --organize brings its toast', async () => {
    const note = join(sandbox.home, 'meeting-notes.txt');
    writeFileSync(note, 'Notes from the planning meeting about the spring garden budget.');
    const hourAgo = new Date(Date.now() - 3600_000);
    utimesSync(note, hourAgo, hourAgo);
    expect(await runQuorvel(sandbox, ['--organize', note])).toBe(0);
    await page.locator('.toast', { hasText: /^Organized / }).waitFor();
    await page.assertNoProblems();
  });
});
