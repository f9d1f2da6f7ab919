// Design tokens of the widget kit: the primary colour, the font and the #aaa borders of
// inputs, selects and ordinary buttons. The rest of the look (tables, primary
// buttons, the header) is in global.css and header-bar.tsx.
import type { ThemeConfig } from 'antd';

const FIELD_BORDER = '#aaa';

// The kit sets the font on its own components too, so it gets the body's list.
const FONT_FAMILY =
  "'Noto Sans SC', system-ui, -apple-system, 'PingFang SC', 'Hiragino Sans GB', 'Microsoft YaHei UI', 'Microsoft YaHei', sans-serif";

export const kitTheme: ThemeConfig = {
  token: { colorPrimary: '#1677ff', fontFamily: FONT_FAMILY },
  components: {
    Input: { colorBorder: FIELD_BORDER },
    InputNumber: { colorBorder: FIELD_BORDER },
    Select: { colorBorder: FIELD_BORDER },
    Button: { defaultBorderColor: FIELD_BORDER },
  },
};
