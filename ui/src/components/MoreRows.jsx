// Long lists open with a screenful of rows and draw more as they are scrolled towards their end,
// so a list of thousands opens as fast as a short one.
import { useEffect, useRef, useState } from 'react';
import { useSeen } from '../lib/useSeen.js';

const ROWS_AT_ONCE = 25;

// How many rows of a list to draw, and the sentinel that follows them while some are left. At
// least `reach` rows are drawn (a row further down that is to be scrolled to).
function useRowsShown(total, reach = 0) {
  const [shown, setShown] = useState(ROWS_AT_ONCE);
  const drawn = Math.max(shown, reach);
  const more = drawn < total ? <MoreRows key={drawn} onSeen={() => setShown(drawn + ROWS_AT_ONCE)} /> : null;
  return [drawn, more];
}

// The first screenful of `items`, each drawn by `row`, then more as the list is scrolled.
export function ShownRows({ items, row, reach = 0 }) {
  const [shown, more] = useRowsShown(items.length, reach);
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
