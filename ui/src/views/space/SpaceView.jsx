// Disk space: how full the disk is, a measurement of the home folder, what can be cleared safely
// and the user's own large files; whatever is picked goes to the Trash as one batch History can
// put back. A scan started elsewhere is followed by polling; one started here by its events.
import { useEffect, useState } from 'react';
import { Box, CircleStop, HardDrive, Loader, RotateCw, Trash2 } from 'lucide-react';
import { EmptyState, PageHead } from '../../components/PageHead.jsx';
import { StatCard } from '../../components/StatCard.jsx';
import { countNoun, errorText, formatBytes, tildePath } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { api } from '../../native/client.js';
import { confirmDialog } from '../../native/shell.js';
import { useNativeEvent } from '../../native/useNativeEvent.js';
import { useLoad } from '../useLoad.js';
import { DiskMeter } from './DiskMeter.jsx';
import { FolderBreakdownCard } from './FolderBreakdownCard.jsx';
import { BigFileRow, FindingRow, GROUPS, PickList } from './PickList.jsx';
import { bytesOf, clearedToast, measuredLine, putBackToast, trashQuestion } from './spaceRules.js';

export const POLL_MS = 1000;
const FILTER_GROUPS = ['caches', 'developer', 'projects'];

function MeasuringCard({ progress, before }) {
  return (
    <div className="card row nowrap" role="status">
      <Loader size={18} className="spin accent" aria-hidden="true" />
      <div className="grow">
        <div>
          <strong>Measuring</strong>
          {progress ? ` · ${countNoun(progress.files, 'file')} · ${formatBytes(progress.bytes)}` : '…'}
        </div>
        <div className="mono faint clip">{progress?.current ? tildePath(progress.current) : 'Starting'}</div>
        {before && (
          <p className="small muted">Nothing gets changed while measuring.</p>
        )}
      </div>
    </div>
  );
}

function Stats({ report, inTrash, onOpenTrash }) {
  const findings = report.findings;
  const big = report.bigFiles;
  return (
    <div className="stats">
      <StatCard
        icon={Box}
        title="Safe to clear"
        value={formatBytes(bytesOf(findings))}
        line={findings.length > 0 ? countNoun(findings.length, 'cache or build folder', 'caches and build folders') : 'Nothing worth clearing'}
      />
      <StatCard icon={HardDrive} title="Large files" value={formatBytes(bytesOf(big))} line={big.length > 0 ? `${countNoun(big.length, 'file')} over 100 MB` : 'No files over 100 MB'} />
      <StatCard
        icon={Trash2}
        title="Still in the Trash"
        value={formatBytes(inTrash?.bytes ?? 0)}
        line={
          inTrash?.items > 0 ? (
            <>
              Empty it to get this back.{' '}
              <button type="button" className="link" onClick={onOpenTrash}>
                Open Trash
              </button>
            </>
          ) : (
            'Nothing Quorvel moved is waiting there'
          )
        }
      />
    </div>
  );
}

function FindingsCard({ findings, group, onGroup, picked, onPick, busy, onClear }) {
  const present = FILTER_GROUPS.filter((id) => findings.some((f) => f.group === id));
  const shown = group === 'all' ? findings : findings.filter((f) => f.group === group);
  return (
    <div className="card">
      <div className="row spread">
        <div>
          <h2>Safe to clear</h2>
          <p className="small muted">Apps and tools make these again when they need them.</p>
        </div>
        {present.length > 1 && (
          <div className="segmented" role="group" aria-label="Filter">
            {['all', ...present].map((id) => (
              <button key={id} type="button" aria-pressed={group === id} className={group === id ? 'on' : ''} onClick={() => onGroup(id)}>
                {id === 'all' ? 'All' : GROUPS[id].label}
              </button>
            ))}
          </div>
        )}
      </div>
      {shown.length === 0 ? (
        <EmptyState icon={Box} title="Nothing to clear" body="No big caches, build files or forgotten project packages turned up." />
      ) : (
        <PickList items={shown} picked={picked} onPick={onPick} busy={busy} onClear={onClear} hint="Pick what to clear" Row={FindingRow} />
      )}
    </div>
  );
}

