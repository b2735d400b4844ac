/*
 * Turns a picture's kind and id into the resource path from which Qt loads it.
 */
#include "pictures.h"

#include <QFile>
#include <QPainter>

#include "quillon/resources/resources.h"
#include "surface.h"

namespace quillon::platform {

namespace {
QString PathOf(const char* kind, int id, const char* suffix = "") {
    // Icon 128 with suffix "-16" gives ":/quillon/icon/128-16.png".
    return QStringLiteral(":/quillon/%1/%2%3.png").arg(QLatin1String(kind)).arg(id).arg(QLatin1String(suffix));
}
}  // namespace

QPixmap LoadBitmap(int id) { return QPixmap(PathOf("bitmap", id)); }

QPixmap LoadIconImage(int id) { return QPixmap(PathOf("icon", id)); }

QIcon LoadIcon(int id) {
    QIcon icon;
    icon.addFile(PathOf("icon", id), QSize(32, 32));
    const QString small = PathOf("icon", id, "-16");
    // Without a small image, Qt scales the 32 x 32 one down.
    if (QFile::exists(small)) icon.addFile(small, QSize(16, 16));
    return icon;
}

QCursor LoadCursor(int id) {
    // The hot spot comes from this table, so an unlisted id never reaches the file.
    for (const resources::CursorPicture& c : resources::kCursorPictures)
        if (c.id == id) return QCursor(QPixmap(PathOf("cursor", id)), c.hot_x, c.hot_y);
    return QCursor(Qt::ArrowCursor);
}

void Surface::DrawIcon(int x, int y, int icon_id) {
    QPainter painter(&image_);
    // Transparent pixels keep what was drawn before; parts beyond the image's edges are clipped.
    painter.drawPixmap(x, y, LoadIconImage(icon_id));
}

}  // namespace quillon::platform
