#pragma once
// The program's own pictures, drawn rather than shipped: the logo, the
// pictures down the side of the log-in windows, the main window's default
// background and the lock screen's background.
#include <QPixmap>

namespace korvana::Pictures {

QPixmap logo(int size);
QPixmap loginSide(int width, int height);
// The product's name across the middle unless `withName` is false.
QPixmap background(int width, int height, bool withName = true);

// A picture file the user named (the main window's background picture),
// read only when the file gate lets it be read (platform/db/filegate.h: a
// company's books are never opened as a picture); a null picture otherwise,
// as for a file that is no picture.
QPixmap fromFile(const QString& file);

} // namespace korvana::Pictures
