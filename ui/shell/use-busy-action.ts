// A button's action on the order pages: the button shows busy while it runs,
// and a failing call ends it with the error toast "{failure}：{host's text}".
import { useState } from 'react';
import { App } from 'antd';

/** The busy flag and the runner; the runner answers whether the action went through. */
export function useBusyAction(failure: string): [boolean, (work: () => Promise<void>) => Promise<boolean>] {
  const { message } = App.useApp();
  const [busy, setBusy] = useState(false);
  const run = async (work: () => Promise<void>) => {
    setBusy(true);
    try {
      await work();
      return true;
    } catch (error) {
      message.error(`${failure}：${error}`);
      return false;
    } finally {
      setBusy(false);
    }
  };
  return [busy, run];
}
