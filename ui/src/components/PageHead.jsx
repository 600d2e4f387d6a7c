// The head of a view: its title, an optional line under it and optional actions at the right;
// and the block a view shows when it has nothing to list.
export function PageHead({ title, sub, actions }) {
  return (
    <header className="view-head">
      <div>
        <h1>{title}</h1>
        {sub && <p className="muted">{sub}</p>}
      </div>
      {actions && <div className="row">{actions}</div>}
    </header>
  );
}

export function EmptyState({ icon: Icon, title, body }) {
  return (
    <div className="empty">
      {Icon && <Icon size={26} className="accent" aria-hidden="true" />}
      <h2>{title}</h2>
      {body && <p className="muted">{body}</p>}
    </div>
  );
}
