// A mock of the native side for the page's browser tests: serves the built page (dist/) under
// the bridge's policy, answers /invoke/<command> and /shell/<operation> from per-test answers,
// records every call, and pushes events to the page with emit(). A command without an answer
// fails as the program does for a command not built yet.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { pagePolicy } from './policy.js';

const DIST = fileURLToPath(new URL('../../dist/', import.meta.url));
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml' };

// Answers a test usually needs: an onboarded user with nothing waiting.
export function baseStatus(overrides = {}) {
  return {
    onboarded: true,
    paused: false,
    mode: 'balanced',
    watched: [],
    organizedToday: 0,
    organizedTotal: 0,
    pendingReview: 0,
    pendingCleanup: 0,
    reclaimableBytes: 0,
    lastScan: null,
    recent: [],
    datesOverdue: 0,
    datesSoon: 0,
    ...overrides,
  };
}

export function defaultAnswers() {
  return {
    get_status: baseStatus(),
    get_settings: { theme: 'auto' },
    legal_status: { version: '2026-10-17', accepted: true, updated: false },
    app_info: { version: '1.2.1' },
    take_crash: null,
    // Preferences lets these fail to the frame's handler; tests that pass through it need them.
    rules: [],
    preferences: [],
  };
}

const DEFAULT_SHELL = { home_dir: '/home/ada', set_theme: null, open_dialog: null, confirm_dialog: false };

// Thrown (or returned rejected) by an answer function: the call fails with this text.
export class Refusal extends Error {}

export async function startMockNative() {
  const html = readFileSync(join(DIST, 'index.html'), 'utf8');
  const policy = pagePolicy(html);
  const streams = new Set();
  const mock = {
    answers: defaultAnswers(),
    shell: { ...DEFAULT_SHELL },
    calls: [],
    shellCalls: [],
    reset() {
      mock.answers = defaultAnswers();
      mock.shell = { ...DEFAULT_SHELL };
      mock.calls = [];
      mock.shellCalls = [];
    },
    callsOf(command) {
      return mock.calls.filter((c) => c.command === command);
    },
    emit(event, payload = null) {
      const text = `data: ${JSON.stringify({ event, payload })}\n\n`;
      for (const stream of streams) stream.write(text);
    },
    streamCount: () => streams.size,
  };

  const answer = async (table, name, args, response) => {
    if (!(name in table)) {
      response.writeHead(table === mock.answers ? 500 : 404, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end(table === mock.answers ? `The command ${name} is not available yet.` : 'Not found.');
      return;
    }
    try {
      const entry = table[name];
      const value = typeof entry === 'function' ? await entry(args) : entry;
      response.writeHead(200, { 'Content-Type': 'application/json' });
      response.end(JSON.stringify(value ?? null));
    } catch (error) {
      response.writeHead(500, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end(error instanceof Error ? error.message : String(error));
    }
  };

  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (request.method === 'POST') {
      let body = '';
      request.on('data', (chunk) => (body += chunk));
      request.on('end', () => {
        const args = body ? JSON.parse(body) : {};
        if (url.pathname.startsWith('/invoke/')) {
          const command = url.pathname.slice(8);
          mock.calls.push({ command, args });
          answer(mock.answers, command, args, response);
        } else if (url.pathname.startsWith('/shell/')) {
          const operation = url.pathname.slice(7);
          mock.shellCalls.push({ operation, args });
          answer(mock.shell, operation, args, response);
        } else {
          response.writeHead(404).end();
        }
      });
      return;
    }
    if (url.pathname === '/events') {
      response.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-store' });
      response.write(': connected\n\n');
      streams.add(response);
      request.on('close', () => streams.delete(response));
      return;
    }
    const path = url.pathname === '/' ? '/index.html' : url.pathname;
    const file = normalize(join(DIST, path));
    const type = TYPES[extname(path)];
    if (!file.startsWith(DIST) || !type) {
      response.writeHead(404).end();
      return;
    }
    try {
      const bytes = readFileSync(file);
      response.writeHead(200, { 'Content-Type': type, 'Content-Security-Policy': policy, 'Cache-Control': 'no-store' });
      response.end(bytes);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  mock.url = `http://127.0.0.1:${server.address().port}`;
  mock.close = () =>
    new Promise((resolve) => {
      for (const stream of streams) stream.end();
      server.closeAllConnections?.();
      server.close(resolve);
    });
  return mock;
}
