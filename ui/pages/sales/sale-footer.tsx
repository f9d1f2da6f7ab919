// Under a sale's lines: the note input and the totals of the lines shown.
import { Input } from 'antd';
import { money } from '../../shell/helpers';
import { lineTotals } from './sale-rules';

export interface SaleFooterProps {
  lines: readonly { quantity: number; unit_price: number }[];
  note: string;
  onNote?: (note: string) => void;
  disabled?: boolean;
}

export function SaleFooter({ lines, note, onNote, disabled }: SaleFooterProps) {
  const totals = lineTotals(lines);
  return (
    <div className="sale-footer">
      <Input
        className="sale-note"
        placeholder="备注"
        value={note}
        disabled={disabled}
        onChange={(e) => onNote?.(e.target.value)}
      />
      <span className="sale-total">数量：{totals.quantity}</span>
      <span className="sale-total">合计：{money(totals.amount)}</span>
    </div>
  );
}
