// Keeps a page's rendering fault inside the content area: the header stays
// usable, and choosing a menu item (a new `key`) starts the page afresh.
import { Component, type ReactNode } from 'react';

export class PageBoundary extends Component<{ children: ReactNode }, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  render() {
    return this.state.failed ? null : this.props.children;
  }
}
