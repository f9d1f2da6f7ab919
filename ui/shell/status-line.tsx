// The slot under a tracking-number input: a grey placeholder, or the last
// result in a box coloured by its kind (global.css). It always takes the same
// height, so the list below it does not jump.
import type { ScanOutcome } from './helpers';

export type StatusKind = 'success' | 'warning' | 'error';

export interface StatusResult {
  kind: StatusKind;
  text: string;
}

/** The status line after one scanned number, by what it came to; `wait` is the cooldown's seconds left. */
export const SCAN_STATUS: Record<ScanOutcome, (number: string, wait: number) => StatusResult> = {
  added: (n) => ({ kind: 'success', text: `已添加：${n}` }),
  dupe: (n) => ({ kind: 'warning', text: `单号已存在：${n}` }),
  confirmed: (n) => ({ kind: 'success', text: `✓ ${n} 已到达` }),
  already_arrived: (n) => ({ kind: 'warning', text: `${n} 已到达` }),
  cooldown: (_, wait) => ({ kind: 'warning', text: `刚刚添加，${wait} 秒后可确认到达` }),
};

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
