// "选择导出 / 打印字段": the ten fields as check boxes. Ticking appends a
// field to the end of the choice and unticking removes it, so the exported
// and printed columns follow the order in which the fields were ticked.
import { Button, Checkbox, Modal } from 'antd';
import { FileExcelOutlined, PrinterOutlined } from '@ant-design/icons';
import { EXPORT_FIELDS, type ExportKey } from './export-fields';

export function ExportDialog({
  open,
  chosen,
  onChoose,
  onClose,
  onExport,
  onPrint,
}: {
  open: boolean;
  chosen: readonly ExportKey[];
  onChoose: (keys: ExportKey[]) => void;
  onClose: () => void;
  onExport: () => void;
  onPrint: () => void;
}) {
  const toggle = (key: ExportKey, ticked: boolean) =>
    onChoose(ticked ? [...chosen.filter((k) => k !== key), key] : chosen.filter((k) => k !== key));

  return (
    <Modal
      open={open}
      title="选择导出 / 打印字段"
      onCancel={onClose}
      footer={[
        <Button key="cancel" onClick={onClose}>
          取消
        </Button>,
        <Button key="export" type="primary" icon={<FileExcelOutlined />} onClick={onExport}>
          导出 Excel
        </Button>,
        <Button key="print" icon={<PrinterOutlined />} onClick={onPrint}>
          打印
        </Button>,
      ]}
    >
      <div style={{ display: 'grid', gridTemplateColumns: '1fr 1fr', gap: '8px 16px', padding: '8px 0' }}>
        {EXPORT_FIELDS.map(({ key, label }) => (
          <Checkbox key={key} checked={chosen.includes(key)} onChange={(e) => toggle(key, e.target.checked)}>
            {label}
          </Checkbox>
        ))}
      </div>
    </Modal>
  );
}
