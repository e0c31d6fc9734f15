/*
 * Describes the two VAT setups as data and runs both through the same code. Each list pairs a
 * setting key with a pointer to its AppState member, so saving needs no branch per setup.
 * SaveVatSetup checks the choices, writes the settings, then updates the shared App() state.
 */
#include "vatsetup.h"

#include "core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"

namespace korvana {

const std::vector<VatSetupKind>& VatSetups()
{
    // Built once on first use, so references handed out by VatSetupOf stay valid afterwards.
    static const std::vector<VatSetupKind> kinds = {
        {Window::frmVATSetup,
         QStringLiteral("VAT Report Setup"),
         {{"txt1stTax", QStringLiteral("First Tax"), "stVAT1stTax", &AppState::stVAT1stTax},
          {"txt2ndTax", QStringLiteral("Second Tax"), "stVAT2ndTax", &AppState::stVAT2ndTax},
          {"txt3rdTax", QStringLiteral("Third Tax"), "stVAT3rdTax", &AppState::stVAT3rdTax}}},
        {Window::frmVATRJSetup,
         QStringLiteral("VAT Report Setup"),
         {{"txt1stTax", QStringLiteral("First Tax"), "stVATRJ1stTax", &AppState::stVATRJ1stTax},
          {"txt2ndTax", QStringLiteral("Second Tax"), "stVATRJ2ndTax", &AppState::stVATRJ2ndTax}}},
    };
    return kinds;
}

const VatSetupKind& VatSetupOf(Window window)
{
    for (const VatSetupKind& k : VatSetups())
        if (k.window == window)
            return k;
    // A window that matches neither entry gets the first setup, not an error.
    return VatSetups().front();
}

std::vector<VatTaxOption> VatTaxOptions()
{
    std::vector<VatTaxOption> out;
    auto st = DataEnv().Connection1().prepare(QStringLiteral("SELECT ID, Name FROM TAXTYPE ORDER BY ID"));
    st->bindAll({});
    while (st->step())
        out.push_back({int(st->int64(0)), st->text(1)});
    return out;
}

VatSetupSaved SaveVatSetup(const VatSetupKind& kind, const std::vector<std::optional<int>>& chosen)
{
    // The later loops dereference chosen[i] unchecked and rely on this pass. A short vector counts
    // as unchosen: two IDs for three lists return list 2.
    for (size_t i = 0; i < kind.lists.size(); ++i)
        if (i >= chosen.size() || !chosen[i])
            return {false, kSelectTax, int(i)};
    Connection& c = DataEnv().Connection1();
    try {
        SaveGuard guard(c);
        for (size_t i = 0; i < kind.lists.size(); ++i)
            SaveCompanySetting(c, QLatin1String(kind.lists[i].key), QString::number(*chosen[i]));
        guard.commit();
    } catch (const DbError& e) {
        return {false, e.text(), -1};
    }
    // A DbError has already returned above, leaving the App() values as they were.
    for (size_t i = 0; i < kind.lists.size(); ++i)
        App().*(kind.lists[i].value) = *chosen[i];
    return {true, {}, -1};
}

} // namespace korvana
