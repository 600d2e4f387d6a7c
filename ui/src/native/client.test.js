import { describe, expect, it } from 'vitest';
import table from './commands.json';
import { makeClient } from './client.js';

function recordingClient() {
  const calls = [];
  const client = makeClient((command, args) => {
    calls.push({ command, args });
    return Promise.resolve(null);
  });
  return { client, calls };
}

describe('command client', () => {
  it('has 101 methods, each calling its own command', () => {
    expect(table).toHaveLength(101);
    expect(new Set(table.map((e) => e.command)).size).toBe(101);
  });

  it.each(table.map((e) => [e.method, e]))('%s sends only the keys given, in order', async (method, entry) => {
    const { client, calls } = recordingClient();
    const values = entry.keys.map((key, i) => `${key}-${i}`);
    await client[method](...values);
    await client[method]();
    expect(calls[0].command).toBe(entry.command);
    expect(Object.entries(calls[0].args)).toEqual(entry.keys.map((key, i) => [key, values[i]]));
    expect(calls[1].args).toEqual(entry.defaults ?? {});
  });

  it('fills the four defaults and keeps given falsy values', async () => {
    const { client, calls } = recordingClient();
    await client.storageFolder();
    await client.addCompany('Zentrova');
    await client.makeTaxPack('2025-01-01', '2025-12-31', 'Taxes 2025');
    await client.setNever(['k'], true);
    await client.setPaused(false);
    await client.approve([1, 2]);
    expect(calls.map((c) => c.args)).toEqual([
      { path: null },
      { name: 'Zentrova', person: false, path: null },
      { from: '2025-01-01', to: '2025-12-31', label: 'Taxes 2025', exclude: [] },
      { keys: ['k'], on: true, dismiss: [] },
      { paused: false },
      { ids: [1, 2] },
    ]);
  });

  it('passes on the result and the failure text', async () => {
    const client = makeClient((command) => (command === 'get_status' ? Promise.resolve({ onboarded: true }) : Promise.reject('Nope.')));
    await expect(client.status()).resolves.toEqual({ onboarded: true });
    await expect(client.scan(true)).rejects.toBe('Nope.');
  });
});
