// The page of the menu item "记录". Empty until the page is built.
export function RecordsPage() {
  return <div className="page" />;
}
