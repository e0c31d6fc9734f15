#pragma once
// The company database upgrade chain: each step brings the schema from one
// recorded version (setting CompanyDBVersion) to the next, up to the current
// version. The whole chain runs in one transaction: a table, column, index
// or reserved row that is already there is passed over, any other error rolls
// every step back and leaves the recorded version as it was.
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace korvana {

class Connection;
struct AppState;

inline const QString kCurrentCompanyDBVersion = QStringLiteral("3.2.18");

struct UpgradeStep {
    QString from;           // the recorded version this step leaves
    QString name;           // e.g. "UpgradeCompanyDbTo310"
    QString to;             // the version it records
    QStringList statements; // run in order
};

// The chain, oldest version first ("" is a database that records none).
const std::vector<UpgradeStep>& CompanyUpgradeSteps();

class UpgradeError : public std::runtime_error {
public:
    explicit UpgradeError(const QString& t) : std::runtime_error(t.toStdString()), text_(t) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// True when `version` is a dotted version above the current one: a file made
// by a newer program, which this one must not open or change.
bool IsNewerCompanyDBVersion(const QString& version);

// True when the chain knows `version`: the current one, one it upgrades
// from ("" included) or one it leads to. A file of any other version (3.0.0,
// " 3.2.9") is refused at opening, as one of a newer program is.
bool IsKnownCompanyDBVersion(const QString& version, const std::vector<UpgradeStep>& steps = CompanyUpgradeSteps());

// True when `version` is listed by the chain and is not the current one.
bool CompanyNeedsUpgrade(const QString& version, const std::vector<UpgradeStep>& steps = CompanyUpgradeSteps());

// Runs every step from state.CompanyDBVersion on, in one transaction on `c`,
// then records the new version (in the table and in `state`). A version the
// chain does not list runs nothing. Returns the number of steps run. Throws
// UpgradeError when a step fails: nothing is changed then.
int UpgradeCompanyDatabase(Connection& c, AppState& state, const std::vector<UpgradeStep>& steps = CompanyUpgradeSteps());

// The recorded version of the database on `c` ("" when the key is missing),
// read without adding the key.
QString ReadCompanyDBVersion(Connection& c);

// Copies the database on `c` into the Backup folder before an upgrade, as
// "<file> before <version> dd-MMM-yyyy hh mm ss.sdb"; returns the copy's path.
QString BackupBeforeUpgrade(Connection& c, const QString& fromVersion);

} // namespace korvana
