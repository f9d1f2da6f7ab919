// The settings page, reached from "完整设置" in the header's settings menu:
// five tabs down the left side. A tab is built, and loads its data, the first
// time it is shown; it then keeps its state until the page is left.
import { Tabs } from 'antd';
import type { UpdateInfo } from '../../shell/commands';
import type { Mode } from '../../shell/modes';
import type { Theme } from '../../shell/theme';
import { AboutTab } from './about-tab';
import { BackupTab } from './backup-tab';
import { BatchesTab } from './batches-tab';
import { ModeTab } from './mode-tab';
import { SuppliersTab } from './suppliers-tab';

export interface SettingsPageProps {
  mode: Mode;
  onModeChange: (mode: Mode) => void;
  theme: string;
  onThemeChange: (theme: Theme) => void;
  updateInfo: UpdateInfo | null;
  onUpdateInfo: (info: UpdateInfo) => void;
}

export function SettingsPage(props: SettingsPageProps) {
  const { mode, onModeChange, theme, onThemeChange, updateInfo, onUpdateInfo } = props;
  return (
    <div className="page">
      <Tabs
        tabPlacement="start"
        items={[
          {
            key: 'mode',
            label: '模式设置',
            children: <ModeTab mode={mode} onModeChange={onModeChange} theme={theme} onThemeChange={onThemeChange} />,
          },
          { key: 'suppliers', label: '供应商管理', children: <SuppliersTab /> },
          { key: 'batches', label: '订单管理', children: <BatchesTab /> },
          { key: 'backup', label: '数据备份', children: <BackupTab /> },
          { key: 'about', label: '关于', children: <AboutTab updateInfo={updateInfo} onUpdateInfo={onUpdateInfo} /> },
        ]}
      />
    </div>
  );
}
