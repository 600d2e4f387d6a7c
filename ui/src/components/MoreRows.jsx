// Long lists open with a screenful of rows and draw more as they are scrolled towards their end,
// so a list of thousands opens as fast as a short one.
import { useEffect, useRef, useState } from 'react';
import { useSeen } from '../lib/useSeen.js';

// A screenful of rows of the usual height; a list of taller rows names its own. A view of several
// lists draws them as one, so jumping to its end always meets the sentinel there.
export const ROWS_AT_ONCE = 25;

// How many rows of a view's lists (of `sizes` rows, in order) are drawn when `shown` are drawn in
// all: the earlier lists whole first, so the one sentinel follows the last list drawn.
export function rowsOfEach(sizes, shown) {
  let left = shown;
  return sizes.map((size) => {
    const drawn = Math.min(size, left);
    left -= drawn;
    return drawn;
  });
}

// How many of `total` rows to draw, and the sentinel that follows them while some are left: one
// screenful at first and a screenful more each time it comes near the visible part. At least
// `reach` rows are drawn (a row further down that is to be scrolled to).
export function useRowsShown(total, screenful = ROWS_AT_ONCE, reach = 0) {
  const [shown, setShown] = useState(screenful);
  const drawn = Math.max(shown, reach);
  const more = drawn < total ? <MoreRows key={drawn} onSeen={() => setShown(drawn + screenful)} /> : null;
  return [drawn, more];
}

// The rows of one list, `items` each drawn by `row`, a screenful at a time.
export function ShownRows({ items, row, screenful = ROWS_AT_ONCE }) {
  const [shown, more] = useRowsShown(items.length, screenful);
  return (
    <>
      {items.slice(0, shown).map(row)}
      {more}
    </>
  );
}

// The end of the drawn rows: asks for more once it comes near the visible part of the page.
function MoreRows({ onSeen }) {
  const ref = useRef(null);
  const seen = useSeen(ref);
  useEffect(() => {
    if (seen) onSeen();
  }, [seen, onSeen]);
  return <div ref={ref} className="more-rows" aria-hidden="true" />;
}
