#pragma once
// The working-date dialog (frm_Date) and the period dialog (frm_Period).
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace korvana {

// The framed, captionless look both dialogs share.
class DateDialogBase : public QDialog {
    Q_OBJECT
protected:
    DateDialogBase(const QString& heading, QWidget* parent);
    static QLineEdit* maskedBox(const char* name, QWidget* parent);
    QWidget* body;
};

class frm_Date : public DateDialogBase {
    Q_OBJECT
public:
    explicit frm_Date(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void save();
    QLineEdit* txtDate;
};

class frm_Period : public DateDialogBase {
    Q_OBJECT
public:
    explicit frm_Period(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void ok();
    // False (and the box keeps the focus) while the box the user is in holds
    // no date or one before the books' start.
    bool mayLeaveBox();
    // Why the box's date is refused, on the message line.
    void sayWhy(QLineEdit* box);

    QLineEdit* txtPeriodFrom;
    QLineEdit* txtPeriodTo;
    QPushButton* cmdOK;
    QLineEdit* current_ = nullptr;
};

} // namespace korvana
