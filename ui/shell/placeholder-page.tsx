// Stand-in until the shell exists: shows the version the host reports, which
// proves the bundle and the command client end to end.
import { useEffect, useState } from 'react';
import { Typography } from 'antd';
import { call } from './client';

export function PlaceholderPage() {
  const [version, setVersion] = useState<string | null>(null);
  const [failure, setFailure] = useState<string | null>(null);

  useEffect(() => {
    call('get_app_version').then(setVersion, (e: string) => setFailure(e));
  }, []);

  return (
    <div className="placeholder">
      <img src="/vexa_icon.svg" alt="" width={96} height={96} />
      <Typography.Title level={2}>VEXA 进销存</Typography.Title>
      <Typography.Text data-testid="app-version">{version ?? failure ?? ''}</Typography.Text>
    </div>
  );
}
