#pragma once
// The program's own windows attached to the catalogue, over the company with
// stock and bills of stock_bills_fixture.h: the period its two months (April
// and May 2026, not a year of empty days), the working day the 5th of May
// (the day of two sales, where the day book opens). A window is opened and
// looked at through openAndLook, with what its opener is given (argumentOf).
#include "app/programwindows.h"
#include "core/appstate.h"
#include "core/windowcatalogue.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "platform/messages.h"
#include "platform/ui/datetyping.h"
#include "support/stock_bills_fixture.h"
#include "support/ui/windows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <ostream>
#include <vector>

namespace korvana {
// A window's name in the names of the tests over the catalogue.
inline void PrintTo(Window w, std::ostream* os) { *os << WindowName(w).toStdString(); }
} // namespace korvana

namespace korvana::testing {

// Every window of the catalogue that opens as a window (the account list
// prints at once, without one): the windows the tests over the catalogue
// look into.
inline std::vector<Window> CatalogueWindowsOnScreen()
{
    std::vector<Window> out;
    for (const WindowInfo& w : CatalogueWindows())
        if (w.id != Window::PrintLedgerList)
            out.push_back(w.id);
    return out;
}

// The choice a report window lists by, made before its list is asked for
// ("box=letters", as ProgramOnBooks::choose takes it); "" for a window that
// lists without one.
inline const char* ChoiceToList(Window w)
{
    switch (w) {
    case Window::frmAccountDetail:
    case Window::frmLedgerSaleSummary:
    case Window::frmInterest: return "txtName=Kap";
    case Window::frmLedgerPurchaseSummary: return "txtName=Gup";
    case Window::frmItemDetail:
    case Window::frmItemDetailDaily:
    case Window::frmStockRegister:
    case Window::frmItemAnalysis: return "txtName=Bas";
    case Window::frmUgrahi: return "txtGroup=Sun";
    default: return "";
    }
}

// The date boxes of a window a user can type into: masked boxes and pickers.
inline QList<QWidget*> DateBoxesOf(QDialog* d)
{
    QList<QWidget*> boxes;
    for (QLineEdit* box : d->findChildren<QLineEdit*>())
        if ((MaskedDateBoxOf(box) || dynamic_cast<MaskedDateBox*>(box)) && box->isVisible() && box->isEnabled() &&
            !box->isReadOnly())
            boxes << box;
    for (QDateEdit* picker : d->findChildren<QDateEdit*>())
        if (picker->isVisible() && picker->isEnabled() && !picker->isReadOnly() && picker->window() == d &&
            picker->displayFormat().contains(u'd'))
            boxes << picker;
    return boxes;
}

// What the windows said since the message log was cleared: their message
// boxes and the message line `line`, one text.
inline QString said(const QString& line)
{
    QStringList texts;
    for (const MessageRequest& r : Messages::log())
        texts << r.text;
    texts << line;
    return texts.join(u'\n');
}

class ProgramOnBooks : public WithWindows<StockBillsTest> {
protected:
    void SetUp() override
    {
        WithWindows<StockBillsTest>::SetUp();
        AttachProgramWindows();
        App().PeriodFrom = QDate(2026, 4, 1);
        App().PeriodTo = QDate(2026, 5, 31);
        App().WorkingDate = may(5);
    }
    void TearDown() override
    {
        for (const WindowInfo& w : CatalogueWindows())
            DetachWindowOpener(w.id);
        WithWindows<StockBillsTest>::TearDown();
    }

    // Chooses a list's entry as a user does, by typing its first letters:
    // `choice` is "box=letters" (nothing for ""). False, and a failure, when
    // there is no such box or no such entry.
    static bool choose(QWidget* window, const char* choice)
    {
        if (!*choice)
            return true;
        const QString c = QString::fromLatin1(choice);
        auto* box = window->findChild<QComboBox*>(c.section(u'=', 0, 0));
        if (!box) {
            ADD_FAILURE() << "no " << choice;
            return false;
        }
        box->setFocus();
        QTest::keyClicks(box, c.section(u'=', 1));
        if (box->currentIndex() < 0) {
            ADD_FAILURE() << "nothing chosen: " << choice;
            return false;
        }
        return true;
    }

    // What the window is opened with: a menu entry's argument where one
    // opens it, else a new document, or the first sale for a stored one.
    QVariant argumentOf(const WindowInfo& w) const
    {
        for (const MenuEntry& e : CatalogueMenus())
            if (e.kind == MenuKind::Window && e.window == w.id)
                return e.arg;
        switch (w.arg) {
        case WindowArg::TransactionId: return s1;
        case WindowArg::VoucherType: return 2;
        case WindowArg::FlagModify:
        case WindowArg::ItemId: return 0;
        case WindowArg::CanModify: return -1;
        case WindowArg::VatVariant: return QString();
        case WindowArg::None: break;
        }
        return {};
    }

    // Opens `w`, runs `look` on the window once it is up, and closes
    // whatever it left open.
    void openAndLook(Window w, const QVariant& arg, const std::function<void(QDialog*)>& look)
    {
        openAndLook([&] { OpenWindow(w, nullptr, arg); }, look);
    }
    // The same for a window `open` shows modally (one outside the catalogue).
    void openAndLook(const std::function<void()>& open, const std::function<void(QDialog*)>& look)
    {
        startModalWatchdog(); // each window watched anew
        bool ran = false;
        whenModal<QDialog>([&](QDialog* d) {
            ran = true;
            settle();
            look(d);
            settle();
            while (QWidget* m = QApplication::activeModalWidget()) {
                if (m == d)
                    break;
                m->close();
                settle();
            }
            d->reject();
        });
        open();
        EXPECT_TRUE(ran) << "nothing opened";
        settle();
    }
};

} // namespace korvana::testing
