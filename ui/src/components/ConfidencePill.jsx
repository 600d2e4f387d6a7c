// How sure Quorvel is of a suggestion: "Your choice" at 100, else the band and the percentage.
import { confidenceBand } from '../lib/format.js';

const LABELS = { high: 'Sure', good: 'Likely', ask: 'Unsure', low: 'Weak' };

export function ConfidencePill({ value }) {
  if (value >= 100) return <span className="pill high">Your choice</span>;
  const band = confidenceBand(value);
  return (
    <span className={`pill ${band}`} title={`${value}% confident`}>
      {LABELS[band]} · {value}%
    </span>
  );
}
