// The application's pictures by resource identifier, from the resources compiled into the
// program (":/quillon/<kind>/<id>.png").
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace quillon::platform {

QPixmap LoadBitmap(int id);
// The 32 x 32 image of an icon.
QPixmap LoadIconImage(int id);
// Every size an icon has (icon 128 also has a 16 x 16 image), for window icons.
QIcon LoadIcon(int id);
// A cursor resource with its own hot spot; 0 (or any id that is no cursor) gives the standard arrow.
QCursor LoadCursor(int id);

}  // namespace quillon::platform
