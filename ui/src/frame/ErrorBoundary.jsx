// Catches a view that fails while drawing, so the sidebar and overlays stay; offers to draw it
// again or to report it.
import { Component } from 'react';
import { RotateCcw, TriangleAlert } from 'lucide-react';
import { openReport } from '../lib/pageEvents.js';

export class ErrorBoundary extends Component {
  constructor(props) {
    super(props);
    this.state = { failure: null };
  }

  static getDerivedStateFromError(failure) {
    return { failure };
  }

  report() {
    const { failure } = this.state;
    const name = failure?.name ?? 'Error';
    const message = failure?.message ?? String(failure);
    openReport({ error: `${name}: ${message}\n\n${failure?.stack ?? ''}`, title: 'A page in Quorvel stopped working' });
  }

  render() {
    if (!this.state.failure) return this.props.children;
    return (
      <div className="card boundary">
        <TriangleAlert className="accent" size={28} aria-hidden="true" />
        <h2>This page ran into a problem</h2>
        <p>Your files are fine — nothing was moved because of this. Try again, or tell us so we can fix it.</p>
        <div className="row">
          <button type="button" className="btn" onClick={() => this.setState({ failure: null })}>
            <RotateCcw size={14} aria-hidden="true" /> Try again
          </button>
          <button type="button" className="btn btn-primary" onClick={() => this.report()}>
            Report it
          </button>
        </div>
      </div>
    );
  }
}
