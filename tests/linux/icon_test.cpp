// The window's own icon decoder against Qt's icon plugin, on the program's
// icon file and on an icon file of the one entry form the decoder reads
// (32 bits a pixel, with alpha): both must give the same pixels, entry by
// entry. Every entry of the program's icon must be of that form, so that an
// icon changed to another form fails here rather than showing no icon. The
// forms it does not read, and broken files, give no images.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "window/qt/qt_icon.h"
#include "support/case_name.h"

namespace {

void put16(QByteArray& out, int v) {
  out.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF));
}
void put32(QByteArray& out, std::uint32_t v) {
  put16(out, static_cast<int>(v & 0xFFFF));
  put16(out, static_cast<int>(v >> 16));
}

// A pixel pattern that differs in every channel and in each row.
std::uint8_t sample(int x, int y, int channel) {
  return static_cast<std::uint8_t>(x * 37 + y * 11 + channel * 71);
}

bool masked(int x, int y) { return (x / 2 + y) % 3 == 0; }

// One bitmap entry: colour rows bottom-up, then a patterned AND mask.
QByteArray bitmapEntry(int size, int bits, bool withAlpha) {
  QByteArray out;
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(size));
  put32(out, static_cast<std::uint32_t>(size * 2));
  put16(out, 1);
  put16(out, bits);
  for (int i = 0; i < 6; ++i) put32(out, 0);  // uncompressed, every palette entry used
  if (bits <= 8)
    for (int i = 0; i < (1 << bits); ++i) {
      out.append(static_cast<char>(sample(i, 0, 0))).append(static_cast<char>(sample(i, 0, 1)));
      out.append(static_cast<char>(sample(i, 0, 2))).append('\0');
    }
  const int stride = ((size * bits + 31) / 32) * 4;
  for (int y = size - 1; y >= 0; --y) {
    QByteArray row(stride, '\0');
    for (int x = 0; x < size; ++x) {
      if (bits >= 24) {
        for (int c = 0; c < 3; ++c) row[x * bits / 8 + c] = static_cast<char>(sample(x, y, c));
        if (bits == 32) row[x * 4 + 3] = withAlpha ? static_cast<char>(sample(x, y, 3)) : '\0';
      } else {
        const int index = (x + y) % (1 << bits);
        const int bit = x * bits;
        row[bit / 8] = static_cast<char>(row[bit / 8] | index << (8 - bits - bit % 8));
      }
    }
    out.append(row);
  }
  const int maskStride = ((size + 31) / 32) * 4;
  for (int y = size - 1; y >= 0; --y) {
    QByteArray row(maskStride, '\0');
    for (int x = 0; x < size; ++x)
      if (masked(x, y)) row[x / 8] = static_cast<char>(row[x / 8] | 0x80 >> (x % 8));
    out.append(row);
  }
  return out;
}

QByteArray pngEntry(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      image.setPixel(x, y, qRgba(sample(x, y, 0), sample(x, y, 1), sample(x, y, 2), sample(x, y, 3)));
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return out;
}

struct Entry {
  int size;
  int bits;  // as the directory states it
  QByteArray data;
};

