// The page of the menu item "进货". Empty until the page is built.
export function InboundPage() {
  return <div className="page" />;
}
