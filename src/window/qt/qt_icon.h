// The program's icon file, decoded here instead of through Qt's image
// plugins: an icon file is a directory of a few small bitmaps, and reading it
// directly spares the start-up a MIME lookup, a plugin directory scan and a
// plugin load. Handles the entries an icon file holds in practice: device-
// independent bitmaps of 1, 4, 8, 24 and 32 bits per pixel (uncompressed,
// with their transparency mask) and PNG images.
#pragma once
#include <QByteArrayView>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

namespace window::qt {

// Every entry that decodes, as ARGB32 images; none for data that is no icon file.
QList<QImage> decodeIconFile(QByteArrayView bytes);

// The icon at a file or resource path, all its sizes; a null icon when it cannot be read.
QIcon loadIconFile(const QString& path);

}  // namespace window::qt
