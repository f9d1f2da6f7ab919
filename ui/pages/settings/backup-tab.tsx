// Copy the database file to a path the user gives; the field starts with the
// host's suggestion, and the typed path is not kept for the next visit.
import { useEffect, useState } from 'react';
import { App, Button, Form, Input, Typography } from 'antd';
import { call } from '../../shell/client';
import { FactList, PathText } from './fact-list';

export function BackupTab() {
  const { message } = App.useApp();
  const [dbPath, setDbPath] = useState('');
  const [dest, setDest] = useState('');
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    Promise.all([call('get_db_path'), call('get_backup_suggestion')]).then(
      ([path, suggestion]) => {
        setDbPath(path);
        setDest(suggestion);
      },
      () => {},
    );
  }, []);

  const backUp = async () => {
    const destPath = dest.trim();
    if (destPath === '') {
      message.warning('请填写备份路径');
      return;
    }
    setBusy(true);
    try {
      await call('backup_database', { destPath });
      message.success('备份成功');
    } catch (e) {
      message.error(`备份失败：${String(e)}`);
    } finally {
      setBusy(false);
    }
  };

  return (
    <div style={{ maxWidth: 560 }}>
      <FactList items={[{ key: 'path', label: '当前数据库路径', children: <PathText path={dbPath} /> }]} />
      <Form layout="vertical" style={{ marginTop: 16 }}>
        <Form.Item label="备份到（完整文件路径）" htmlFor="backup-dest">
          <Input
            id="backup-dest"
            value={dest}
            onChange={(e) => setDest(e.target.value)}
            placeholder="例：C:\Users\你\Desktop\vexa_backup.db"
          />
        </Form.Item>
        <Form.Item>
          <Button type="primary" loading={busy} onClick={backUp}>
            立即备份
          </Button>
        </Form.Item>
      </Form>
      <Typography.Text type="secondary" style={{ fontSize: 12 }}>
        提示：恢复数据时，将备份文件重命名为 vexa.db，替换上方路径中的同名文件，重启应用即可。
      </Typography.Text>
    </div>
  );
}
