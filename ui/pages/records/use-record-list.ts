// A records list that a tab loads when it is first shown, with its loading
// flag. A failing load shows nothing: the indicator goes off and the list is
// empty.
import { useCallback, useEffect, useState } from 'react';
import { call } from '../../shell/client';
import type { InboundRecord, PurchaseRecord } from '../../shell/commands';

interface RecordLists {
  get_purchase_records: PurchaseRecord;
  get_inbound_records: InboundRecord;
}

export function useRecordList<K extends keyof RecordLists>(name: K) {
  const [rows, setRows] = useState<RecordLists[K][]>([]);
  const [loading, setLoading] = useState(true);

  const reload = useCallback(async () => {
    setLoading(true);
    try {
      setRows((await call<keyof RecordLists>(name)) as RecordLists[K][]);
    } catch {
      setRows([]);
    }
    setLoading(false);
  }, [name]);

  useEffect(() => {
    void reload();
  }, [reload]);

  return { rows, loading, reload };
}
