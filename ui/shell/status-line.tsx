// The slot under a tracking-number input: a grey placeholder, or the last
// result in a box coloured by its kind (global.css). It always takes the same
// height, so the list below it does not jump.

export type StatusKind = 'success' | 'warning' | 'error';

export interface StatusResult {
  kind: StatusKind;
  text: string;
}

export function StatusLine({ result, placeholder }: { result: StatusResult | null; placeholder: string }) {
  return (
    <div className="status-line">
      {result ? (
        <div className={`status-line-box status-${result.kind}`} role="status">
          {result.text}
        </div>
      ) : (
        <div className="status-line-placeholder">{placeholder}</div>
      )}
    </div>
  );
}
