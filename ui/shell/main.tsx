// Entry of the front end: mounts the application into #root with the widget
// kit's Simplified Chinese texts.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { ConfigProvider } from 'antd';
import zhCN from 'antd/locale/zh_CN';
import { PlaceholderPage } from './placeholder-page';
import './global.css';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <ConfigProvider locale={zhCN} theme={{ token: { colorPrimary: '#1677ff' } }}>
      <PlaceholderPage />
    </ConfigProvider>
  </StrictMode>,
);
