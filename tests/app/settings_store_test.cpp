// The settings file: which values a file may set (each key only in its own
// shape, everything else keeps the default), the failures that leave every
// default in place with one warning line, and the exact bytes written back.
#include "app/settings_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sstream>
#include <string>

#include "engine/keyword_dictionary.h"
#include "tests/support/settings_file.h"

namespace ostrel {
namespace {

// An absent order prints "none" and an empty one prints nothing, so a template with
// "column_order": [] shows "order=" and one without the key shows "order=none".
void dump_order(std::ostream& out, const std::optional<std::vector<std::string>>& order) {
  if (!order) {
    out << "none";
    return;
  }
  for (const std::string& column : *order) out << column << ';';
}

// Ticks print as 1 or 0 in the map's own order, so {"名称": false, "品番": true} becomes 名称:0;品番:1;.
void dump_visible(std::ostream& out, const OrderedMap<bool>& visible) {
  for (const auto& [column, ticked] : visible) out << column << ':' << ticked << ';';
}

// One line per store, so that expected values fit in a table. A template
// shows as name{headings order=... visible=...}.
std::string dump(const SettingsStore& store) {
  std::ostringstream out;
  out << "theme=" << store.get_theme() << " scale=" << store.get_font_scale()
      << " active=" << store.get_active_customer().value_or("none") << " order=";
  dump_order(out, store.get_column_order());
  out << " visible=";
  // Here absence and an empty map are told apart, unlike in a template, whose column_visible is a
  // plain map that is empty when nothing was given.
  if (const auto& visible = store.get_column_visible()) {
    dump_visible(out, *visible);
  } else {
    out << "none";
  }
  out << " help=" << store.get_show_open_help() << " templates=";
  for (const std::string& name : store.customer_template_names()) {
    // The name was just listed by the same store, so the pointer is used without a null check.
    const CustomerTemplate& entry = *store.find_customer_template(name);
    out << name << '{';
    for (const auto& [category, heading] : entry.display_names)
      out << category << ':' << heading << ';';
    out << " order=";
    dump_order(out, entry.column_order);
    out << " visible=";
    dump_visible(out, entry.column_visible);
    out << '}';
  }
  return out.str();
}

// Keywords are joined in dictionary order, so the expected text checks their places as well as
// their values.
std::string keywords_dump(const SettingsStore& store) {
  std::string out;
  for (const auto& [keyword, category] : store.get_keywords()->keywords())
    out += keyword + "=" + category + ";";
  return out;
}

// What dump() gives for a store that took nothing from its file. A new field in dump() or a
// changed default must be followed here. Keywords, layout analysis and recent files are not part
// of it and are checked on their own.
const char* const DEFAULTS =
    "theme=light scale=0.6 active=none order=none visible=none help=1 templates=";

// Each test gets a new fixture, hence its own folder and an empty warning stream. The leading ::
// is needed because inside ostrel a plain testing means ostrel::testing, where the file helpers
// live.
class SettingsStoreTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running without a usable folder.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString path() const { return dir_.filePath(QStringLiteral("bom_settings.json")); }

  // The support function answers with an empty string when it could not write, which fails the
  // test here instead of later as a puzzling difference in values.
  void write_file(const std::string& bytes) const {
    ASSERT_FALSE(testing::write_file(dir_, QStringLiteral("bom_settings.json"),
                                     QByteArray::fromStdString(bytes))
                     .isEmpty());
  }

  std::string read_file() const { return testing::file_text(path()); }

  // Warnings show the path with the system's own separators, so expected prefixes have to be built
  // from this form.
  std::string native_path() const { return QDir::toNativeSeparators(path()).toStdString(); }

