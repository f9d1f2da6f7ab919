// Application name, version and database path, and the update check. A
// version found here goes to the shell, which shows the header's update
// button and dot at once.
import { useEffect, useState } from 'react';
import { App, Button, Divider, Space, Typography } from 'antd';
import { call } from '../../shell/client';
import type { UpdateInfo } from '../../shell/commands';
import { FactList, PathText } from './fact-list';

// Settings of the build: `VITE_VEXA_TECH_STACK` and `VITE_VEXA_CONTACT` at `npm run build`.
const TECH_STACK = import.meta.env.VITE_VEXA_TECH_STACK || 'C++20 · SQLite · React · TypeScript · Ant Design';
const CONTACT = import.meta.env.VITE_VEXA_CONTACT || 'support@vexa.app';

export function AboutTab({
  updateInfo,
  onUpdateInfo,
}: {
  updateInfo: UpdateInfo | null;
  onUpdateInfo: (info: UpdateInfo) => void;
}) {
  const { message } = App.useApp();
  const [version, setVersion] = useState<string | null>(null);
  const [dbPath, setDbPath] = useState('');
  const [checking, setChecking] = useState(false);

  useEffect(() => {
    call('get_app_version').then(setVersion, () => {});
    call('get_db_path').then(setDbPath, () => {});
  }, []);

  const check = async () => {
    setChecking(true);
    try {
      const info = await call('check_for_update');
      if (info) {
        onUpdateInfo(info);
        message.success(`发现新版本 ${info.version}，请点击顶栏提示进行更新`);
      } else {
        message.success('当前已是最新版本');
      }
    } catch {
      message.error('检查更新失败，请检查网络连接');
    } finally {
      setChecking(false);
    }
  };

  const versionText = version ?? '…';

  return (
    <div style={{ maxWidth: 480 }}>
      <FactList
        items={[
          { key: 'name', label: '应用名称', children: 'VEXA 进销存' },
          { key: 'version', label: '当前版本', children: versionText },
          { key: 'path', label: '数据库路径', children: <PathText path={dbPath} /> },
          { key: 'stack', label: '技术栈', children: TECH_STACK },
          { key: 'contact', label: '联系方式', children: CONTACT },
        ]}
      />
      <Divider style={{ margin: '20px 0 16px' }} />
      <Space size={12}>
        <Button loading={checking} onClick={check}>
          检查更新
        </Button>
        {updateInfo ? (
          <Typography.Text type="success" style={{ fontSize: 13 }}>
            发现新版本 {updateInfo.version}，请点击顶栏绿色按钮更新
          </Typography.Text>
        ) : (
          !checking && (
            <Typography.Text type="secondary" style={{ fontSize: 13 }}>
              当前版本：{versionText}
            </Typography.Text>
          )
        )}
      </Space>
    </div>
  );
}
