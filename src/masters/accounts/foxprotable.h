#pragma once
// A dBase / FoxPro table (.dbf) read through shapelib, every value turned into
// text: character fields decoded from the table's code page into Unicode,
// the binary FoxPro fields (integer, currency, date-time, double) decoded
// here. The file is only read, and only when the file gate lets it be
// (platform/db/filegate.h: a link to one of the books is refused in its
// words before it is opened). A table that is cut short, whose header does
// not add up, or whose code page is unknown is refused when it is opened; a
// record that cannot be decoded is refused when it is read.
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

namespace korvana {

class TableError : public std::runtime_error {
public:
    explicit TableError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The file `name` in `folder`, its letter case ignored (tables copied from
// another system keep whatever case they had there); "" when there is none.
QString FindFileIgnoringCase(const QString& folder, const QString& name);

class FoxProTable {
public:
    // Opens the table read-only. Throws TableError with the user's text.
    explicit FoxProTable(const QString& path);
    ~FoxProTable();
    FoxProTable(const FoxProTable&) = delete;
    FoxProTable& operator=(const FoxProTable&) = delete;

    QString fileName() const { return fileName_; }
    int recordCount() const;
    // The code page the text is read in, as the converter names it ("CP1252").
    QString codePage() const { return codePage_; }
    // The columns `names` by name, letter case ignored. Throws TableError
    // naming the first that is missing or whose kind cannot be read as text.
    std::vector<int> columns(const QStringList& names) const;

    // Record `record` (0-based): false when it is marked deleted, else its
    // `columns` as text in `values`. Character fields lose the blanks that pad
    // them on the right, numbers the blanks around them. Throws TableError for
    // a record that cannot be read or whose text is not valid in the code page.
    bool read(int record, const std::vector<int>& columns, QStringList& values);

private:
    QString text(int record, int column, const char* raw, int width) const;

    struct Handle;
    std::unique_ptr<Handle> h_;
    QString fileName_;
    QString codePage_;
};

} // namespace korvana
