// "编辑供应商": name, contact and notes of one supplier. "保存" validates and
// overwrites all three; a refused save (a name already taken) keeps the
// dialog open and shows nothing.
import { App, Form, Input, Modal } from 'antd';
import { call } from '../../shell/client';
import type { Supplier } from '../../shell/commands';

export interface SupplierFields {
  name: string;
  contact?: string;
  notes?: string;
}

/** The supplier arguments of a form: the name as typed, empty contact and notes as null. */
export function supplierArgs({ name, contact, notes }: SupplierFields) {
  return { name, contact: contact || null, notes: notes || null };
}

export function SupplierEditDialog({
  supplier,
  onClose,
  onSaved,
}: {
  supplier: Supplier;
  onClose: () => void;
  onSaved: () => void;
}) {
  const { message } = App.useApp();
  const [form] = Form.useForm<SupplierFields>();

  const save = async () => {
    try {
      const fields = await form.validateFields();
      await call('update_supplier', { id: supplier.id, ...supplierArgs(fields) });
    } catch {
      return;
    }
    message.success('已保存');
    onSaved();
  };

  return (
    <Modal open title="编辑供应商" okText="保存" cancelText="取消" onOk={save} onCancel={onClose}>
      <Form
        form={form}
        name="supplier-edit"
        layout="vertical"
        initialValues={{ name: supplier.name, contact: supplier.contact ?? '', notes: supplier.notes ?? '' }}
      >
        <Form.Item name="name" label="供应商名" rules={[{ required: true }]}>
          <Input />
        </Form.Item>
        <Form.Item name="contact" label="联系方式">
          <Input />
        </Form.Item>
        <Form.Item name="notes" label="备注">
          <Input.TextArea rows={2} />
        </Form.Item>
      </Form>
    </Modal>
  );
}
