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

} // namespace korvana::Pictures
