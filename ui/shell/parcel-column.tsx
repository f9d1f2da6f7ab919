// The middle column of the order pages: the scan input for tracking numbers,
// the page's buttons under it, the status line, and the current order's
// numbers under their header bar, whose manage button opens "单号管理".
import { useState, type ClipboardEvent, type ReactNode, type Ref } from 'react';
import type { InputRef } from 'antd';
import type { TrackingNumber } from './commands';
import { ScanInput } from './scan-input';
import { StatusLine, type StatusResult } from './status-line';
import { TrackingDialog } from './tracking-dialog';
import { TrackingHead, TrackingList } from './tracking-list';

export function ParcelColumn({
  windowHeight,
  inputRef,
  placeholder,
  text,
  onText,
  onEnter,
  onPaste,
  buttons,
  status,
  statusPlaceholder,
  count,
  numbers,
  toggleWidth,
  onToggle,
  onAllArrived,
  onRemove,
}: {
  windowHeight: number;
  inputRef: Ref<InputRef>;
  placeholder: string;
  text: string;
  onText: (text: string) => void;
  onEnter: () => void;
  onPaste?: (e: ClipboardEvent<HTMLInputElement>) => void;
  /** The page's buttons under the input. */
  buttons: ReactNode;
  status: StatusResult | null;
  statusPlaceholder: string;
  /** The count in the titles "单号（…）" and "单号管理（…）". */
  count: string;
  /** In the order they are to be shown. */
  numbers: readonly TrackingNumber[];
  toggleWidth?: number;
  /** With it, each number has its toggle, in the list and in the dialog. */
  onToggle?: (number: TrackingNumber) => void;
  /** With it, the header bar has "全部标为已到". */
  onAllArrived?: () => void;
  onRemove: (number: TrackingNumber) => void;
}) {
  const [dialogOpen, setDialogOpen] = useState(false);
  return (
    <>
      <div style={{ height: windowHeight - 96, display: 'flex', flexDirection: 'column', gap: 8 }}>
        <ScanInput ref={inputRef} placeholder={placeholder} value={text} onChange={onText} onEnter={onEnter} onPaste={onPaste} />
        {buttons}
        <StatusLine result={status} placeholder={statusPlaceholder} />
        <div>
          <TrackingHead title={`单号（${count}）`} onAllArrived={onAllArrived} onManage={() => setDialogOpen(true)} />
          <TrackingList numbers={numbers} height={windowHeight - 265} toggleWidth={toggleWidth} onToggle={onToggle} />
        </div>
      </div>
      <TrackingDialog
        open={dialogOpen}
        title={`单号管理（${count}）`}
        numbers={numbers}
        onToggle={onToggle}
        onRemove={onRemove}
        onClose={() => setDialogOpen(false)}
      />
    </>
  );
}
