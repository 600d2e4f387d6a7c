// The legal document modal: opened by the page event "quorvel:legal" with "privacy" or
// "terms"; a switch between the two documents, each shown from its top.
import { useEffect, useRef, useState } from 'react';
import { X } from 'lucide-react';
import { Modal } from '../components/Modal.jsx';
import { LEGAL_EVENT } from '../lib/pageEvents.js';
import { LegalDocument } from './LegalDocument.jsx';
import { LEGAL_TEXTS, LEGAL_TITLES } from './legalTexts.js';

export function LegalModal() {
  const [which, setWhich] = useState(null);
  const scroller = useRef(null);

  useEffect(() => {
    const onOpen = (event) => setWhich(event.detail === 'terms' ? 'terms' : 'privacy');
    window.addEventListener(LEGAL_EVENT, onOpen);
    return () => window.removeEventListener(LEGAL_EVENT, onOpen);
  }, []);
  useEffect(() => {
    if (scroller.current) scroller.current.scrollTop = 0;
  }, [which]);

  if (!which) return null;
  const close = () => setWhich(null);
  return (
    <Modal label={LEGAL_TITLES[which]} onClose={close} className="legal-modal" layer="legal">
      <div className="dialog-head">
        <div className="segmented" role="group" aria-label="Document">
          {['privacy', 'terms'].map((id) => (
            <button key={id} type="button" aria-pressed={which === id} className={which === id ? 'on' : ''} onClick={() => setWhich(id)}>
              {LEGAL_TITLES[id]}
            </button>
          ))}
        </div>
        <button type="button" className="icon-btn" aria-label="Close" onClick={close}>
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      <div className="legal-scroll" ref={scroller}>
        <LegalDocument text={LEGAL_TEXTS[which]} />
      </div>
    </Modal>
  );
}
