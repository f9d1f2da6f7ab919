// The host's command index as one typed map: every command's name, its
// arguments object and its JSON result. Top-level argument keys are camelCase;
// the keys of records (results and the input lines inside `items`) are the
// host's snake_case keys, in the host's order. An optional argument may be
// left out or given as null; both mean "no value".

// ---- Records -------------------------------------------------------------

export interface Product {
  id: number;
  name: string;
  barcode: string | null;
  purchase_price: number | null;
  default_sell_price: number | null;
  alert_threshold: number | null;
  notes: string | null;
  created_at: string;
}

export interface Supplier {
  id: number;
  name: string;
  contact: string | null;
  notes: string | null;
  created_at: string;
  sort_order: number | null;
}

export interface BatchSummary {
  id: number;
  supplier_id: number | null;
  supplier_name: string | null;
  notes: string | null;
  created_at: string;
  total_tracking: number;
  arrived_tracking: number;
}

export interface RecentBatchItem {
  product_id: number;
  product_name: string;
  expected_qty: number;
  purchase_price: number | null;
}

export interface RecentBatch {
  id: number;
  supplier_name: string | null;
  created_at: string;
  item_summary: string;
  items: RecentBatchItem[];
}

export interface ExpectedItem {
  id: number;
  batch_id: number;
  product_id: number;
  product_name: string;
  expected_qty: number;
  purchase_price: number | null;
}

export type TrackingStatus = 'in_transit' | 'arrived';

export interface TrackingNumber {
  id: number;
  batch_id: number;
  number: string;
  status: TrackingStatus;
  arrived_at: string | null;
}

export interface PackageItemInput {
  product_id: number;
  quantity: number;
}

export interface PackageItem {
  product_id: number;
  product_name: string;
  quantity: number;
}

export interface ScanResult {
  status: 'found' | 'already_arrived' | 'not_found';
  tracking_id: number | null;
  batch_id: number | null;
  batch_notes: string | null;
  supplier_name: string | null;
  arrived_at: string | null;
  existing_items: PackageItem[];
}

export interface BatchInboundItem {
  expected_item_id: number | null;
  product_id: number;
  product_name: string;
  barcode: string | null;
  expected_qty: number | null;
  purchase_price: number | null;
  arrived_qty: number;
  diff: number;
}

export interface ReconcileItem {
  product_id: number;
  product_name: string;
  expected_qty: number;
  arrived_qty: number;
  diff: number;
}

export interface BatchReconcile {
  batch_id: number;
  total_tracking: number;
  arrived_tracking: number;
  pending_numbers: string[];
  items: ReconcileItem[];
}

export interface StockRow {
  product_id: number;
  product_name: string;
  barcode: string | null;
  purchase_price: number | null;
  default_sell_price: number | null;
  alert_threshold: number | null;
  stock_qty: number;
  intransit_qty: number;
  avg_cost: number;
  intransit_value: number;
}

export interface ManualEntry {
  id: number;
  product_id: number;
  product_name: string;
  quantity: number;
  purchase_price: number | null;
  notes: string | null;
  created_at: string;
}

export interface InboundRecord {
  id: number;
  date: string;
  product_name: string;
  qty: number;
  source: string;
  source_type: 'batch' | 'manual';
}

export interface PurchaseRecord {
  id: number;
  created_at: string;
  supplier_name: string | null;
  product_count: number;
  total_value: number;
  archived: boolean;
  item_summary: string | null;
}

export interface SaleItemInput {
  product_id: number;
  quantity: number;
  unit_price: number;
}

export interface SaleSummary {
  id: number;
  customer_name: string | null;
  notes: string | null;
  created_at: string;
  total_amount: number;
  item_summary: string | null;
}

export interface SaleItem {
  id: number;
  sale_id: number;
  product_id: number;
  product_name: string;
  quantity: number;
  unit_price: number;
}

export interface UpdateInfo {
  version: string;
  url: string;
  notes: string;
}

// ---- Commands ------------------------------------------------------------

/** A command without arguments. */
type None = Record<string, never>;
/** An optional argument: absent, null or a value. */
type Opt<T> = T | null | undefined;

interface Cmd<A, R> {
  args: A;
  result: R;
}

export interface Commands {
  // Host, backup and update
  get_app_version: Cmd<None, string>;
  get_db_path: Cmd<None, string>;
  get_backup_suggestion: Cmd<None, string>;
  backup_database: Cmd<{ destPath: string }, null>;
  check_for_update: Cmd<None, UpdateInfo | null>;
  download_and_install_update: Cmd<{ url: string }, null>;

  // Catalogue
  get_products: Cmd<None, Product[]>;
  create_product: Cmd<
    {
      name: string;
      barcode?: Opt<string>;
      purchasePrice?: Opt<number>;
      defaultSellPrice?: Opt<number>;
      alertThreshold?: Opt<number>;
      notes?: Opt<string>;
    },
    number
  >;
  update_product: Cmd<
    {
      id: number;
      name: string;
      barcode?: Opt<string>;
      purchasePrice?: Opt<number>;
      defaultSellPrice?: Opt<number>;
      alertThreshold?: Opt<number>;
      notes?: Opt<string>;
    },
    null
  >;
  delete_product: Cmd<{ id: number }, null>;
  get_last_purchase_price: Cmd<{ productId: number }, number | null>;
  get_suppliers: Cmd<None, Supplier[]>;
  create_supplier: Cmd<{ name: string; contact?: Opt<string>; notes?: Opt<string> }, number>;
  update_supplier: Cmd<{ id: number; name: string; contact?: Opt<string>; notes?: Opt<string> }, null>;
  delete_supplier: Cmd<{ id: number }, null>;

