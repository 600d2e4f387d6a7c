// The agreement card shared by the onboarding and the terms dialog: the tick box for the terms
// (with links that open the documents) and the anonymous usage count switch.
import { ToggleSwitch } from '../components/ToggleSwitch.jsx';
import { openLegal } from '../lib/pageEvents.js';

export function AgreementCard({ agreed, onAgreed, shareUsage, onShareUsage }) {
  const link = (which, text) => (
    <button
      type="button"
      className="link"
      onClick={(event) => {
        event.preventDefault();
        openLegal(which);
      }}
    >
      {text}
    </button>
  );
  return (
    <div className="card agreement">
      <label className="check">
        <input type="checkbox" checked={agreed} onChange={(e) => onAgreed(e.target.checked)} />
        <span>
          I agree to the {link('terms', 'Terms of Use')} and {link('privacy', 'Privacy Policy')}.
        </span>
      </label>
      <ToggleSwitch checked={shareUsage} onChange={onShareUsage}>
        <strong>Count my install anonymously</strong>
        <span className="muted">
          {' '}
          — once a day: a random install number, the app version and your system type. Never file names, folders or contents. You can change this later in Preferences.
        </span>
      </ToggleSwitch>
    </div>
  );
}
