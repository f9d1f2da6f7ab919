// The page of the menu item "销售". Left: a new sale entered by scanning or
// choosing products, or a sale opened from the history to view, change,
// reprint, repeat or take back. Right: the sales history with its filters.
// Order numbers are today's code and a three-digit sequence; the number
// stored is worked out afresh from the host's sales when saving. A failing
// call stops the action silently and leaves the lines on screen as they were.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { App, type InputRef } from 'antd';
import { call } from '../../shell/client';
import type { Product, SaleItem, SaleSummary } from '../../shell/commands';
import { localTime, minuteOf } from '../../shell/helpers';
import { useEarlyCall } from '../../shell/use-early-call';
import { useMirrorState } from '../../shell/use-mirror';
import { PageColumns } from '../../shell/page-columns';
import { AddBar } from './add-bar';
import { NewSalePanel } from './new-sale-panel';
import { OpenedSalePanel } from './opened-sale-panel';
import { printReceipt, type ReceiptLine } from './print-receipt';
import { defaultPrice, useCatalogue } from './sale-lines-table';
import { nextOrderNumber, takeLines, todayCode, type HistoryFilters, type SaleLine } from './sale-rules';
import { SalesHistory } from './sales-history';
import './sales-page.css';

type ViewMode = 'new' | 'view' | 'edit';

let lastRowKey = 0;
const line = (product_id: number | null, quantity: number, unit_price: number): SaleLine => ({
  key: ++lastRowKey,
  product_id,
  quantity,
  unit_price,
});

const NO_SALES: SaleSummary[] = [];
const orNull = (note: string) => (note === '' ? null : note);
const orderNumbersOf = (sales: readonly SaleSummary[]) => sales.map((s) => s.customer_name);
/** A stored time to the minute, for the receipt. */
const receiptTime = (createdAt: string) => minuteOf(createdAt.replace('T', ' '));