  QTemporaryDir dir_;
  // Stores of one test may share this stream and their lines add up, so one check at the end
  // covers them all.
  std::ostringstream warnings_;
};

TEST_F(SettingsStoreTest, LoadTakesEachKeyOnlyInItsOwnShape) {
  struct Case {
    const char* name;
    const char* json;
    const char* expected;
  };
  // How much a wrong entry costs depends on where it stands. In a column order one number drops
  // the whole list: ["品番", 2] gives order=none. Among a template's headings only the odd entry
  // goes: 備考 with 7 is left out while 数量 and 名称 stay. An empty list also differs: the default
  // order treats it as absent, a template keeps it as an empty order.
  const Case cases[] = {
      {"empty object", "{}", DEFAULTS},
      {"nulls", R"({"active_customer": null, "font_scale": null, "default_column_order": null,
                    "default_column_visible": null, "show_open_help": null, "color_theme": null})",
       DEFAULTS},
      {"other types",
       R"({"customer_templates": [], "active_customer": 5, "font_scale": "0.8",
           "default_column_order": "品番", "default_column_visible": [true],
           "show_open_help": 0, "color_theme": ["dark"]})",
       DEFAULTS},
      {"empty containers and strings",
       R"({"customer_templates": {}, "active_customer": "", "default_column_order": [],
           "default_column_visible": {}, "color_theme": ""})",
       DEFAULTS},
      {"a false boolean is not a number", R"({"font_scale": false})", DEFAULTS},
      {"lists holding other types",
       R"({"default_column_order": ["品番", 2], "default_column_visible": {"品番": "yes"}})",
       DEFAULTS},
      {"unknown theme and unknown keys", R"({"color_theme": "blue", "window": {"w": 3}})",
       DEFAULTS},
      {"every key taken",
       R"({"customer_templates": {"A社": {"display_names": {"品番": "No."}}},
           "active_customer": "A社", "font_scale": 0.8,
           "default_column_order": ["名称", "品番"],
           "default_column_visible": {"名称": false, "品番": true},
           "show_open_help": false, "color_theme": "dark"})",
       "theme=dark scale=0.8 active=A社 order=名称;品番; visible=名称:0;品番:1; help=0 "
       "templates=A社{品番:No.; order=none visible=}"},
      {"an integer scale is taken as it is, out of the buttons' range", R"({"font_scale": 3})",
       "theme=light scale=3 active=none order=none visible=none help=1 templates="},
      {"active customer without such a template",
       R"({"customer_templates": {"A社": {"display_names": {}}}, "active_customer": "B社"})",
       "theme=light scale=0.6 active=none order=none visible=none help=1 "
       "templates=A社{ order=none visible=}"},
      {"active customer checked against the file's own templates", R"({"active_customer": "A社"})",
       DEFAULTS},
      {"older template form converted, current form and odd entries kept",
       R"({"customer_templates": {"旧": {"品番": "No."},
                                  "新": {"display_names": {"名称": "Name"}, "column_order": ["品番"]},
                                  "壊": "text"}})",
       "theme=light scale=0.6 active=none order=none visible=none help=1 "
       "templates=旧{品番:No.; order=none visible=}新{名称:Name; order=品番; visible=}"
       "壊{ order=none visible=}"},
      {"template parts of another shape count as absent, a heading or tick on its own",
       R"({"customer_templates": {
             "A": {"display_names": {"数量": "員数", "備考": 7, "名称": "品名"},
                   "column_order": [], "column_visible": {"数量": false, "備考": 1}},
             "B": {"display_names": ["No."], "column_order": ["品番", 2], "column_visible": []},
             "C": {"display_names": null, "column_order": "品番"},
             "D": {"display_names": {}, "column_order": null}}})",
       "theme=light scale=0.6 active=none order=none visible=none help=1 "
       "templates=A{数量:員数;名称:品名; order= visible=数量:0;}B{ order=none visible=}"
       "C{ order=none visible=}D{ order=none visible=}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(c.json);
    // A new store for each row keeps a value taken from one file from hiding a default missed in
    // the next.
    SettingsStore store(path(), warnings_);
    store.load_settings();
    EXPECT_EQ(dump(store), c.expected);
    // No row holds header_keywords, so the built-in dictionary has to stay in all of them.
    EXPECT_EQ(store.get_keywords(), builtin_keyword_dictionary());
  }
  // A value of the wrong shape is dropped without a word; a warning is for a file that cannot be
  // read as a whole.
  EXPECT_EQ(warnings_.str(), "");
}

// The layout-aware reading is on by default: a file without its key (as
// every file written before the reading existed), or with anything but a
// boolean there, loads with it on; only a stored false turns it off.
TEST_F(SettingsStoreTest, LayoutAnalysisIsOnUnlessTheFileSaysFalse) {
  // The values 0 and "false" are the near misses: a loose conversion would turn the reading off
  // for them, yet they must leave it on.
  const std::pair<const char*, bool> cases[] = {
      {"{}", true},
      {R"({"layout_analysis": true})", true},
      {R"({"layout_analysis": false})", false},
      {R"({"layout_analysis": 0})", true},
      {R"({"layout_analysis": "false"})", true},
      {R"({"layout_analysis": null})", true},
  };
  for (const auto& [json, on] : cases) {
    write_file(json);
    SettingsStore store(path(), warnings_);
    store.load_settings();
    EXPECT_EQ(store.get_layout_analysis(), on) << json;
  }
  EXPECT_EQ(warnings_.str(), "");
  // No file of this name was written, so this covers the default when there is nothing to load.
  SettingsStore fresh(dir_.filePath(QStringLiteral("none.json")), warnings_);
  fresh.load_settings();
  EXPECT_TRUE(fresh.get_layout_analysis());
}

