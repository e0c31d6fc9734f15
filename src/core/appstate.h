#pragma once
// The program-wide state: the open company's row, its settings (one member
// per fixed key, named after it), the working date, the logged-in user and
// the bill-line attribute buffer. One instance, reached through App().
#include "settingslist.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

namespace korvana {

namespace settings_types {
using I16 = std::int16_t;
using I32 = std::int32_t;
using REAL = double;
using DATE = QDate;
using TEXT = QString;
} // namespace settings_types

struct AppState {
    // The open company's file name with ".sdb", in the application's Data folder.
    QString CompanyFileName;

    // The company row, copied at each opening.
    QString CompanyName, CompanyAddress1, CompanyAddress2, CompanyAddress3;
    QString CompanyITN, CompanySTN, CompanyVAT, CompanyTOT;
    QDate BooksFrom;
    // 5 at start and for Punjab, 6 for Rajasthan.
    std::int32_t CompanyStateCode = 5;
    // The year length the interest formula divides by: 360 at every company
    // opening; each interest run sets it from its own choice first.
    double DaysInYear = 360;
    // The logged-in company user's id; 1 when the company needs no log-in.
    std::int32_t CurrentUserID = 1;

#define KORVANA_DECLARE_SETTING(member, key, type, def) settings_types::type member{};
    KORVANA_SETTINGS(KORVANA_DECLARE_SETTING)
#undef KORVANA_DECLARE_SETTING

};

AppState& App();
// Back to the state of a fresh start (tests, closing a company).
void ResetAppState();

} // namespace korvana
