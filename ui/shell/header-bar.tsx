// The dark header bar: brand, the current mode's menu centred on the bar,
// and at the end the update button (while a newer version is known) and the
// gear with the settings menu (themes and "完整设置").
import { Badge, Button, ConfigProvider, Dropdown, Menu, type MenuProps } from 'antd';
import { CheckOutlined, CloudDownloadOutlined, SettingOutlined } from '@ant-design/icons';
import type { UpdateInfo } from './commands';
import { MENUS, type Mode, type PageKey } from './modes';
import { THEME_LABELS, type Theme } from './theme';

// Header menu colours; scoped here so that drop-down menus keep the kit's own.
const navTheme = {
  components: {
    Menu: {
      itemBg: 'transparent',
      horizontalLineHeight: '48px',
      itemPaddingInline: 28,
      activeBarHeight: 2,
      itemColor: 'rgba(190,205,255,0.8)',
      itemHoverColor: 'rgba(210,222,255,0.9)',
      horizontalItemHoverColor: 'rgba(210,222,255,0.9)',
      // The selected item's underline takes this colour; its text is made white in global.css.
      horizontalItemSelectedColor: '#6c47ff',
      horizontalItemSelectedBg: 'transparent',
      motionDurationSlow: '0.2s',
    },
  },
};

const THEMES: Theme[] = ['oled', 'ips'];
const SETTINGS_KEY = 'settings';

export interface HeaderBarProps {
  mode: Mode;
  page: PageKey;
  theme: string;
  updateInfo: UpdateInfo | null;
  onPage: (page: PageKey) => void;
  onTheme: (theme: Theme) => void;
  onOpenUpdate: () => void;
}

export function HeaderBar({ mode, page, theme, updateInfo, onPage, onTheme, onOpenUpdate }: HeaderBarProps) {
  const settingsItems: MenuProps['items'] = [
    ...THEMES.map((t) => ({
      key: t,
      label: THEME_LABELS[t],
      icon: <CheckOutlined style={{ visibility: t === theme ? 'visible' : 'hidden' }} />,
    })),
    { type: 'divider' },
    { key: SETTINGS_KEY, label: '完整设置', icon: <SettingOutlined /> },
  ];

  return (
    <header className="app-header">
      <div className="app-brand">
        <span className="app-brand-name">澜星</span>
        <span className="app-brand-sub">进销存</span>
      </div>
      <ConfigProvider theme={navTheme}>
        <Menu
          className="app-nav"
          mode="horizontal"
          disabledOverflow
          selectedKeys={[page]}
          items={MENUS[mode].map(({ key, label }) => ({ key, label }))}
          onClick={({ key }) => onPage(key as PageKey)}
        />
      </ConfigProvider>
      <div className="app-header-end">
        {updateInfo && (
          <Button
            type="text"
            className="app-update-button"
            icon={<CloudDownloadOutlined style={{ fontSize: 19 }} />}
            onClick={onOpenUpdate}
          >
            新版本 {updateInfo.version}
          </Button>
        )}
        <Dropdown
          trigger={['click']}
          placement="bottomRight"
          menu={{
            items: settingsItems,
            onClick: ({ key }) => (key === SETTINGS_KEY ? onPage('settings') : onTheme(key as Theme)),
          }}
        >
          <Badge dot={updateInfo !== null} offset={[-4, 4]}>
            <Button
              type="text"
              aria-label="设置"
              icon={
                <SettingOutlined
                  style={{ fontSize: 21, color: page === 'settings' ? '#fff' : 'rgba(190,205,255,0.8)' }}
                />
              }
            />
          </Badge>
        </Dropdown>
      </div>
    </header>
  );
}
