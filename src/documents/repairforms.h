#pragma once
// The repair-desk windows without their controls: each window fills a plain
// form, and one function here checks it in the window's order, converts its
// texts and saves it through the records' storage. The result says what the
// window shows (the refusal's message and where the focus goes, or "Error"
// with the cause behind it).
#include "repairrecords.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

inline const QString kEnterValidCRIDMessage = QStringLiteral("Enter Valid CRID");
inline const QString kEnterValidSRIDMessage = QStringLiteral("Enter Valid SRID");
inline const QString kRepairSelectLedgerMessage = QStringLiteral("Select Ledger");
inline const QString kEnterItemDetailMessage = QStringLiteral("Enter Item Detail");
inline const QString kSelectCRTypeMessage = QStringLiteral("Select CR Type");
inline const QString kEnterItemIDNoMessage = QStringLiteral("Enter Item ID No");
inline const QString kSelectStatusMessage = QStringLiteral("Select Status");
inline const QString kRepairErrorMessage = QStringLiteral("Error");
inline const QString kModifyRequestQuestion =
    QStringLiteral("Modifying Detail will remove previous history of item. Continue ? ");
// The caption of the request window's total; the sum follows it after a blank.
inline const QString kTotalChargesCaption = QStringLiteral("Total Expected Charges Rs.");

// The control a refused save sends the focus to.
enum class RepairField { None, Name, ItemID, CRType, Status };

struct RepairFormResult {
    enum class Outcome { Saved, Refused, Failed };
    Outcome outcome = Outcome::Failed;
    QString message;         // the refusal's text, or "Error"
    QString cause;           // behind a failure
    RepairField focus = RepairField::None;
    std::int32_t id = 0;     // the stored request's id when saved
    bool saved() const { return outcome == Outcome::Saved; }
};

// ------------------------------------------------------------ customer request

// One row of the request window's line list, as typed.
struct CRLineTexts {
    QString idNo, itemId, itemName, srNo, billNo, problem, charges;
};

struct CRForm {
    bool modify = false;                   // change the request loaded (its ID and TransID)
    std::int32_t id = 0, transId = 0;      // of the loaded request
    QString crIdText;                      // the CR ID box
    std::optional<std::int32_t> ledgerId;  // the chosen customer; nothing when none
    std::optional<std::int32_t> typeId;    // the chosen request type
    QDate date;
    QString description;
    std::vector<CRLineTexts> rows;
};

// A line id or item number as the list holds it: a whole number with an
// optional sign and blanks around it; nothing for any other text.
std::optional<std::int32_t> WholeNumberOf(const QString& text);

// The refusals of a row's Expected Charges, naming the box and the row:
// "The Expected Charges "abc" of ID No 3 are not a number." and "The
// Expected Charges of ID No 3 is beyond the largest amount that can be kept
// (922337203685477.58)."
QString ChargesNotANumberMessage(const QString& charges, const QString& idNo);
QString ChargesRangeMessage(const QString& idNo);

// Refused, in this order: a CR ID box that is not a number "Enter Valid
// CRID"; no customer "Select Ledger" (focus Name); no rows "Enter Item
// Detail" (focus Item ID); no type "Select CR Type" (focus CR Type); a row
// whose ID No is not a positive whole number or is listed twice, or whose
// Item ID is not a whole number, "Enter Item Detail"; whose Expected Charges
// are neither empty (0) nor a number, or beyond what an amount holds, its
// charges message; whose ID No is another request's line id "Enter Item
// Detail" (each with focus Item ID). Then SaveCustomerRequest: a failure
// gives "Error" with its cause.
RepairFormResult SaveCRForm(const CRForm& form);

// The total label: the caption, a blank and the sum of the charges as plain
// number text ("Total Expected Charges Rs. 249.5"); a text that is not a
// number (or too large for an amount) counts 0.
QString TotalChargesText(const std::vector<QString>& charges);

// ------------------------------------------------------------ service request

struct SRForm {
    QString srIdText;                      // the SR ID box
    std::optional<std::int32_t> ledgerId;  // the chosen vendor
    QDate date;
    QString description;
    int listedRows = 0;                    // rows in the list, ticked or not
    std::vector<std::int32_t> ticked;      // the line ids of the ticked rows, in list order
};

// Refused: an SR ID box that is not a number "Enter Valid SRID"; no vendor
// "Select Ledger" (focus Name); an empty list "Enter Item Detail" (focus
// Name). Then SaveServiceRequest: a failure gives "Error" with its cause.
// A list without ticks stores a request without lines.
RepairFormResult SaveSRForm(const SRForm& form);

// ------------------------------------------------------------ status update

struct CRStatusForm {
    QString idNoText;                      // the ID No box as typed
    std::optional<std::int32_t> status;    // the chosen status; nothing when none
    QString note;
    QDate date;
};

// Refused: an empty ID No "Enter Item ID No"; no status "Select Status"
// (focus Status).
// The line id is the number the text starts with (0 when none), rounded half
// to even; one beyond 32 bits finds no line. A line that cannot be updated
// gives "Error" with its cause.
RepairFormResult SaveCRStatusForm(const CRStatusForm& form);

} // namespace korvana
