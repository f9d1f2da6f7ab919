// The input that receives a barcode scanner's keystrokes (tracking numbers,
// barcodes). A scanner types like a keyboard, so an active Chinese input
// method would swallow its characters into a composition. Web views offer no
// switch to turn the input method off (the old `ime-mode` style is ignored by
// Chromium and WebKit), but both disable it on password fields; the field is
// therefore a password field whose text is drawn in the clear
// (`-webkit-text-security: none`, global.css). On every change the text goes
// through the scan filter; Enter runs the page's action; a paste handler
// given by the page sees the paste first and may take it over.
import type { Ref } from 'react';
import { Input, type InputProps, type InputRef } from 'antd';
import { scanFilter } from './helpers';

export interface ScanInputProps extends Omit<InputProps, 'value' | 'onChange' | 'type' | 'onPressEnter'> {
  value: string;
  /** The filtered text after every change. */
  onChange: (text: string) => void;
  /** Enter pressed in the input. */
  onEnter: () => void;
  ref?: Ref<InputRef>;
}

export function ScanInput({ value, onChange, onEnter, className, ref, ...rest }: ScanInputProps) {
  return (
    <Input
      {...rest}
      ref={ref}
      type="password"
      autoComplete="off"
      spellCheck={false}
      className={className ? `scan-input ${className}` : 'scan-input'}
      value={value}
      onChange={(e) => onChange(scanFilter(e.target.value))}
      onPressEnter={onEnter}
    />
  );
}
