// The printed stock list "库存表": a document built element by element in an
// invisible frame, printed through the system print dialog, and removed a
// second later. Every value goes in as text, so a name holding "<b>" prints
// exactly as written and never becomes markup.

const TITLE = '库存表';

const PRINT_CSS = `
@page { margin: 1.5cm; }
body { margin: 0; font-family: sans-serif; font-size: 13px; }
h2 { margin: 0 0 12px; }
table { width: 100%; table-layout: fixed; border-collapse: collapse; }
th, td { border: 1px solid #ddd; padding: 6px 8px; overflow-wrap: anywhere; }
th { background: #f5f5f5; font-weight: 600; text-align: center; white-space: nowrap;
     -webkit-print-color-adjust: exact; print-color-adjust: exact; }
`;

/** Builds the document in `doc`: heading, then the table whose first row is the header. */
export function writeStockDocument(doc: Document, table: (number | string)[][], widths: readonly number[]) {
  const el = <K extends keyof HTMLElementTagNameMap>(tag: K, text?: string) => {
    const node = doc.createElement(tag);
    if (text !== undefined) node.textContent = text;
    return node;
  };
  doc.title = TITLE;
  const style = el('style', PRINT_CSS);
  doc.head.append(style);

  const [header = [], ...rows] = table;
  const grid = el('table');
  const cols = el('colgroup');
  for (const w of widths) {
    const col = el('col');
    col.style.width = `${w}%`;
    cols.append(col);
  }
  const head = el('thead');
  const headRow = el('tr');
  headRow.append(...header.map((label) => el('th', String(label))));
  head.append(headRow);
  const body = el('tbody');
  for (const row of rows) {
    const tr = el('tr');
    tr.append(...row.map((value) => el('td', String(value))));
    body.append(tr);
  }
  grid.append(cols, head, body);
  doc.body.replaceChildren(el('h2', TITLE), grid);
}

export function printStockTable(table: (number | string)[][], widths: readonly number[]) {
  const frame = document.createElement('iframe');
  frame.title = TITLE;
  frame.setAttribute('aria-hidden', 'true');
  Object.assign(frame.style, { position: 'fixed', right: '0', bottom: '0', width: '0', height: '0', border: '0' });
  document.body.append(frame);
  writeStockDocument(frame.contentDocument!, table, widths);
  frame.contentWindow!.print();
  setTimeout(() => frame.remove(), 1000);
}
