// The product fields of the add form and the edit dialog, and the host
// arguments they make. A product's note is not edited here and is always sent
// as null, so saving a product clears a note it may have had.
export interface ProductFields {
  name: string;
  barcode?: string;
  purchasePrice?: number | null;
  defaultSellPrice?: number | null;
  alertThreshold?: number | null;
}

/** The arguments of `create_product` and `update_product`: empty fields as null. */
export function productArgs(f: ProductFields) {
  return {
    name: f.name,
    barcode: f.barcode || null,
    purchasePrice: f.purchasePrice ?? null,
    defaultSellPrice: f.defaultSellPrice ?? null,
    alertThreshold: f.alertThreshold ?? null,
    notes: null,
  };
}

export const NAME_RULES = [{ required: true, message: '请输入品名' }];
