// The column selector's lines as the tests spell them: "◉" or "◌", then the name.
#pragma once

#include <QString>
#include <QStringList>
#include <string_view>

#include "engine/header_keywords.h"

namespace ostrel::testing {

// `lines` followed, switched off, by every category they do not name: what
// the selector lists for an order and its ticks.
inline QStringList then_other_categories(QStringList lines) {
  for (const std::string_view category : KEYWORD_CATEGORIES) {
    const QString name =
        QString::fromUtf8(category.data(), static_cast<qsizetype>(category.size()));
    if (!lines.contains(QStringLiteral("◉") + name) && !lines.contains(QStringLiteral("◌") + name))
      lines.append(QStringLiteral("◌") + name);
  }
  return lines;
}

}  // namespace ostrel::testing
