// SPDX-License-Identifier: GPL-3.0-or-later
#include "axis_doubling_dialog.h"

#include "command_frame.h"
#include "display_text.h"
#include "typed_char_filter.h"

#include <QLineEdit>
#include <QPushButton>

namespace ncui {
namespace {

// The letters the box accepts, each axis in both cases. Axis() upper-cases what was typed, so "x"
// and "X" give the same converter.
constexpr const char* kAxisLetters = "XxYyZzIiJjKkUuVvWw";

} // namespace

AxisDoublingDialog::AxisDoublingDialog(app::CommandHost& host)
    : ConversionDialog(host, "選択軸２倍変換", "Bai2Form", "２倍に変換軸") {
    letterBox()->setMaxLength(1);
    // The box holds one letter, but it is made as wide as two of the widest letters plus a margin,
    // so that letter is never clipped.
    letterBox()->setFixedWidth(letterBox()->fontMetrics().horizontalAdvance("WW") + 12);
    // Any typed character outside kAxisLetters is refused, and kCannotChangeMessage is shown.
    new platform::TypedCharFilter(letterBox(), platform::TypedCharFilter::Rule::AcceptOnlyListed,
                                  kAxisLetters, kCannotChangeMessage);
}

void AxisDoublingDialog::ClearAxis() {
    letterBox()->clear();
}

void AxisDoublingDialog::ResetInput() {
    // OK starts disabled; ConversionDialog's textChanged connection enables it once a letter is
    // typed into the box, which ClearAxis emptied before Open.
    okButton()->setEnabled(false);
}

char AxisDoublingDialog::Axis() const {
    // This runs only after Button1Click has made sure the box is not empty. For example, a typed
    // "y" gives 'Y'.
    return letterBox()->text().toUpper().toLatin1().at(0);
}

std::unique_ptr<nc::LineConverter> AxisDoublingDialog::MakeConverter() {
    return std::make_unique<nc::AxisDoubling>(Axis());
}

QString AxisDoublingDialog::CompletionText() {
    return QString(QChar(Axis())) + "軸を２倍に変換しました。\n変換ファイル名は " +
           platform::DisplayText(state().OutputName) + "です。";
}

} // namespace ncui
