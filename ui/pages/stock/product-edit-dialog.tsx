// "编辑品名": name, barcode, prices and threshold of one product. "保存"
// validates and overwrites them; a refused save (a name already taken) shows
// the host's text and keeps the dialog open.
import { App, Form, Input, InputNumber, Modal } from 'antd';
import { call } from '../../shell/client';
import type { StockRow } from '../../shell/commands';
import { NAME_RULES, productArgs, type ProductFields } from './product-fields';

export function ProductEditDialog({
  line,
  onClose,
  onSaved,
}: {
  line: StockRow;
  onClose: () => void;
  onSaved: () => void;
}) {
  const { message } = App.useApp();
  const [form] = Form.useForm<ProductFields>();

  const save = async () => {
    let fields: ProductFields;
    try {
      fields = await form.validateFields();
    } catch {
      return;
    }
    try {
      await call('update_product', { id: line.product_id, ...productArgs(fields) });
    } catch (e) {
      message.error(String(e));
      return;
    }
    message.success('已保存');
    onSaved();
  };

  return (
    <Modal open title="编辑品名" okText="保存" cancelText="取消" onOk={save} onCancel={onClose}>
      <Form
        form={form}
        name="editProduct"
        layout="vertical"
        autoComplete="off"
        initialValues={{
          name: line.product_name,
          barcode: line.barcode ?? '',
          purchasePrice: line.purchase_price,
          defaultSellPrice: line.default_sell_price,
          alertThreshold: line.alert_threshold,
        }}
      >
        <Form.Item name="name" label="品名" rules={NAME_RULES}>
          <Input />
        </Form.Item>
        <Form.Item name="barcode" label="条形码">
          <Input placeholder="可选" />
        </Form.Item>
        <Form.Item name="purchasePrice" label="进价">
          <InputNumber min={0} prefix="¥" style={{ width: '100%' }} />
        </Form.Item>
        <Form.Item name="defaultSellPrice" label="售价">
          <InputNumber min={0} prefix="¥" style={{ width: '100%' }} />
        </Form.Item>
        <Form.Item name="alertThreshold" label="库存提醒阈值" extra="低于此数量时库存页面将高亮显示">
          <InputNumber min={0} placeholder="不设置则不提醒" style={{ width: '100%' }} />
        </Form.Item>
      </Form>
    </Modal>
  );
}
