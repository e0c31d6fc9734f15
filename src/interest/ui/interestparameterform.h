#pragma once
// The parameter form both interest windows are made of: the account row the
// window gives it (the ledger list, or the manual account's name label),
// Rate, Compound Interest Period, From and To (the window's own date
// controls: masked boxes or date pickers), Grace Days with Grace On, Days in
// Year, Interest Type, and OK and EXIT. It fills and presets the lists, hides
// the period list while the type is "Cross", moves the focus along the Enter
// chain, and on OK reads itself into an InterestForm, runs the request and
// shows what it came to (the message in a box or the status line, the focus
// moved, "0" in an empty grace box, the "OS Error" box).
#include "interest/interestform.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvana {

class InterestParameterForm : public QWidget {
    Q_OBJECT
public:
    // What the window puts into the form; the form places and owns them.
    struct Parts {
        InterestBook book = InterestBook::Ledger;
        QWidget* accountLabel = nullptr; // the caption left of the account (none: the account spans the row)
        QWidget* account = nullptr;      // the ledger list, or the account's name label
        QString fromCaption, toCaption;  // "&From" / "From"
        QWidget* dateFrom = nullptr;     // a QLineEdit holding "dd/MM/yy", or a QDateEdit
        QWidget* dateTo = nullptr;
        // Writes the account into the form read at OK (id, name, whether one is chosen).
        std::function<void(InterestForm&)> readAccount;
    };
    InterestParameterForm(Parts parts, QWidget* parent);

    QLineEdit* txtRate;
    QLabel* lblCIP;
    QComboBox* txtCIP;
    QLineEdit* txtGrace;
    QComboBox* txtDrCr;
    QComboBox* txtDays;
    QComboBox* txtType;
    QPushButton* cmdOK;
    QPushButton* cmdExit;

    // The presets of an opening: Grace On "Dr", Days in Year "360", Interest
    // Type "Normal" (the period list shown); Rate, Grace Days and the period
    // list empty.
    void preset();
    // Everything but the account, as the controls hold it.
    void read(InterestForm& f) const;
    // OK: reads the form, runs the request, shows what it came to.
    void cmdOK_Click();
    // What the last OK came to.
    const InterestRequestOutcome& lastOutcome() const { return last_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showPeriodForType();
    void showOutcome(const InterestRequestOutcome& o);
    void focusOn(QWidget* w);

    Parts parts_;
    std::vector<QWidget*> chain_; // the Enter chain, ending on OK
    InterestRequestOutcome last_;
};

} // namespace korvana