// The latest first, each once, ten at most; a list holding anything but
// paths is not taken.
TEST_F(SettingsStoreTest, RecentFilesKeepTheLatestTenOnce) {
  // Builds thirteen entries with twelve different paths: /a.dxf, then /1.dxf to /11.dxf, then
  // /a.dxf once more.
  std::string twelve = R"({"recent_files": ["/a.dxf")";
  for (int i = 1; i <= 11; ++i) twelve += ", \"/" + std::to_string(i) + ".dxf\"";
  write_file(twelve + ", \"/a.dxf\"]}");
  SettingsStore store(path(), warnings_);
  store.load_settings();
  // /a.dxf keeps its first place and /1.dxf to /9.dxf fill up the ten. The repeated /a.dxf adds
  // nothing, and /10.dxf and /11.dxf fall off the end.
  std::vector<std::string> expected = {"/a.dxf"};
  for (int i = 1; i <= 9; ++i) expected.push_back("/" + std::to_string(i) + ".dxf");
  EXPECT_EQ(store.get_recent_files(), expected);

  write_file(R"({"recent_files": ["/a.dxf", 1]})");
  SettingsStore mixed(path(), warnings_);
  mixed.load_settings();
  // One number spoils the whole list, so the valid path beside it is not taken either.
  EXPECT_TRUE(mixed.get_recent_files().empty());
}

TEST_F(SettingsStoreTest, MissingFileKeepsDefaultsSilently) {
  SettingsStore store(path(), warnings_);
  store.load_settings();
  EXPECT_EQ(dump(store), DEFAULTS);
  EXPECT_EQ(warnings_.str(), "");
  // With no file loaded the colours are those of the light theme.
  EXPECT_EQ(store.theme_color("fig_bg"), "white");
}

TEST_F(SettingsStoreTest, KeywordsAreNormalisedFirstPlaceLastValueAndReplaceTheBuiltIns) {
  write_file(R"({"header_keywords": {"part no": "品番", "名　称": "名称", "PARTNO": "図番"}})");
  SettingsStore store(path(), warnings_);
  store.load_settings();
  EXPECT_EQ(keywords_dump(store), "PARTNO=図番;名称=名称;");
}

TEST_F(SettingsStoreTest, KeywordsOfAnotherShapeLeaveTheBuiltIns) {
  // An empty object counts as no keywords at all; taking it would leave a dictionary that
  // recognises no heading.
  for (const char* json : {R"({"header_keywords": {}})", R"({"header_keywords": ["品番"]})",
                           R"({"header_keywords": {"品番": 1}})"}) {
    SCOPED_TRACE(json);
    write_file(json);
    SettingsStore store(path(), warnings_);
    store.load_settings();
    EXPECT_EQ(store.get_keywords(), builtin_keyword_dictionary());
  }
}

// A file that cannot be read is never written over: it is kept aside under
// a name that says so, and the next save makes a new one.
TEST_F(SettingsStoreTest, UnreadableFileWarnsOnceIsKeptAsideAndTakesNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;  // a part of the error text
  };
  // In the first row valid JSON follows the mark and the file is still refused. In the second,
  // 0x93 cannot begin a UTF-8 character.
  const Case cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF{\"color_theme\": \"dark\"}", "byte-order mark"},
      {"not UTF-8", "{\"color_theme\": \"dark\", \"active_customer\": \"\x93\xfa\"}", "UTF-8"},
      {"not JSON", "{\"color_theme\": \"dark\",", "parse error"},
      {"top level not an object", "[{\"color_theme\": \"dark\"}]", "not a JSON object"},
  };
  const std::string prefix = "警告: 設定ファイル読み込みエラー (" + native_path() + "): ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(c.bytes);
    // A stream for each row, since the check below counts the lines that a single load writes.
    std::ostringstream warnings;
    SettingsStore store(path(), warnings);
    store.load_settings();
    EXPECT_EQ(dump(store), DEFAULTS);
    const std::string line = warnings.str();
    EXPECT_TRUE(line.starts_with(prefix)) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    // The first line break is also the last character, which proves there is exactly one line.
    EXPECT_TRUE(line.ends_with("\n") && line.find('\n') == line.size() - 1) << line;

    // Must hold before kept_as is read below, as the optional is empty when the file could be
    // read.
    ASSERT_TRUE(store.unreadable_settings());
    const QString kept_as = store.unreadable_settings()->kept_as;
    EXPECT_TRUE(
        QFileInfo(kept_as).fileName().startsWith(QStringLiteral("bom_settings.unreadable-")))
        << kept_as.toStdString();
    EXPECT_EQ(testing::file_text(kept_as), c.bytes);
    store.set_theme("dark");
    store.save_settings();
    // Checked again after the save, which has to write to the original path and leave the kept
    // copy as it was.
    EXPECT_EQ(testing::file_text(kept_as), c.bytes);
    EXPECT_NE(read_file().find("\"color_theme\": \"dark\""), std::string::npos);
  }
}

