// Page state with a mirror: a ref that always holds the latest value. A
// handler that awaits a host call captured the state of the render it started
// in; after the await it must read the mirror instead, or it would overwrite
// what changed meanwhile (a row added while a price was being fetched).
import { useCallback, useRef, useState, type RefObject } from 'react';

export type MirrorSetter<T> = (next: T | ((latest: T) => T)) => void;

/**
 * Like useState, plus the mirror. The setter updates the mirror at once, so
 * code after `set(...)` in the same handler already reads the new value, and
 * an updater function is applied to the latest value, not a stale one.
 */
export function useMirrorState<T>(initial: T): [T, MirrorSetter<T>, RefObject<T>] {
  const [value, setValue] = useState(initial);
  const mirror = useRef(initial);
  const set = useCallback<MirrorSetter<T>>((next) => {
    mirror.current = typeof next === 'function' ? (next as (latest: T) => T)(mirror.current) : next;
    setValue(mirror.current);
  }, []);
  return [value, set, mirror];
}
