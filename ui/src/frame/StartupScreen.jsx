// What the main window shows until the status is known: the mark and a short line, or why the
// status could not be loaded with "Try again".
import { BrandMark } from '../components/BrandMark.jsx';

export function StartupScreen({ error, onRetry }) {
  return (
    <div className="startup" role="status">
      <BrandMark width={42} />
      {error ? (
        <>
          <h1>Unable to open Quorvel</h1>
          <p>{error}</p>
          <button type="button" className="btn btn-primary" onClick={onRetry}>
            Try again
          </button>
        </>
      ) : (
        <>
          <h1>Opening Quorvel…</h1>
          <p>Loading your folders and recent activity.</p>
        </>
      )}
    </div>
  );
}
