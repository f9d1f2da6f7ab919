// The page of the menu item "入库". Empty until the page is built.
export function ReceivingPage() {
  return <div className="page" />;
}
