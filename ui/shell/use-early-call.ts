// A page's list call sent while the page is still being built, not after it
// is on screen: on a large shop the host then reads the list while the page
// renders, instead of starting once the render is done. The first load takes
// that call; every later load (after a change) asks afresh.
import { useCallback, useState } from 'react';
import { call } from './client';
import type { CommandName, CommandResult } from './commands';

export function useEarlyCall<K extends CommandName>(name: K): () => Promise<CommandResult<K>> {
  const [early] = useState(() => {
    const answer = call(name);
    answer.catch(() => {}); // the load that takes it handles a failure
    return { answer, taken: false };
  });
  return useCallback(() => {
    if (early.taken) return call(name);
    early.taken = true;
    return early.answer;
  }, [early, name]);
}
