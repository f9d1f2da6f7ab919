// The page of the menu item "库存": every product's stock, goods in transit,
// prices and average cost, the products to re-order at the top in colour, the
// figures row, adding and changing products, and the export and print of the
// shown lines with the fields the user picks.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { App } from 'antd';
import type { StockRow } from '../../shell/commands';
import { useEarlyCall } from '../../shell/use-early-call';
import { ExportDialog } from './export-dialog';
import { DEFAULT_EXPORT_KEYS, type ExportKey, exportFileName, exportTable, printWidths } from './export-fields';
import { FiguresRow } from './figures-row';
import { printStockTable } from './print-stock';
import { ProductEditDialog } from './product-edit-dialog';
import { saveWorkbook, workbookBytes } from './save-workbook';
import { searchStockLines, sortStockLines, stockFigures } from './stock-lines';
import { StockTable } from './stock-table';
import { StockToolbar } from './stock-toolbar';

export function StockPage() {
  const { message } = App.useApp();
  const [lines, setLines] = useState<StockRow[]>([]);
  const [loading, setLoading] = useState(true);
  const [search, setSearch] = useState('');
  const [editing, setEditing] = useState<StockRow | null>(null);
  const [exportOpen, setExportOpen] = useState(false);
  const [exportKeys, setExportKeys] = useState<ExportKey[]>([...DEFAULT_EXPORT_KEYS]);

  const fetchStock = useEarlyCall('get_stock');

  const load = useCallback(async () => {
    setLoading(true);
    let rows: StockRow[];
    try {
      rows = await fetchStock();
    } catch {
      return; // the indicator stays on and the table keeps what it showed
    }
    setLines(sortStockLines(rows));
    setLoading(false);
  }, [fetchStock]);

  useEffect(() => {
    void load();
  }, [load]);

  const figures = useMemo(() => stockFigures(lines), [lines]);
  // In load order: the table's own sorting changes what is seen, not what is exported.
  const shown = useMemo(() => searchStockLines(lines, search), [lines, search]);

  const exportWorkbook = async () => {
    const bytes = await workbookBytes(exportTable(shown, exportKeys));
    const outcome = await saveWorkbook(bytes, exportFileName(new Date()));
    if (outcome === 'cancelled') return;
    setExportOpen(false);
    message.success(outcome === 'saved' ? '已导出' : '已导出到下载文件夹');
  };

  const print = () => {
    printStockTable(exportTable(shown, exportKeys), printWidths(exportKeys));
    setExportOpen(false);
  };

  return (
    <div className="page" style={{ paddingTop: 12 }}>
      <FiguresRow figures={figures} />
      <StockToolbar search={search} onSearch={setSearch} onOpenExport={() => setExportOpen(true)} onAdded={load} />
      <StockTable lines={shown} loading={loading} onEdit={setEditing} />
      <ExportDialog
        open={exportOpen}
        chosen={exportKeys}
        onChoose={setExportKeys}
        onClose={() => setExportOpen(false)}
        onExport={() => void exportWorkbook()}
        onPrint={print}
      />
      {editing && (
        <ProductEditDialog
          line={editing}
          onClose={() => setEditing(null)}
          onSaved={() => {
            setEditing(null);
            void load();
          }}
        />
      )}
    </div>
  );
}
