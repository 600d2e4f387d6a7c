// Asks a user who has not accepted the current terms to accept them or quit; it cannot be
// closed any other way.
import { useState } from 'react';
import { ShieldCheck } from 'lucide-react';
import { Modal } from '../components/Modal.jsx';
import { errorText } from '../lib/format.js';
import { useToast } from '../lib/toast.js';
import { api } from '../native/client.js';
import { AgreementCard } from './AgreementCard.jsx';

export function TermsDialog({ updated, onAccepted }) {
  const { show } = useToast();
  const [agreed, setAgreed] = useState(false);
  const [shareUsage, setShareUsage] = useState(true);
  const [busy, setBusy] = useState(false);

  const accept = () => {
    setBusy(true);
    api
      .acceptTerms(shareUsage)
      .then(() => onAccepted())
      .catch((e) => show({ text: errorText(e), error: true }))
      .finally(() => setBusy(false));
  };
  return (
    <Modal label="Terms of Use and Privacy Policy" className="terms-dialog">
      <div className="dialog-title">
        <ShieldCheck className="accent" size={22} aria-hidden="true" />
        <h2>{updated ? "We've updated our terms" : 'Terms of Use and Privacy Policy'}</h2>
      </div>
      <p>
        {updated
          ? 'Please read and accept the new Terms of Use and Privacy Policy to keep using Quorvel.'
          : 'Quorvel now has a Terms of Use and a Privacy Policy. Your files still never leave your computer — please read and accept them to keep using Quorvel.'}
      </p>
      <AgreementCard agreed={agreed} onAgreed={setAgreed} shareUsage={shareUsage} onShareUsage={setShareUsage} />
      <div className="dialog-buttons">
        <button type="button" className="btn" onClick={() => api.quitApp().catch(() => {})}>
          Quit Quorvel
        </button>
        <button type="button" className="btn btn-primary" disabled={!agreed || busy} onClick={accept}>
          Agree and continue
        </button>
      </div>
    </Modal>
  );
}
