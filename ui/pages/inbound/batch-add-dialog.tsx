// "批量添加单号": a text area of one tracking number per line.
import { Input, Modal } from 'antd';

export function BatchAddDialog({
  open,
  text,
  onText,
  onConfirm,
  onCancel,
}: {
  open: boolean;
  text: string;
  onText: (text: string) => void;
  onConfirm: () => void;
  onCancel: () => void;
}) {
  return (
    <Modal title="批量添加单号" open={open} width={480} okText="确认" cancelText="取消" onOk={onConfirm} onCancel={onCancel}>
      <Input.TextArea rows={10} placeholder="每行一个单号" value={text} onChange={(e) => onText(e.target.value)} />
    </Modal>
  );
}
