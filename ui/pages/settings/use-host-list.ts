// A host list that a tab loads when it is first shown and reloads after each
// change. A failing load or change shows nothing and leaves the list as it was.
import { useCallback, useEffect, useState } from 'react';
import { call } from '../../shell/client';
import type { CommandResult } from '../../shell/commands';

type ListCommand = 'get_suppliers' | 'get_batches';

export function useHostList<K extends ListCommand>(name: K) {
  const [rows, setRows] = useState<CommandResult<K>>([]);

  const reload = useCallback(async () => {
    try {
      setRows(await call<ListCommand>(name) as CommandResult<K>);
    } catch {
      // The list stays as it was.
    }
  }, [name]);

  useEffect(() => {
    void reload();
  }, [reload]);

  /** Waits for a change and reloads when it succeeded. */
  const reloadAfter = useCallback(
    (change: Promise<unknown>) =>
      change.then(
        () => reload(),
        () => {},
      ),
    [reload],
  );

  return { rows, reload, reloadAfter };
}
