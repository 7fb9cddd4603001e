/*
 * Builds the table of built-in heading words, each mapped to its category, and gives the normal
 * form in which drawing texts are looked up. One function-local static holds the table;
 * HEADER_KEYWORDS refers to that object, while get_default_header_keywords copies it, so a
 * caller's edits don't reach the built-in entries. The words are stored as written here, without
 * passing through normalize_text, so they must already have the form it produces.
 */
#include "engine/header_keywords.h"

#include <initializer_list>

#include "engine/unicode_text.h"

namespace ostrel {
namespace {

// Fills the map category by category, in the order of KEYWORD_CATEGORIES. New words go in upper
// case and without spaces: a drawn "Part No" is looked up as "PARTNO", so an entry "Part No" would
// match nothing.
OrderedMap<std::string> build_default_header_keywords() {
  OrderedMap<std::string> keywords;
  const auto add = [&keywords](std::string_view category,
                               std::initializer_list<std::string_view> words) {
    for (const std::string_view word : words) keywords.set(word, std::string(category));
  };
  // Punctuation survives normalisation, so spellings with and without a full stop, such as "NO"
  // and "NO.", need entries of their own.
  add("品番", {"品番",         "部品番号", "部品NO",   "部品NO.",    "NO",        "NO.",
               "番号",         "照合番号", "参照番号", "PARTNO",     "PARTNO.",   "PARTNUMBER",
               "PARTNUM",      "ITEMNO",   "ITEMNO.",  "ITEMNUMBER", "ITEM",      "ITEM#",
               "REF",          "REF.",     "REFNO",    "REFNO.",     "REFERENCE", "REFERENCENO",
               "REFERENCENO.", "FINDNO",   "FINDNO.",  "FINDNUMBER", "BOM#",      "BALLOONNO",
               "BALLOONNO.",   "#",        "S/N",      "INDEX",      "SEQ",       "SEQNO",
               "SEQNO."});
  add("名称", {"名称", "品名", "部品名", "部品名称", "品名称", "NAME", "PARTNAME", "DESCRIPTION",
               "DESC", "DESC.", "TITLE", "COMPONENT", "COMPONENTNAME", "NOMENCLATURE",
               "DESIGNATION", "PARTDESCRIPTION"});
  add("材質", {"材質", "材料", "素材", "MATERIAL", "MAT", "MAT.", "MATL", "MATL.", "MATERIALSPEC",
               "MATERIALSPEC.", "GRADE", "ALLOY", "STEEL"});
  add("数量", {"数量",        "個数",   "員数",   "数",    "QTY",      "QTY.", "Q'TY",   "QUANTITY",
               "PCS",         "PCS.",   "PIECES", "COUNT", "AMOUNT",   "AMT",  "QTYREQ", "QTYREQ.",
               "QTYREQUIRED", "QTYPER", "REQD",   "REQ'D", "REQUIRED", "EA",   "UNITS"});
  add("備考", {"備考", "摘要", "注記", "NOTE", "NOTES", "REMARK", "REMARKS", "COMMENT", "COMMENTS",
               "OBSERVATION", "MEMO", "ANNOTATION"});
  add("表面処理",
      {"表面処理", "処理", "仕上", "仕上げ", "塗装", "FINISH", "SURFACETREATMENT", "SURFACEFINISH",
       "COATING", "PLATING", "TREATMENT", "HEATTREATMENT", "PAINT", "HARDNESS"});
  add("メーカ",
      {"メーカ", "メーカー", "製造元", "製造者", "MAKER", "MANUFACTURER", "MFG", "MFG.", "MFR",
       "MFR.", "VENDOR", "SUPPLIER", "SOURCE", "BRAND", "OEM", "MFGBY", "MADEBY", "SUPPLIEDBY"});
  add("型式", {"型式", "型番", "形式", "MODEL", "MODELNO", "MODELNO.", "MODELNUMBER", "TYPE",
               "CATALOGNO", "CATALOGNO.", "CATALOGNUMBER", "CATNO", "CATNO.", "ORDERINGNO",
               "ORDERINGNO.", "STOCKNO", "STOCKNO."});
  add("仕様", {"仕様", "規格", "SPEC", "SPEC.", "SPECIFICATION", "SPECIFICATIONS", "STANDARD",
               "STD", "STD.", "SIZE", "DIMENSION", "DIMENSIONS", "DIM", "DIM."});
  add("図番", {"図番",          "図面番号", "図面NO",     "図面NO.",    "DRAWINGNO", "DRAWINGNO.",
               "DRAWINGNUMBER", "DWGNO",    "DWGNO.",     "DWGNUMBER",  "DWG#",      "DRAWING",
               "DWG",           "DRWG",     "DRWGNO",     "DRWGNO.",    "SHEETNO",   "SHEETNO.",
               "DOCNO",         "DOCNO.",   "DOCUMENTNO", "DOCUMENTNO."});
  add("重量", {"重量", "質量", "WEIGHT", "MASS", "WT", "WT.", "UNITWEIGHT", "UNITWT", "NETWT",
               "NETWT.", "NETWEIGHT", "GROSSWT", "GROSSWT.", "GROSSWEIGHT", "KG", "LBS"});
  add("単価", {"単価", "PRICE", "UNITPRICE", "UNITCOST", "COST", "EACHPRICE"});
  add("区分", {"区分", "種別", "分類", "CATEGORY", "CLASS", "CLASSIFICATION", "GROUP",
               "PROCUREMENTTYPE", "MAKEORBUY", "MAKE/BUY", "SOURCETYPE"});
  add("寸法", {"寸法", "外形寸法", "LENGTH", "WIDTH", "HEIGHT", "THICKNESS", "THK", "THK.", "OD",
               "ID", "DIA", "DIA.", "DIAMETER"});
  return keywords;
}

// The built-in entries, made once.
const OrderedMap<std::string>& default_header_keywords() {
  // Made on the first call, even when that comes from another file's static initialiser;
  // concurrent first calls wait for the one construction.
  static const OrderedMap<std::string> defaults = build_default_header_keywords();
  return defaults;
}

}  // namespace

const OrderedMap<std::string>& HEADER_KEYWORDS = default_header_keywords();

// Copies through the function, not through HEADER_KEYWORDS, whose reference may not be bound yet
// during static initialisation.
OrderedMap<std::string> get_default_header_keywords() { return default_header_keywords(); }

std::string normalize_text(std::string_view text) {
  std::string spaceless;
  spaceless.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t code_point = next_code_point(text, pos);
    // Copies the character's original bytes, from start to where next_code_point left pos. Testing
    // whole code points lets the three-byte U+3000 be dropped as one character.
    if (code_point != U' ' && code_point != U'\u3000') spaceless.append(text, start, pos - start);
  }
  // Other white space goes only at the ends: a tab between two words stays and keeps the text from
  // matching.
  return to_upper(trim(spaceless));
}

}  // namespace ostrel
