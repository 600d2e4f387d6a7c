// Stands in for a view whose screen is not part of this build yet.
export function PendingView({ title }) {
  return (
    <section className="view">
      <header className="view-head">
        <h1>{title}</h1>
      </header>
      <div className="card muted">This part of Quorvel is not available in this build yet.</div>
    </section>
  );
}
