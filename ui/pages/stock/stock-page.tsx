// The page of the menu item "库存". Empty until the page is built.
export function StockPage() {
  return <div className="page" />;
}
