// Scrolls a long list to its end until every one of its rows is drawn, and checks that the rows
// drawn before are still the same elements: a row drawn again as a new one would take the user's
// focus and selection with it.
import { expect } from 'vitest';

export async function scrollToEnd(rows, total) {
  const early = await rows.last().elementHandle();
  await expect
    .poll(async () => {
      await rows.last().scrollIntoViewIfNeeded();
      return rows.count();
    })
    .toBe(total);
  expect(await early.evaluate((row) => row.isConnected), 'a row drawn earlier was drawn again').toBe(true);
}