TEST_F(SettingsStoreTest, SaveWritesTheTenKeysInOrderUnescaped) {
  SettingsStore store(path(), warnings_);
  // Two keywords of its own keep the built-in dictionary out of the expected text.
  store.set_keywords(make_keyword_dictionary({{"品番", "品番"}, {"PARTNO", "品番"}}));
  store.save_settings();
  // Compared to the byte: two spaces of indent, Japanese text left as it is, and no line break at
  // the end. Values that were never set are written as null instead of being left out.
  EXPECT_EQ(read_file(), R"({
  "header_keywords": {
    "品番": "品番",
    "PARTNO": "品番"
  },
  "customer_templates": {},
  "active_customer": null,
  "font_scale": 0.6,
  "default_column_order": null,
  "default_column_visible": null,
  "show_open_help": true,
  "color_theme": "light",
  "layout_analysis": true,
  "recent_files": []
})");

  // Only the headings are given, so the expected template has no column_order or column_visible
  // key.
  store.set_customer_template("A社", {.display_names = {{"品番", "部品番号"}}});
  store.set_active_customer("A社");
  store.set_font_scale(3.0);
  store.set_column_order(std::vector<std::string>{"名称", "品番"});
  store.set_column_visible(OrderedMap<bool>{{"名称", false}});
  store.set_show_open_help(false);
  store.set_theme("dark");
  store.set_layout_analysis(false);
  // Opening A, B and A again gives A, B: the second opening moves A to the front and adds no
  // second entry.
  for (const char* opened : {"/d/A.dxf", "/d/B.dxf", "/d/A.dxf"}) store.add_recent_file(opened);
  store.save_settings();
  EXPECT_EQ(read_file(), R"({
  "header_keywords": {
    "品番": "品番",
    "PARTNO": "品番"
  },
  "customer_templates": {
    "A社": {
      "display_names": {
        "品番": "部品番号"
      }
    }
  },
  "active_customer": "A社",
  "font_scale": 3.0,
  "default_column_order": [
    "名称",
    "品番"
  ],
  "default_column_visible": {
    "名称": false
  },
  "show_open_help": false,
  "color_theme": "dark",
  "layout_analysis": false,
  "recent_files": [
    "/d/A.dxf",
    "/d/B.dxf"
  ]
})");
  // The temporary file has become the settings file, so nothing may be left under its name.
  EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".tmp")));
  EXPECT_EQ(warnings_.str(), "");

  SettingsStore reloaded(path(), warnings_);
  reloaded.load_settings();
  // Round trip: what the second store reads must equal what the first one holds in memory.
  EXPECT_EQ(dump(reloaded), dump(store));
  ASSERT_NE(reloaded.get_header_display_names(), nullptr);
  EXPECT_EQ(*reloaded.get_header_display_names(), (OrderedMap<std::string>{{"品番", "部品番号"}}));
}

