#pragma once
// Texts in the Indian scripts (a party's address in Hindi or Punjabi, a
// narration in Gujarati): the program's own fonts (DejaVu) hold no glyphs for
// them. Debian's Noto fonts do (package fonts-noto-core, installed by
// scripts/install-deps); every font the windows and the report engine use
// takes its missing characters from them, script by script.
#include <QStringList>

namespace korvana {

// The Noto families that stand in for the Indian scripts, in the order tried.
const QStringList& IndianScriptFonts();

// Makes the program's fonts fall back to IndianScriptFonts() for characters
// they lack. Idempotent: the windows' start-up and the report engine both call it.
void UseIndianScriptFonts();

} // namespace korvana
