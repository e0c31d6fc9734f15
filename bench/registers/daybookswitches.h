#pragma once
// Every kind of document and row of the day book switched on, as the day-book
// benchmarks measure it.
#include "core/appstate.h"
#include "reports/registers/billbooks.h"

namespace korvana::bench {

inline void switchDayBookOn()
{
    AppState& a = App();
    for (auto m : {&AppState::ShowRecieptInDayBook, &AppState::ShowPaymentInDayBook, &AppState::ShowJournalInDayBook,
                   &AppState::ShowDrNoteInDayBook, &AppState::ShowCrNoteInDayBook, &AppState::ShowVNoInDayBook,
                   &AppState::ShowNarrationInDayBook})
        a.*m = 1;
    for (BillBook b : kBillBooks) {
        const BillBookTraits& t = BookTraits(b);
        a.*t.dayBookShown = 1;
        const RegisterSwitches& s = t.dayBookSwitches;
        for (auto m : {s.vNo, s.narration, s.account, s.transport, s.items, s.batch, s.free, s.taxes})
            a.*m = 1;
    }
}

} // namespace korvana::bench