// What the file holds is written back byte for byte, templates of any shape
// included, until the user replaces that template.
TEST_F(SettingsStoreTest, TemplatesAreWrittenBackAsReadUntilReplaced) {
  // The file is split around the value of 壊, the only part expected to change later. Its layout
  // must match the writer's, with all ten keys in order, or the comparison by bytes could not
  // hold.
  const std::string before_template = R"({
  "header_keywords": {
    "品番": "品番"
  },
  "customer_templates": {
    "A社": {
      "display_names": {
        "数量": "QTY",
        "備考": 7
      },
      "column_order": [
        "数量",
        "連番"
      ],
      "column_visible": {
        "連番": false
      },
      "memo": "keep"
    },
    "壊": )";
  const std::string after_template = R"(,
    "欠": {
      "display_names": {
        "品番": "No."
      },
      "column_order": null
    }
  },
  "active_customer": "壊",
  "font_scale": 0.6,
  "default_column_order": null,
  "default_column_visible": null,
  "show_open_help": true,
  "color_theme": "light",
  "layout_analysis": false,
  "recent_files": []
})";
  // 壊 is a bare string here, yet it counts as a template, so it may stay the active customer. The
  // 7 under 備考, the unknown memo and the null column_order are there to show that parts the store
  // does not use survive a save.
  const std::string file = before_template + R"("text")" + after_template;
  write_file(file);
  SettingsStore store(path(), warnings_);
  store.load_settings();
  store.save_settings();
  EXPECT_EQ(read_file(), file);

  // Replacing 壊 turns its string into an object, while the neighbours on both sides keep their odd
  // entries.
  store.set_customer_template("壊", {.display_names = {{"品番", "P/N"}}});
  store.save_settings();
  EXPECT_EQ(read_file(), before_template + R"({
      "display_names": {
        "品番": "P/N"
      }
    })" + after_template);
  EXPECT_EQ(warnings_.str(), "");
}

TEST_F(SettingsStoreTest, OlderTemplateFormIsWrittenBackInTheCurrentForm) {
  write_file(
      R"({"customer_templates": {"旧": {"品番": "No."}}, "header_keywords": {"品番": "品番"}})");
  SettingsStore store(path(), warnings_);
  store.load_settings();
  store.save_settings();
  // Only the template's own part is searched for, with its indent, so the heading map must now sit
  // under display_names.
  EXPECT_NE(read_file().find(R"("旧": {
      "display_names": {
        "品番": "No."
      }
    })"),
            std::string::npos)
      << read_file();
}

// The names in the settings folder, sorted.
QStringList folder_names(const QTemporaryDir& dir) {
  // The System filter also lists broken links and other special entries, which a plain listing
  // would leave out of the comparison.
  return QDir(dir.path())
      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

// The temporary file is made afresh, never through a link planted at its
// place; a settings file that is a link stays one, the file it names gets the
// settings.
TEST_F(SettingsStoreTest, SaveFollowsTheSettingsLinkAndNoPlantedOne) {
  const QString real = dir_.filePath(QStringLiteral("real.json"));
  const QString planted = dir_.filePath(QStringLiteral("planted.txt"));
  ASSERT_FALSE(testing::write_file(dir_, QStringLiteral("real.json"), "{}").isEmpty());
  ASSERT_FALSE(testing::write_file(dir_, QStringLiteral("planted.txt"), "precious").isEmpty());
  if (!QFile::link(real, path())) GTEST_SKIP() << "no symbolic links here";
  // A link now waits at the name of the temporary file. Opening that name for writing would follow
  // it and overwrite planted.txt.
  ASSERT_TRUE(QFile::link(planted, path() + QStringLiteral(".tmp")));
  SettingsStore store(path(), warnings_);
  store.set_theme("dark");
  store.save_settings();
  EXPECT_EQ(warnings_.str(), "");
  EXPECT_TRUE(QFileInfo(path()).isSymLink());
  EXPECT_NE(testing::file_text(real).find("\"color_theme\": \"dark\""), std::string::npos);
  EXPECT_EQ(testing::file_text(planted), "precious");
  // Exactly the four names made above: the save removed neither link and left no other temporary
  // file behind.
  EXPECT_EQ(folder_names(dir_), QStringList({"bom_settings.json", "bom_settings.json.tmp",
                                             "planted.txt", "real.json"}));
}

// A read-only settings file is the user's word: it is not replaced, and the
// first failure of the process is told once.
TEST_F(SettingsStoreTest, ReadOnlyFileIsNotReplacedAndTheFailureIsToldOnce) {
  write_file("{}");
  // The owner's write permission is gone before the store exists, so the store has to find this
  // out from the file itself.
  QFile(path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  SettingsStore store(path(), warnings_);
  std::vector<SaveFailure> told;
  store.set_save_failure_notice([&told](const SaveFailure& failure) { told.push_back(failure); });
  store.set_theme("dark");
  // Saved twice on purpose: the notice may come once, while the warning stream gets a line for
  // each failure.
  store.save_settings();
  store.save_settings();
  EXPECT_EQ(read_file(), "{}");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].read_only);
  const std::string prefix = "警告: 設定ファイル保存エラー (" + native_path() + "): ";
  EXPECT_EQ(warnings_.str().find(prefix), 0u) << warnings_.str();
  // The search starts at 1 to pass over the first warning at position 0 and find the second.
  EXPECT_NE(warnings_.str().find(prefix, 1), std::string::npos) << "one line per failed save";
  // No temporary file may stay behind when the save is refused.
  EXPECT_EQ(folder_names(dir_), QStringList({"bom_settings.json"}));
}

