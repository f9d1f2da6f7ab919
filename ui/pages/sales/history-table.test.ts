import { describe, expect, it } from 'vitest';
import { MAX_SCROLL_HEIGHT, ROW_HEIGHT, rowWindow } from './history-table';

const VIEW = 579; // an 800-pixel window less 221

/** Rows drawn at a scroll position: index, top and bottom in the scrolling area. */
function drawn(scrollTop: number, count: number) {
  const w = rowWindow(scrollTop, VIEW, count);
  const rows = [];
  for (let i = w.first; i < w.end; i++) rows.push({ i, top: w.top(i), bottom: w.top(i) + ROW_HEIGHT });
  return { height: w.height, rows };
}

describe('rowWindow', () => {
  it.each<[string, number, number]>([
    ['a short list, at its top', 0, 5],
    ['a long list, at its top', 0, 150_000],
    ['a long list, halfway', 4_575_000, 150_000],
    ['a long list, at its end', 150_000 * ROW_HEIGHT - VIEW, 150_000],
    ['a list past the tallest area, at its top', 0, 2_000_000],
    ['a list past the tallest area, halfway', (MAX_SCROLL_HEIGHT - VIEW) / 2, 2_000_000],
    ['a list past the tallest area, at its end', MAX_SCROLL_HEIGHT - VIEW, 2_000_000],
  ])('%s: the view is covered by consecutive rows', (_, scrollTop, count) => {
    const { height, rows } = drawn(scrollTop, count);
    expect(height).toBe(Math.min(count * ROW_HEIGHT, MAX_SCROLL_HEIGHT));
    rows.slice(1).forEach((r, k) => expect(r.top).toBeCloseTo(rows[k].bottom, 6));
    expect(rows[0].top).toBeLessThanOrEqual(scrollTop);
    expect(rows.at(-1)!.bottom).toBeGreaterThanOrEqual(Math.min(scrollTop + VIEW, count * ROW_HEIGHT) - 1e-6);
  });

  it('places rows by their index while the list fits', () => {
    const { rows } = drawn(1_000 * ROW_HEIGHT, 150_000);
    for (const r of rows) expect(r.top).toBe(r.i * ROW_HEIGHT);
  });

  it('reaches the first and the last row of a list past the tallest area', () => {
    expect(drawn(0, 2_000_000).rows[0]).toMatchObject({ i: 0, top: 0 });
    const end = drawn(MAX_SCROLL_HEIGHT - VIEW, 2_000_000).rows.at(-1)!;
    expect(end.i).toBe(1_999_999);
    expect(end.bottom).toBeCloseTo(MAX_SCROLL_HEIGHT, 6);
  });

  it('draws a list shorter than the scroll position at its end, where the browser puts the view', () => {
    const { rows } = drawn(4_575_000, 20);
    expect(rows[0].top).toBeLessThanOrEqual(20 * ROW_HEIGHT - VIEW);
    expect(rows.at(-1)).toMatchObject({ i: 19, bottom: 20 * ROW_HEIGHT });
  });

  it('draws nothing for an empty list', () => {
    expect(drawn(0, 0)).toEqual({ height: 0, rows: [] });
  });
});
