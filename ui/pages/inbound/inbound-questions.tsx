// The two questions of the inbound page's goods actions: "保存" while the
// "收货" column still holds quantities, and "归档" of an incomplete order.
import { Modal } from 'antd';

export function ReceiveFirstDialog({ open, onOk, onCancel }: { open: boolean; onOk: () => void; onCancel: () => void }) {
  return (
    <Modal title="收货列有未确认数据" open={open} okText="确认收货并保存" cancelText="取消" onOk={onOk} onCancel={onCancel}>
      收货列有非零数据尚未确认收货，是否先确认收货再保存采购数量？
    </Modal>
  );
}

export function IncompleteArchiveDialog({
  open,
  completing,
  onOk,
  onCancel,
}: {
  open: boolean;
  /** "一键到齐并归档" is at work. */
  completing: boolean;
  onOk: () => void;
  onCancel: () => void;
}) {
  return (
    <Modal
      title="单号、货物未到齐"
      open={open}
      okText="一键到齐并归档"
      cancelText="取消"
      okButtonProps={{ loading: completing }}
      onOk={onOk}
      onCancel={onCancel}
    >
      单号或货物尚未全部到达，是否一键到齐并归档？
    </Modal>
  );
}
