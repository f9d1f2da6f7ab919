// A page split into columns of the 24-part grid, with the rule and the
// padding between neighbouring columns that every split page uses.
import { Children, type ReactNode } from 'react';
import { Col, Row } from 'antd';

export function PageColumns({ spans, children }: { spans: readonly number[]; children: ReactNode }) {
  return (
    <Row className="page-columns" wrap={false}>
      {Children.toArray(children).map((column, i) => (
        <Col key={i} span={spans[i]} className="page-column">
          {column}
        </Col>
      ))}
    </Row>
  );
}
