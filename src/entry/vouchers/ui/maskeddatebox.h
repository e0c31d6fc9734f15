#pragma once
// The date box of the masked kind, as the entry windows and the reports take
// dates: while it is being edited it takes "dd/MM/yy" under the mask
// 99/99/99 (reached by the keyboard, its whole text selected so that a date
// is typed over the last one); otherwise it shows its date as "dd/MMM/yyyy"
// (text that is no date stays as typed). Windows fill it with dates written
// "dd/MM/yy" (setDate) and read it back with date().
#include <QDate>
#include <QLineEdit>
#include <optional>

namespace korvana {

class MaskedDateBox : public QLineEdit {
public:
    explicit MaskedDateBox(QWidget* parent = nullptr);
    MaskedDateBox(const char* name, QWidget* parent);
    // Puts a date in any of the forms dates are read in (or any other text).
    void setDateText(const QString& text);
    // Puts the date, written "dd/MM/yy"; an invalid date empties the box.
    void setDate(const QDate& d);
    // The date the box holds, in whichever form it shows it; none when its
    // text is no date (empty, half typed, a day that does not exist).
    std::optional<QDate> date() const;
    // Never narrower than the widest date it shows ("28/Sep/2026"): a box
    // squeezed by the buttons of its row showed a part of its date.
    QSize minimumSizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showForReading();
    void showForEditing();
};

} // namespace korvana
