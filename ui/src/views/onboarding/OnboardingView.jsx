// The first run: terms, folders to watch, how much may happen by itself, a preview that moves
// nothing, and a first batch carried out only when the user presses the final button.
import { useEffect, useState } from 'react';
import { ArrowRight, Check, Eye, FolderClosed, Gauge, Hand, Lock, Plus, Undo2, Zap } from 'lucide-react';
import { BrandMark, Wordmark } from '../../components/BrandMark.jsx';
import { DemoSandbox } from '../../components/DemoSandbox.jsx';
import { AgreementCard } from '../../dialogs/AgreementCard.jsx';
import { countNoun, errorText, tildePath } from '../../lib/format.js';
import { useToast } from '../../lib/toast.js';
import { api } from '../../native/client.js';
import { openDialog } from '../../native/shell.js';
import { useStatus } from '../../state/StatusStore.jsx';
import { PreviewStep } from './PreviewStep.jsx';
import { DATE_LAYOUTS, layoutOf } from '../preferences/choices.js';
import { FIRST_BATCH_LABEL, ONBOARDING_MODES, STEP_NAMES, firstSelection, withPickedFolder } from './steps.js';

const MODE_ICONS = { review: Hand, balanced: Gauge, automatic: Zap };

function Progress({ step }) {
  return (
    <div className="onb-top">
      <div className="row">
        <BrandMark width={30} />
        <Wordmark />
      </div>
      {step < 4 && (
        <div className="row">
          <span className="muted small">
            Step {step + 1} of 4 · {STEP_NAMES[step]}
          </span>
          <span className="onb-bars" aria-hidden="true">
            {STEP_NAMES.map((name, i) => (
              <span key={name} className={i <= step ? 'lit' : ''} />
            ))}
          </span>
        </div>
      )}
    </div>
  );
}

function Welcome({ state, set, onNext, onDemo, show }) {
  const next = async (then) => {
    try {
      await api.acceptTerms(state.shareUsage);
      then();
    } catch (e) {
      show({ text: errorText(e), error: true });
    }
  };
  const cards = [
    [Lock, 'Private by design', 'Everything runs on this computer. Nothing is uploaded.'],
    [Eye, 'Preview first', "You'll see exactly what would change before anything moves."],
    [Undo2, 'Always undoable', 'Every move is logged. Nothing is ever deleted by default.'],
  ];
  return (
    <>
      <h1>Turn messy folders into organized files.</h1>
      <p className="muted">
        Quorvel is a file organizer for your computer. Choose folders such as Downloads or Desktop, preview where files will go, and decide whether future files move
        automatically.
      </p>
      <div className="onb-cards">
        {cards.map(([Icon, title, text]) => (
          <div key={title} className="card">
            <Icon size={18} className="accent" aria-hidden="true" />
            <strong>{title}</strong>
            <p className="muted small">{text}</p>
          </div>
        ))}
      </div>
      <AgreementCard agreed={state.agreed} onAgreed={(agreed) => set({ agreed })} shareUsage={state.shareUsage} onShareUsage={(shareUsage) => set({ shareUsage })} />
      <div className="onb-buttons">
        <button type="button" className="btn" disabled={!state.agreed} onClick={() => next(onDemo)}>
          Try a demo first
        </button>
        <button type="button" className="btn btn-primary" disabled={!state.agreed} title={state.agreed ? undefined : 'Agree to the Terms and Privacy Policy first'} onClick={() => next(onNext)}>
          Choose folders <ArrowRight size={15} aria-hidden="true" />
        </button>
      </div>
    </>
  );
}

function ChooseFolders({ state, set, onBack, onNext }) {
  const toggle = (path) => set({ chosen: state.chosen.includes(path) ? state.chosen.filter((p) => p !== path) : [...state.chosen, path] });
  const another = async () => {
    const path = await openDialog({ directory: true });
    if (path) set(withPickedFolder(state.folders, state.chosen, path));
  };
  return (
    <>
      <h1>Which folders should Quorvel keep tidy?</h1>
      <p className="muted">
        Choose where Quorvel should look for files to organize. These are source folders, not destinations. You will see the proposed destinations in the preview.
      </p>
      <div className="onb-choices">
        {state.folders.map((f) => {
          const on = state.chosen.includes(f.path);
          return (
            <button key={f.path} type="button" className={`card onb-choice${on ? ' on' : ''}`} aria-pressed={on} onClick={() => toggle(f.path)}>
              <FolderClosed size={18} className="accent" aria-hidden="true" />
              <span className="grow">
                <strong>{f.name}</strong>
                <span className="muted small block">{tildePath(f.path)}</span>
              </span>
              {f.recommended && <span className="pill good">Recommended</span>}
              <span className={`tick${on ? ' on' : ''}`} aria-hidden="true">
                {on && <Check size={13} />}
              </span>
            </button>
          );
        })}
        <button type="button" className="btn btn-ghost" onClick={another}>
          <Plus size={15} aria-hidden="true" /> Another folder…
        </button>
      </div>
      <div className="onb-buttons">
        <button type="button" className="btn" onClick={onBack}>
          Back
        </button>
        <button type="button" className="btn btn-primary" disabled={state.chosen.length === 0} onClick={onNext}>
          Continue
        </button>
      </div>
    </>
  );
}

