/*
 * Draws texts by rendering each combination of text, size and colour once into a transparent
 * picture and copying that picture afterwards. draw looks the picture up, has make_sprite build it
 * on a miss, and places it by the offset stored with it. Fonts and pictures are made for one
 * device pixel ratio and are dropped together when it changes.
 */
#include "app/panels/text_sprites.h"

#include <QFontMetricsF>
#include <QHashFunctions>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <functional>

namespace ostrel {
namespace {

// Beyond this many bytes of pictures, texts are drawn directly.
constexpr std::size_t CACHE_BUDGET_BYTES = 64u << 20;
constexpr int PAD = 1;  // pixels around the text in its picture, for antialiasing

}  // namespace

std::size_t TextSprites::KeyHash::operator()(const Key& key) const {
  return qHash(key.text) ^ (std::hash<double>{}(key.point_size) * 31u) ^ key.header;
}

TextSprites::TextSprites(const QFont& family, const QColor& header, const QColor& data)
    : family_(family), header_(header), data_(data) {}

const TextSprites::SizedFont& TextSprites::sized(double point_size, QPainter& painter) {
  auto found = fonts_.find(point_size);
  if (found == fonts_.end()) {
    QFont font = family_;
    font.setPointSizeF(point_size);
    const QFontMetricsF metrics(font, painter.device());
    // Inserting into a std::map leaves references valid, so the returned font stays usable until
    // draw clears the map.
    found = fonts_.emplace(point_size, SizedFont{font, metrics.ascent(), metrics.descent()}).first;
  }
  return found->second;
}

TextSprites::Sprite TextSprites::make_sprite(const Key& key, QPainter& painter) {
  const SizedFont& font = sized(key.point_size, painter);
  const QFontMetricsF metrics(font.font, painter.device());
  const QSizeF box(std::ceil(metrics.horizontalAdvance(key.text)) + 2 * PAD,
                   std::ceil(font.ascent + font.descent) + 2 * PAD);
  QImage image((box * ratio_).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio_);
  // Dots per inch to dots per metre: 96 * 10000 / 254 gives 3779. With the painter's resolution, a
  // point size comes out equally large in the picture.
  image.setDotsPerMeterX(painter.device()->logicalDpiX() * 10000 / 254);
  image.setDotsPerMeterY(painter.device()->logicalDpiY() * 10000 / 254);
  image.fill(Qt::transparent);
  QPainter sprite_painter(&image);
  sprite_painter.setFont(font.font);
  sprite_painter.setPen(key.header ? header_ : data_);
  sprite_painter.drawText(QPointF(PAD, PAD + font.ascent), key.text);
  return {image, QPointF(-PAD, -(PAD + font.ascent + font.descent))};
}

void TextSprites::draw(QPainter& painter, const QString& text, double point_size, bool header,
                       QPointF at) {
  const double ratio = painter.device()->devicePixelRatioF();
  // ratio_ starts at 0, so the first draw enters here and sets it before make_sprite sizes a
  // picture with it.
  if (ratio != ratio_) {
    sprites_.clear();
    fonts_.clear();
    bytes_ = 0;
    ratio_ = ratio;
  }
  Key key{text, point_size, header};
  auto found = sprites_.find(key);
  if (found == sprites_.end()) {
    // Tested before the new picture is counted, so the last one may take the total past the
    // budget.
    if (bytes_ >= CACHE_BUDGET_BYTES) {
      const SizedFont& font = sized(point_size, painter);
      painter.setFont(font.font);
      painter.setPen(header ? header_ : data_);
      // drawText wants the baseline, which lies one descent above the bottom edge given by the
      // caller.
      painter.drawText(QPointF(at.x(), at.y() - font.descent), text);
      return;
    }
    Sprite sprite = make_sprite(key, painter);
    bytes_ += static_cast<std::size_t>(sprite.image.sizeInBytes());
    found = sprites_.emplace(std::move(key), std::move(sprite)).first;
  }
  const Sprite& sprite = found->second;
  // Whole pixels: a copy, not a resampling.
  const QPointF corner = at + sprite.offset;
  painter.drawImage(QPointF(std::round(corner.x()), std::round(corner.y())), sprite.image);
}

}  // namespace ostrel
