// SPDX-License-Identifier: GPL-3.0-or-later
#include "collation.h"

namespace platform {

// A fixed English locale keeps the order the same whatever the user's locale is.
NameCollation::NameCollation() : m_collator(QLocale(QLocale::English)) {
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
    // With numeric mode off, digits compare as text, so "10" sorts before "9".
    m_collator.setNumericMode(false);
}

int NameCollation::Compare(const QString& a, const QString& b) const {
    return m_collator.compare(a, b);
}

QCollatorSortKey NameCollation::SortKey(const QString& name) const {
    return m_collator.sortKey(name);
}

const NameCollation& Collation() {
    // Built on the first call; C++ makes this static's construction thread-safe.
    static const NameCollation collation;
    return collation;
}

} // namespace platform
