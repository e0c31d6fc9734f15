#pragma once
// What a document save did, for its window to show. A save never asks and
// never prints: it returns saved (with the new transaction and whether a
// print is to be offered), refused (the user's text and the field at fault)
// or failed (the user's text and the cause behind it). The window shows the
// text, moves the focus, asks its questions and prints.
#include <QString>
#include <cstdint>

namespace korvana {

enum class SaveOutcome { Saved, Refused, Failed };

template <typename Field>
struct DocumentSaveResult {
    SaveOutcome outcome = SaveOutcome::Failed;
    QString message;         // the text the window shows (status line or box)
    QString cause;           // behind a failure: what the database or a writer said
    Field focus{};           // where the focus goes after a refusal
    std::int32_t tId = -1;   // the stored document's transaction when saved
    bool offerPrint = false; // saved, and the settings ask for "Print Voucher?"
    bool saved() const { return outcome == SaveOutcome::Saved; }
    bool refused() const { return outcome == SaveOutcome::Refused; }
    bool failed() const { return outcome == SaveOutcome::Failed; }
};

} // namespace korvana
