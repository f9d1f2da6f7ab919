import { describe, expect, it } from 'vitest';
import {
  addedNumbersText,
  arrivedValue,
  baselineOf,
  cooldownLeft,
  dateOf,
  departsFromBaseline,
  isIncompleteRow,
  localTime,
  minuteOf,
  missingKinds,
  money,
  nameContains,
  orderLabel,
  orderRowsFromLines,
  orderedValue,
  pasteSummary,
  pastedLines,
  prefillMissing,
  price,
  productToAdd,
  productWithBarcode,
  readyToArchive,
  receiptRowsFromLines,
  receivedExactly,
  round1,
  rowShortfall,
  scanFilter,
  sortOrders,
  sortTrackingNumbers,
  totalQuantity,
  totalShortfall,
} from './helpers';

describe('round1', () => {
  it.each([
    [2.25, 2.3],
    [2.24, 2.2],
    [2.35, 2.4],
    [0.05, 0.1],
    [1, 1],
    [0, 0],
    [-2.25, -2.2], // halves go up, towards +∞
    [-2.26, -2.3],
    [0.1 + 0.2, 0.3],
    [1234.56, 1234.6],
  ])('round1(%d) = %d', (value, expected) => {
    expect(round1(value)).toBe(expected);
  });
});

describe('scanFilter', () => {
  it.each([
    ['AB 12/3-x', 'AB123-x'],
    ['SF1234567890', 'SF1234567890'],
    ['YT123\r\n456\n', 'YT123456'],
    ['\tJD-0001 ', 'JD-0001'],
    ['ＡＢ１２３－ｘ', ''], // full-width letters, digits and dash
    ['单号SF12', 'SF12'],
    ['a_b.c:d', 'abcd'],
    ['', ''],
  ])('%j → %j', (typed, kept) => {
    expect(scanFilter(typed)).toBe(kept);
  });
});

describe('orderLabel', () => {
  it.each([
    ['华强', '2024-03-15 10:22:01', '华强0315'],
    [null, '2024-03-15 10:22:01', '0315'],
    ['', '2023-12-01 00:00:00', '1201'],
    ['A-B', '2024-11-30 23:59:59', 'A-B1130'], // only the date's dash goes
  ])('supplier %j, created %j → %j', (supplier_name, created_at, label) => {
    expect(orderLabel({ supplier_name, created_at })).toBe(label);
  });
});

describe('sortOrders', () => {
  const order = (id: number, total_tracking: number, arrived_tracking: number) => ({
    id,
    total_tracking,
    arrived_tracking,
  });

  it.each([
    {
      name: 'incomplete first, each group by id descending',
      given: [order(1, 2, 2), order(2, 3, 1), order(3, 1, 1), order(4, 0, 0), order(5, 2, 0)],
      ids: [5, 4, 2, 3, 1],
    },
    {
      name: 'an order without tracking numbers is incomplete',
      given: [order(9, 0, 0), order(8, 1, 1)],
      ids: [9, 8],
    },
    {
      name: 'more arrived than listed still counts as complete',
      given: [order(1, 2, 3), order(2, 2, 1)],
      ids: [2, 1],
    },
    { name: 'empty list', given: [], ids: [] },
  ])('$name', ({ given, ids }) => {
    const before = given.map((o) => o.id);
    expect(sortOrders(given).map((o) => o.id)).toEqual(ids);
    expect(given.map((o) => o.id)).toEqual(before); // the input is left as it was
  });
});

describe('sortTrackingNumbers', () => {
  it.each([
    {
      name: 'in transit first, each group by id ascending',
      given: [
        { id: 4, status: 'arrived' as const },
        { id: 7, status: 'in_transit' as const },
        { id: 2, status: 'arrived' as const },
        { id: 3, status: 'in_transit' as const },
      ],
      ids: [3, 7, 2, 4],
    },
    {
      name: 'all arrived',
      given: [
        { id: 9, status: 'arrived' as const },
        { id: 1, status: 'arrived' as const },
      ],
      ids: [1, 9],
    },
  ])('$name', ({ given, ids }) => {
    expect(sortTrackingNumbers(given).map((n) => n.id)).toEqual(ids);
  });
});

describe('number and time texts', () => {
  it.each([
    [money(12.5), '¥12.50'],
    [money(0), '¥0.00'],
    [money(1234.567), '¥1234.57'],
    [price(12.5), '¥12.5'],
    [price(8), '¥8'],
    [price(null), ''],
    [dateOf('2024-03-15 10:22:01'), '2024-03-15'],
    [minuteOf('2024-03-15 10:22:01'), '2024-03-15 10:22'],
    [localTime(new Date(2024, 2, 5, 9, 7, 3)), '2024-03-05 09:07:03'],
    [localTime(new Date(2023, 11, 31, 23, 59, 59)), '2023-12-31 23:59:59'],
  ])('%j is %j', (shown, expected) => {
    expect(shown).toBe(expected);
  });
});

