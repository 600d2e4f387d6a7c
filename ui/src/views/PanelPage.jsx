// The menu-bar panel's face; its screen is not part of this build yet.
export function PanelPage() {
  return <div className="panel-page card">Quorvel</div>;
}
