// Long lists open with a screenful of rows and draw more as they are scrolled towards their end,
// so a list of thousands opens as fast as a short one.
import { useEffect, useRef, useState } from 'react';
import { useSeen } from '../lib/useSeen.js';

const ROWS_AT_ONCE = 25;

// How many rows of a list to draw, and the sentinel that follows them while some are left.
export function useRowsShown(total) {
  const [shown, setShown] = useState(ROWS_AT_ONCE);
  const more = shown < total ? <MoreRows key={shown} onSeen={() => setShown(shown + ROWS_AT_ONCE)} /> : null;
  return [shown, more];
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
