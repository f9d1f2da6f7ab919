// The supplier search box of the purchase page. Its drop-down lists the
// suppliers in the host's order as "{n}. {name}", n counting in the whole
// list, narrowed while the box holds text to names that contain it (letter
// case counting). A name no supplier has exactly gets the hint "↵ 回车新增"
// and, under the box, the note input for the new supplier. Picking an entry
// chooses that supplier; Enter chooses the supplier named exactly as typed,
// or creates one (so does Enter in the note input).
import { useRef } from 'react';
import { AutoComplete, Input } from 'antd';
import type { Supplier } from '../../shell/commands';

export function SupplierSearch({
  suppliers,
  text,
  onText,
  note,
  onNote,
  onChoose,
  onCreate,
}: {
  suppliers: readonly Supplier[];
  text: string;
  onText: (text: string) => void;
  note: string;
  onNote: (note: string) => void;
  onChoose: (supplier: Supplier) => void;
  onCreate: () => void;
}) {
  const typed = text.trim();
  const exact = suppliers.find((s) => s.name === typed);
  const offersNew = typed !== '' && !exact;
  const options = suppliers
    .map((s, i) => ({ value: s.name, label: `${i + 1}. ${s.name}`, supplier: s }))
    .filter((o) => typed === '' || o.supplier.name.includes(typed));

  // Enter on a highlighted entry picks it; the same key must not then also
  // create a supplier from the partial text.
  const pickedByKey = useRef(false);

  const enter = () => {
    if (pickedByKey.current) {
      pickedByKey.current = false;
      return;
    }
    if (exact) onChoose(exact);
    else if (typed !== '') onCreate();
  };

  return (
    <div className="supplier-search">
      <AutoComplete
        style={{ width: '100%' }}
        placeholder="搜索或新增供应商"
        allowClear
        value={text}
        options={options}
        defaultActiveFirstOption={false}
        showSearch={{ filterOption: false }}
        suffix={offersNew ? <span style={{ fontSize: 11, color: '#bfbfbf' }}>↵ 回车新增</span> : null}
        onChange={(value) => onText(value ?? '')}
        onSelect={(_, option) => {
          pickedByKey.current = true;
          queueMicrotask(() => (pickedByKey.current = false));
          onChoose(option.supplier);
        }}
        onKeyDown={(e) => {
          if (e.key === 'Enter') enter();
        }}
      />
      {offersNew && (
        <Input
          size="small"
          style={{ marginTop: 6 }}
          placeholder="备注（可选）"
          value={note}
          onChange={(e) => onNote(e.target.value)}
          onPressEnter={onCreate}
        />
      )}
    </div>
  );
}
