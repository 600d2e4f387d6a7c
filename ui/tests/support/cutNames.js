// Whether the page shows a long file name as it should: every drawn element with the name in its
// own text cuts it with "…" inside its card and the window, holds the whole name in its tooltip
// (its own or an ancestor's), and neither the main column nor the page scrolls sideways.
import { expect } from 'vitest';

// Runs in the page: the number of elements showing `name` and what is wrong with them.
function namesAndOverflow(name) {
  const problems = [];
  const holders = [...document.querySelectorAll('body *')].filter(
    (el) => el.getClientRects().length > 0 && [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.includes(name)),
  );
  for (const el of holders) {
    const label = `${el.tagName.toLowerCase()}.${[...el.classList].join('.')}`;
    const box = el.getBoundingClientRect();
    const style = getComputedStyle(el);
    if (style.textOverflow !== 'ellipsis' || style.overflowX !== 'hidden' || style.whiteSpace !== 'nowrap') problems.push(`${label} is not cut with "…"`);
    if (el.scrollWidth <= el.clientWidth) problems.push(`${label} shows the whole name: its row is wider than the window allows`);
    const card = el.closest('.card, .panel-page, .date-row, .activity-row, .proposal') ?? document.body;
    if (box.right > card.getBoundingClientRect().right + 0.5) problems.push(`${label} reaches past its ${card.className || 'page'}`);
    if (box.right > window.innerWidth + 0.5) problems.push(`${label} reaches past the window`);
    if (!el.closest('[title]')?.title.includes(name)) problems.push(`${label} has no tooltip with the whole name`);
  }
  const main = document.querySelector('main');
  if (main && main.scrollWidth > main.clientWidth) problems.push(`the main column scrolls sideways (${main.scrollWidth} > ${main.clientWidth})`);
  if (document.documentElement.scrollWidth > window.innerWidth) problems.push('the page scrolls sideways');
  return { count: holders.length, problems };
}

// Asserts that `count` elements show `name` and that none of them, nor the page, overflows. A
// view's lists draw their rows as their answers arrive, so the count is waited for first.
export async function expectNamesCut(page, name, count) {
  const deadline = Date.now() + 30000;
  let found = await page.evaluate(namesAndOverflow, name);
  while (found.count !== count && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    found = await page.evaluate(namesAndOverflow, name);
  }
  expect(found.count, 'elements showing the name').toBe(count);
  expect(found.problems).toEqual([]);
}
