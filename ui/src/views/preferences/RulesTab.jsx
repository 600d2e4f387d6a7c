// The Rules & limits tab: the user's rules, what Quorvel has learned (each undoable), and what
// it must never touch.
import { useState } from 'react';
import { Ban, Brain, FolderClosed, Lock, Plus, ScrollText, Sparkles, Trash2 } from 'lucide-react';
import { countNoun, errorText, pathCrumbs, timeAgo, tildePath } from '../../lib/format.js';
import { api } from '../../native/client.js';
import { confirmDialog } from '../../native/shell.js';
import { useStatus } from '../../state/StatusStore.jsx';
import { keyWords, normalExt } from './choices.js';
import { Group, TagList, pickNewFolder } from './controls.jsx';

function LearnedRow({ icon: Icon, title, sub, pill, action, onAction }) {
  return (
    <div className="pref-line">
      <Icon size={15} className="accent" aria-hidden="true" />
      <span className="grow">
        <span className="block">{title}</span>
        {sub && <span className="faint small block">{sub}</span>}
      </span>
      {pill}
      <button type="button" className="btn btn-ghost btn-small" title={action} onClick={onAction}>
        {action}
      </button>
    </div>
  );
}

function YourRules({ data, put, show, aiWords }) {
  const [text, setText] = useState('');
  const rules = data.rules ?? [];
  const add = async () => {
    if (!text.trim()) return;
    try {
      const rule = await api.addRule(text);
      put('rules', [...rules, rule]);
      setText('');
      show({ text: `Got it — files mentioning “${rule.keyword}” go to ${tildePath(rule.dest)}.` });
    } catch (e) {
      show({ text: errorText(e), error: true });
    }
  };
  return (
    <Group title="Your rules" hint={`Say where things go, in your own words. Rules come before everything else.${aiWords ? ' The on-device AI understands free-form wording too.' : ''}`}>
      <div className="row">
        <input
          className="grow"
          aria-label="New rule"
          value={text}
          placeholder="e.g. Anything about Tamburn goes in my Tamburn folder"
          onChange={(e) => setText(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') add();
          }}
        />
        <button type="button" className="btn btn-primary" disabled={!text.trim()} onClick={add}>
          <Plus size={15} aria-hidden="true" /> Add rule
        </button>
      </div>
      {rules.map((r) => (
        <div key={r.id} className="pref-line">
          <ScrollText size={15} className="accent" aria-hidden="true" />
          <span className="grow">
            <span className="block">“{r.text}”</span>
            <span className="faint small block">
              Files mentioning <strong>{r.keyword}</strong> go to {pathCrumbs(r.dest)}
            </span>
          </span>
          <button
            type="button"
            className="icon-btn"
            title="Delete rule"
            aria-label="Delete rule"
            onClick={() => api.deleteRule(r.id).then(() => put('rules', rules.filter((x) => x.id !== r.id)))}
          >
            <Trash2 size={14} aria-hidden="true" />
          </button>
        </div>
      ))}
    </Group>
  );
}

