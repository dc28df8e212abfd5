// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_converters.h"

#include "value_transforms.h"

#include <cstring>

namespace nc {

void AddressValueConversion::ConvertLine(std::string_view line, std::string& out) {
    // A program-number line is copied as it stands; every other line goes through the address
    // walk.
    if (IsProgramNumberLine(line)) {
        out.append(line);
        return;
    }
    m_walk.Walk(line, out);
}

// Insertion and removal differ in the walk's flag, its comment handling and their pair of writers;
// both pass on the letters to keep and the decimal count.
DecimalInsertion::DecimalInsertion(std::string_view keepLetters, int decimals)
    : AddressValueConversion(AddressWalk(keepLetters, false, AddressWalk::Comments::OfLine,
                                         {&AppendInsertedGeneral, &WriteInsertedFast}, decimals)) {}

DecimalRemoval::DecimalRemoval(std::string_view keepLetters, int decimals)
    : AddressValueConversion(AddressWalk(keepLetters, true, AddressWalk::Comments::Carried,
                                         {&AppendRemovedGeneral, &WriteRemovedFast}, decimals)) {}

std::size_t DecimalInsertion::ConvertText(std::string_view text, ByteBuffer& out) {
    // The writer and comment handling here match those the constructor gave the walk, so text and
    // lines are converted alike.
    return ConvertTextWith<&WriteDigitsWithPoint, AddressWalk::Comments::OfLine>(text, out);
}

std::unique_ptr<LineConverter> DecimalInsertion::Clone() const {
    return std::make_unique<DecimalInsertion>(*this);
}

std::size_t DecimalRemoval::ConvertText(std::string_view text, ByteBuffer& out) {
    return ConvertTextWith<&WritePointMoved, AddressWalk::Comments::Carried>(text, out);
}

std::unique_ptr<LineConverter> DecimalRemoval::Clone() const {
    return std::make_unique<DecimalRemoval>(*this);
}

} // namespace nc