function Automation({ state, set, onBack, onPreview }) {
  return (
    <>
      <h1>How much should Quorvel do on its own?</h1>
      <p className="muted">You can change this any time. Unsure files always wait for you, and weak guesses are left alone.</p>
      <div className="onb-choices">
        {ONBOARDING_MODES.map((m) => {
          const Icon = MODE_ICONS[m.id];
          const on = state.mode === m.id;
          return (
            <button key={m.id} type="button" className={`card onb-choice${on ? ' on' : ''}`} aria-pressed={on} onClick={() => set({ mode: m.id })}>
              <Icon size={18} className="accent" aria-hidden="true" />
              <span className="grow">
                <strong>{m.title}</strong>
                <span className="muted small block">{m.text}</span>
              </span>
            </button>
          );
        })}
      </div>
      <details className="onb-details">
        <summary>Optional: how date folders are arranged</summary>
        <div className="segmented">
          {DATE_LAYOUTS.map((l) => (
            <button key={l.id} type="button" className={state.dateLayout === l.id ? 'on' : ''} aria-pressed={state.dateLayout === l.id} onClick={() => set({ dateLayout: l.id })}>
              {l.label}
            </button>
          ))}
        </div>
        <code className="block">{layoutOf(state.dateLayout).example}</code>
      </details>
      <label className="check">
        <input type="checkbox" checked={state.openAtLogin} onChange={(e) => set({ openAtLogin: e.target.checked })} />
        <span>Open Quorvel at login so it keeps things tidy in the background</span>
      </label>
      <div className="onb-buttons">
        <button type="button" className="btn" onClick={onBack}>
          Back
        </button>
        <button type="button" className="btn btn-primary" onClick={onPreview}>
          Preview changes <ArrowRight size={15} aria-hidden="true" />
        </button>
      </div>
    </>
  );
}

function Done({ outcome, onUndo, onOpen }) {
  const failed = outcome.failed ?? [];
  return (
    <div className="onb-done">
      <span className="onb-done-mark">
        <Check size={30} aria-hidden="true" />
      </span>
      <h1>Tidied {countNoun(outcome.done, 'file')}.</h1>
      <p className="muted">
        From now on Quorvel keeps an eye on your folders in the background. Changed your mind? Undo the whole session in one click.
        {failed.length > 0 && ` (${failed.length} skipped — ${failed[0].reason})`}
      </p>
      <div className="row">
        {outcome.sessionId && (
          <button type="button" className="btn" onClick={onUndo}>
            <Undo2 size={15} aria-hidden="true" /> Undo this session
          </button>
        )}
        <button type="button" className="btn btn-primary" onClick={onOpen}>
          Open Quorvel <ArrowRight size={15} aria-hidden="true" />
        </button>
      </div>
    </div>
  );
}

const START = { step: 0, agreed: false, shareUsage: true, folders: [], chosen: [], mode: 'balanced', dateLayout: 'smart', openAtLogin: true, summary: null, proposals: [], selected: new Set(), busy: false, outcome: null, previewFace: 'tree', showDemo: false };

export function OnboardingView({ onDone }) {
  const { refresh } = useStatus();
  const { show } = useToast();
  const [state, setState] = useState(START);
  const set = (change) => setState((s) => ({ ...s, ...change }));

  useEffect(() => {
    api.suggestedFolders().then((folders) => set({ folders, chosen: folders.filter((f) => f.recommended).map((f) => f.path) }));
  }, []);

  const preview = async () => {
    set({ step: 3, summary: null });
    try {
      const settings = await api.settings();
      await api.saveSettings({ ...settings, dateLayout: state.dateLayout });
      const summary = await api.scan(false, state.chosen);
      const proposals = await api.proposals('all');
      set({ summary, proposals, selected: firstSelection(proposals) });
    } catch (e) {
      show({ text: errorText(e), error: true });
      set({ step: 2 });
    }
  };

  const end = () => {
    refresh();
    onDone();
  };
  const finish = async (carryOut) => {
    set({ busy: true });
    try {
      // The chosen files move before onboarding completes: the background's first full pass starts
      // as soon as it has, and would otherwise take them as an automatic batch the user cannot undo
      // from here.
      const carried = carryOut && state.selected.size > 0;
      const outcome = carried ? await api.approve([...state.selected], FIRST_BATCH_LABEL) : null;
      await api.completeOnboarding(state.chosen, state.mode);
      await api.setAutostart(state.openAtLogin).catch(() => {});
      if (carried) {
        set({ outcome, step: 4, busy: false });
      } else {
        end();
      }
    } catch (e) {
      show({ text: errorText(e), error: true });
      set({ busy: false });
    }
  };
  const undo = async () => {
    const result = await api.undoSession(state.outcome.sessionId);
    show({ text: `Restored ${countNoun(result.restored, 'file')}. Quorvel will leave them be.` });
    end();
  };

  let body;
  if (state.showDemo) {
    return (
      <div className="onboarding">
        <div className="drag-strip" data-drag-region="" />
        <div className="onb-demo">
          <DemoSandbox onBack={() => set({ showDemo: false, step: 0 })} />
        </div>
      </div>
    );
  }
  if (state.step === 0) body = <Welcome state={state} set={set} show={show} onNext={() => set({ step: 1 })} onDemo={() => set({ showDemo: true })} />;
  else if (state.step === 1) body = <ChooseFolders state={state} set={set} onBack={() => set({ step: 0 })} onNext={() => set({ step: 2 })} />;
  else if (state.step === 2) body = <Automation state={state} set={set} onBack={() => set({ step: 1 })} onPreview={preview} />;
  else if (state.step === 3) body = <PreviewStep state={state} set={set} onBack={() => set({ step: 2 })} onFinish={finish} />;
  else body = <Done outcome={state.outcome} onUndo={undo} onOpen={end} />;

  return (
    <div className="onboarding">
      <div className="drag-strip" data-drag-region="" />
      <div className="onb-body">
        <Progress step={state.step} />
        {body}
      </div>
    </div>
  );
}

