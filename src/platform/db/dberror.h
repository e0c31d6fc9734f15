#pragma once
// The one failure the data layer throws: the engine's own text, or a refusal
// of ours, with the engine's result code behind it; and the words users are
// told for the engine's errors they can act on. Nothing here shows a message.
#include <QString>
#include <stdexcept>

namespace korvana {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, int engineCode = 0)
        : std::runtime_error(text.toStdString()), text_(text), code_(engineCode)
    {
    }
    const QString& text() const { return text_; }
    // The engine's (extended) result code; 0 for a refusal of our own.
    int engineCode() const { return code_; }

private:
    QString text_;
    int code_ = 0;
};

// What users are told for the engine's errors they can act on.
inline const QString kDamagedFileText = QStringLiteral("The company file is damaged; restore it from a backup");
inline const QString kReadOnlyFolderText = QStringLiteral("The company folder is read-only");
inline const QString kReadOnlyFileText = QStringLiteral("The company file is read-only");
inline const QString kDiskFullText = QStringLiteral("The disk is full; free some space and try again");
inline const QString kDiskErrorText = QStringLiteral("The company file could not be read or written (a disk error)");
// Another program kept the write lock for the whole of a save's wait.
inline const QString kCompanyFileBusyText =
    QStringLiteral("Another program is writing to the company file; try again when it is done");
inline const QString kFileBusyText = QStringLiteral("Another program is writing to the file; try again when it is done");
// A sum or figure past what the money type holds (the engine's own integer
// overflow included): never read as a rounded or clamped figure.
inline const QString kAmountOverflowText = QStringLiteral("An amount is beyond the largest amount that can be kept (Overflow).");
// What the user sees while a closing waits for the whole file's check.
inline const QString kFinishingCheckText =
    QStringLiteral("Finishing the check of the company file before it closes. This takes a moment on large books.");
// A text holding the character NUL, which nothing stored may hold.
inline const QString kNulTextRefused = QStringLiteral("A text holding the character NUL cannot be stored");

} // namespace korvana
