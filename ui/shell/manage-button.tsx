// The small pencil button that opens a management dialog from a list header
// or row. It keeps its click to itself, so the row under it is not selected.
import type { MouseEvent } from 'react';
import { Button } from 'antd';
import { EditOutlined } from '@ant-design/icons';

export function ManageButton({ onClick, title }: { onClick: () => void; title?: string }) {
  return (
    <Button
      type="text"
      size="small"
      aria-label={title}
      title={title}
      icon={<EditOutlined style={{ color: '#bfbfbf' }} />}
      onClick={(e: MouseEvent) => {
        e.stopPropagation();
        onClick();
      }}
    />
  );
}
