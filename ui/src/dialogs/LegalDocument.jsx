// Draws a legal document from its blocks; every piece of it is text, never HTML.
import { inlineRuns, legalBlocks } from './legalLines.js';

function Runs({ text }) {
  return inlineRuns(text).map((run, i) => (run.bold ? <strong key={i}>{run.text}</strong> : <span key={i}>{run.text}</span>));
}

export function LegalDocument({ text }) {
  return (
    <div className="legal-doc selectable">
      {legalBlocks(text).map((block, i) => {
        if (block.type === 'heading') {
          const Heading = `h${block.level}`;
          return <Heading key={i}>{block.text}</Heading>;
        }
        if (block.type === 'list') {
          return (
            <ul key={i}>
              {block.items.map((item, j) => (
                <li key={j}>
                  <Runs text={item} />
                </li>
              ))}
            </ul>
          );
        }
        return (
          <p key={i}>
            <Runs text={block.text} />
          </p>
        );
      })}
    </div>
  );
}
