/*
 * Saves the bill layout texts as company settings. The texts are first collected with their
 * setting entries, then written under one guard, and only after the commit copied to the
 * program-wide state, so a failed save leaves that state untouched.
 */
#include "billlayout.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"

#include <vector>

namespace korvana {

QString BillOptionalPlaceholder(int line) { return QStringLiteral("OPTIONAL%1").arg(line); }

QString SaveBillLayout(const BillLayoutTexts& t)
{
    std::vector<std::pair<const SettingEntry*, QString>> writes;
    auto add = [&](const char* key, const QString& text) { writes.emplace_back(FindSettingEntry(QString::fromLatin1(key)), text); };
    add("BillName", t.billName);
    add("BillAddress", t.billAddress);
    static const char* const lines[] = {"billoptional1", "billoptional2", "billoptional3", "billoptional4"};
    // optional[0] goes to billoptional1; a line without a value is not collected, so neither file
    // nor memory changes for it.
    for (int i = 0; i < 4; ++i)
        if (t.optional[i])
            add(lines[i], *t.optional[i]);
    add("BillText", t.billText);

    try {
        SaveGuard guard(DataEnv().Connection1());
        for (auto& [e, text] : writes)
            text = SaveCompanySetting(QString::fromLatin1(e->key), text); // what memory keeps
        guard.commit();
    } catch (const DbError& err) {
        return QStringLiteral("The bill layout could not be saved: %1").arg(err.text());
    } catch (const std::exception& err) {
        return QStringLiteral("The bill layout could not be saved: %1").arg(QString::fromLocal8Bit(err.what()));
    }
    // Uses the texts as SaveCompanySetting returned them.
    for (const auto& [e, text] : writes)
        e->assign(App(), text);
    return {};
}

} // namespace korvana
