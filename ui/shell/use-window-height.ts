// The window's inner height in pixels, kept current on resize. For the lists
// whose height is "the window less N px" and that need it as a number (a
// virtual table's scroll height cannot be a CSS calc()).
import { useEffect, useState } from 'react';

export function useWindowHeight(): number {
  const [height, setHeight] = useState(() => window.innerHeight);
  useEffect(() => {
    const update = () => setHeight(window.innerHeight);
    window.addEventListener('resize', update);
    return () => window.removeEventListener('resize', update);
  }, []);
  return height;
}
