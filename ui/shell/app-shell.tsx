// The application shell: header bar, content area and the update dialog. It
// owns the mode, the page shown, the theme and what the update check found;
// pages own everything else and start afresh each time they are shown.
import { useEffect, useLayoutEffect, useRef, useState, type ComponentType, type ReactNode } from 'react';
import { SalesPage } from '../pages/sales/sales-page';
import { InboundPage } from '../pages/inbound/inbound-page';
import { PurchasePage } from '../pages/purchase/purchase-page';
import { ReceivingPage } from '../pages/receiving/receiving-page';
import { RecordsPage } from '../pages/records/records-page';
import { SettingsPage } from '../pages/settings/settings-page';
import { StockPage } from '../pages/stock/stock-page';
import { call } from './client';
import type { UpdateInfo } from './commands';
import { HeaderBar } from './header-bar';
import { firstPage, pageAfterModeChange, readStoredMode, storeMode, type Mode, type PageKey } from './modes';
import { PageBoundary } from './page-boundary';
import { applyTheme, readStoredTheme } from './theme';
import { UpdateDialog } from './update-dialog';

const PAGES: Partial<Record<PageKey, ComponentType>> = {
  purchase: PurchasePage,
  receiving: ReceivingPage,
  inbound: InboundPage,
  sales: SalesPage,
  stock: StockPage,
  records: RecordsPage,
};

export function AppShell() {
  const [mode, setMode] = useState<Mode>(readStoredMode);
  const [page, setPage] = useState<PageKey>(() => firstPage(mode));
  const [theme, setTheme] = useState(readStoredTheme);
  const [updateInfo, setUpdateInfo] = useState<UpdateInfo | null>(null);
  const [updateDialogOpen, setUpdateDialogOpen] = useState(false);

  // Before the first paint, so the stored theme's colours show from the start.
  useLayoutEffect(() => applyTheme(theme), [theme]);

  // One update check per start; a failure or "no newer version" shows nothing.
  const checked = useRef(false);
  useEffect(() => {
    if (checked.current) return;
    checked.current = true;
    call('check_for_update').then(
      (info) => info && setUpdateInfo(info),
      () => {},
    );
  }, []);

  const changeMode = (next: Mode) => {
    storeMode(next);
    setMode(next);
    setPage((current) => pageAfterModeChange(next, current));
  };

  let content: ReactNode;
  if (page === 'settings') {
    content = (
      <SettingsPage
        mode={mode}
        onModeChange={changeMode}
        theme={theme}
        onThemeChange={setTheme}
        updateInfo={updateInfo}
        onUpdateInfo={setUpdateInfo}
      />
    );
  } else {
    const Page = PAGES[page] ?? PAGES[firstPage(mode)]!;
    content = <Page />;
  }

  return (
    <div className="app-shell">
      <HeaderBar
        mode={mode}
        page={page}
        theme={theme}
        updateInfo={updateInfo}
        onPage={setPage}
        onTheme={setTheme}
        onOpenUpdate={() => setUpdateDialogOpen(true)}
      />
      <main className="app-content">
        <PageBoundary key={page}>{content}</PageBoundary>
      </main>
      {updateInfo && (
        <UpdateDialog info={updateInfo} open={updateDialogOpen} onClose={() => setUpdateDialogOpen(false)} />
      )}
    </div>
  );
}