export function SpaceView() {
  const { show } = useToast();
  const [overview, setOverview] = useState(null);
  const [loadFailed, setLoadFailed] = useState(false);
  const [loads, setLoads] = useState(0);
  const [scanning, setScanning] = useState(false);
  const [progress, setProgress] = useState(null);
  const [group, setGroup] = useState('all');
  const [pickedFindings, setPickedFindings] = useState(new Set());
  const [pickedFiles, setPickedFiles] = useState(new Set());
  const [clearing, setClearing] = useState(false);
  const [shownFolder, setShownFolder] = useState(null);
  const [breakdown, setBreakdown] = useState(null);

  // Loads the overview; rejects on failure after marking it.
  const fetchOverview = async () => {
    try {
      const next = await api.storageOverview();
      setOverview(next);
      setLoadFailed(false);
      setLoads((n) => n + 1);
    } catch (e) {
      setLoadFailed(true);
      throw e;
    }
  };
  const loadOverview = useLoad(() => fetchOverview().catch(() => {}));
  useNativeEvent('quorvel://storage-progress', setProgress);

  const foreignScan = Boolean(overview?.running) && !scanning;
  useEffect(() => {
    if (!foreignScan) return undefined;
    const timer = setInterval(loadOverview, POLL_MS);
    return () => clearInterval(timer);
  }, [foreignScan, loadOverview]);

  const hasReport = Boolean(overview?.report);
  useEffect(() => {
    if (!hasReport) return;
    let current = true;
    api.storageFolder(shownFolder).then(
      (next) => current && setBreakdown(next),
      () => {
        if (!current) return;
        if (shownFolder !== null) setShownFolder(null);
        else setBreakdown(null);
      },
    );
    return () => {
      current = false;
    };
  }, [loads, shownFolder, hasReport]);

  const toastFailure = (e) => show({ text: errorText(e), error: true });

  const scan = async () => {
    setScanning(true);
    setProgress(null);
    try {
      const report = await api.storageScan();
      if (!report?.cancelled) {
        setPickedFindings(new Set());
        setPickedFiles(new Set());
        setShownFolder(null);
      }
      await fetchOverview();
    } catch (e) {
      toastFailure(e);
    } finally {
      setScanning(false);
    }
  };

  const putBack = async (sessionId) => {
    try {
      const outcome = await api.undoSession(sessionId);
      show(putBackToast(outcome));
      await fetchOverview();
    } catch (e) {
      toastFailure(e);
    }
  };

  const moveToTrash = async (items, noun) => {
    if (items.length === 0) return;
    try {
      const settings = await api.settings();
      const sure = await confirmDialog({
        kind: 'warning',
        title: 'Move to Trash',
        okLabel: 'Move to Trash',
        cancelLabel: 'Cancel',
        message: trashQuestion(items, noun, Boolean(settings?.allowTrash)),
      });
      if (!sure) return;
      setClearing(true);
      if (!settings?.allowTrash) {
        // The dialog may have stood open for minutes: save what the settings are now, not the
        // copy read before it, so a change made meanwhile is kept.
        const now = await api.settings();
        if (!now?.allowTrash) await api.saveSettings({ ...now, allowTrash: true });
      }
      const outcome = await api.storageClear(items.map((item) => item.path));
      setPickedFindings(new Set());
      setPickedFiles(new Set());
      const toast = clearedToast(outcome);
      if (!toast.error && outcome.sessionId) toast.action = { label: 'Undo', run: () => putBack(outcome.sessionId) };
      show(toast);
      await fetchOverview();
    } catch (e) {
      toastFailure(e);
    } finally {
      setClearing(false);
    }
  };

  const measuring = scanning || Boolean(overview?.running);
  const report = overview?.report ?? null;
  if (loadFailed && !overview) {
    return (
      <section className="view">
        <PageHead
          title="Disk space"
          sub="Couldn't load this page. Nothing on your disk was changed."
          actions={
            <button type="button" className="btn" onClick={loadOverview}>
              Try again
            </button>
          }
        />
      </section>
    );
  }
  let headAction = null;
  if (measuring) {
    headAction = (
      <button type="button" className="btn" onClick={() => api.storageCancel()}>
        <CircleStop size={14} aria-hidden="true" /> Stop
      </button>
    );
  } else if (report) {
    headAction = (
      <button type="button" className="btn" disabled={clearing || !overview} onClick={scan}>
        <RotateCw size={14} aria-hidden="true" /> Scan again
      </button>
    );
  }
  return (
    <section className="view">
      <PageHead title="Disk space" sub="See what's filling up your disk, and clear out things that rebuild themselves." actions={headAction} />
      {overview && <DiskMeter disk={overview.disk} report={report} />}
      {measuring && <MeasuringCard progress={progress} before={!report} />}
      {!report && !measuring && overview && (
        <div className="card">
          <EmptyState
            icon={HardDrive}
            title="What's taking up space?"
            body="Quorvel measures your home folder and points out caches, build files and old project packages you can clear without losing anything. Nothing goes unless you pick it, and whatever you pick goes to the Trash first."
          />
          <div className="row center">
            <button type="button" className="btn btn-primary" onClick={scan}>
              Scan my disk
            </button>
          </div>
        </div>
      )}
      {report && (
        <>
          <Stats report={report} inTrash={overview.inTrash} onOpenTrash={() => api.openTrash().catch(toastFailure)} />
          <FindingsCard
            findings={report.findings}
            group={group}
            onGroup={(id) => {
              setGroup(id);
              setPickedFindings(new Set());
            }}
            picked={pickedFindings}
            onPick={setPickedFindings}
            busy={clearing}
            onClear={(items) => moveToTrash(items, 'item')}
          />
          {report.bigFiles.length > 0 && (
            <div className="card">
              <h2>Large files</h2>
              <p className="small muted">Your own files over 100 MB. Only you know if you still need them.</p>
              <PickList
                items={report.bigFiles}
                picked={pickedFiles}
                onPick={setPickedFiles}
                busy={clearing}
                onClear={(items) => moveToTrash(items, 'file')}
                hint="Pick files you no longer need"
                Row={BigFileRow}
              />
            </div>
          )}
          {breakdown && <FolderBreakdownCard breakdown={breakdown} onOpen={setShownFolder} />}
          <p className="small faint">{measuredLine(report, Date.now() / 1000)}</p>
        </>
      )}
    </section>
  );
}