export function SalesPage() {
  const { message } = App.useApp();
  // Null until the first answer: the next order number is not shown before.
  const [sales, setSales] = useState<SaleSummary[] | null>(null);
  const [products, setProducts] = useState<Product[]>([]);
  const [stock, setStock] = useState<ReadonlyMap<number, number>>(() => new Map());
  const catalogue = useCatalogue(products, stock);

  const [viewMode, setViewMode] = useState<ViewMode>('new');
  const [newRows, setNewRows] = useMirrorState<SaleLine[]>([]);
  const [newNotes, setNewNotes] = useState('');
  const [pick, setPick, pickMirror] = useMirrorState<number | null>(null);
  const [barcode, setBarcode] = useState('');
  const [selectedSale, setSelectedSale, selectedMirror] = useMirrorState<SaleSummary | null>(null);
  const [selectedItems, setSelectedItems] = useState<SaleItem[]>([]);
  const [editRows, setEditRows] = useMirrorState<SaleLine[]>([]);
  const [saleNote, setSaleNote] = useState('');
  const [filters, setFilters] = useState<HistoryFilters>({ date: null, goods: '', notes: '' });
  // One save at a time: a second click while one runs would take the same order number.
  const [busy, setBusy] = useState(false);
  const busyRef = useRef(false);
  const barcodeRef = useRef<InputRef>(null);
  const firstProducts = useEarlyCall('get_products');
  const firstSales = useEarlyCall('get_sales');

  const loadSales = async () => {
    const fresh = await call('get_sales');
    setSales(fresh);
    // The opened sale's record (its note) follows the reloaded list.
    const opened = selectedMirror.current;
    if (opened) setSelectedSale(fresh.find((s) => s.id === opened.id) ?? opened);
  };

  useEffect(() => {
    barcodeRef.current?.focus();
    const quiet = () => {};
    // The host answers one call at a time. The add bar's products and the
    // history, the page's longest wait, went out while the page was being
    // built; the stock figures beside the lines are asked for once the history
    // is in, so that they cannot overtake it.
    firstProducts().then(setProducts, quiet);
    const loadStock = () =>
      call('get_stock').then((rows) => setStock(new Map(rows.map((r) => [r.product_id, r.stock_qty]))), quiet);
    firstSales().then(setSales, quiet).finally(loadStock);
  }, []);

  /** Runs a save; a failing call ends it quietly, and none starts while another runs. */
  const exclusive = async (action: () => Promise<void>) => {
    if (busyRef.current) return;
    busyRef.current = true;
    setBusy(true);
    try {
      await action();
    } catch {
      // No sales command has a failure message: the action just stops.
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  };

  const nextNumber = useMemo(
    () => (sales === null ? '' : (nextOrderNumber(orderNumbersOf(sales), todayCode(new Date())) ?? '-')),
    [sales],
  );

  // ---- new sale ----

  const choose = (id: number | null, text: string) => {
    setPick(id);
    setBarcode(text);
  };

  const add = () => {
    const id = pickMirror.current;
    setNewRows((rows) =>
      id !== null && rows.some((r) => r.product_id === id)
        ? rows.map((r) => (r.product_id === id ? { ...r, quantity: r.quantity + 1 } : r))
        : [...rows, line(id, 1, defaultPrice(catalogue, id))],
    );
    choose(null, '');
  };

  const saveNew = (print: boolean) =>
    exclusive(async () => {
      const items = takeLines(newRows);
      if (items.length === 0) {
        message.warning('请录入货物');
        return;
      }
      const orderNumber = nextOrderNumber(orderNumbersOf(await call('get_sales')), todayCode(new Date()));
      if (orderNumber === null) {
        message.error('今日订单数已达上限（999）');
        return;
      }
      await call('create_sale', { customerName: orderNumber, notes: orNull(newNotes), items });
      if (print) {
        printReceipt({
          orderNumber,
          time: minuteOf(localTime(new Date())),
          lines: items.map((i) => ({ ...i, name: catalogue.byId.get(i.product_id)?.name ?? '未知' })),
          note: orNull(newNotes),
        });
      }
      message.success('销售记录已保存');
      setNewRows([]);
      setNewNotes('');
      await loadSales();
    });

  // ---- opened sale ----

  // Stable, so that the memoised history is not redrawn by edits on the left.
  const open = useCallback(async (sale: SaleSummary) => {
    setSelectedSale(sale);
    setSaleNote(sale.notes ?? '');
    let items: SaleItem[];
    try {
      items = await call('get_sale_items', { saleId: sale.id });
    } catch {
      return;
    }
    // A later click on another row wins.
    if (selectedMirror.current?.id !== sale.id) return;
    setSelectedItems(items);
    setViewMode('view');
  }, [setSaleNote, setSelectedSale, selectedMirror]);

  const back = () => {
    setSelectedSale(null);
    setViewMode('new');
  };

  const repeat = () => {
    setNewRows(selectedItems.map((i) => line(i.product_id, i.quantity, i.unit_price)));
    back();
  };

  const receiptLines = (items: readonly SaleItem[]): ReceiptLine[] =>
    items.map((i) => ({ name: i.product_name, quantity: i.quantity, unit_price: i.unit_price }));

  const print = () => {
    if (!selectedSale) return;
    printReceipt({
      orderNumber: selectedSale.customer_name ?? '',
      time: receiptTime(selectedSale.created_at),
      lines: receiptLines(selectedItems),
      note: orNull(saleNote),
    });
  };

  const saveEdit = (andPrint: boolean) =>
    exclusive(async () => {
      const sale = selectedSale;
      if (!sale) return;
      const items = takeLines(editRows);
      if (items.length === 0) {
        message.warning('请录入货物');
        return;
      }
      const note = orNull(saleNote);
      await call('update_sale_items', { saleId: sale.id, notes: note, items });
      const reloaded = await call('get_sale_items', { saleId: sale.id });
      setSelectedItems(reloaded);
      setViewMode('view');
      await loadSales();
      if (andPrint) {
        printReceipt({
          orderNumber: sale.customer_name ?? '',
          time: receiptTime(sale.created_at),
          lines: receiptLines(reloaded),
          note,
        });
      }
      message.success('已保存');
    });

  const takeBack = () =>
    exclusive(async () => {
      if (!selectedSale) return;
      await call('delete_sale', { id: selectedSale.id });
      message.success('已回退，库存已恢复');
      back();
      await loadSales();
    });

  const addBar = (
    <AddBar
      catalogue={catalogue}
      pick={pick}
      barcode={barcode}
      onPick={choose}
      onAdd={add}
      barcodeRef={barcodeRef}
    />
  );

  return (
    <div className="page sales-page">
      <PageColumns spans={[11, 13]}>
        <div className="sale-panel">
          {viewMode === 'new' || !selectedSale ? (
            <NewSalePanel
              addBar={addBar}
              orderNumber={nextNumber}
              lines={newRows}
              catalogue={catalogue}
              onLines={setNewRows}
              note={newNotes}
              onNote={setNewNotes}
              busy={busy}
              onSave={saveNew}
            />
          ) : (
            <OpenedSalePanel
              sale={selectedSale}
              editing={viewMode === 'edit'}
              items={selectedItems}
              editLines={editRows}
              catalogue={catalogue}
              onEditLines={setEditRows}
              note={saleNote}
              onNote={setSaleNote}
              busy={busy}
              onBack={back}
              onRepeat={repeat}
              onTakeBack={takeBack}
              onEdit={() => {
                setEditRows(selectedItems.map((i) => line(i.product_id, i.quantity, i.unit_price)));
                setViewMode('edit');
              }}
              onPrint={print}
              onAddLine={() => setEditRows((rows) => [...rows, line(null, 1, 0)])}
              onSave={saveEdit}
            />
          )}
        </div>
        <SalesHistory
          sales={sales ?? NO_SALES}
          filters={filters}
          onFilters={setFilters}
          openedId={viewMode === 'new' ? null : (selectedSale?.id ?? null)}
          onOpen={open}
        />
      </PageColumns>
    </div>
  );
}
