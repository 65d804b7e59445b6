// The program's icon file, decoded here instead of through Qt's image
// plugins: an icon file is a directory of a few small bitmaps, and reading it
// directly spares the start-up a MIME lookup, a plugin directory scan and a
// plugin load. It reads what the program's icon (src/program/kestrum-patch.ico)
// holds and nothing more: uncompressed bitmaps of 32 bits per pixel whose
// alpha carries the transparency. An entry of another form (fewer bits, a
// PNG image, no alpha) gives no image; the icon's test fails where the
// program's icon has one (tests/linux/icon_test.cpp).
#pragma once
#include <QByteArrayView>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

namespace window::qt {

// Every entry of that form, as ARGB32 images; none for data that is no icon file.
QList<QImage> decodeIconFile(QByteArrayView bytes);

// The icon at a file or resource path, all its sizes; a null icon when it cannot be read.
QIcon loadIconFile(const QString& path);

}  // namespace window::qt
