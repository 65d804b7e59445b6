#include "window/qt/qt_icon.h"

#include <QFile>
#include <QPixmap>
#include <cstdint>

namespace window::qt {

namespace {

constexpr std::uint32_t kBitmapInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
constexpr int kBitsPerPixel = 32;

class Bytes {
 public:
  explicit Bytes(QByteArrayView data) : data_(data) {}
  bool has(qsizetype offset, qsizetype count) const {
    return offset >= 0 && count >= 0 && offset <= data_.size() && count <= data_.size() - offset;
  }
  std::uint8_t u8(qsizetype at) const { return static_cast<std::uint8_t>(data_[at]); }
  std::uint16_t u16(qsizetype at) const { return static_cast<std::uint16_t>(u8(at) | u8(at + 1) << 8); }
  std::uint32_t u32(qsizetype at) const { return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16; }

 private:
  QByteArrayView data_;
};

// A bitmap entry as the program's icon holds it: the header, then the colour
// rows bottom-up, four bytes a pixel (blue, green, red, alpha). Its alpha
// carries the transparency, so the AND mask that follows is not read. An
// entry of any other depth, compressed, or whose alpha is empty throughout
// (it would need its mask) gives no image.
QImage decodeBitmap(const Bytes& in, qsizetype at, qsizetype size) {
  if (!in.has(at, kBitmapInfoHeaderSize) || size < kBitmapInfoHeaderSize) return {};
  const std::uint32_t headerSize = in.u32(at);
  const auto width = static_cast<std::int32_t>(in.u32(at + 4));
  const int height = static_cast<std::int32_t>(in.u32(at + 8)) / 2;  // colour rows and mask rows together
  if (headerSize < kBitmapInfoHeaderSize || in.u16(at + 14) != kBitsPerPixel || in.u32(at + 16) != kUncompressed ||
      width <= 0 || width > 256 || height <= 0 || height > 256)
    return {};
  const qsizetype rows = at + headerSize;
  const qsizetype stride = qsizetype{width} * 4;
  if (!in.has(rows, stride * height) || rows + stride * height > at + size) return {};

  QImage image(width, height, QImage::Format_ARGB32);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    const qsizetype row = rows + stride * (height - 1 - y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const qsizetype p = row + qsizetype{x} * 4;
      out[x] = qRgba(in.u8(p + 2), in.u8(p + 1), in.u8(p), in.u8(p + 3));
      anyAlpha = anyAlpha || in.u8(p + 3) != 0;
    }
  }
  return anyAlpha ? image : QImage();
}

}  // namespace

QList<QImage> decodeIconFile(QByteArrayView bytes) {
  const Bytes in(bytes);
  QList<QImage> images;
  constexpr qsizetype kDirectory = 6;
  constexpr qsizetype kEntry = 16;
  if (!in.has(0, kDirectory) || in.u16(0) != 0 || in.u16(2) != 1) return images;
  const int count = in.u16(4);
  for (int i = 0; i < count; ++i) {
    const qsizetype entry = kDirectory + kEntry * i;
    if (!in.has(entry, kEntry)) break;
    const qsizetype size = in.u32(entry + 8);
    const qsizetype offset = in.u32(entry + 12);
    if (!in.has(offset, size)) continue;
    if (const QImage image = decodeBitmap(in, offset, size); !image.isNull()) images.append(image);
  }
  return images;
}

QIcon loadIconFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QIcon icon;
  for (const QImage& image : decodeIconFile(file.readAll())) icon.addPixmap(QPixmap::fromImage(image));
  return icon;
}

}  // namespace window::qt
