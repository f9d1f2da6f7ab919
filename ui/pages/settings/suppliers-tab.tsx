// The supplier list in the host's order, with an inline add form, an edit
// dialog and delete. A refused change (a name already taken, a supplier that
// orders still name) shows nothing: the list simply stays as it was.
import { useState } from 'react';
import { App, Button, Form, Input, Table, type TableColumnsType } from 'antd';
import { BinButton } from '../../shell/bin-button';
import { call } from '../../shell/client';
import type { Supplier } from '../../shell/commands';
import { dateOf } from '../../shell/helpers';
import { ManageButton } from '../../shell/manage-button';
import { SupplierEditDialog, type SupplierFields, supplierArgs } from './supplier-edit-dialog';
import { useHostList } from './use-host-list';

const orDash = (text: string | null) => (text ? text : '-');

export function SuppliersTab() {
  const { message } = App.useApp();
  const { rows: suppliers, reload, reloadAfter } = useHostList('get_suppliers');
  const [editing, setEditing] = useState<Supplier | null>(null);
  const [addForm] = Form.useForm<SupplierFields>();

  const add = async (fields: SupplierFields) => {
    try {
      await call('create_supplier', supplierArgs(fields));
    } catch {
      return;
    }
    message.success('已新增');
    addForm.resetFields();
    await reload();
  };

  const remove = (id: number) => reloadAfter(call('delete_supplier', { id }));

  const columns: TableColumnsType<Supplier> = [
    { title: '序号', width: 60, align: 'center', render: (_, s) => s.sort_order ?? '-' },
    { title: '供应商名', dataIndex: 'name', align: 'center' },
    { title: '联系方式', align: 'center', render: (_, s) => orDash(s.contact) },
    { title: '备注', align: 'center', render: (_, s) => orDash(s.notes) },
    { title: '创建时间', width: 120, align: 'center', render: (_, s) => dateOf(s.created_at) },
    {
      title: '操作',
      width: 90,
      align: 'center',
      render: (_, s) => (
        <>
          <ManageButton onClick={() => setEditing(s)} />
          <BinButton confirm="删除该供应商？" onDelete={() => void remove(s.id)} />
        </>
      ),
    },
  ];

  return (
    <div>
      <Form form={addForm} name="supplier-add" layout="inline" onFinish={add} style={{ marginBottom: 16 }}>
        <Form.Item name="name" rules={[{ required: true, message: '请输入名称' }]}>
          <Input placeholder="供应商名" style={{ width: 140 }} />
        </Form.Item>
        <Form.Item name="contact">
          <Input placeholder="联系方式" style={{ width: 130 }} />
        </Form.Item>
        <Form.Item name="notes">
          <Input placeholder="备注" style={{ width: 130 }} />
        </Form.Item>
        <Form.Item>
          <Button type="primary" htmlType="submit">
            新增供应商
          </Button>
        </Form.Item>
      </Form>
      <Table
        rowKey="id"
        dataSource={suppliers}
        columns={columns}
        pagination={false}
        scroll={{ y: 'calc(100vh - 228px)' }}
      />
      {editing && (
        <SupplierEditDialog
          supplier={editing}
          onClose={() => setEditing(null)}
          onSaved={() => {
            setEditing(null);
            void reload();
          }}
        />
      )}
    </div>
  );
}
