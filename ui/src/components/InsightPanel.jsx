// What Quorvel knows around a proposal (file_insight): other destinations chosen before,
// references that a move could break, related versions.
import { baseName, errorText, formatDateTime, tildePath } from '../lib/format.js';
import { useToast } from '../lib/toast.js';
import { api } from '../native/client.js';

export function InsightPanel({ proposal, insight, onEdited, onClose }) {
  const { show } = useToast();
  const feedback = (insight.corrections ?? 0) + (insight.dismissals ?? 0) + (insight.undos ?? 0);
  const choose = (path) =>
    api
      .correct(proposal.id, path, proposal.newName)
      .then((updated) => {
        onEdited(updated);
        onClose();
      })
      .catch((e) => show({ text: errorText(e), error: true }));
  const others = (insight.destinations ?? []).filter((d) => d.path !== proposal.destDir);
  return (
    <div className="insight">
      <h3>{insight.question}</h3>
      {insight.automationHeld && <p>Automatic moves are held for this suggestion. Check the reasons above before approving.</p>}
      {feedback > 0 && (
        <p className="small">
          For similar moves here: {insight.corrections} corrections · {insight.dismissals} dismissals · {insight.undos} individual
          undos. These are feedback signals, not a measured error rate.
        </p>
      )}
      {others.map((d) => (
        <div key={d.path} className="insight-dest">
          <span className="mono">{tildePath(d.path)}</span>
          <span className="small muted clip" title={(d.examples ?? []).join(', ')}>
            Chosen for {d.choices} files: {(d.examples ?? []).join(', ')}
          </span>
          {onEdited && (
            <button type="button" className="btn btn-small" onClick={() => choose(d.path)}>
              Choose this folder
            </button>
          )}
        </div>
      ))}
      {insight.references?.length > 0 && (
        <div>
          <p>Moving this file may break references in:</p>
          <div className="row">
            {insight.references.map((ref) => (
              <button key={ref} type="button" className="btn btn-small clip" title={baseName(ref)} onClick={() => api.reveal(ref)}>
                <span className="clip">{baseName(ref)}</span>
              </button>
            ))}
          </div>
        </div>
      )}
      {insight.related?.length > 0 ? (
        <div>
          <p>Related files · most recently modified first</p>
          <p className="small faint">A newer modification date does not guarantee the latest version. Compare contents; all versions are kept.</p>
          {insight.related.map((r) => (
            <div key={r.path} className="row">
              <span className="small clip" title={r.name}>
                {r.name} · {r.relation} · {formatDateTime(r.modified)}
              </span>
              <button type="button" className="btn btn-small" onClick={() => api.preview([proposal.src, r.path])}>
                Compare files
              </button>
            </div>
          ))}
        </div>
      ) : (
        <p className="small muted">No related versions or project files found in the local index.</p>
      )}
      <p className="small faint">Reference checks cover full paths in indexed text. Links in other apps or unindexed files may not be detected.</p>
    </div>
  );
}
