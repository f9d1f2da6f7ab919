// Entry of the front end: mounts the shell into #root inside the widget kit's
// providers: Simplified Chinese texts, the design tokens, and the App context
// through which pages show toasts and dialogs (`App.useApp()`).
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App, ConfigProvider } from 'antd';
import zhCN from 'antd/locale/zh_CN';
import { AppShell } from './app-shell';
import { kitTheme } from './kit-theme';
import './global.css';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    {/* autoInsertSpace off: two-character labels such as "保存" keep their text exactly. */}
    <ConfigProvider locale={zhCN} theme={kitTheme} button={{ autoInsertSpace: false }}>
      <App className="app-root">
        <AppShell />
      </App>
    </ConfigProvider>
  </StrictMode>,
);
