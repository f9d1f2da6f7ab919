// The stock page's tool bar: the search, the button to the export dialog and,
// at the right, the one-line form that adds a product. A refused add (a name
// already taken) shows the host's text and keeps what was typed.
import { useState } from 'react';
import { App, Button, Card, Divider, Form, Input, InputNumber } from 'antd';
import { PlusOutlined, SearchOutlined } from '@ant-design/icons';
import { call } from '../../shell/client';
import { NAME_RULES, productArgs, type ProductFields } from './product-fields';

export function StockToolbar({
  search,
  onSearch,
  onOpenExport,
  onAdded,
}: {
  search: string;
  onSearch: (text: string) => void;
  onOpenExport: () => void;
  onAdded: () => void;
}) {
  const { message } = App.useApp();
  const [form] = Form.useForm<ProductFields>();
  const [adding, setAdding] = useState(false);

  const add = async (fields: ProductFields) => {
    setAdding(true);
    try {
      await call('create_product', productArgs(fields));
    } catch (e) {
      message.error(String(e));
      return;
    } finally {
      setAdding(false);
    }
    message.success('品名已添加');
    form.resetFields();
    onAdded();
  };

  return (
    <Card size="small" style={{ marginBottom: 12 }}>
      <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
        <Input
          allowClear
          prefix={<SearchOutlined />}
          placeholder="搜索品名 / 条形码"
          value={search}
          onChange={(e) => onSearch(e.target.value)}
          style={{ width: 190 }}
        />
        <Button onClick={onOpenExport}>导出 / 打印</Button>
        <Divider orientation="vertical" />
        {/* Named forms give their fields page-unique ids, so labels find their own inputs. */}
        <Form
          form={form}
          name="addProduct"
          layout="inline"
          autoComplete="off"
          onFinish={add}
          style={{ marginLeft: 'auto', flexWrap: 'nowrap' }}
        >
          <Form.Item name="name" rules={NAME_RULES}>
            <Input placeholder="品名（必填）" style={{ width: 130 }} />
          </Form.Item>
          <Form.Item name="barcode">
            <Input placeholder="条形码" style={{ width: 120 }} />
          </Form.Item>
          <Form.Item name="purchasePrice">
            <InputNumber min={0} prefix="¥" placeholder="进价" style={{ width: 100 }} />
          </Form.Item>
          <Form.Item name="defaultSellPrice">
            <InputNumber min={0} prefix="¥" placeholder="售价" style={{ width: 100 }} />
          </Form.Item>
          <Form.Item name="alertThreshold">
            <InputNumber min={0} placeholder="提醒阈值" style={{ width: 95 }} />
          </Form.Item>
          <Form.Item style={{ marginInlineEnd: 0 }}>
            <Button type="primary" htmlType="submit" icon={<PlusOutlined />} loading={adding}>
              新增商品
            </Button>
          </Form.Item>
        </Form>
      </div>
    </Card>
  );
}
