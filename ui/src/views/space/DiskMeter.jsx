// How full the disk is: free of total, the home folder's share and everything else.
import { HardDrive } from 'lucide-react';
import { formatBytes } from '../../lib/format.js';
import { diskMeter } from './spaceRules.js';

export function DiskMeter({ disk, report }) {
  const figures = diskMeter(disk, report?.homeBytes);
  if (!figures) return null;
  const { used, home, homeWidth, otherWidth } = figures;
  return (
    <div className="card disk-meter">
      <div className="row nowrap">
        <HardDrive size={20} className="accent" aria-hidden="true" />
        <div className="grow">
          <h2>
            {formatBytes(disk.free)} free of {formatBytes(disk.total)}
          </h2>
          <p className="small muted">{report ? `Your home folder takes ${formatBytes(home)}.` : 'Scan to see what\'s using it.'}</p>
        </div>
      </div>
      <div className="disk-bar" role="img" aria-label={`${formatBytes(used)} used, ${formatBytes(disk.free)} free`}>
        {home > 0 && <span className="disk-home" style={{ width: homeWidth }} />}
        <span className="disk-other" style={{ width: otherWidth }} />
      </div>
      <div className="row small muted">
        {home > 0 && (
          <span className="legend">
            <i className="disk-home" /> Home folder
          </span>
        )}
        <span className="legend">
          <i className="disk-other" /> {home > 0 ? 'Apps, system and other' : 'Used'}
        </span>
        <span className="legend">
          <i /> Free
        </span>
      </div>
    </div>
  );
}