QByteArray iconFile(const std::vector<Entry>& entries) {
  QByteArray out;
  put16(out, 0);
  put16(out, 1);
  put16(out, static_cast<int>(entries.size()));
  auto offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
  for (const auto& [size, bits, data] : entries) {
    out.append(static_cast<char>(size)).append(static_cast<char>(size)).append('\0').append('\0');
    put16(out, 1);
    put16(out, bits);
    put32(out, static_cast<std::uint32_t>(data.size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(data.size());
  }
  for (const auto& entry : entries) out.append(entry.data);
  return out;
}

QByteArray programIcon() {
  QFile file(QStringLiteral(KP_PROGRAM_ICON));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every image Qt's icon plugin reads from the same bytes.
QList<QImage> decodedByPlugin(const QByteArray& bytes) {
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  QList<QImage> images;
  for (int i = 0; i < reader.imageCount(); ++i) {
    if (!reader.jumpToImage(i)) break;
    images.append(reader.read());
  }
  return images;
}

struct IconCase {
  const char* name;
  QByteArray bytes;
};

using testdata::PrintTo;

class IconFile : public testing::TestWithParam<IconCase> {};

TEST_P(IconFile, DecodesAsQtsIconPluginDoes) {
  const QByteArray& bytes = GetParam().bytes;
  ASSERT_FALSE(bytes.isEmpty());
  const QList<QImage> expected = decodedByPlugin(bytes);
  const QList<QImage> decoded = window::qt::decodeIconFile(bytes);
  ASSERT_FALSE(expected.isEmpty());
  ASSERT_EQ(decoded.size(), expected.size());
  // Compared premultiplied, as a window icon is kept: the plugin premultiplies
  // first, so its straight-alpha colours are rounded where alpha is low.
  for (qsizetype i = 0; i < decoded.size(); ++i) {
    const QImage ours = decoded[i].convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage theirs = expected[i].convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(ours.size(), theirs.size()) << "entry " << i;
    for (int y = 0; y < ours.height(); ++y)
      for (int x = 0; x < ours.width(); ++x)
        ASSERT_EQ(ours.pixel(x, y), theirs.pixel(x, y)) << "entry " << i << " at " << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, IconFile,
    testing::Values(IconCase{"program_icon", programIcon()},
                    IconCase{"bits_32_alpha", iconFile({{32, 32, bitmapEntry(32, 32, true)}})},
                    IconCase{"bits_32_alpha_odd_width", iconFile({{15, 32, bitmapEntry(15, 32, true)}})}),
    [](const testing::TestParamInfo<IconCase>& row) { return std::string(row.param.name); });

// The icon the program ships, entry by entry as its directory lists them:
// each one of the form the decoder reads.
TEST(ProgramIcon, EveryEntryIsOfTheFormDecoded) {
  const QByteArray bytes = programIcon();
  ASSERT_GE(bytes.size(), 6);
  const int entries = static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5]) << 8;
  ASSERT_GT(entries, 0);
  EXPECT_EQ(window::qt::decodeIconFile(bytes).size(), entries)
      << "src/program/kestrum-patch.ico holds an entry of a form that window/qt/qt_icon.cpp does not decode";
}

// Entries of the forms an icon file may hold but the program's does not:
// Qt's plugin reads each, the decoder none; beside one it reads, only that one.
TEST(IconFileForms, NotShippedGiveNoImage) {
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"bits_1", iconFile({{16, 1, bitmapEntry(16, 1, false)}})},
      {"bits_4", iconFile({{16, 4, bitmapEntry(16, 4, false)}})},
      {"bits_8", iconFile({{32, 8, bitmapEntry(32, 8, false)}})},
      {"bits_24", iconFile({{16, 24, bitmapEntry(16, 24, false)}})},
      {"bits_32_without_alpha", iconFile({{16, 32, bitmapEntry(16, 32, false)}})},
      {"png", iconFile({{48, 32, pngEntry(48)}})}};
  for (const auto& [name, bytes] : cases) {
    EXPECT_EQ(decodedByPlugin(bytes).size(), 1) << name;
    EXPECT_TRUE(window::qt::decodeIconFile(bytes).isEmpty()) << name;
  }
  const QByteArray both = iconFile({{48, 32, pngEntry(48)}, {16, 32, bitmapEntry(16, 32, true)}});
  const QList<QImage> decoded = window::qt::decodeIconFile(both);
  ASSERT_EQ(decoded.size(), 1);
  EXPECT_EQ(decoded[0].size(), QSize(16, 16));
}

TEST(BrokenIconFile, GivesNoImages) {
  const QByteArray whole = iconFile({{16, 32, bitmapEntry(16, 32, true)}});
  for (const QByteArray& bytes :
       {QByteArray(), QByteArray("not an icon at all"), whole.left(40), whole.left(200)})
    EXPECT_TRUE(window::qt::decodeIconFile(bytes).isEmpty()) << bytes.size() << " bytes";
}

}  // namespace