describe('pastedLines', () => {
  it.each([
    ['SF1\r\nSF2\nSF3', ['SF1', 'SF2', 'SF3']],
    ['  SF1 \n\n\r\n SF 2\n', ['SF1', 'SF 2']], // trimmed, not filtered
    ['SF1', ['SF1']],
    ['\n\n', []],
  ])('%j → %j', (text, pieces) => {
    expect(pastedLines(text)).toEqual(pieces);
  });
});

// ---- Goods rows ----

const line = (product_id: number, expected_qty: number | null, arrived_qty: number, purchase_price: number | null = null) => ({
  expected_item_id: expected_qty == null ? null : product_id * 10,
  product_id,
  barcode: product_id === 1 ? null : `B${product_id}`,
  expected_qty,
  purchase_price,
  arrived_qty,
});

describe('goods rows from order lines', () => {
  it('keys rows by product, keeps the line figures and starts with nothing to receive', () => {
    const rows = receiptRowsFromLines([line(1, 3, 1, 2.5), line(2, null, 4)]);
    expect(rows).toEqual([
      { key: 'item-1', product_id: 1, barcode: '', expected_qty: 3, purchase_price: 2.5, expected_item_id: 10, arrived_qty: 1, recv_qty: 0 },
      { key: 'item-2', product_id: 2, barcode: 'B2', expected_qty: null, purchase_price: null, expected_item_id: null, arrived_qty: 4, recv_qty: 0 },
    ]);
    expect(orderRowsFromLines([line(2, 5, 0)])[0]).not.toHaveProperty('arrived_qty');
  });

  it.each([
    // [ordered, arrived, recv before, recv after]
    [5, 2, 0, 3],
    [5, 2, 7, 3], // a typed quantity gives way to what is missing
    [5, 5, 1, 1], // complete rows keep theirs
    [5, 6, 0, 0], // over-received
    [null, 0, 2, 2], // nothing ordered counts 0
    [3, 2.9, 0, 0.1], // no binary-fraction noise: 0.1, not 0.10000000000000009
  ] as const)('prefill: ordered %s, arrived %s, recv %s → %s', (ordered, arrived, before, after) => {
    const row = { ...receiptRowsFromLines([line(2, ordered, arrived)])[0], recv_qty: before };
    expect(prefillMissing([row])[0].recv_qty).toBe(after);
  });

  it('prefill leaves an empty row alone', () => {
    const empty = { key: 'n1', product_id: null, barcode: '', expected_qty: 4, purchase_price: null, expected_item_id: null, arrived_qty: 0, recv_qty: 0 };
    expect(prefillMissing([empty])[0]).toBe(empty);
  });

  it('figures of a goods list', () => {
    const rows = receiptRowsFromLines([line(1, 2.25, 0, 10), line(2, 1.1, 3, 0.5), line(3, null, 1, 8), line(4, 4, 1)]);
    expect(totalQuantity(rows)).toBe(7.4); // 2.25 + 1.1 + 4 = 7.35 → 7.4
    expect(orderedValue(rows)).toBeCloseTo(23.05); // 22.5 + 0.55; no price or no quantity adds nothing
    expect(missingKinds(rows)).toBe(2); // rows 1 and 4; row 3 has no order, row 2 is over
    expect(totalShortfall(rows)).toBe(2.4); // 2.25 − 1.9 − 1 + 3 = 2.35
    expect(rows.map(rowShortfall)).toEqual([2.3, -1.9, -1, 3]);
  });

  it('baseline: only arrived quantities that changed count as unsaved', () => {
    const rows = receiptRowsFromLines([line(1, 3, 1), line(2, 2, 0)]);
    const baseline = baselineOf(rows);
    expect(baseline).toEqual({ 1: 1, 2: 0 });
    expect(departsFromBaseline(rows.map((r) => ({ ...r, recv_qty: 9 })), baseline)).toBe(false);
    expect(departsFromBaseline([{ ...rows[0], arrived_qty: 2 }, rows[1]], baseline)).toBe(true);
    expect(departsFromBaseline([...rows, ...receiptRowsFromLines([line(5, 1, 0)])], baseline)).toBe(false);
    expect(departsFromBaseline([...rows, ...receiptRowsFromLines([line(5, 1, 1)])], baseline)).toBe(true);
  });

  const arrived = { status: 'arrived' as const };
  const inTransit = { status: 'in_transit' as const };
  it.each([
    ['all arrived, all exact', [arrived, arrived], [line(1, 3, 3), line(2, null, 0)], true],
    ['no tracking numbers', [], [line(1, 3, 3)], true],
    ['a parcel in transit', [arrived, inTransit], [line(1, 3, 3)], false],
    ['one row short', [arrived], [line(1, 3, 3), line(2, 2, 1)], false],
    ['one row over', [arrived], [line(1, 3, 4)], false],
    ['received but never ordered', [arrived], [line(1, null, 1)], false],
    ['no rows', [arrived], [], false],
  ])('received exactly: %s', (_, numbers, lines, expected) => {
    expect(receivedExactly(numbers, receiptRowsFromLines(lines))).toBe(expected);
  });
});