function Learned({ data, put, show }) {
  const { refresh } = useStatus();
  const never = data.never ?? [];
  const habits = data.habits ?? [];
  const choices = data.folderChoices ?? [];
  const learned = data.learned ?? [];
  const nothing = never.length + habits.length + choices.length + learned.length === 0;
  const resetAll = async () => {
    const yes = await confirmDialog({ message: 'Forget every destination Quorvel has learned from your corrections?', title: 'Reset learned habits', kind: 'warning', okLabel: 'Reset', cancelLabel: 'No' });
    if (!yes) return;
    await api.resetLearning();
    put('learned', []);
    show({ text: 'Learned habits cleared.' });
  };
  const lookAgain = async () => {
    const count = await api.forgetIgnored();
    show({ text: count > 0 ? `Quorvel will look at ${countNoun(count, 'skipped file')} again.` : 'No skipped files.' });
    refresh();
  };
  return (
    <Group title="What Quorvel has learned" hint="What you told it in Review (“Always move these”, “Never move these”), folder choices, and where you corrected it. One correction is a hint; two make it automatic.">
      {never.map((key) => (
        <LearnedRow key={`n-${key}`} icon={Ban} title={`Never move ${keyWords(key)}`} action="Allow again" onAction={() => api.setNever([key], false, []).then(() => put('never', never.filter((k) => k !== key)))} />
      ))}
      {habits.map((h) => (
        <LearnedRow
          key={`h-${h.key}`}
          icon={Sparkles}
          title={`Always sort ${keyWords(h.key)} by itself`}
          action="Stop doing this by itself"
          onAction={() => api.setHabits([h.key], false).then(() => put('habits', habits.filter((x) => x.key !== h.key)))}
        />
      ))}
      {choices.map((c) => (
        <LearnedRow
          key={`c-${c.path}`}
          icon={FolderClosed}
          title={tildePath(c.path)}
          sub={c.choice === 'sort' ? 'Sort what\'s inside' : 'Keep together as one folder'}
          action="Let Quorvel decide again"
          onAction={() => api.setFolderChoice(c.path, null).then(() => put('folderChoices', choices.filter((x) => x.path !== c.path)))}
        />
      ))}
      {learned.map((p) => (
        <LearnedRow
          key={`p-${p.id}`}
          icon={Brain}
          title={`${keyWords(p.key)} → ${pathCrumbs(p.dest)}`}
          sub={`Learning signals: ${p.hits} · ${timeAgo(p.updatedAt)}`}
          pill={<span className={`pill ${p.confirmed ? 'high' : 'ask'}`}>{p.confirmed ? 'Approved destination' : 'Needs approval'}</span>}
          action="Forget"
          onAction={() => api.deletePreference(p.id).then(() => put('learned', learned.filter((x) => x.id !== p.id)))}
        />
      ))}
      {nothing && <p className="muted small">Nothing yet. When you change a suggestion in Review, Quorvel remembers it here.</p>}
      <div className="row">
        {learned.length > 0 && (
          <button type="button" className="btn" onClick={resetAll}>
            Forget all corrections
          </button>
        )}
        <button type="button" className="btn" onClick={lookAgain}>
          Look at skipped files again
        </button>
      </div>
    </Group>
  );
}

function NeverTouch({ settings, save }) {
  const protectedPaths = settings.protectedPaths ?? [];
  const protect = async () => {
    const path = await pickNewFolder(protectedPaths);
    if (path) save({ protectedPaths: [...protectedPaths, path] });
  };
  return (
    <Group title="Never touch" hint="Quorvel already leaves hidden files, apps, and files still downloading alone. Add folders, names or file types it must never move.">
      {protectedPaths.map((path) => (
        <div key={path} className="pref-line">
          <Lock size={15} className="accent" aria-hidden="true" />
          <span className="grow mono">{tildePath(path)}</span>
          <button type="button" className="btn btn-ghost btn-small" onClick={() => save({ protectedPaths: protectedPaths.filter((p) => p !== path) })}>
            Remove
          </button>
        </div>
      ))}
      <button type="button" className="btn btn-ghost" onClick={protect}>
        <Plus size={15} aria-hidden="true" /> Protect a folder
      </button>
      <strong className="small">File names (* matches anything)</strong>
      <TagList label="File names (* matches anything)" values={settings.neverTouch ?? []} placeholder="e.g. draft-* or *.key" onChange={(neverTouch) => save({ neverTouch })} />
      <strong className="small">File types</strong>
      <TagList label="File types" values={settings.excludedExts ?? []} placeholder="e.g. psd" normalise={normalExt} onChange={(exts) => save({ excludedExts: exts.map(normalExt) })} />
    </Group>
  );
}

export function RulesTab({ settings, save, data, put, show }) {
  const aiWords = Boolean(data.ai?.available) && Boolean(settings.useAi);
  return (
    <>
      <YourRules data={data} put={put} show={show} aiWords={aiWords} />
      <Learned data={data} put={put} show={show} />
      <NeverTouch settings={settings} save={save} />
    </>
  );
}
