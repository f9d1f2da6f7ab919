// The inbound page's goods actions: rows edited, products placed, "收货" of
// the typed quantities, "保存" of prices and ordered quantities (after which
// the table locks until a new product or "解锁编辑"), "一键全收", and "归档"
// with its completeness rule and "一键到齐并归档".
import { useState } from 'react';
import { App } from 'antd';
import { call, quietly } from '../../shell/client';
import type { Product } from '../../shell/commands';
import { chooseRowProduct, deleteGoodsRow, placeProduct, receiveRows, writeLines } from '../../shell/goods-actions';
import { isIncompleteRow, readyToArchive, sortOrders, type ReceiptRow } from '../../shell/helpers';
import { useBusyAction } from '../../shell/use-busy-action';
import type { CurrentOrder } from '../../shell/use-current-order';

/** Rows with a product and an ordered quantity above 0: what "一键全收" fills up. */
const orderedRows = (rows: readonly ReceiptRow[]) => rows.filter((r) => r.product_id != null && (r.expected_qty ?? 0) > 0);

/** Each row's received total set to its ordered quantity on the host. */
async function receiveInFull(batchId: number, taken: readonly ReceiptRow[]) {
  for (const r of taken) {
    await call('set_batch_received_qty', { batchId, productId: r.product_id!, qty: r.expected_qty! });
  }
}

export function useInboundGoods(order: CurrentOrder, products: readonly Product[]) {
  const { message } = App.useApp();
  const {
    currentOrder,
    currentMirror,
    trackingMirror,
    setGoodsRows,
    rowsMirror,
    rows,
    setDirty,
    orderId,
    reloadOrders,
    showOrder,
    markSaved,
  } = order;
  const [savedOrders, setSavedOrders] = useState<ReadonlySet<number>>(new Set());
  const [receiveFirstOpen, setReceiveFirstOpen] = useState(false);
  const [incompleteOpen, setIncompleteOpen] = useState(false);
  const [saving, whileSaving] = useBusyAction('保存失败');
  const [receiving, whileReceiving] = useBusyAction('确认失败');
  const [archiving, whileArchiving] = useBusyAction('归档失败');
  const [completing, whileCompleting] = useBusyAction('操作失败');

  const locked = currentOrder !== null && savedOrders.has(currentOrder.id);
  const unlock = (id: number) =>
    setSavedOrders((latest) => {
      const next = new Set(latest);
      next.delete(id);
      return next;
    });

  const pickRowProduct = (key: string, productId: number | null) => {
    const product = products.find((p) => p.id === productId);
    if (!product) return;
    quietly(chooseRowProduct(rows, key, product, orderId(), { recv_qty: 0 }).then(() => setDirty(true)));
  };

  const editRow = (key: string, change: Partial<ReceiptRow>) => {
    setGoodsRows((latest) => latest.map((r) => (r.key === key ? { ...r, ...change } : r)));
    setDirty(true);
  };

  const addProduct = (product: Product) => {
    const work = async () => {
      const placed = await placeProduct(rows, product, orderId(), {
        bump: (r) => ({ ...r, recv_qty: r.recv_qty + 1 }),
        chosen: { recv_qty: 0 },
        fresh: { arrived_qty: 0, recv_qty: 0 },
      });
      if (placed === 'appended') {
        const id = orderId();
        if (id !== null) unlock(id);
      }
      if (placed !== 'bumped') setDirty(true);
    };
    quietly(work());
  };

  /** "收货": books the typed quantities; answers whether it went through. */
  const receive = async () => {
    const id = orderId();
    if (id === null) return false;
    const taken = rowsMirror.current.filter((r) => r.product_id != null && r.recv_qty !== 0);
    if (taken.length === 0) return true;
    return whileReceiving(async () => {
      await receiveRows(rows, id, taken);
      setDirty(true);
      message.success('收货已确认');
    });
  };

  const writeOrder = async () => {
    const id = orderId();
    if (id === null) return;
    const taken = rowsMirror.current.filter((r) => r.product_id != null);
    if (taken.length === 0) {
      message.info('无采购数量，无法保存');
      return;
    }
    if (taken.some(isIncompleteRow)) {
      message.error('数据不全，请修改后保存');
      return;
    }
    await whileSaving(async () => {
      await writeLines(id, taken);
      setSavedOrders((latest) => new Set(latest).add(id));
      markSaved();
      message.success('已保存');
    });
  };

  /** "保存": quantities typed into "收货" are booked first, when the user agrees. */
  const save = () => {
    if (!currentMirror.current) return;
    if (rowsMirror.current.some((r) => r.recv_qty !== 0)) setReceiveFirstOpen(true);
    else void writeOrder();
  };

  const receiveFirstAndSave = () => {
    setReceiveFirstOpen(false);
    void receive().then((ok) => (ok ? writeOrder() : undefined));
  };

  const receiveAll = async () => {
    const id = orderId();
    if (id === null) return;
    const taken = orderedRows(rowsMirror.current);
    if (taken.length === 0) {
      message.info('无采购数量');
      return;
    }
    await receiveInFull(id, taken);
    const full = new Set(taken.map((r) => r.key));
    setGoodsRows((latest) =>
      latest.map((r) => ({ ...r, arrived_qty: full.has(r.key) ? r.expected_qty! : r.arrived_qty, recv_qty: 0 })),
    );
    setDirty(true);
    message.success('一键全收完成');
  };

  const archiveNow = (id: number) =>
    whileArchiving(async () => {
      await call('archive_batch', { id });
      unlock(id);
      const list = await reloadOrders();
      await showOrder(sortOrders(list)[0] ?? null);
      message.success('已归档');
    });

  const archive = () => {
    const id = orderId();
    if (id === null) return;
    if (readyToArchive(trackingMirror.current, rowsMirror.current)) void archiveNow(id);
    else setIncompleteOpen(true);
  };

  const completeAndArchive = async () => {
    const id = orderId();
    if (id === null) return;
    const completed = await whileCompleting(async () => {
      for (const n of trackingMirror.current.filter((t) => t.status === 'in_transit')) {
        await call('mark_tracking_arrived', { trackingId: n.id });
      }
      await receiveInFull(id, orderedRows(rowsMirror.current));
    });
    if (!completed) return;
    setIncompleteOpen(false);
    await archiveNow(id);
  };

  return {
    locked,
    busy: { saving, receiving, archiving },
    handlers: {
      onAdd: addProduct,
      onPick: pickRowProduct,
      onEdit: editRow,
      onDelete: (key: string) => quietly(deleteGoodsRow(rows, key, orderId())),
      onReceive: () => void receive(),
      onUnlock: () => currentOrder && unlock(currentOrder.id),
      onReceiveAll: () => quietly(receiveAll()),
      onArchive: archive,
      onSave: save,
      onSaveAndPrint: () => {
        save();
        message.info('打印功能即将上线');
      },
    },
    receiveFirstDialog: {
      open: receiveFirstOpen,
      onOk: receiveFirstAndSave,
      onCancel: () => setReceiveFirstOpen(false),
    },
    incompleteDialog: {
      open: incompleteOpen,
      completing,
      onOk: () => quietly(completeAndArchive()),
      onCancel: () => setIncompleteOpen(false),
    },
  };
}