describe('products in the add bar', () => {
  const products = [
    { id: 1, barcode: '690001' },
    { id: 2, barcode: null },
    { id: 3, barcode: '690003' },
  ];

  it.each([
    [null, '', null],
    [null, '   ', null],
    [2, '690003', { product: products[1] }], // the chosen product wins over the barcode
    [null, '690003', { product: products[2] }],
    [null, ' 690001 ', { product: products[0] }],
    [null, '69000', { unknown: '69000' }],
    [99, '', null], // a choice no longer in the list
  ])('picked %s, barcode %j → %j', (picked, barcode, expected) => {
    expect(productToAdd(products, picked, barcode)).toEqual(expected);
  });

  it('typing selects only an exact barcode', () => {
    expect(productWithBarcode(products, '690001')).toBe(products[0]);
    expect(productWithBarcode(products, '6900')).toBeNull();
    expect(productWithBarcode(products, '')).toBeNull();
  });

  it('name search is a case-sensitive substring match', () => {
    expect(nameContains('Cola', { label: '可口Cola 500ml' })).toBe(true);
    expect(nameContains('cola', { label: '可口Cola 500ml' })).toBe(false);
    expect(nameContains('x', undefined)).toBe(false);
  });
});

describe('tracking numbers', () => {
  it.each([
    [2, 1, '添加 2 个单号，重复 1 个已跳过'],
    [0, 2, '添加 0 个单号，重复 2 个已跳过'],
    [3, 0, '添加 3 个单号'],
  ])('added %d, duplicates %d → %s', (added, duplicates, text) => {
    expect(addedNumbersText(added, duplicates)).toBe(text);
  });

  it.each([
    [undefined, 5_000, 0],
    [1_000, 1_000, 15],
    [1_000, 1_999, 15],
    [1_000, 2_000, 14],
    [1_000, 15_999, 1],
    [1_000, 16_000, 0],
    [1_000, 90_000, 0],
  ])('added at %s, now %d → %d s left', (addedAt, now, left) => {
    expect(cooldownLeft(addedAt, now)).toBe(left);
  });
});

describe('the simplified inbound page', () => {
  it('values what has arrived, not what was ordered', () => {
    expect(arrivedValue([
      { purchase_price: 2.5, arrived_qty: 4 },
      { purchase_price: null, arrived_qty: 3 },
      { purchase_price: 3, arrived_qty: 0 },
    ])).toBe(10);
  });

  it.each([
    [1, 2, 1, false],
    [1, 0, 1, true],
    [1, null, 1, true],
    [1, 2, 0, true],
    [1, 2, null, true],
    [1, -1, 3, true],
    [null, null, null, false],
  ])('product %s, price %s, ordered %s → incomplete %s', (product_id, purchase_price, expected_qty, incomplete) => {
    expect(isIncompleteRow({ product_id, purchase_price, expected_qty })).toBe(incomplete);
  });

  const row = (expected_qty: number | null, arrived_qty: number, product_id: number | null = 1) => ({
    product_id,
    expected_qty,
    arrived_qty,
  });
  it.each([
    ['no parcels, all there', [], [row(2, 2)], true],
    ['over-delivered counts', [{ status: 'arrived' }], [row(2, 3)], true],
    ['a parcel in transit', [{ status: 'arrived' }, { status: 'in_transit' }], [row(2, 2)], false],
    ['a row short', [], [row(2, 2), row(3, 2.9)], false],
    ['rows without order or product ignored', [], [row(null, 0), row(0, 0), row(5, 0, null)], true],
    ['nothing at all', [], [], true],
  ] as const)('%s → %s', (_, numbers, rows, ready) => {
    expect(readyToArchive(numbers, rows)).toBe(ready);
  });

  it.each([
    [['added', 'added', 'confirmed', 'already_arrived', 'cooldown'], 'success', '添加 2 个，确认到达 1 个，跳过 2 个'],
    [['dupe', 'dupe', 'cooldown'], 'warning', '重复 2 个，跳过 1 个'],
    [['confirmed', 'dupe'], 'success', '确认到达 1 个，重复 1 个'],
    [['already_arrived', 'already_arrived'], 'warning', '跳过 2 个'],
  ] as const)('%j → %s %s', (outcomes, kind, text) => {
    expect(pasteSummary(outcomes)).toEqual({ kind, text });
  });
});
