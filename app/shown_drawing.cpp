#include "app/shown_drawing.h"

#include <functional>
#include <span>

namespace ostrel {
namespace {

// The text of `texts` at the position of `text` with its string; null for none.
const DxfText* equal_text(std::span<const DxfText> texts, const DxfText& text) {
  for (const DxfText& candidate : texts)
    if (candidate.x == text.x && candidate.y == text.y && candidate.text == text.text)
      return &candidate;
  return nullptr;
}

// Points the headings that are among `read` at their equals in `shown`.
void repoint_headings(std::vector<const DxfText*>& headings, std::span<const DxfText> read,
                      std::span<const DxfText> shown) {
  const std::less<const DxfText*> before;
  std::vector<const DxfText*> repointed;
  for (const DxfText* heading : headings) {
    if (before(heading, read.data()) || !before(heading, read.data() + read.size())) {
      repointed.push_back(heading);
    } else if (const DxfText* equal = equal_text(shown, *heading)) {
      repointed.push_back(equal);
    }
  }
  headings = std::move(repointed);
}

}  // namespace

ShownDrawing take_shown_drawing(DrawingExtraction&& drawing) {
  ShownDrawing shown;
  shown.table = std::move(drawing.table);
  if (!drawing.shown_sheet) {
    // Moving the texts keeps them in place, so the table still points into them.
    shown.texts = std::move(drawing.texts);
    shown.segments = std::move(drawing.segments).value_or(SegmentList{});
    return shown;
  }
  shown.texts = std::move(drawing.shown_sheet->texts);
  shown.segments = std::move(drawing.shown_sheet->segments);
  shown.layout = std::move(drawing.shown_sheet->name);
  if (shown.table.frame)
    repoint_headings(shown.table.frame->header_texts, drawing.texts, shown.texts);
  return shown;
}

}  // namespace ostrel
