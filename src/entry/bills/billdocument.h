#pragma once
// One bill as its form holds it, apart from the widgets: the header the
// screen's controls show, the grid of lines with their attributes, the
// totals, and whether the form modifies a stored bill. The save and the
// reload of a stored bill work on it; the bill screen shows it.
#include "billcalc.h"
#include "billgrid.h"
#include "billkind.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace korvana {

// The header fields of a bill form, as texts and dates the way its controls hold them.
struct BillHeader {
    QString billNumber;           // txtBILL, as typed
    QDate date;                   // txtdate
    QDate interestDate;           // txtIDate
    QString party;                // txtName: the party ledger's look-up name
    QString account;              // txtBy: the sale or purchase account's look-up name
    QString typeName;             // txtSaleType or txtPurchaseType
    QString narration;            // txtDesc
    QString transporter;          // txtTransporter
    QString vehicle;              // txtVehicle
    QString lrrr;                 // txtLRRR
    QString transportDescription; // txtVDesc
    QString vat36;                // txtVat36
    QString formC;                // txtFormC
    // Sale: the invoice type the party gives (0 retail, 1 VAT invoice);
    // purchase return: "VAT Invoice" (chkVatInvoice) ticked. Not used by the others.
    std::int32_t billType = 0;
};

class BillDocument {
public:
    explicit BillDocument(BillKind kind) : kind_(kind), calc_(kind, grid_) {}
    BillDocument(const BillDocument&) = delete;
    BillDocument& operator=(const BillDocument&) = delete;

    BillKind kind() const { return kind_; }
    const BillKindTraits& traits() const { return calc_.traits(); }

    BillHeader header;
    BillGrid& grid() { return grid_; }
    const BillGrid& grid() const { return grid_; }
    BillCalculator& calculator() { return calc_; }
    const BillTotals& totals() const { return calc_.totals(); }

    // The stored bill this form modifies (its T_ID); -1 for a new bill.
    std::int32_t storedTid() const { return storedTid_; }
    bool modifying() const { return storedTid_ > 0; }
    // False while the stored bill has not loaded completely: a save must not
    // replace it with what the form then holds.
    bool loadedWhole() const { return loadedWhole_; }

    // Makes the form one that modifies stored bill `tId` (the reload does this).
    void setStoredBill(std::int32_t tId, bool loadedWhole)
    {
        storedTid_ = tId;
        loadedWhole_ = loadedWhole;
    }

private:
    BillKind kind_;
    BillGrid grid_;
    BillCalculator calc_;
    std::int32_t storedTid_ = -1;
    bool loadedWhole_ = true;
};

} // namespace korvana
