// The two display themes. A theme is applied through the `data-theme`
// attribute of the document element, which global.css turns into the page and
// panel background variables; "oled" is the attribute's absence. The theme is
// kept in local storage under `appTheme`.

export type Theme = 'oled' | 'ips';

export const THEME_KEY = 'appTheme';

export const THEME_LABELS: Record<Theme, string> = {
  oled: 'OLED 优化（淡色）',
  ips: 'IPS 优化（标准）',
};

/** The stored theme, "oled" when none is stored. An unknown stored value is kept as it is. */
export function readStoredTheme(): string {
  return localStorage.getItem(THEME_KEY) ?? 'oled';
}

/**
 * Shows `theme` and stores it. An unknown value still becomes the attribute;
 * no style matches it, so the default colours show.
 */
export function applyTheme(theme: string): void {
  const root = document.documentElement;
  if (theme === 'oled') root.removeAttribute('data-theme');
  else root.setAttribute('data-theme', theme);
  localStorage.setItem(THEME_KEY, theme);
}