  // Purchasing
  get_batches: Cmd<None, BatchSummary[]>;
  get_draft_batch: Cmd<None, BatchSummary | null>;
  create_batch: Cmd<{ supplierId?: Opt<number>; notes?: Opt<string> }, number>;
  update_batch: Cmd<{ id: number; supplierId?: Opt<number>; notes?: Opt<string> }, null>;
  update_batch_supplier: Cmd<{ id: number; supplierId?: Opt<number> }, null>;
  start_transport: Cmd<{ id: number }, null>;
  archive_batch: Cmd<{ id: number }, null>;
  restore_batch: Cmd<{ id: number }, null>;
  delete_batch: Cmd<{ id: number }, null>;
  get_supplier_recent_batches: Cmd<{ supplierId: number }, RecentBatch[]>;
  get_expected_items: Cmd<{ batchId: number }, ExpectedItem[]>;
  upsert_expected_item: Cmd<
    { batchId: number; productId: number; expectedQty?: Opt<number>; purchasePrice?: Opt<number> },
    null
  >;
  delete_expected_item: Cmd<{ id: number }, null>;
  get_tracking_numbers: Cmd<{ batchId: number }, TrackingNumber[]>;
  add_tracking_numbers: Cmd<{ batchId: number; numbers: string[] }, string[]>;
  remove_tracking_number: Cmd<{ id: number }, null>;
  mark_tracking_arrived: Cmd<{ trackingId: number }, null>;
  mark_tracking_in_transit: Cmd<{ trackingId: number }, null>;
  assign_tracking_to_batch: Cmd<{ number: string; batchId: number }, number>;
  create_batch_with_tracking: Cmd<{ number: string }, [number, number]>;

  // Receiving
  scan_tracking_number: Cmd<{ number: string }, ScanResult>;
  receive_package: Cmd<{ trackingId: number; items: PackageItemInput[] }, null>;
  get_inbound_batches: Cmd<None, BatchSummary[]>;
  receive_batch_items: Cmd<{ batchId: number; items: PackageItemInput[] }, null>;
  get_batch_inbound_items: Cmd<{ batchId: number }, BatchInboundItem[]>;
  set_batch_received_qty: Cmd<{ batchId: number; productId: number; qty: number }, null>;
  delete_batch_item_row: Cmd<{ batchId: number; productId: number }, null>;
  get_batch_reconcile: Cmd<{ batchId: number }, BatchReconcile>;

  // Stock, records and sales
  get_stock: Cmd<None, StockRow[]>;
  add_manual_stock: Cmd<
    { productId: number; quantity: number; purchasePrice?: Opt<number>; notes?: Opt<string> },
    number
  >;
  get_manual_entries: Cmd<None, ManualEntry[]>;
  delete_manual_entry: Cmd<{ id: number }, null>;
  get_inbound_records: Cmd<None, InboundRecord[]>;
  get_purchase_records: Cmd<None, PurchaseRecord[]>;
  get_sales: Cmd<None, SaleSummary[]>;
  create_sale: Cmd<{ customerName?: Opt<string>; notes?: Opt<string>; items: SaleItemInput[] }, number>;
  update_sale_items: Cmd<{ saleId: number; notes?: Opt<string>; items: SaleItemInput[] }, null>;
  delete_sale: Cmd<{ id: number }, null>;
  get_sale_items: Cmd<{ saleId: number }, SaleItem[]>;
}

export type CommandName = keyof Commands;
export type CommandArgs<K extends CommandName> = Commands[K]['args'];
export type CommandResult<K extends CommandName> = Commands[K]['result'];

/**
 * Every command name at run time, in index order. `satisfies` keeps this list
 * and the map above equal: a name missing here or unknown there fails to compile.
 */
const names = {
  get_app_version: 1, get_db_path: 1, get_backup_suggestion: 1, backup_database: 1,
  check_for_update: 1, download_and_install_update: 1,
  get_products: 1, create_product: 1, update_product: 1, delete_product: 1, get_last_purchase_price: 1,
  get_suppliers: 1, create_supplier: 1, update_supplier: 1, delete_supplier: 1,
  get_batches: 1, get_draft_batch: 1, create_batch: 1, update_batch: 1, update_batch_supplier: 1,
  start_transport: 1, archive_batch: 1, restore_batch: 1, delete_batch: 1, get_supplier_recent_batches: 1,
  get_expected_items: 1, upsert_expected_item: 1, delete_expected_item: 1,
  get_tracking_numbers: 1, add_tracking_numbers: 1, remove_tracking_number: 1, mark_tracking_arrived: 1,
  mark_tracking_in_transit: 1, assign_tracking_to_batch: 1, create_batch_with_tracking: 1,
  scan_tracking_number: 1, receive_package: 1, get_inbound_batches: 1, receive_batch_items: 1,
  get_batch_inbound_items: 1, set_batch_received_qty: 1, delete_batch_item_row: 1, get_batch_reconcile: 1,
  get_stock: 1, add_manual_stock: 1, get_manual_entries: 1, delete_manual_entry: 1,
  get_inbound_records: 1, get_purchase_records: 1,
  get_sales: 1, create_sale: 1, update_sale_items: 1, delete_sale: 1, get_sale_items: 1,
} as const satisfies Record<CommandName, 1>;

export const commandNames = Object.keys(names) as CommandName[];
