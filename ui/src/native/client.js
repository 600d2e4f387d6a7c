// The command client: one method per native command, built from commands.json. Arguments are
// given in the order of the command's keys; a key whose value is not given is left out, unless
// the table names a default for it. Holds no state and retries nothing.
import table from './commands.json';
import { invoke } from './transport.js';

export function makeClient(call) {
  const client = {};
  for (const { method, command, keys, defaults = {} } of table) {
    client[method] = (...values) => {
      const args = {};
      keys.forEach((key, i) => {
        const value = values[i] !== undefined ? values[i] : defaults[key];
        if (value !== undefined) args[key] = value;
      });
      return call(command, args);
    };
  }
  return client;
}

export const api = makeClient(invoke);
