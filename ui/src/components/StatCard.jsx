// A figure with its title and a line under it, as the overview cards of Cleanup and Disk space
// show them.
export function StatCard({ icon: Icon, title, value, line }) {
  return (
    <div className="card stat">
      <div className="row">
        <Icon size={16} className="accent" aria-hidden="true" />
        <span className="muted">{title}</span>
      </div>
      <div className="stat-value">{value}</div>
      <div className="small faint">{line}</div>
    </div>
  );
}
