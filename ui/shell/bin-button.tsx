// The bin button that deletes a row. With `confirm` it first asks in a
// popover with the kit's "确定" and "取消"; without, it deletes at once. It
// keeps its click to itself, so the row under it is not selected.
import type { MouseEvent } from 'react';
import { Button, Popconfirm } from 'antd';
import { DeleteOutlined } from '@ant-design/icons';

export function BinButton({ onDelete, confirm }: { onDelete: () => void; confirm?: string }) {
  const button = (
    <Button
      type="text"
      size="small"
      danger
      aria-label="删除"
      icon={<DeleteOutlined />}
      onClick={(e: MouseEvent) => {
        e.stopPropagation();
        if (confirm === undefined) onDelete();
      }}
    />
  );
  return confirm === undefined ? (
    button
  ) : (
    <Popconfirm title={confirm} onConfirm={onDelete}>
      {button}
    </Popconfirm>
  );
}
