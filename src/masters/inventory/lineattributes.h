#pragma once
// The attribute values of one bill line (the colour of the unit whose serial
// number is the line's description, ...): an object that travels with the
// line's row of a bill form, filled from the item's attribute configuration,
// typed in the line-attribute editor or taken over from the stock-in line of
// a serial number, and handed to the line's save. Also the serial numbers of
// an item still in stock, which the sale form offers.
#include "posting/inventory.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace korvana {

class LineAttributes {
public:
    // Not loaded: no item's configuration has been read for the line yet.
    bool isLoaded() const { return loaded_; }
    std::int32_t itemNo() const { return itemNo_; }
    // -2 while not loaded, else the number of attributes configured.
    int count() const { return loaded_ ? int(slots_.size()) : -2; }
    const std::vector<LineAttribute>& all() const { return slots_; }
    LineAttribute& slot(int i) { return slots_.at(size_t(i)); } // 0-based
    const LineAttribute& slot(int i) const { return slots_.at(size_t(i)); }

    // Back to not loaded, without values.
    void clear();
    // Loaded for `itemNo` with these attributes and values (a bill line's as
    // its row keeps them).
    void assign(std::int32_t itemNo, std::vector<LineAttribute> attributes);
    // Reads the configuration of `itemNo` in the order the posting engine
    // reads it, every value empty - unless the line is loaded for that item
    // already, whose values stay. A line whose item changes loses its
    // values. A failing read throws DbError.
    void loadFor(std::int32_t itemNo);
    // The values with the stock-line columns they go to, for the line's save;
    // nothing while not loaded.
    std::vector<std::pair<QString, QString>> columnValues() const;

private:
    bool loaded_ = false;
    std::int32_t itemNo_ = 0;
    std::vector<LineAttribute> slots_;
};

// The values recorded when a unit came in: the first stock-in line of the
// item with that description (compared exactly) gives each attribute of
// `line` (loaded for the item first) its column's value. False, changing
// nothing, when no stock-in line has the description. Throws DbError.
bool TakeStockInValues(LineAttributes& line, std::int32_t itemNo, const QString& description);

// A description (serial number) of an item still in stock: its primary-unit
// quantity in less out is above zero.
struct AvailableDescription {
    QString description;
    double quantity = 0;
};
// In the order they first came in, each once; empty descriptions are not
// offered. A failing read throws DbError.
std::vector<AvailableDescription> AvailableDescriptions(std::int32_t itemNo);

} // namespace korvana
