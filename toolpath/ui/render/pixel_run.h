// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineF>
#include <QPointF>

namespace toolpath {

// Joined pieces of one stroke gathered into lines: a run of pieces that stays
// within half a pixel is given as one line, so that millions of tiny moves
// cost what their pixels cost.
class PixelRun final {
  public:
    template <typename Emit> void Add(const QPointF& from, const QPointF& to, Emit&& out) {
        if (!(m_open && from == m_tip)) {
            Close(out);
            m_anchor = m_tip = from;
            m_open = true;
        }
        m_tip = to;
        const QPointF span = to - m_anchor;
        if (QPointF::dotProduct(span, span) < kSamePixel) return;
        out(QLineF(m_anchor, to));
        m_anchor = to;
    }

    template <typename Emit> void Close(Emit&& out) {
        if (m_open && m_tip != m_anchor) out(QLineF(m_anchor, m_tip));
        m_open = false;
    }

  private:
    static constexpr double kSamePixel = 0.5 * 0.5; // squared distance within which points merge

    bool m_open = false;
    QPointF m_anchor;
    QPointF m_tip;
};

} // namespace toolpath
