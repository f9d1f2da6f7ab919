// The tracking numbers of the orders that were opened, asked for once per
// order and kept while the tab lives. "展开" asks for every shown order
// (thousands on a large shop): the orders are queued in list order and a few
// calls are kept in flight at a time, as many as a browser sends to one
// server at once anyway, so the page stays responsive and the top rows answer
// first. The answers go into a map that is not copied per answer, and the tab
// repaints at most once per frame while they come in.
import { useCallback, useEffect, useReducer, useRef } from 'react';
import { call } from '../../shell/client';
import type { TrackingNumber } from '../../shell/commands';

const IN_FLIGHT = 6;

export function useTrackingCache() {
  const cache = useRef(new Map<number, TrackingNumber[]>());
  const pending = useRef(new Set<number>()); // queued or sent
  const queue = useRef<number[]>([]);
  const sent = useRef(new Set<number>());
  const [, repaint] = useReducer((n: number) => n + 1, 0);
  const frame = useRef(0);
  const alive = useRef(true);

  const scheduleRepaint = useCallback(() => {
    if (frame.current !== 0) return;
    frame.current = requestAnimationFrame(() => {
      frame.current = 0;
      repaint();
    });
  }, []);

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false; // a tab that is gone sends nothing more
      cancelAnimationFrame(frame.current);
    };
  }, []);

  const pump = useCallback(() => {
    while (alive.current && sent.current.size < IN_FLIGHT && queue.current.length > 0) {
      const id = queue.current.shift()!;
      sent.current.add(id);
      call('get_tracking_numbers', { batchId: id })
        .then(
          (numbers) => cache.current.set(id, numbers),
          () => {}, // nothing is shown; the next expansion asks again
        )
        .finally(() => {
          sent.current.delete(id);
          pending.current.delete(id);
          scheduleRepaint();
          pump();
        });
    }
  }, [scheduleRepaint]);

  /**
   * Asks for the numbers of the orders not cached yet. They go ahead of what
   * is still queued, so a row opened during a long "展开" answers next.
   */
  const request = useCallback(
    (ids: readonly number[]) => {
      const ahead = ids.filter((id) => !cache.current.has(id) && !sent.current.has(id));
      const moved = new Set(ahead);
      queue.current = [...ahead, ...queue.current.filter((id) => !moved.has(id))];
      for (const id of ahead) pending.current.add(id);
      pump();
      scheduleRepaint();
    },
    [pump, scheduleRepaint],
  );

  return {
    /** The order's numbers, undefined until they have arrived. */
    numbers: (id: number) => cache.current.get(id),
    loading: (id: number) => pending.current.has(id),
    request,
  };
}
