// Reads the legal documents' small Markdown: headings of levels 1-3, paragraphs, bullet lists
// and **bold** phrases; nothing else is interpreted, and all of it stays text.

// The blocks of `text`: {type: "heading", level, text} | {type: "paragraph", text} |
// {type: "list", items: [text]}.
export function legalBlocks(text) {
  const blocks = [];
  let paragraph = null;
  let list = null;
  const endParagraph = () => {
    if (paragraph !== null) blocks.push({ type: 'paragraph', text: paragraph.join(' ') });
    paragraph = null;
  };
  const endList = () => {
    if (list !== null) blocks.push({ type: 'list', items: list });
    list = null;
  };
  for (const raw of text.split('\n')) {
    const line = raw.trim();
    const heading = /^(#{1,3})\s+(.+)$/.exec(line);
    if (line === '') {
      endParagraph();
      endList();
    } else if (heading) {
      endParagraph();
      endList();
      blocks.push({ type: 'heading', level: heading[1].length, text: heading[2] });
    } else if (line.startsWith('- ')) {
      endParagraph();
      list = list ?? [];
      list.push(line.slice(2));
    } else {
      endList();
      paragraph = paragraph ?? [];
      paragraph.push(line);
    }
  }
  endParagraph();
  endList();
  return blocks;
}

// The runs of one line: [{text, bold}], bold for text between a pair of "**" without "*" inside.
export function inlineRuns(text) {
  const runs = [];
  const pattern = /\*\*([^*]+)\*\*/g;
  let at = 0;
  for (let match = pattern.exec(text); match; match = pattern.exec(text)) {
    if (match.index > at) runs.push({ text: text.slice(at, match.index), bold: false });
    runs.push({ text: match[1], bold: true });
    at = match.index + match[0].length;
  }
  if (at < text.length) runs.push({ text: text.slice(at), bold: false });
  return runs;
}

// The effective date of a document: the first "YYYY-MM-DD" of its second line.
export function effectiveDate(text) {
  return /\d{4}-\d{2}-\d{2}/.exec(legalBlocks(text)[1]?.text ?? '')?.[0] ?? null;
}
