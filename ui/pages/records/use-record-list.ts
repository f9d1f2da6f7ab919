// A records list that a tab loads when it is first shown (asked for while
// the tab is first built), with its loading flag. A failing load shows
// nothing: the indicator goes off and the list is empty.
import { useCallback, useEffect, useState } from 'react';
import type { InboundRecord, PurchaseRecord } from '../../shell/commands';
import { useEarlyCall } from '../../shell/use-early-call';

interface RecordLists {
  get_purchase_records: PurchaseRecord;
  get_inbound_records: InboundRecord;
}

export function useRecordList<K extends keyof RecordLists>(name: K) {
  const [rows, setRows] = useState<RecordLists[K][]>([]);
  const [loading, setLoading] = useState(true);
  const fetchList = useEarlyCall<keyof RecordLists>(name);

  const reload = useCallback(async () => {
    setLoading(true);
    try {
      setRows((await fetchList()) as RecordLists[K][]);
    } catch {
      setRows([]);
    }
    setLoading(false);
  }, [fetchList]);

  useEffect(() => {
    void reload();
  }, [reload]);

  return { rows, loading, reload };
}
