// The announcement of a newer version. "立即更新" hands the installer's
// address to the host, which downloads it, starts it and ends the program; so
// success needs nothing here, and a failure is shown in the "更新失败" dialog
// with the button ready to be pressed again.
import { useState } from 'react';
import { App, Button, Modal, Typography } from 'antd';
import { call } from './client';
import type { UpdateInfo } from './commands';

export function UpdateDialog({ info, open, onClose }: { info: UpdateInfo; open: boolean; onClose: () => void }) {
  const { modal } = App.useApp();
  const [downloading, setDownloading] = useState(false);

  const install = async () => {
    setDownloading(true);
    try {
      await call('download_and_install_update', { url: info.url });
    } catch (e) {
      modal.error({ title: '更新失败', content: String(e) });
      setDownloading(false);
    }
  };

  return (
    <Modal
      open={open}
      title={`发现新版本 ${info.version}`}
      onCancel={onClose}
      footer={[
        <Button key="later" onClick={onClose}>
          稍后再说
        </Button>,
        <Button key="install" type="primary" loading={downloading} onClick={install}>
          {downloading ? '下载中…' : '立即更新'}
        </Button>,
      ]}
    >
      <Typography.Text type="secondary" style={{ fontSize: 13 }}>
        更新说明：
      </Typography.Text>
      <div style={{ whiteSpace: 'pre-wrap' }}>{info.notes}</div>
      <br />
      <div style={{ fontSize: 13 }}>
        点击「立即更新」将自动下载并安装新版本，安装过程中软件会关闭。 您的数据不会受到影响。
      </div>
    </Modal>
  );
}
