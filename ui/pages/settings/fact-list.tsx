// The bordered one-column fact lists of the backup and about tabs, and the
// database path shown in them: copyable, and wrapped anywhere, since a path
// has no spaces to break at.
import { Descriptions, Typography, type DescriptionsProps } from 'antd';

export function FactList({ items }: { items: DescriptionsProps['items'] }) {
  return <Descriptions bordered size="small" column={1} items={items} />;
}

export function PathText({ path }: { path: string }) {
  return (
    <Typography.Text copyable style={{ wordBreak: 'break-all' }}>
      {path}
    </Typography.Text>
  );
}
