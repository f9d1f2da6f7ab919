// The question asked when another order is clicked while the current one has
// unsaved changes.
import { Modal } from 'antd';

export function UnsavedSwitchDialog({ open, onSwitch, onCancel }: { open: boolean; onSwitch: () => void; onCancel: () => void }) {
  return (
    <Modal
      title="有数据未保存"
      open={open}
      okText="继续切换"
      okButtonProps={{ danger: true }}
      cancelText="取消"
      onOk={onSwitch}
      onCancel={onCancel}
    >
      当前订单尚未保存，切换后将丢失。是否继续切换？
    </Modal>
  );
}
