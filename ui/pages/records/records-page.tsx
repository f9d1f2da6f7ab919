// The page of the menu item "记录": the purchase records and the inbound
// records in two tabs under one search box. Each tab loads its list the first
// time it is shown; the search text stays across tab switches.
import { useState } from 'react';
import { Input, Tabs } from 'antd';
import { SearchOutlined } from '@ant-design/icons';
import { InboundRecordsTab } from './inbound-records-tab';
import { PurchaseRecordsTab } from './purchase-records-tab';

export function RecordsPage() {
  const [search, setSearch] = useState('');
  return (
    <div className="page">
      <Tabs
        items={[
          { key: 'purchase', label: '采购记录', children: <PurchaseRecordsTab search={search} /> },
          { key: 'inbound', label: '入库记录', children: <InboundRecordsTab search={search} /> },
        ]}
        tabBarExtraContent={
          <Input
            size="small"
            allowClear
            prefix={<SearchOutlined />}
            placeholder="搜索"
            value={search}
            onChange={(e) => setSearch(e.target.value)}
            style={{ width: 180 }}
          />
        }
      />
    </div>
  );
}
