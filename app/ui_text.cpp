/*
 * Supplies the wording that the window, its dialogs and the batch run show, through functions that
 * build a string from their arguments and keep no state. Values are filled into numbered markers
 * such as %1 or appended with +. Where several strings go into one message, a single arg call
 * takes them together, so a percent sign in a path or name is not read as another marker; chained
 * arg calls are kept to counts. Longer texts are put together from shorter ones, such as the batch
 * title from file_title_suffix and the batch reports from account_lines, so a change to one of
 * those shows in several places.
 */
#include "app/ui_text.h"

#include <QDir>
#include <algorithm>

namespace ostrel::ui_text {

QString app_name() { return QStringLiteral("Ostrel"); }

// The suffix is joined on as it is, so it has to bring its own separator: file_title_suffix starts
// with " - " and customer_title_suffix with " [". An empty suffix leaves the name and version,
// which about_text uses as its first line.
QString window_title(const QString& suffix) {
  return app_name() + QStringLiteral(" v1.1.0") + suffix;
}

QString already_running() {
  return app_name() + QStringLiteral(" は既に起動しています。\n複数起動はできません。");
}

QString settings_read_failed(const QString& path, const QString& error) {
  return QStringLiteral("警告: 設定ファイル読み込みエラー (%1): %2").arg(path, error);
}

QString settings_save_failed(const QString& path, const QString& error) {
  return QStringLiteral("警告: 設定ファイル保存エラー (%1): %2").arg(path, error);
}

// An empty kept_as means that the unreadable file could not be kept under another name. The two
// texts promise different things: in that case the file is left alone and this run's changes are
// not saved, otherwise the program starts with the defaults and the old file waits under kept_as.
// The caller has to act accordingly.
QString settings_kept_aside(const QString& path, const QString& kept_as) {
  if (kept_as.isEmpty())
    return QStringLiteral(
               "設定ファイルを読み込めませんでした:\n%1\n\n"
               "別の名前で残すこともできなかったため、このファイルはそのままにし、"
               "今回の変更は保存しません。初期設定で起動します。\n"
               "ファイルを直すか別の場所へ移してから、もう一度起動してください。")
        .arg(path);
  return QStringLiteral(
             "設定ファイルを読み込めませんでした:\n%1\n\n"
             "上書きしないよう、元のファイルを次の名前で残しました:\n%2\n\n"
             "初期設定で起動します。ファイルを直して元の名前に戻すと、次回の起動で読み込まれます。")
      .arg(path, kept_as);
}

// Only one of the two paths is shown, the one the user has to act on: the file itself when it is
// read-only, its folder when writing there failed for another reason.
QString settings_not_saved(const QString& path, const QString& folder, bool read_only) {
  if (read_only)
    return QStringLiteral(
               "設定ファイルが読み取り専用のため、設定を保存しません:\n%1\n\n"
               "今回の変更はこのまま使えますが、次回の起動には残りません。"
               "保存するには、ファイルの読み取り専用を解除してください。")
        .arg(path);
  return QStringLiteral(
             "設定を保存できません。次のフォルダに書き込めませんでした:\n%1\n\n"
             "今回の変更はこのまま使えますが、次回の起動には残りません。"
             "フォルダの書き込み権限と空き容量を確認してください。")
      .arg(folder);
}

QString settings_not_saved_status(const QString& folder) {
  return QStringLiteral("設定を保存できません（%1）").arg(folder);
}

QString open() { return QStringLiteral("開く"); }
QString recent_files() { return QStringLiteral("最近使ったファイル"); }
QString no_recent_files() { return QStringLiteral("（なし）"); }
QString detect() { return QStringLiteral("自動検出"); }
QString extract() { return QStringLiteral("抽出"); }
QString save_csv() { return QStringLiteral("CSV保存"); }
QString range_select() { return QStringLiteral("範囲選択"); }
QString reset_rect() { return QStringLiteral("矩形リセット"); }
QString clear_extract() { return QStringLiteral("抽出消去"); }
QString keyword_edit() { return QStringLiteral("辞書編集"); }
QString customer_template() { return QStringLiteral("客先テンプレート"); }
QString show_lines() { return QStringLiteral("線分表示"); }
QString layout_analysis() { return QStringLiteral("レイアウト解析"); }
QString theme() { return QStringLiteral("色"); }
QString tips_reset() { return QStringLiteral("★"); }
QString about_button() { return QStringLiteral("?"); }

QString drawing_preview_frame() { return QStringLiteral(" 図面プレビュー "); }
QString output_preview_frame() { return QStringLiteral(" 出力プレビュー "); }
QString column_settings_frame() { return QStringLiteral(" 列設定 "); }
QString font_size() { return QStringLiteral("文字の大きさ"); }
QString font_down() { return QStringLiteral("－"); }
QString font_up() { return QStringLiteral("＋"); }

QString tips_tooltip() { return QStringLiteral("Tipsの再表示設定"); }
QString tips_reset_title() { return QStringLiteral("Tips リセット"); }
QString tips_reset_done() {
  return QStringLiteral("ヒント表示をリセットしました。\n次回から再び表示されます。");
}

QString about_title() { return app_name() + QStringLiteral(" について"); }

// The list holds one entry per line of the box, and an empty QString gives a blank line. The arg
// call belongs to the one entry it follows, so the %1 there is filled before the lines are joined.
// The 14 categories are fixed text here and in add_category_label, unlike the keyword count, which
// is passed in.
QString about_text(qsizetype builtin_keywords) {
  const QStringList lines = {
      window_title(),
      QStringLiteral("─ DXF部品表抽出ツール ─"),
      QString(),
      QStringLiteral("DXF図面からBOM（部品表）を"),
      QStringLiteral("自動検出・CSV出力するツールです。"),
      QString(),
      QStringLiteral("主な機能:"),
      QStringLiteral("  ・DXFファイルからBOM自動検出"),
      QStringLiteral("  ・14カテゴリ自動分類"),
      QStringLiteral("  ・日本語/英語ヘッダー対応（標準%1語、辞書編集で追加可）")
          .arg(builtin_keywords),
      QStringLiteral("  ・客先テンプレート機能"),
      QStringLiteral("  ・フォルダ一括処理"),
      QStringLiteral("  ・CSV個別出力 + 統合出力"),
      QString(),
      QStringLiteral("お問い合わせ: Ostrel 開発チーム"),
      QString(),
      QStringLiteral("本ソフトウェアは社内業務用です。無断での再配布はご遠慮ください。"),
  };
  return lines.join(QLatin1Char('\n'));
}

// The file name is appended rather than filled into a marker, so both parts appear unchanged
// whatever characters they hold.
QString status_with_file(const QString& file_name, const QString& message) {
  return file_name + QStringLiteral(" | ") + message;
}

QString error_title() { return QStringLiteral("エラー"); }

QString unexpected_error(const QString& error) {
  return QStringLiteral("予期しないエラーが発生しました:\n%1").arg(error);
}

// Turns an error code into a reason that can stand inside a longer message, as csv_save_failed and
// image_save_failed use one. The tests run from top to bottom and the first match decides; a code
// that matches none of them is shown by its number.
QString system_reason(const std::error_code& code) {
  // The code may carry the operating system's own number, which differs between platforms. Its
  // default condition is the portable equivalent where there is one, so the comparisons below need
  // no platform cases. A code without an equivalent keeps its own category, matches no std::errc
  // and reaches the last line.
  const std::error_condition condition = code.default_error_condition();
  const auto is = [&condition](std::errc errc) {
    return condition == std::make_error_condition(errc);
  };
  // These conditions do not tell which cause applies, so they share one sentence that lists the
  // possible ones.
  if (is(std::errc::permission_denied) || is(std::errc::operation_not_permitted) ||
      is(std::errc::read_only_file_system))
    return QStringLiteral(
        "書き込めません（読み取り専用か、アクセスが許可されていないか、"
        "他のプログラムで開かれています）");
  if (is(std::errc::no_space_on_device) || is(std::errc::file_too_large))
    return QStringLiteral("ディスクの空き容量が足りません");
  if (is(std::errc::no_such_file_or_directory) || is(std::errc::not_a_directory))
    return QStringLiteral("フォルダが見つかりません");
  if (is(std::errc::device_or_resource_busy) || is(std::errc::text_file_busy))
    return QStringLiteral("ファイルが他のプログラムで使用中です");
  if (is(std::errc::is_a_directory)) return QStringLiteral("同じ名前のフォルダがあります");
  if (is(std::errc::filename_too_long)) return QStringLiteral("パスが長すぎます");
  // The original number is shown, not the condition's, so that it can be looked up in the
  // platform's own error list.
  return QStringLiteral("システムエラー（コード %1）").arg(code.value());
}

QString open_dialog_title() { return QStringLiteral("DXFファイルを開く（複数選択可）"); }

// Each entry is a Qt name filter: a label, then the patterns in parentheses. Patterns inside one
// pair are separated by spaces, as in the JPEG entry of image_filters. Translating the label is
// harmless, but the pattern decides which files are listed.
QStringList open_dialog_filters() {
  return {QStringLiteral("DXFファイル (*.dxf)"), QStringLiteral("全てのファイル (*.*)")};
}

QString dxf_read_failed(const QString& error) {
  return QStringLiteral("DXFファイルの読み込みに失敗しました:\n") + error;
}

// Words a reason, not a whole message: _open_file passes it through dxf_read_failed, which puts
// its own first line above it.
QString no_drawing_data() {
  return QStringLiteral(
      "図面のデータ（文字・線）が見つかりません。空のファイルか、DXF形式ではないファイルです");
}

QString opening_file(const QString& file) { return QStringLiteral("読み込み中: %1").arg(file); }

QString texts_loaded(qsizetype count) {
  return QStringLiteral("%1個のTEXTを読み込みました").arg(count);
}

// An empty layout stands for the drawing's own sheet and adds nothing to the title. For "a.dxf"
// the result is " - a.dxf"; with layout "B" the name is followed by the layout in full-width
// parentheses.
QString file_title_suffix(const QString& file, const QString& layout) {
  if (layout.isEmpty()) return QStringLiteral(" - ") + file;
  return QStringLiteral(" - %1（レイアウト %2）").arg(file, layout);
}

// Reuses the loaded message with a count of 0 and adds why only lines are drawn. _open_file shows
// it for a drawing that has segments but no texts; one with neither is refused before that with
// no_drawing_data.
QString no_single_line_texts() {
  return texts_loaded(0) +
         QStringLiteral("（この図面には1行文字(TEXT)がありません。線のみ表示します）");
}

QString detection_failed_title() { return QStringLiteral("検出失敗"); }

// The count is turned into a string first because the form of arg that fills several markers at
// once takes only strings. The joined names come from the column definitions and may hold any
// character, so they are filled in by the same call.
QString header_detected(qsizetype count, const QString& names) {
  return QStringLiteral("部品表ヘッダーを検出 (%1列: %2)").arg(QString::number(count), names);
}

// Names the range selection and detection buttons by their captions. When range_select or detect
// is reworded, this text has to be changed by hand.
QString extraction_cleared() {
  return QStringLiteral("抽出結果を消去しました。範囲選択または自動検出からやり直してください");
}

QString no_dxf_found() { return QStringLiteral("DXFファイルが見つかりません"); }

QString batch_title() { return QStringLiteral("一括処理"); }

QString open_hint_title() { return QStringLiteral("ファイル選択のヒント"); }
QString open_hint_lead() { return QStringLiteral("ファイル選択は、1つでも複数でもできます。"); }

QStringList open_hint_points() {
  return {QStringLiteral("  ・Ctrl+クリック で追加選択"),
          QStringLiteral("  ・Shift+クリック で範囲選択"),
          QStringLiteral("  ・複数選択すると一括処理に入ります")};
}

QString open_hint_do_not_show() { return QStringLiteral("今後この説明を表示しない"); }
QString result_title() { return QStringLiteral("結果"); }

// The reason in parentheses is the table search's own explanation, passed in by the caller. The
// advice quotes the captions of keyword_edit and layout_analysis, so those strings and this one
// have to change together.
QString no_bom_in_range(const QString& error, bool layout_on) {
  QString text = QStringLiteral(
                     "選択範囲内に部品表が見つかりませんでした\n(%1)\n\n"
                     "部品表の見出しの行まで囲むように範囲を選び直してください。"
                     "見出しの語が辞書にないときは「辞書編集」で登録すると見つかるようになります。")
                     .arg(error);
  // Advising to turn layout analysis on makes sense only while it is off. The tip is added after
  // the reason has been filled in, so it cannot be affected by it.
  if (!layout_on)
    text += QStringLiteral(
        "\n表の向きや位置が特殊な図面は「レイアウト解析」をオンにすると読めることがあります。");
  return text;
}

QString no_bom_in_range_status() { return QStringLiteral("選択範囲内に部品表なし"); }
QString no_rows_found() { return QStringLiteral("部品データが見つかりませんでした"); }
QString no_rows_status() { return QStringLiteral("部品データなし"); }

QString rows_extracted(qsizetype count) {
  return QStringLiteral("%1行の部品データを抽出しました").arg(count);
}

QString warning_title() { return QStringLiteral("警告"); }
QString no_column_selected() { return QStringLiteral("出力する列を1つ以上選択してください"); }
QString save_dialog_title() { return QStringLiteral("CSVを保存"); }

QStringList save_dialog_filters() {
  return {QStringLiteral("CSVファイル (*.csv)"), QStringLiteral("全てのファイル (*.*)")};
}

// Takes the name without folder and extension: the stem "A-12" gives "A-12_bom.csv". _on_save
// passes the complete base name, so "A.1.dxf" keeps its inner dot and is proposed as
// "A.1_bom.csv".
QString proposed_csv_name(const QString& drawing_stem) {
  return drawing_stem + QStringLiteral("_bom.csv");
}

QString done_title() { return QStringLiteral("完了"); }
QString csv_saved(const QString& path) { return QStringLiteral("CSV保存が完了しました\n") + path; }
QString csv_saved_status(const QString& file_name) {
  return QStringLiteral("CSV保存完了: ") + file_name;
}

QString csv_save_failed_status(const QString& file_name) {
  return QStringLiteral("CSV保存失敗: ") + file_name;
}

// The path is shown as given; _on_save converts it to the platform's separators first.
// image_save_failed does that conversion itself, so its callers can pass a path in Qt's form.
QString csv_save_failed(const QString& path, const QString& reason) {
  return QStringLiteral("CSVファイルを保存できませんでした:\n%1\n%2").arg(path, reason);
}

QString range_select_started() {
  return QStringLiteral("図面上でドラッグして部品表の範囲を選択してください");
}

QString column_selector_title() { return QStringLiteral("出力列の選択と順序"); }
QString column_heading_shown() { return QStringLiteral("表示"); }
QString column_heading_name() { return QStringLiteral("カテゴリ"); }
QString column_on_mark() { return QStringLiteral("◉"); }
QString column_off_mark() { return QStringLiteral("◌"); }
QString move_up() { return QStringLiteral("上へ"); }
QString move_down() { return QStringLiteral("下へ"); }
QString toggle_column() { return QStringLiteral("ON/OFF"); }

QString nav_home() { return QStringLiteral("ホーム"); }
QString nav_home_tip() { return QStringLiteral("初期表示に戻す"); }
QString nav_back() { return QStringLiteral("戻る"); }
QString nav_back_tip() { return QStringLiteral("前の表示に戻る"); }
QString nav_forward() { return QStringLiteral("進む"); }
QString nav_forward_tip() { return QStringLiteral("次の表示に進む"); }
QString nav_pan() { return QStringLiteral("移動"); }
QString nav_pan_tip() { return QStringLiteral("左クリックで移動、右クリックでズーム"); }
QString nav_zoom() { return QStringLiteral("拡大"); }
QString nav_zoom_tip() { return QStringLiteral("矩形で拡大範囲を指定"); }
QString nav_save() { return QStringLiteral("保存"); }
QString nav_save_tip() { return QStringLiteral("図面画像を保存"); }
QString image_default_name() { return QStringLiteral("図面.png"); }

QStringList image_filters() {
  return {QStringLiteral("PNG画像 (*.png)"), QStringLiteral("JPEG画像 (*.jpg *.jpeg)"),
          QStringLiteral("BMP画像 (*.bmp)")};
}

QString image_format_unsupported() {
  return QStringLiteral("この形式では保存できません。PNG・JPEG・BMPのいずれかを選んでください");
}

QString image_save_failed(const QString& path, const QString& reason) {
  return QStringLiteral("画像を保存できませんでした:\n%1\n%2")
      .arg(QDir::toNativeSeparators(path), reason);
}

QString add() { return QStringLiteral("追加"); }
// The underscore is needed because delete is a C++ keyword.
QString delete_() { return QStringLiteral("削除"); }
QString help() { return QStringLiteral("使い方"); }
QString ok() { return QStringLiteral("OK"); }
QString confirm_title() { return QStringLiteral("確認"); }
QString input_error_title() { return QStringLiteral("入力エラー"); }

QString keyword_editor_title() { return QStringLiteral("辞書編集（ヘッダーキーワード編集）"); }
QString keyword_editor_lead() {
  return QStringLiteral("図面上の抽出するテキストと、\n対応する内部列名の対応表です。");
}
QString japanese_page() { return QStringLiteral("日本語ページ"); }
QString english_page() { return QStringLiteral("英語圏用ページ"); }
QString keyword_heading() { return QStringLiteral("キーワード"); }
QString category_heading() { return QStringLiteral("対応する列名"); }

// The parentheses are needed: + binds tighter than ?:, so without them the joined heading would
// become the condition. The arrow points up for ascending order and down for descending.
QString sorted_heading(const QString& heading, bool ascending) {
  return heading + (ascending ? QStringLiteral(" ▲") : QStringLiteral(" ▼"));
}

QString reset_keywords() { return QStringLiteral("初期化"); }
QString reset_keywords_question() {
  return QStringLiteral("初期値に戻しますか？\n追加したキーワードは全て消えます。");
}

// The help describes steps done elsewhere: spaces are removed, letters made upper case, and the
// result looked up in the dictionary. It also quotes the captions of add, delete_ and
// customer_template. Nothing ties the text to that code or those strings, so a change there needs
// a matching edit here.
QString keyword_help() {
  const QStringList lines = {
      QStringLiteral("【辞書編集の使い方】"),
      QString(),
      QStringLiteral("図面上の抽出したいテキストと、内部カテゴリ名の対応表です。"),
      QString(),
      QStringLiteral("■ 変換の流れ"),
      QStringLiteral("  図面の抽出したいテキスト"),
      QStringLiteral("    → 正規化（スペース除去・大文字化をします）"),
      QStringLiteral("    → この辞書で登録されたものを検索"),
      QStringLiteral("    → カテゴリに変換（この辞書で登録した列名に変換します）"),
      QString(),
      QStringLiteral("■ 例"),
      QStringLiteral("  図面に \"PART NO\" → 辞書で「品番」カテゴリに変換"),
      QStringLiteral("  図面に \"部品番号\" → 辞書で「品番」カテゴリに変換"),
      QString(),
      QStringLiteral("■ 操作方法"),
      QStringLiteral("  ・追加： [追加] ボタンで新しいキーワードを登録"),
      QStringLiteral("  ・削除： 行を選択して [削除] ボタン"),
      QStringLiteral("  ・並び替え： ヘッダーをクリックで昇順/降順"),
      QStringLiteral("  ・列幅調整： ヘッダーの境界をダブルクリック"),
      QString(),
      QStringLiteral("■ 客先特有の表示名変更は？"),
      QStringLiteral("  → ツールバーの「客先テンプレート」で設定できます。"),
  };
  return lines.join(QLatin1Char('\n'));
}

QString add_keyword_title() { return QStringLiteral("キーワード追加"); }
QString add_keyword_label() { return QStringLiteral("キーワード（図面上の文言）:"); }
// The number of categories is written into the label, so adding or removing a category means
// changing it here and in about_text.
QString add_category_label() { return QStringLiteral("対応する列名（14種類から選択）:"); }

QString replace_keyword_question(const QString& keyword, const QString& current,
                                 const QString& chosen) {
  // The keyword is free text and may itself contain a marker. With chained calls, a keyword "A%2"
  // would have its "%2" replaced by the current category in the second call; the single call
  // leaves it as typed.
  return QStringLiteral(
             "「%1」は既に「%2」として登録されています。\n「%3」に変更しますか？\n"
             "（この語を使う全ての図面の読み方が変わります）")
      .arg(keyword, current, chosen);
}

QString discard_keywords_question() {
  return QStringLiteral("辞書の変更はまだ保存されていません。\n変更を破棄して閉じますか？");
}
QString add_keyword_incomplete() { return QStringLiteral("両方入力してください"); }

QString customer_select_title() { return QStringLiteral("客先テンプレート選択"); }
QString customer_select_lead() { return QStringLiteral("客先テンプレートを選択してください"); }
QString no_customer() { return QStringLiteral("それ以外（DXF表記そのまま）"); }
QString edit() { return QStringLiteral("編集"); }
QString selection_error_title() { return QStringLiteral("選択エラー"); }
QString select_customer_to_edit() { return QStringLiteral("編集する客先を選択してください"); }
QString select_customer_to_delete() { return QStringLiteral("削除する客先を選択してください"); }

QString delete_customer_question(const QString& customer) {
  return QStringLiteral("「%1」テンプレートを削除しますか？").arg(customer);
}

// The bracketed button names repeat ok, add, edit and delete_, and the quoted last choice is the
// beginning of no_customer. Rewording one of those leaves this help behind unless it is edited
// too.
QString customer_help() {
  const QStringList lines = {
      QStringLiteral("【客先テンプレートの使い方】"),
      QString(),
      QStringLiteral("客先ごとに列の表示名・順序・ON/OFFを管理します。"),
      QString(),
      QStringLiteral("■ テンプレートの役割"),
      QStringLiteral("  客先専用の特別モデルを作る事が目的です。"),
      QStringLiteral("  辞書で統一した内部カテゴリ名を、"),
      QStringLiteral("  客先向けの列名に変換します。"),
      QStringLiteral("  例： 内部「品番」→ 特別客先表示「部品No.」"),
      QString(),
      QStringLiteral("■ 操作方法"),
      QStringLiteral("  ・選択： ラジオボタンで客先を選び [OK]"),
      QStringLiteral("  ・追加： [追加] → 客先名と表示名を入力"),
      QStringLiteral("  ・編集： 客先を選んで [編集]"),
      QStringLiteral("  ・削除： 客先を選んで [削除]"),
      QStringLiteral("  ・「それ以外」： 特別変換なし"),
      QStringLiteral("    （図面の表記をそのまま使用）"),
  };
  return lines.join(QLatin1Char('\n'));
}

// The leading space separates this from whatever stands before it in the title, since the parts
// are joined without a separator.
QString customer_title_suffix(const QString& customer) {
  return QStringLiteral(" [%1]").arg(customer);
}

QString new_template_title() { return QStringLiteral("客先テンプレート新規登録"); }
QString edit_template_title(const QString& customer) {
  return QStringLiteral("客先テンプレート編集: ") + customer;
}
QString customer_name_label() { return QStringLiteral("客先名:"); }
QString display_names_label() { return QStringLiteral("列の表示名マッピング（カテゴリ→表示名）:"); }
QString category_label(const QString& category) { return category + QStringLiteral(":"); }
QString template_columns_note() {
  return QStringLiteral("※列順序・ON/OFFは現在の右下パネルの設定を使用");
}
QString cancel() { return QStringLiteral("キャンセル"); }
QString save() { return QStringLiteral("保存"); }
QString customer_name_missing() { return QStringLiteral("客先名を入力してください"); }

QString overwrite_customer_question(const QString& customer) {
  return QStringLiteral("「%1」は既に存在します。上書きしますか？").arg(customer);
}

QString batch_file_count(qsizetype count) { return QStringLiteral("DXFファイル: %1件").arg(count); }

// Two chained calls are enough here because both values are numbers: the first fills %1, the
// lowest marker left, and the second %2. 25 files with a limit of 20 read as 25 files, over the
// limit of 20.
QString batch_file_count_over(qsizetype count, int limit) {
  return QStringLiteral("DXFファイル: %1件（上限%2件を超えています）").arg(count).arg(limit);
}

QString batch_location(const QString& folder) { return QStringLiteral("場所: %1").arg(folder); }
QString batch_mode_group() { return QStringLiteral("モード選択"); }
QString batch_mode_confirm() { return QStringLiteral("確認一括モード（1ファイルずつ目視確認）"); }
QString batch_mode_auto() { return QStringLiteral("自動一括モード（チェックなしで全自動処理）"); }
QString run() { return QStringLiteral("実行"); }

QString idle_status() { return QStringLiteral("待機中"); }
QString batch_scanning_auto() { return QStringLiteral("一括処理（自動）: スキャン中..."); }
QString batch_scanning_confirm() { return QStringLiteral("一括処理（確認）: スキャン中..."); }

QString batch_scan_progress(const QString& file, int position, int total) {
  return QStringLiteral("読み込み中: %1 (%2/%3)")
      .arg(file, QString::number(position), QString::number(total));
}

QString batch_export_progress(const QString& file, int position, int total) {
  return QStringLiteral("CSV出力中: %1 (%2/%3)")
      .arg(file, QString::number(position), QString::number(total));
}

QString stop() { return QStringLiteral("中止"); }

// The text says that the run goes on with what has been read, so it fits only where the caller
// keeps those results. With 3 of 8 drawings read, 3 fills %1 and 8 fills %2.
QString batch_scan_cancelled(int scanned, int total) {
  return QStringLiteral("読み込みを中止しました。\n読み込み済みの%1件（%2件中）で続けます。")
      .arg(scanned)
      .arg(total);
}

QString batch_folder_title() { return QStringLiteral("CSV出力先フォルダを選択"); }

// The overload for when the number of files to write is known; it adds that number to the same
// title.
QString batch_folder_title(int exportable) {
  return QStringLiteral("CSV出力先フォルダを選択（%1件出力）").arg(exportable);
}

QString batch_result_title() { return QStringLiteral("一括処理結果"); }

QString batch_folder_failed_title() { return QStringLiteral("出力先エラー"); }

QString batch_existing_title() { return QStringLiteral("同名のファイル"); }

// Asks what to do about CSV names that already exist in the output folder, listing them one per
// line up to a limit so that the box stays readable. It expects at least one name: an empty list
// would still ask, about 0 files.
QString batch_existing_files(const QStringList& names) {
  // Has the type of names.size(), because std::min needs both arguments to be of one type.
  constexpr qsizetype SHOWN = 10;
  // The full number is named first, then the list is cut. first() must not be asked for more
  // entries than there are, hence the std::min: 12 names give 10 lines and a closing line for the
  // other 2, while 10 names give 10 lines and no closing line.
  QString text =
      QStringLiteral("出力先に同じ名前のCSVファイルが%1件あります:\n").arg(names.size()) +
      names.first(std::min(names.size(), SHOWN)).join(QLatin1Char('\n'));
  if (names.size() > SHOWN) text += QStringLiteral("\nほか%1件").arg(names.size() - SHOWN);
  return text + QStringLiteral("\n\nどうしますか？");
}

QStringList batch_existing_choices() {
  return {QStringLiteral("すべて置き換える"), QStringLiteral("両方残す（別名で出力）"),
          QStringLiteral("別のフォルダを選ぶ")};
}

// Says that nothing has been written yet, so it holds only before the first CSV of the run is
// written. The question explains what "no" does, so the dialog has to offer yes and no as its
// answers.
QString batch_folder_unwritable(const QString& folder, const QString& reason) {
  return QStringLiteral(
             "出力先フォルダにCSVを書き込めませんでした:\n%1\n%2\n\n"
             "まだ何も出力していません。確認した内容はそのまま残っています。\n"
             "別のフォルダを選びますか？（いいえ: 出力せずに終了します）")
      .arg(folder, reason);
}
QString batch_done_status(int success) {
  return QStringLiteral("一括処理完了: %1件出力").arg(success);
}

QString batch_renamed_line(const QString& file, const QString& csv_name) {
  return QStringLiteral("%1 → %2").arg(file, csv_name);
}

// An empty message leaves out the parentheses. The message is filled into a piece of its own that
// is appended afterwards, so a percent sign in the file name or state plays no part in it.
QString batch_not_written_line(const QString& file, const QString& state, const QString& message) {
  QString line = QStringLiteral("%1: %2").arg(file, state);
  if (!message.isEmpty()) line += QStringLiteral(" (%1)").arg(message);
  return line;
}

QString batch_no_rows_state() { return QStringLiteral("部品データなし"); }
QString batch_not_written_state() { return QStringLiteral("未出力"); }

namespace {

// Limits the report's list separately from the one in batch_existing_files, which has its own
// constant; changing one does not change the other.
constexpr qsizetype SHOWN_NOT_WRITTEN_LINES = 10;

// The counts of the drawings not written, then the first of them by name.
QString account_lines(const BatchSummary& summary) {
  // Both counts are printed even when they are 0. The text neither starts nor ends with a line
  // break, so its callers put the breaks around it.
  QString text =
      QStringLiteral("スキップ: %1件\nエラー: %2件").arg(summary.skipped).arg(summary.errors);
  if (summary.not_written.isEmpty()) return text;
  // Lists at most the limit and counts the rest: with 13 entries, 10 are shown and the last line
  // speaks of 3 more. The entries are shown in the order they come in.
  const qsizetype shown = std::min(summary.not_written.size(), SHOWN_NOT_WRITTEN_LINES);
  text += QStringLiteral("\n\n未出力ファイル:\n") +
          summary.not_written.first(shown).join(QLatin1Char('\n'));
  if (shown < summary.not_written.size())
    text += QStringLiteral("\nほか%1件").arg(summary.not_written.size() - shown);
  return text;
}

}  // namespace

// Builds the closing report from top to bottom. The lines before the counts end with a line break,
// while the sections after them begin with two, so a section that is left out leaves no gap.
QString batch_summary(const BatchSummary& summary) {
  QString text = QStringLiteral("一括処理完了\n\n合計: %1件\nCSV出力成功: %2件（個別）\n")
                     .arg(summary.total)
                     .arg(summary.written);
  // The merged CSV's name and its error are tested separately: each line appears only when its own
  // string is set, and with both empty the merged file is not mentioned.
  if (!summary.merged_name.isEmpty())
    text += QStringLiteral("統合CSV: %1\n").arg(summary.merged_name);
  if (!summary.merged_error.isEmpty())
    text += QStringLiteral("統合CSVを出力できませんでした: %1\n").arg(summary.merged_error);
  text += account_lines(summary);
  if (!summary.renamed.isEmpty())
    text += QStringLiteral("\n\n同名のファイルは別名で出力しました:\n") +
            summary.renamed.join(QLatin1Char('\n'));
  if (summary.stopped) text += QStringLiteral("\n\n出力を途中で中止しました");
  // The folder is filled into this last piece alone, not into the whole text, so percent signs in
  // the file names above are left as they are.
  return text + QStringLiteral("\n\n出力先: %1").arg(summary.folder);
}

// The arg call applies to the literal only, before the + joins the account, so markers in file
// names of the account are not touched.
QString batch_nothing_writable(const BatchSummary& summary) {
  return QStringLiteral("スキャン完了: %1件中、出力可能なファイルが0件です\n").arg(summary.total) +
         account_lines(summary);
}

QString batch_confirm_nothing(const BatchSummary& summary) {
  return QStringLiteral("確認完了\n\n出力可能なファイル: 0件\n") + account_lines(summary);
}

QString merged_title_record() { return QStringLiteral("# 統合BOMデータ"); }

// Each arg call fills the lowest marker left, so the order of the calls has to follow the
// numbering: total, written, skipped, errors. The line starts with "# " like merged_title_record
// and merged_not_written_record.
QString merged_totals(int total, int written, int skipped, int errors) {
  return QStringLiteral("# 合計: %1件, 出力: %2件, スキップ: %3件, エラー: %4件")
      .arg(total)
      .arg(written)
      .arg(skipped)
      .arg(errors);
}

QString merged_not_written_record() { return QStringLiteral("# 未出力ファイル:"); }

QString merged_output_heading() { return QStringLiteral("出力"); }
QString merged_written_mark() { return QStringLiteral("済"); }

// The captions name the shortcut keys, and the status texts below repeat some of them (Enter, 0, +
// and ←). A changed key has to be changed in the captions and in those hints.
QString batch_cancel_button() { return QStringLiteral("一括中止"); }
QString batch_ok_button() { return QStringLiteral("OK (Enter)"); }
QString batch_skip_button() { return QStringLiteral("スキップ (0/→)"); }
QString batch_back_button() { return QStringLiteral("← 前に戻る (-/←)"); }
QString batch_modify_button() { return QStringLiteral("修正→OK (+)"); }

QString batch_bar_text(const QString& file, int position, int total) {
  return QStringLiteral("一括確認中: %1 (%2/%3)")
      .arg(file, QString::number(position), QString::number(total));
}

// Extends the plain bar text, then fills the error into its own piece. Calling arg on the joined
// text instead could put the error into a file name that contains a marker.
QString batch_bar_error_text(const QString& file, int position, int total, const QString& error) {
  return batch_bar_text(file, position, total) + QStringLiteral(" [エラー: %1]").arg(error);
}

QString batch_error_status(int position, int total, const QString& error) {
  return QStringLiteral("[%1/%2] エラー: %3")
             .arg(QString::number(position), QString::number(total), error) +
         QStringLiteral(" — Enter=スキップ, ←=戻る");
}

// Adds the place in the batch after the file and layout: "a.dxf" without a layout, as 2 of 5,
// gives " - a.dxf [2/5]". The position is printed as passed, without adding 1.
QString batch_title_suffix(const QString& file, const QString& layout, int position, int total) {
  return file_title_suffix(file, layout) +
         QStringLiteral(" [%1/%2]").arg(QString::number(position), QString::number(total));
}

// What Enter does depends on the count: with no parts found it skips the drawing, otherwise it
// accepts it, and only then is 0 listed as the key for skipping. The hints have to match what the
// key handling does in each case.
QString batch_detected_status(int position, int total, int count) {
  if (count == 0)
    return QStringLiteral("[%1/%2] 部品データなし").arg(position).arg(total) +
           QStringLiteral(" — Enter=スキップ, +=修正→OK, ←=戻る");
  return QStringLiteral("[%1/%2] 検出OK (%3部品)").arg(position).arg(total).arg(count) +
         QStringLiteral(" — Enter=OK, 0=スキップ, +=修正→OK, ←=戻る");
}

// Offers the same keys as a table without rows, since there is nothing to accept with Enter here
// either.
QString batch_no_header_status(int position, int total) {
  return QStringLiteral("[%1/%2] ヘッダー未検出").arg(position).arg(total) +
         QStringLiteral(" — Enter=スキップ, +=修正→OK, ←=戻る");
}

QString batch_confirm_text(const QString& file, int count) {
  return QStringLiteral("%1: %2部品").arg(file, QString::number(count));
}

// The same line as batch_confirm_text with a note in front that the range was modified; a change
// to the form of one is not carried over to the other.
QString batch_modified_confirm_text(const QString& file, int count) {
  return QStringLiteral("範囲修正: %1: %2部品").arg(file, QString::number(count));
}

QString batch_confirm_question() { return QStringLiteral("この内容でOKですか？"); }
QString yes() { return QStringLiteral("はい"); }
QString no() { return QStringLiteral("いいえ"); }

// The second sentence announces the first of batch_cancel_choices, so the two texts have to be
// changed together.
QString batch_cancel_question() {
  return QStringLiteral(
      "一括処理を中止しますか？\n確認済みのファイルだけCSV出力することもできます。");
}

QStringList batch_cancel_choices() {
  return {QStringLiteral("確認済みだけ出力して終了"), QStringLiteral("出力せずに終了"),
          QStringLiteral("確認を続ける")};
}

QString batch_cancelled_status() { return QStringLiteral("一括処理を中止しました（出力なし）"); }

QString template_changed_title() { return QStringLiteral("テンプレート変更"); }

QString template_changed_restart() {
  return QStringLiteral(
      "客先テンプレートが変更されました。\n一括処理データをリセットして最初からやり直します。");
}

QString batch_no_text_data() { return QStringLiteral("テキストデータなし"); }

// Differs from no_bom_in_range in its advice: during the batch the user can select the range again
// or skip the drawing, and the key named here is the one on batch_skip_button.
QString batch_no_bom_in_range(const QString& error) {
  return QStringLiteral(
             "選択範囲内に部品表が見つかりませんでした\n(%1)\n\n範囲を再修正するか、スキップ(0)"
             "してください")
      .arg(error);
}

QString batch_no_rows_in_range() {
  return QStringLiteral(
      "部品データが見つかりませんでした\n\n範囲を再修正するか、スキップ(0)してください");
}

}  // namespace ostrel::ui_text
