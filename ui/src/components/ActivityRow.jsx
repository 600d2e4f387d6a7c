// One recorded move: what moved where and why, with preview, Show in folder and undo.
import { ArrowRight, Eye, FolderSearch, Info } from 'lucide-react';
import { baseName, errorText, parentPath, pathCrumbs, tildePath, timeAgo } from '../lib/format.js';
import { useToast } from '../lib/toast.js';
import { api } from '../native/client.js';

export function ActivityRow({ action, onUndo, compact = false }) {
  const { show } = useToast();
  const reverted = action.revertedAt != null;
  const trashed = action.kind === 'trash' && !reverted;
  const shown = reverted || (trashed && !action.dst) ? action.src : action.dst;
  const name = baseName(shown);
  const why = (action.reasons ?? []).filter((r) => !r.startsWith('You undid')).slice(0, 2).join(' · ');
  const failed = (e) => show({ text: errorText(e), error: true });
  const preview = () => api.preview([shown]).catch(failed);
  const reveal = () => api.reveal(shown).catch(failed);
  const srcFolder = parentPath(action.src);
  return (
    <div className={`activity-row${reverted ? ' reverted' : ''}${compact ? ' compact' : ''}`}>
      <div className="activity-main">
        <div className="row">
          <button type="button" className="link name" title={`Preview ${name}`} onClick={preview}>
            {name}
          </button>
          {action.category && <span className="chip">{action.category}</span>}
          <ArrowRight size={13} className="faint" aria-hidden="true" />
          {trashed ? (
            <span className="muted clip" title={`Was in ${tildePath(srcFolder)}`}>
              Trash · was in {pathCrumbs(srcFolder)}
            </span>
          ) : (
            <span className="muted clip" title={tildePath(parentPath(shown))}>
              {pathCrumbs(parentPath(shown))}
            </span>
          )}
        </div>
        {(why || action.note) && (
          <div className="why small" title={[why, action.note].filter(Boolean).join('\n')}>
            <Info size={12} aria-hidden="true" />
            <span>{why}</span>
            {action.note && <span className="amber">{why ? ' · ' : ''}{action.note}</span>}
          </div>
        )}
      </div>
      <div className="row actions">
        <span className="faint small">{reverted ? 'undone' : timeAgo(action.at)}</span>
        {!trashed && (
          <button type="button" className="icon-btn" aria-label="Preview" title="Preview" onClick={preview}>
            <Eye size={15} aria-hidden="true" />
          </button>
        )}
        {(!trashed || action.dst) && (
          <button type="button" className="icon-btn" aria-label="Show in folder" title="Show in folder" onClick={reveal}>
            <FolderSearch size={15} aria-hidden="true" />
          </button>
        )}
        {onUndo && !reverted && (
          <button
            type="button"
            className="btn btn-small"
            title={trashed ? 'Take it back out of the Trash' : 'Undo this move'}
            onClick={onUndo}
          >
            {trashed ? 'Put back' : 'Undo'}
          </button>
        )}
      </div>
    </div>
  );
}
