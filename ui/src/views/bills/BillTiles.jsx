// The four tiles over the Bills & renewals list: overdue, due this week, the next 30 days (with
// what is to pay) and every document tracked. A tile is pressed while its focus is on.
import { CalendarClock, CalendarDays, CircleAlert, FileText } from 'lucide-react';
import { amountTotal } from './billsRules.js';

function BillTile({ icon: Icon, label, number, line, tone = '', pressed, onClick }) {
  return (
    <button type="button" className={`card bill-tile ${tone}`} aria-pressed={pressed} onClick={onClick}>
      <span className="row small muted">
        <Icon size={15} aria-hidden="true" /> {label}
      </span>
      <span className="stat-value">{number}</span>
      <span className="small faint">{line}</span>
    </button>
  );
}

const inRange = (from, to) => (d) => !d.done && d.daysLeft >= from && d.daysLeft <= to;

export function BillTiles({ docs, readingLeft, focus, onFocus, onShowAll }) {
  const overdue = docs.filter(inRange(-60, -1));
  const week = docs.filter(inRange(0, 7));
  const month = docs.filter(inRange(0, 30));
  const toPay = amountTotal(month);
  let monthLine = 'Nothing in the next month';
  if (toPay) monthLine = `${toPay} to pay`;
  else if (month.length > 0) monthLine = 'Bills, renewals and more';
  return (
    <div className="bill-tiles">
      <BillTile
        icon={CircleAlert}
        label="Overdue"
        number={overdue.length}
        line={overdue.length > 0 ? 'Needs attention' : 'Nothing overdue'}
        tone={overdue.length > 0 ? 'red' : ''}
        pressed={focus === 'overdue'}
        onClick={() => onFocus('overdue')}
      />
      <BillTile
        icon={CalendarClock}
        label="Due this week"
        number={week.length}
        line={week.length > 0 ? `Next: ${week[0].what}` : 'Nothing this week'}
        tone={week.length > 0 ? 'amber' : ''}
        pressed={focus === 'week'}
        onClick={() => onFocus('week')}
      />
      <BillTile icon={CalendarDays} label="Next 30 days" number={month.length} line={monthLine} pressed={focus === 'month'} onClick={() => onFocus('month')} />
      <BillTile
        icon={FileText}
        label="Documents tracked"
        number={docs.length}
        line={readingLeft > 0 ? `Still reading ${readingLeft} more…` : 'From new files and the ones you had'}
        pressed={false}
        onClick={onShowAll}
      />
    </div>
  );
}
