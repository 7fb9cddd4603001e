// The preview's texts drawn once each into a small picture, then copied into
// place: laying out a text costs many times more than copying its picture,
// and drawings repeat their texts thousands of times.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <cstddef>
#include <map>
#include <unordered_map>

class QPainter;

namespace ostrel {

class TextSprites {
 public:
  // family: the font, sized per text; header and data: the colours, with
  // their opacity.
  TextSprites(const QFont& family, const QColor& header, const QColor& data);

  // Draws text at point_size with the left end of its box at x and the
  // bottom (below the descent) at y, in the painter's logical pixels. Past
  // the cache's budget, texts not yet cached are drawn directly.
  void draw(QPainter& painter, const QString& text, double point_size, bool header, QPointF at);

 private:
  struct Key {
    QString text;
    double point_size;
    bool header;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Sprite {
    QImage image;
    QPointF offset;  // from the text's left bottom corner to the image's top left
  };
  struct SizedFont {
    QFont font;
    double ascent, descent;
  };

  const SizedFont& sized(double point_size, QPainter& painter);
  Sprite make_sprite(const Key& key, QPainter& painter);

  QFont family_;
  QColor header_, data_;
  double ratio_ = 0.0;  // device pixels per logical pixel the cache was made for
  std::map<double, SizedFont> fonts_;
  std::unordered_map<Key, Sprite, KeyHash> sprites_;
  std::size_t bytes_ = 0;
};

}  // namespace ostrel
