// The update offer at the bottom right: shown by the native side's own check unless that
// version was dismissed within a day, always by "Check for updates" or a notification; it can
// download and install, showing the progress.
import { useEffect, useState } from 'react';
import { Download, Loader, X } from 'lucide-react';
import { BrandMark } from '../components/BrandMark.jsx';
import { errorText } from '../lib/format.js';
import { UPDATE_EVENT } from '../lib/pageEvents.js';
import { UPDATE_DISMISSED_KEY, readStored, writeStored } from '../lib/storage.js';
import { api } from '../native/client.js';
import { useNativeEvent } from '../native/useNativeEvent.js';
import { offerAllowed } from './updateOffer.js';

export function UpdatePopup() {
  const [offer, setOffer] = useState(null);
  const [progress, setProgress] = useState(null);
  const [failure, setFailure] = useState(null);

  useNativeEvent('quorvel://update', (info) => {
    if (offerAllowed(info, readStored(UPDATE_DISMISSED_KEY), Date.now())) setOffer(info);
  });
  useNativeEvent('quorvel://update-show', setOffer);
  useNativeEvent('quorvel://update-progress', setProgress);
  useEffect(() => {
    const onShow = (event) => setOffer(event.detail);
    window.addEventListener(UPDATE_EVENT, onShow);
    return () => window.removeEventListener(UPDATE_EVENT, onShow);
  }, []);

  if (!offer) return null;
  const dismiss = () => {
    writeStored(UPDATE_DISMISSED_KEY, JSON.stringify({ version: offer.version, at: Date.now() }));
    setOffer(null);
  };
  const install = () => {
    setFailure(null);
    setProgress(0);
    api.installUpdate().catch((e) => {
      setFailure(errorText(e));
      setProgress(null);
    });
  };
  const installing = progress !== null;
  return (
    <div className="update-popup" role="dialog" aria-label="Update available">
      {!installing && (
        <button type="button" className="icon-btn corner" aria-label="Close" onClick={dismiss}>
          <X size={14} aria-hidden="true" />
        </button>
      )}
      {installing && progress === 0 && <Loader className="spin corner" size={14} aria-hidden="true" />}
      <BrandMark />
      <p>
        <strong>Quorvel {offer.version} is available</strong>
      </p>
      <p>You have {offer.current}. Your files and settings stay as they are.</p>
      {offer.notes && <p className="small">{offer.notes}</p>}
      {installing ? (
        <>
          <div className="progress">
            <div className="progress-bar" style={{ width: `${progress}%` }} />
          </div>
          <p className="small">{progress < 100 ? `Downloading… ${progress}%` : 'Installing — Quorvel will restart'}</p>
        </>
      ) : (
        <div className="dialog-buttons">
          <button type="button" className="btn" onClick={dismiss}>
            Later
          </button>
          <button type="button" className="btn btn-primary" onClick={install}>
            <Download size={14} aria-hidden="true" /> Update now
          </button>
        </div>
      )}
      {failure && <p className="error-text">{failure}</p>}
    </div>
  );
}
