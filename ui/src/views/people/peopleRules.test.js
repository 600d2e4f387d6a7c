import { describe, expect, it } from 'vitest';
import { sourceLabel, typedAliases } from './peopleRules.js';

describe('people wording', () => {
  it.each([
    ['folder', 'Your folder'],
    ['user', 'Added by you'],
    ['auto:bank', 'Found by Quorvel · Bank'],
    ['auto:school', 'Found by Quorvel · School'],
  ])('source %s reads %s', (source, label) => expect(sourceLabel(source)).toBe(label));

  it.each([
    ['AB, , Acme Ltd', ['AB', 'Acme Ltd']],
    ['  ', []],
    [',,', []],
    ['VM', ['VM']],
  ])('aliases typed as %j', (text, aliases) => expect(typedAliases(text)).toEqual(aliases));
});
