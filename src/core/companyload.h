#pragma once
// Bringing a company onto the program: its row and settings into App() (with
// the period clamp and the upgrade chain), the menus its settings decide, and
// the opening of a company file on the shared connection, which either loads
// the company whole or leaves everything as it was.
#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

namespace korvana {

struct AppState;
class MainWindowMenus;

// What the company's settings decide about the main window; applied once the
// company has loaded completely.
struct CompanyLook {
    std::vector<std::pair<QString, bool>> menus; // in the order they are set
    QString backgroundPicture;                   // "" leaves the picture as it is
    void setMenu(const QString& name, bool visible) { menus.emplace_back(name, visible); }
    void applyTo(MainWindowMenus& w) const;
};

// Reads the open company (Connection1) into `state`: the Company row, every
// fixed setting in loading order (a missing key is added with its default),
// the period clamp, the upgrade chain, the tables the file keeps itself
// (ledger totals, voucher numbers; made and filled when missing) and the skin. The first half stops at
// the first error (DbError, SettingConversionError); the second half keeps a
// value that fails to read as it was; a failing upgrade throws UpgradeError.
// Everything it writes is one transaction: on any error nothing is written.
void LoadCompanySettings(AppState& state, CompanyLook& look);

class CompanyOpenError : public std::runtime_error {
public:
    explicit CompanyOpenError(const QString& t) : std::runtime_error(t.toStdString()), text_(t) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Points the shared connection at Data/<fileName> and loads the company
// (backing the file up first when the upgrade chain has work to do), calls
// EmptyCompanyHook and applies the company's menus to the main window. On
// failure the shared connection is closed, App() is restored to what it was
// and CompanyOpenError carries the reason.
void OpenCompany(const QString& fileName);

// After the company log-in: raises the working date to the books' start in
// memory only, and titles the main window with the edition and company name.
void FinishCompanyOpening();

} // namespace korvana
