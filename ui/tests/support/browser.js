// Debian's Chromium driven by playwright-core for the page's tests: headless, en-US, a fixed
// time zone, no network of its own. Every page fails its test on a script error or a policy
// violation unless the test says it expects one. Never downloads a browser.
import { chromium } from 'playwright-core';

// How long anything the page or the browser does is waited for: a busy machine can be twenty times
// slower than a quiet one, and a test that passes never waits this long.
export const PATIENCE = 60000;

const CHROMIUM = process.env.QUORVEL_CHROMIUM ?? '/usr/bin/chromium';
export const TIME_ZONE = 'Europe/Berlin';

const FLAGS = [
  '--headless=new',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-dev-shm-usage',
  // CI runs as root, where Chromium's sandbox cannot start.
  ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
];

export function launchBrowser() {
  return chromium.launch({ executablePath: CHROMIUM, args: FLAGS, timeout: PATIENCE });
}

// Counts, in the page, the commands it sends (POST /invoke/… and /shell/…) that it still waits
// for: one is done once its answer has been read and what the page does with it at once has run.
// Counts the events it has received too.
function countCommandsAndEvents() {
  window.__eventsSeen = 0;
  const Source = window.EventSource;
  window.EventSource = class extends Source {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', () => {
        window.__eventsSeen += 1;
      });
    }
  };
  window.__commandsInFlight = 0;
  const send = window.fetch.bind(window);
  window.fetch = async (input, init) => {
    if (!/\/(invoke|shell)\//.test(String(input instanceof Request ? input.url : input))) return send(input, init);
    window.__commandsInFlight += 1;
    let response;
    try {
      response = await send(input, init);
    } catch (error) {
      window.__commandsInFlight -= 1;
      throw error;
    }
    const read = response.text.bind(response);
    response.text = async () => {
      try {
        return await read();
      } finally {
        window.__commandsInFlight -= 1;
      }
    };
    return response;
  };
}

// True when the page waits for at most `commands` commands and has handled `events` events,
// looked at a few tasks later again: React does what follows an answer or an event in tasks of
// its own, which may send more.
function pageSettled({ commands, events }) {
  const hop = () => new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
  const done = () => window.__eventsSeen >= events && window.__commandsInFlight <= commands;
  return (async () => {
    for (let look = 0; look < 3; look += 1) {
      if (!done()) return false;
      await hop();
    }
    return done();
  })();
}

// A new page with its own context. `problems` collects page errors and policy violations;
// expectProblems() hands them over and clears them, assertNoProblems() fails on any left.
export async function openPage(browser, { colorScheme = 'light', viewport = { width: 1120, height: 740 }, storage = {} } = {}) {
  const context = await browser.newContext({ locale: 'en-US', timezoneId: TIME_ZONE, colorScheme, viewport });
  context.setDefaultTimeout(PATIENCE);
  await context.addInitScript(countCommandsAndEvents);
  await context.addInitScript((entries) => {
    window.__violations = [];
    document.addEventListener('securitypolicyviolation', (e) =>
      window.__violations.push(`${e.violatedDirective} ${e.blockedURI || 'inline'}`),
    );
    try {
      if (!sessionStorage.getItem('__seeded')) {
        for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
        sessionStorage.setItem('__seeded', '1');
      }
    } catch {
      // storage unavailable: the page's defaults apply
    }
  }, storage);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' && /Content Security Policy/.test(message.text())) problems.push(`policy: ${message.text()}`);
  });
  page.problems = problems;
  page.expectProblems = async () => {
    const found = [...problems, ...(await page.evaluate(() => window.__violations.splice(0)))];
    problems.length = 0;
    return found;
  };
  page.assertNoProblems = async () => {
    const found = await page.expectProblems();
    if (found.length > 0) throw new Error(`the page reported problems:\n${found.join('\n')}`);
  };
  const waitFor = async (settled, what) => {
    const deadline = Date.now() + PATIENCE;
    while (!(await page.evaluate(pageSettled, settled))) {
      if (Date.now() > deadline) throw new Error(`${what} after a minute`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  };
  // Resolves once the page waits for no command (or no more than `pending`, which a test holds
  // back): what it sent has been answered and handled, so what it has not sent by now it would
  // send only on something new (a key, an event, a timer).
  page.settled = (pending = 0) => waitFor({ commands: pending, events: 0 }, 'the page still waited for answers');
  // How many events the page has received so far.
  page.eventsSeen = () => page.evaluate(() => window.__eventsSeen);
  // Resolves once the page has received `count` events in all and handled them (commands it sent
  // for them may still be waited for).
  page.eventsHandled = (count) => waitFor({ commands: Number.MAX_SAFE_INTEGER, events: count }, `the page had not seen ${count} events`);
  return page;
}
