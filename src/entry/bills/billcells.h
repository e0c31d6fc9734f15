#pragma once
// The cells of a bill grid row read as the save reads them: strictly (a
// blank or text that is not a number fails, naming the row and the cell) or
// by the number the text starts with (0 for none).
#include "billgrid.h"
#include "platform/currency.h"

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace korvana {

// The item lines of one bill are numbered 1 to this at most.
inline constexpr std::int32_t kMaxBillLineNumber = 32767;

// Why a bill cannot be saved or loaded: a cell the save cannot read, a bill
// it cannot number, a stored value the load cannot do without.
class BillError : public std::runtime_error {
public:
    explicit BillError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

class BillCells {
public:
    BillCells(const BillRow& row, int rowIndex) : row_(row), rowIndex_(rowIndex) {}

    // Strict readings; `what` names the cell in the failure ("quantity").
    std::int32_t wholeNumber(int col, const QString& what) const; // halves to even
    double number(int col, const QString& what) const;
    Currency money(int col, const QString& what) const;
    // A number when the text is one, else 0.
    double numberOrZero(int col) const;
    // The number the text starts with, as money; 0 when it starts with none.
    Currency leadingMoney(int col) const;

private:
    [[noreturn]] void notANumber(int col, const QString& what) const;
    const BillRow& row_;
    int rowIndex_;
};

} // namespace korvana
