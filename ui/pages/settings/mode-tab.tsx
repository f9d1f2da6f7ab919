// Interface mode and display theme. A choice takes effect at once: the shell
// applies and stores it; there is nothing to save here.
import type { ReactNode } from 'react';
import { Descriptions, Divider, Radio } from 'antd';
import type { Mode } from '../../shell/modes';
import { THEME_LABELS, type Theme } from '../../shell/theme';

function Choice({ title, children }: { title: string; children: ReactNode }) {
  return (
    <div>
      <div style={{ fontWeight: 500 }}>{title}</div>
      <div style={{ fontSize: 12, color: '#8c8c8c' }}>{children}</div>
    </div>
  );
}

const choicesStyle = { display: 'flex', flexDirection: 'column', gap: 16 } as const;

export function ModeTab({
  mode,
  onModeChange,
  theme,
  onThemeChange,
}: {
  mode: Mode;
  onModeChange: (mode: Mode) => void;
  theme: string;
  onThemeChange: (theme: Theme) => void;
}) {
  return (
    <div style={{ maxWidth: 480 }}>
      <Descriptions
        title="界面模式"
        column={1}
        items={[{ key: 'mode', label: '当前模式', children: mode === 'traditional' ? '传统模式' : '精简模式' }]}
      />
      <Radio.Group value={mode} onChange={(e) => onModeChange(e.target.value as Mode)} style={choicesStyle}>
        <Radio value="traditional">
          <Choice title="传统模式">进货流程分为「采购」和「入库」两个页面，适合多人分工或不熟悉操作的用户</Choice>
        </Radio>
        <Radio value="simplified">
          <Choice title="精简模式">采购与入库合并为「进货」一个页面，适合熟悉操作的用户</Choice>
        </Radio>
      </Radio.Group>
      <Divider />
      <Descriptions
        title="显示主题"
        column={1}
        items={[{ key: 'theme', label: '当前主题', children: theme === 'oled' ? THEME_LABELS.oled : THEME_LABELS.ips }]}
      />
      <Radio.Group value={theme} onChange={(e) => onThemeChange(e.target.value as Theme)} style={choicesStyle}>
        <Radio value="oled">
          <Choice title={THEME_LABELS.oled}>极浅蓝紫背景，在 OLED 屏上层次分明，适合高对比度显示器</Choice>
        </Radio>
        <Radio value="ips">
          <Choice title={THEME_LABELS.ips}>略深的蓝紫背景，在 IPS/LCD 屏上有清晰的区域分隔感</Choice>
        </Radio>
      </Radio.Group>
    </div>
  );
}
