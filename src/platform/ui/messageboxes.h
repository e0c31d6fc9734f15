#pragma once
// The message service's real boxes (platform/messages.h): QMessageBox and
// QInputDialog over the window the user is in, every button with its own key,
// Enter on the default (the safe answer of a question that destroys data),
// Escape on the least committal answer; and the busy notice's small window.
// What the message line says leaves with the window it was said in.
// Installed once by main() and by the window tests' main(); a responder, when
// set, still answers first.
namespace korvana {

void InstallMessageBoxes();

// A question after a refusal carries this property once it knows when it
// came on screen (keytime.h): a key made a person's reading time after that
// moment, with no key made within that time before it, answers it.
inline constexpr char kOnScreenSince[] = "korvanaOnScreenSince";

} // namespace korvana
