// The page of the menu item "采购". Empty until the page is built.
export function PurchasePage() {
  return <div className="page" />;
}
