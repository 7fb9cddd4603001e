// Finds the header row of a parts list among the texts of a drawing.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/dxf_text_reader.h"
#include "engine/keyword_dictionary.h"

namespace ostrel {

// One detected column. Later steps derive columns with refined bounds as new
// records; the records detect_bom_headers returns are never changed.
struct ColumnDef {
  std::string name;           // category of its header keyword, such as "品番"
  double x = 0.0;             // centre: effective X of its header text
  double x_min = 0.0;         // left bound; -infinity for the leftmost column
  double x_max = 0.0;         // right bound; +infinity for the rightmost column
  std::string original_text;  // the header text as drawn, trimmed
};

struct HeaderDetection {
  std::vector<ColumnDef> columns;  // left to right, never empty
  double header_y = 0.0;           // mean effective Y of the header texts
  // The header texts, one per column and in column order. They point into
  // the texts passed in: row extraction recognises them by identity.
  std::vector<const DxfText*> header_texts;
};

// Looks up every text in the keyword dictionary, groups the hits into rows by Y,
// takes the fullest row (the lowest among equals), drops members far from its
// median Y and, when a heading repeats (two tables side by side), keeps the
// X cluster with the most distinct headings (the rightmost among equals).
// Throws ValueError when no text is a keyword or the row has fewer than two
// members. O(n log n) in the number of texts.
HeaderDetection detect_bom_headers(
    std::span<const DxfText> texts,
    const KeywordDictionary& keywords = *builtin_keyword_dictionary());
// The result points into the texts, so they must outlive it.
HeaderDetection detect_bom_headers(std::vector<DxfText>&& texts) = delete;
HeaderDetection detect_bom_headers(std::vector<DxfText>&& texts,
                                   const KeywordDictionary& keywords) = delete;
HeaderDetection detect_bom_headers(TextList&& texts) = delete;
HeaderDetection detect_bom_headers(TextList&& texts, const KeywordDictionary& keywords) = delete;

}  // namespace ostrel