TEST_F(SettingsStoreTest, FailedSaveWarnsKeepsTheOldFileAndLeavesNoTemporaryFile) {
  // A folder where the file should be: the temporary file is written, the
  // rename over the folder fails.
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("bom_settings.json/keep")));
  SettingsStore store(path(), warnings_);
  store.set_theme("dark");
  store.save_settings();
  const std::string prefix = "警告: 設定ファイル保存エラー (" + native_path() + "): ";
  EXPECT_TRUE(warnings_.str().starts_with(prefix)) << warnings_.str();
  // The prefix and a line break alone would not be enough; some reason has to stand between them.
  EXPECT_GT(warnings_.str().size(), prefix.size() + 1);
  EXPECT_EQ(folder_names(dir_), QStringList({"bom_settings.json"}));
  // The folder's content is still there, so the failed rename did not clear the way for itself.
  EXPECT_TRUE(QDir(path()).exists(QStringLiteral("keep")));
  // A failed save does not undo the change in memory.
  EXPECT_EQ(store.get_theme(), "dark");

  std::ostringstream unwritable_warnings;
  // The parent folder does not exist, so here the save fails before there is anything to rename.
  SettingsStore nowhere(dir_.filePath(QStringLiteral("missing/bom_settings.json")),
                        unwritable_warnings);
  std::vector<SaveFailure> told;
  nowhere.set_save_failure_notice([&told](const SaveFailure& failure) { told.push_back(failure); });
  nowhere.save_settings();
  nowhere.save_settings();
  EXPECT_TRUE(unwritable_warnings.str().starts_with("警告: 設定ファイル保存エラー ("))
      << unwritable_warnings.str();
  ASSERT_EQ(told.size(), 1u);
  // The cause is a missing folder and not a protected file, which is the difference a receiver of
  // the notice can act on.
  EXPECT_FALSE(told[0].read_only);
}

TEST_F(SettingsStoreTest, ThemesAndDisplayNames) {
  SettingsStore store(path(), warnings_);
  // An unknown theme name is not taken, so the light theme and its colours answer below.
  store.set_theme("blue");
  EXPECT_EQ(store.get_theme(), "light");
  EXPECT_EQ(store.theme_color("rect_face"), "#F0E442");
  store.set_theme("dark");
  EXPECT_EQ(store.theme_color("fig_bg"), "#1E1E1E");
  // The same key as above now gives another colour, so colours follow the theme at the time of the
  // call.
  EXPECT_EQ(store.theme_color("rect_face"), "#4A7AB5");

  EXPECT_EQ(store.get_header_display_names(), nullptr);
  store.set_customer_template("A社", {.column_order = std::vector<std::string>{"品番"}});
  store.set_customer_template("B社", {});
  store.set_customer_template("C社", {.display_names = {{"名称", "Name"}}});
  for (const char* name : {"A社", "B社", "Z社"}) {
    store.set_active_customer(name);
    // Null covers three cases: a template with only a column order, an empty one, and a name
    // without any template. A caller has to check before using the result.
    EXPECT_EQ(store.get_header_display_names(), nullptr) << name;
  }
  store.set_active_customer("C社");
  // The addresses are compared: the getter hands out the store's own map and not a copy, so the
  // pointer should not be held across a change of templates.
  EXPECT_EQ(store.get_header_display_names(), &store.find_customer_template("C社")->display_names);

  EXPECT_TRUE(store.erase_customer_template("A社"));
  // The second call finds nothing to remove and says so with false.
  EXPECT_FALSE(store.erase_customer_template("A社"));
  store.set_customer_template("B社", {.display_names = {{"品番", "No."}}});  // keeps its place
  // B社 still stands before C社; erasing and adding it anew would have put it last.
  EXPECT_EQ(store.customer_template_names(), (std::vector<std::string>{"B社", "C社"}));
}

}  // namespace
}  // namespace ostrel
