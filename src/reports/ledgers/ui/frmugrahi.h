#pragma once
// The collection report dialog (frmUgrahi, caption "Ugrahi"): the user
// chooses an account group (primary groups are not offered); OK builds the
// collection report of its ledgers as on the working date, shows it in the
// report viewer and, once the viewer is closed, closes the dialog. OK with no
// group chosen does nothing.
#include <QDate>
#include <QDialog>
#include <cstdint>

class QComboBox;
class QPushButton;

namespace korvana {

class frmUgrahi : public QDialog {
    Q_OBJECT
public:
    explicit frmUgrahi(QWidget* parent = nullptr);
    ~frmUgrahi() override;

    void cmdOK_Click();
    void cmdExit_Click();

private:
    QComboBox* txtGroup;
    QPushButton* cmdOK;
    QPushButton* cmdExit;
};

// Builds the collection report of the group's ledgers as on `asOn` (looking
// back no further than the day before the period) and shows it in the report
// viewer; returns when the viewer is closed. A group with no ledger that has
// a balance shows an empty report. False when the books could not be read or
// the report could not be shown (the reason shown to the user).
bool PrintCollectionReport(const QDate& asOn, std::int32_t groupId);

void ShowCollectionDialog(QWidget* parent);

} // namespace korvana
