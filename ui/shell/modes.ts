// The two interface modes and the pages each one offers. The mode lives in
// local storage under `appMode`; any stored value other than "traditional"
// behaves as "simplified", and nothing stored means "traditional".

export type Mode = 'traditional' | 'simplified';

export type PageKey = 'purchase' | 'receiving' | 'inbound' | 'sales' | 'stock' | 'records' | 'settings';

export const MODE_KEY = 'appMode';

/** The navigation menu of each mode, in order. The settings page is reached from the header only. */
export const MENUS: Record<Mode, readonly { key: PageKey; label: string }[]> = {
  traditional: [
    { key: 'purchase', label: '采购' },
    { key: 'receiving', label: '入库' },
    { key: 'sales', label: '销售' },
    { key: 'stock', label: '库存' },
    { key: 'records', label: '记录' },
  ],
  simplified: [
    { key: 'inbound', label: '进货' },
    { key: 'sales', label: '销售' },
    { key: 'stock', label: '库存' },
    { key: 'records', label: '记录' },
  ],
};

/** How a stored `appMode` value behaves. */
export function modeOf(stored: string | null): Mode {
  return stored === null || stored === 'traditional' ? 'traditional' : 'simplified';
}

/** The page a mode opens with, and shows in place of an unknown page key. */
export function firstPage(mode: Mode): PageKey {
  return mode === 'traditional' ? 'purchase' : 'inbound';
}

/**
 * The page after a change to `mode`: the pages of the other mode's order flow
 * give way to this mode's; every other page, the settings page included, stays.
 */
export function pageAfterModeChange(mode: Mode, page: PageKey): PageKey {
  if (mode === 'simplified' && (page === 'purchase' || page === 'receiving')) return 'inbound';
  if (mode === 'traditional' && page === 'inbound') return 'purchase';
  return page;
}

export function readStoredMode(): Mode {
  return modeOf(localStorage.getItem(MODE_KEY));
}

export function storeMode(mode: Mode): void {
  localStorage.setItem(MODE_KEY, mode);
}
