#pragma once
// The optional skin: colours, fonts and appearance per kind of control, kept
// as company settings "<Element>.<Property>" (SkinKey) and read into one
// program-wide record when a company opens. Windows dress themselves from it
// through ApplySkin (core/ui/skinui.h) while stUseSkin is on; it is off by
// default. Also the colour arithmetic of the window gradient.
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

class Connection;
struct SkinDefaults;

// The elements and properties of the skin keys.
inline const char* const kSkinControlElements[] = {"Label1", "Label2", "Label3", "Text", "Combo", "Option", "Check", "Command"};

struct SkinKey {
    QString key;          // e.g. "Text.BackColor"
    QString defaultText;  // written when the key is missing
    bool isColour;
};

// The 61 keys the skin reads, with their defaults for a main window that
// reports `d`.
std::vector<SkinKey> SkinKeys(const SkinDefaults& d);

struct SkinRecord {
    QHash<QString, std::int32_t> colours; // colour keys
    QHash<QString, QString> texts;        // font and appearance keys, as stored
    std::int32_t colour(const QString& key) const { return colours.value(key, 0); }
    QString text(const QString& key) const { return texts.value(key); }
};

// The program-wide skin record.
SkinRecord& Skin();

// Reads every skin key (adding a missing one with its default) into Skin().
// A key that fails to read or convert keeps its previous value.
void LoadSkinSettings(Connection& c);
void LoadSkinSettings(); // on the shared connection

// A stored colour: decimal text or "&H" and hexadecimal digits (an optional
// trailing "&"), as a 32-bit signed value; nothing when it is neither.
std::optional<std::int32_t> ParseSkinColour(const QString& text);

// The red part of row `y` of the white-to-light-cyan gradient over a window
// `innerHeight` pixels high: 255 - y * 50 / innerHeight, halves to even.
int GradientRed(int y, int innerHeight);

} // namespace korvana
