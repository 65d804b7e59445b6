#include "window/qt/qt_icon.h"

#include <QFile>
#include <QPixmap>
#include <cstdint>

namespace window::qt {

namespace {

constexpr std::uint32_t kBitmapInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
constexpr QByteArrayView kPngSignature("\x89PNG\r\n\x1a\n", 8);

class Bytes {
 public:
  explicit Bytes(QByteArrayView data) : data_(data) {}
  bool has(qsizetype offset, qsizetype count) const {
    return offset >= 0 && count >= 0 && offset <= data_.size() && count <= data_.size() - offset;
  }
  std::uint8_t u8(qsizetype at) const { return static_cast<std::uint8_t>(data_[at]); }
  std::uint16_t u16(qsizetype at) const { return static_cast<std::uint16_t>(u8(at) | u8(at + 1) << 8); }
  std::uint32_t u32(qsizetype at) const { return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16; }
  QByteArrayView slice(qsizetype at, qsizetype count) const { return data_.sliced(at, count); }

 private:
  QByteArrayView data_;
};

// Rows are stored bottom-up, each padded to a multiple of four bytes.
qsizetype rowBytes(int width, int bitsPerPixel) { return ((qsizetype{width} * bitsPerPixel + 31) / 32) * 4; }

// A bitmap entry: header, palette, colour rows, then the 1-bit AND mask, in
// which a set bit makes the pixel transparent.
QImage decodeBitmap(const Bytes& in, qsizetype at, qsizetype size) {
  if (!in.has(at, kBitmapInfoHeaderSize) || size < kBitmapInfoHeaderSize) return {};
  const std::uint32_t headerSize = in.u32(at);
  const auto width = static_cast<std::int32_t>(in.u32(at + 4));
  const auto doubledHeight = static_cast<std::int32_t>(in.u32(at + 8));
  const int bits = in.u16(at + 14);
  const std::uint32_t compression = in.u32(at + 16);
  const std::uint32_t colorsUsed = in.u32(at + 32);
  const int height = doubledHeight / 2;  // colour rows and mask rows together
  if (headerSize < kBitmapInfoHeaderSize || compression != kUncompressed || width <= 0 || width > 256 ||
      height <= 0 || height > 256)
    return {};
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return {};

  const qsizetype paletteSize = bits <= 8 ? (colorsUsed != 0 ? colorsUsed : 1u << bits) : 0;
  const qsizetype palette = at + headerSize;
  const qsizetype colorRows = palette + paletteSize * 4;
  const qsizetype colorStride = rowBytes(width, bits);
  const qsizetype maskRows = colorRows + colorStride * height;
  const qsizetype maskStride = rowBytes(width, 1);
  // Some writers leave the mask out of 32-bit entries; their alpha says everything.
  const bool hasMask = in.has(maskRows, maskStride * height) && maskRows + maskStride * height <= at + size;
  if (!in.has(colorRows, colorStride * height) || (bits != 32 && !hasMask) || paletteSize > 256) return {};

  QImage image(width, height, QImage::Format_ARGB32);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    const qsizetype row = colorRows + colorStride * (height - 1 - y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if (bits == 32) {
        const qsizetype p = row + qsizetype{x} * 4;
        out[x] = qRgba(in.u8(p + 2), in.u8(p + 1), in.u8(p), in.u8(p + 3));
        anyAlpha = anyAlpha || in.u8(p + 3) != 0;
      } else if (bits == 24) {
        const qsizetype p = row + qsizetype{x} * 3;
        out[x] = qRgb(in.u8(p + 2), in.u8(p + 1), in.u8(p));
      } else {
        const qsizetype bit = qsizetype{x} * bits;
        const int shift = 8 - bits - static_cast<int>(bit % 8);
        const qsizetype index = (in.u8(row + bit / 8) >> shift) & ((1 << bits) - 1);
        if (index >= paletteSize) return {};
        const qsizetype p = palette + index * 4;
        out[x] = qRgb(in.u8(p + 2), in.u8(p + 1), in.u8(p));
      }
    }
  }
  // A 32-bit entry with any alpha carries its own transparency.
  if (bits == 32 && (anyAlpha || !hasMask)) return image;
  for (int y = 0; y < height; ++y) {
    const qsizetype row = maskRows + maskStride * (height - 1 - y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const bool transparent = (in.u8(row + x / 8) >> (7 - x % 8)) & 1;
      out[x] = transparent ? 0u : (out[x] | 0xFF000000u);
    }
  }
  return image;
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
    QImage image;
    if (in.slice(offset, size).startsWith(kPngSignature)) {
      // Qt reads PNG without a plugin.
      image = QImage::fromData(in.slice(offset, size), "PNG").convertToFormat(QImage::Format_ARGB32);
    } else {
      image = decodeBitmap(in, offset, size);
    }
    if (!image.isNull()) images.append(image);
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
