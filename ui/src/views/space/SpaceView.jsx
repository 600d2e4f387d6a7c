// Disk space: how full the disk is, a measurement of the home folder, what can be cleared safely
// and the user's own large files; whatever is picked goes to the Trash as one batch History can
// put back. A scan started elsewhere is followed by polling; one started here by its events.
import { useState } from 'react';
import { Box, CircleStop, HardDrive, Loader, RotateCw, Trash2 } from 'lucide-react';
import { EmptyState, PageHead } from '../../components/PageHead.jsx';
import { StatCard } from '../../components/StatCard.jsx';
import { countNoun, formatBytes, tildePath } from '../../lib/format.js';
import { DiskMeter } from './DiskMeter.jsx';
import { FolderBreakdownCard } from './FolderBreakdownCard.jsx';
import { BigFileRow, FindingRow, GROUPS, PickList } from './PickList.jsx';
import { bytesOf, measuredLine } from './spaceRules.js';
import { useSpace } from './useSpace.js';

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
  const { overview, loadFailed, scanning, progress, pickedFindings, setPickedFindings, pickedFiles, setPickedFiles, clearing,
    breakdown, setShownFolder, loadOverview, scan, stop, moveToTrash, openTrash } = useSpace();
  const [group, setGroup] = useState('all');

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
      <button type="button" className="btn" onClick={stop}>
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
          <Stats report={report} inTrash={overview.inTrash} onOpenTrash={openTrash} />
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
