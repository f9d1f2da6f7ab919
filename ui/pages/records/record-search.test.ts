import { describe, expect, it } from 'vitest';
import type { InboundRecord, PurchaseRecord } from '../../shell/commands';
import {
  filterInboundTypes,
  filterOrderStates,
  inboundRowKey,
  type OrderState,
  searchInboundRecords,
  searchPurchaseRecords,
} from './record-search';

const order = (id: number, supplier_name: string | null, item_summary: string | null, archived: boolean) =>
  ({ id, created_at: '2024-03-15 10:22:01', supplier_name, product_count: 1, total_value: 0, archived, item_summary }) as PurchaseRecord;

const orders = [
  order(1, 'Alpha 华强', '苹果：2', false),
  order(2, null, 'APPLE：5，梨：1', true),
  order(3, '东方', null, true),
];

describe('searchPurchaseRecords with the state filter', () => {
  it.each<[string, OrderState[] | null, number[]]>([
    ['', null, [1, 2, 3]],
    ['apple', null, [2]], // both sides lower-cased
    ['a', null, [1, 2]], // supplier name or item summary
    ['华强', ['archived'], []],
    ['', ['archived'], [2, 3]],
    ['', ['active'], [1]],
    ['', ['active', 'archived'], [1, 2, 3]],
    ['：', ['archived'], [2]], // a null summary never matches
    [' 梨', null, []], // not trimmed
  ])('search %j, states %j → %j', (search, states, ids) => {
    expect(filterOrderStates(searchPurchaseRecords(orders, search), states).map((r) => r.id)).toEqual(ids);
  });
});

describe('searchInboundRecords with the type filter', () => {
  const booking = (id: number, product_name: string, source: string): InboundRecord => ({
    id,
    date: '2024-03-15 10:22:01',
    product_name,
    qty: 1,
    source,
    source_type: source === '手动入库' ? 'manual' : 'batch',
  });
  const bookings = [booking(1, 'Pear', '华强0315'), booking(2, '苹果', '手动入库'), booking(3, '梨', '0316')];

  it.each<[string, InboundRecord['source_type'][] | null, number[]]>([
    ['', null, [1, 2, 3]],
    ['PEAR', null, [1]],
    ['手动', null, [2]],
    ['031', null, [1, 3]],
    ['0315 ', null, []],
    ['', [], [1, 2, 3]],
    ['', ['manual'], [2]],
    ['031', ['batch'], [1, 3]],
    ['梨', ['manual'], []],
    ['', ['batch', 'manual'], [1, 2, 3]],
  ])('search %j, types %j → %j', (search, types, ids) => {
    expect(filterInboundTypes(searchInboundRecords(bookings, search), types).map((r) => r.id)).toEqual(ids);
  });

  it('gives a received row and a manual entry with the same id different keys', () => {
    const rows = [booking(1, 'a', '0315'), booking(1, 'b', '手动入库'), booking(2, 'c', '0316'), booking(2, 'd', '手动入库')];
    expect(new Set(rows.map(inboundRowKey)).size).toBe(rows.length);
  });
});
