// The page of the menu item "销售". Empty until the page is built.
export function SalesPage() {
  return <div className="page" />;
}
