import { describe, expect, it } from 'vitest';
import { addedText, gatheredText, sourceLabel, typedAliases } from './peopleRules.js';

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

describe('people toasts', () => {
  it.each([
    [{ autoApplied: 3, review: 1 }, 'Made a folder for Zentrova and moved 3 files into it.', "Moved 3 files into Zentrova's folder."],
    [{ autoApplied: 0, review: 1 }, 'Made a folder for Zentrova — 1 file waiting in Review.', '1 file waiting in Review.'],
    [{ autoApplied: 0, review: 0 }, 'From now on, files about Zentrova go into their own folder.', 'Everything about them is already here.'],
  ])('%o', (summary, added, gathered) => {
    expect(addedText('Zentrova', summary)).toBe(added);
    expect(gatheredText('Zentrova', summary)).toBe(gathered);
  });
});
