// The sales receipt: a 76 mm × 130 mm page for a narrow receipt printer. The
// block is built element by element and every value goes in as text, so a
// product name or note holding "<b>" prints exactly as written. It is added
// to the body as #vexa-print-area with a print-only style sheet that hides
// everything else, the print dialog is opened, and both are removed again
// when printing has finished or was cancelled.
import { money } from '../../shell/helpers';
import { lineTotals } from './sale-rules';

export const PRINT_AREA_ID = 'vexa-print-area';
const PRINT_STYLE_ID = 'vexa-print-style';

export interface ReceiptLine {
  name: string;
  quantity: number;
  unit_price: number;
}

export interface Receipt {
  orderNumber: string;
  /** Date and time to the minute, "YYYY-MM-DD HH:MM". */
  time: string;
  lines: readonly ReceiptLine[];
  note: string | null;
}

const PRINT_STYLE = `
@page { size: 76mm 130mm; margin: 16mm 0 18mm 0; }
@media print {
  body > *:not(#${PRINT_AREA_ID}) { display: none !important; }
  #${PRINT_AREA_ID} { display: block !important; }
}`;

type Style = Partial<CSSStyleDeclaration>;

function el<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  style: Style,
  text?: string,
  ...children: Node[]
): HTMLElementTagNameMap[K] {
  const node = document.createElement(tag);
  Object.assign(node.style, style);
  if (text !== undefined) node.textContent = text;
  node.append(...children);
  return node;
}

const rule = () => el('div', { borderTop: '1px dashed #000', margin: '4px 0' });

// Title, alignment and width of each column; the width is left to the name.
const COLUMNS: readonly [string, string, string?][] = [
  ['#', 'center', '16px'],
  ['品名', 'left'],
  ['数量', 'center', '24px'],
  ['单价', 'right', '44px'],
  ['金额', 'right', '50px'],
];

function linesTable(lines: readonly ReceiptLine[]): HTMLTableElement {
  const cell = (tag: 'th' | 'td', i: number, text: string, extra: Style = {}) =>
    el(tag, { textAlign: COLUMNS[i][1], width: COLUMNS[i][2] ?? '', ...extra }, text);
  const head = el(
    'tr',
    {},
    undefined,
    ...COLUMNS.map(([title], i) => cell('th', i, title, { borderBottom: '1px solid #000', fontWeight: '600' })),
  );
  const rows = lines.map((l, n) =>
    el(
      'tr',
      {},
      undefined,
      ...[String(n + 1), l.name, String(l.quantity), money(l.unit_price), money(l.quantity * l.unit_price)].map(
        (text, i) => cell('td', i, text),
      ),
    ),
  );
  return el(
    'table',
    { width: '100%', fontSize: '11px', borderCollapse: 'collapse' },
    undefined,
    el('thead', {}, undefined, head),
    el('tbody', {}, undefined, ...rows),
  );
}

/** The receipt block, hidden on screen; the print style sheet shows it. */
export function receiptBlock(receipt: Receipt): HTMLDivElement {
  const totals = lineTotals(receipt.lines);
  const block = el(
    'div',
    {
      display: 'none',
      width: '68mm',
      padding: '3mm 4mm',
      fontFamily: '"Microsoft YaHei", sans-serif',
      fontSize: '12px',
      color: '#000',
      background: '#fff',
    },
    undefined,
    el('div', { textAlign: 'right', fontSize: '10px', color: '#888' }, 'VEXA 进销存'),
    rule(),
    el(
      'div',
      { fontSize: '11px', lineHeight: '1.8' },
      undefined,
      el('div', {}, `订单号：${receipt.orderNumber}`),
      el('div', {}, `时间：${receipt.time}`),
    ),
    rule(),
    linesTable(receipt.lines),
    rule(),
    el(
      'div',
      { display: 'flex', justifyContent: 'space-between', fontWeight: 'bold', fontSize: '13px' },
      undefined,
      el('span', {}, `数量：${totals.quantity}`),
      el('span', {}, `合计：${money(totals.amount)}`),
    ),
  );
  if (receipt.note) block.append(el('div', { fontSize: '11px', marginTop: '5px' }, `备注：${receipt.note}`));
  block.id = PRINT_AREA_ID;
  return block;
}

function removePrintArea() {
  document.getElementById(PRINT_AREA_ID)?.remove();
  document.getElementById(PRINT_STYLE_ID)?.remove();
}

/** Prints the receipt through the system print dialog. */
export function printReceipt(receipt: Receipt): void {
  // A block left behind by a dialog that never reported its end goes first.
  removePrintArea();
  const style = el('style', {}, PRINT_STYLE);
  style.id = PRINT_STYLE_ID;
  style.media = 'print';
  document.head.append(style);
  document.body.append(receiptBlock(receipt));
  window.addEventListener('afterprint', removePrintArea, { once: true });
  window.print();
}
