// The real quorvel program for the page's end-to-end tests, in a sandbox of its own: a temporary
// HOME and runtime folder, and a PATH whose first folder holds a stub zenity that records its
// arguments and answers as the test says. stop() ends the program and removes the sandbox.
import { spawn } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { PATIENCE } from './browser.js';

export const BINARY = process.env.QUORVEL_BINARY ?? fileURLToPath(new URL('../../../build/quorvel', import.meta.url));
const ADDRESS_LINE = 'Quorvel is running; its interface is at ';
const PASSED_SETTINGS = ['ASAN_OPTIONS', 'UBSAN_OPTIONS', 'LSAN_OPTIONS', 'QUORVEL_READING_PATIENCE'];

// `root` is a new temporary folder unless a bench keeps its sandbox at a place of its own.
export function makeSandbox(root = mkdtempSync(join(tmpdir(), 'quorvel-ui-'))) {
  const sandbox = {
    root,
    home: join(root, 'home'),
    runtime: join(root, 'run'),
    bin: join(root, 'bin'),
    env() {
      return {
        HOME: sandbox.home,
        XDG_RUNTIME_DIR: sandbox.runtime,
        PATH: `${sandbox.bin}:${process.env.PATH ?? '/usr/bin:/bin'}`,
        TZ: 'Europe/Berlin',
        LANG: 'C.UTF-8',
        // A sanitizer build's settings, and the suite's patience with slow readings, reach the
        // program as they reach this run.
        ...Object.fromEntries(PASSED_SETTINGS.filter((name) => process.env[name]).map((name) => [name, process.env[name]])),
      };
    },
    // The stub zenity prints `output` and exits with `code`.
    stubZenity(output, code) {
      const script = `#!/bin/sh\nprintf '%s\\n' "$@" > "${join(root, 'zenity-args')}"\n${output === null ? '' : `printf '%s\\n' '${output}'\n`}exit ${code}\n`;
      writeFileSync(join(sandbox.bin, 'zenity'), script);
      chmodSync(join(sandbox.bin, 'zenity'), 0o755);
    },
    zenityArgs() {
      return readFileSync(join(root, 'zenity-args'), 'utf8').trimEnd().split('\n');
    },
    remove() {
      rmSync(root, { recursive: true, force: true });
    },
  };
  mkdirSync(sandbox.home, { recursive: true });
  mkdirSync(sandbox.runtime, { recursive: true, mode: 0o700 });
  mkdirSync(sandbox.bin, { recursive: true });
  return sandbox;
}

// Starts the program; resolves with {process, address} once it printed its launch address.
export function startQuorvel(sandbox, args = [], timeoutMs = PATIENCE) {
  const child = spawn(BINARY, args, { env: sandbox.env(), stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => (errors += chunk));
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`no launch address from ${BINARY}: ${errors}`)), timeoutMs);
    child.on('exit', (code) => reject(new Error(`quorvel ended with ${code}: ${errors}`)));
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const line = out.split('\n').find((l) => l.startsWith(ADDRESS_LINE));
      if (!line) return;
      clearTimeout(timer);
      resolve({ process: child, address: line.slice(ADDRESS_LINE.length).trim() });
    });
  });
}

// Runs a later launch (which hands its arguments over) and resolves with its exit code.
export function runQuorvel(sandbox, args, timeoutMs = PATIENCE) {
  const child = spawn(BINARY, args, { env: sandbox.env(), stdio: 'ignore' });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error('the later launch did not end'));
    }, timeoutMs);
    child.on('exit', (code) => {
      clearTimeout(timer);
      resolve(code);
    });
  });
}

export function stopQuorvel(running) {
  if (!running || running.process.exitCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    const timer = setTimeout(() => running.process.kill('SIGKILL'), 5000);
    running.process.on('exit', () => {
      clearTimeout(timer);
      resolve();
    });
    running.process.kill('SIGTERM');
  });
}
