#pragma once
// The saving of the bill layout texts without their window: the bill name
// and address, the four optional heading lines and the sale bill's footer.
#include <QString>
#include <array>
#include <optional>

namespace korvana {

// The design text an optional line's box holds while the line is blank
// ("OPTIONAL1" .. "OPTIONAL4"); never stored. `line` is 1..4.
QString BillOptionalPlaceholder(int line);

struct BillLayoutTexts {
    QString billName, billAddress;
    // Lines 1..4; nothing leaves the stored line as it is.
    std::array<std::optional<QString>, 4> optional;
    QString billText; // the footer
};

// Writes the texts in one transaction, then sets their program-wide copies.
// Returns "" when saved, else why not; a failure writes nothing and changes
// no copy.
QString SaveBillLayout(const BillLayoutTexts& t);

} // namespace korvana
