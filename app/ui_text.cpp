#include "app/ui_text.h"

#include <QDir>

namespace ostrel::ui_text {

QString app_name() { return QStringLiteral("Ostrel"); }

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

QString open() { return QStringLiteral("開く"); }
QString detect() { return QStringLiteral("自動検出"); }
QString extract() { return QStringLiteral("抽出"); }
QString save_csv() { return QStringLiteral("CSV保存"); }
QString range_select() { return QStringLiteral("範囲選択"); }
QString reset_rect() { return QStringLiteral("矩形リセット"); }
QString clear_extract() { return QStringLiteral("抽出消去"); }
QString keyword_edit() { return QStringLiteral("辞書編集"); }
QString customer_template() { return QStringLiteral("客先テンプレート"); }
QString show_lines() { return QStringLiteral("線分表示"); }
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

QString about_text() {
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
      QStringLiteral("  ・日本語/英語ヘッダー対応（280+キーワード）"),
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

QString status_with_file(const QString& file_name, const QString& message) {
  return file_name + QStringLiteral(" | ") + message;
}

QString error_title() { return QStringLiteral("エラー"); }

QString unexpected_error(const QString& error) {
  return QStringLiteral("予期しないエラーが発生しました:\n%1").arg(error);
}

QString open_dialog_title() { return QStringLiteral("DXFファイルを開く（複数選択可）"); }

QStringList open_dialog_filters() {
  return {QStringLiteral("DXFファイル (*.dxf)"), QStringLiteral("全てのファイル (*.*)")};
}

QString dxf_read_failed(const QString& error) {
  return QStringLiteral("DXFファイルの読み込みに失敗しました:\n") + error;
}

QString texts_loaded(qsizetype count) {
  return QStringLiteral("%1個のTEXTを読み込みました").arg(count);
}

QString detection_failed_title() { return QStringLiteral("検出失敗"); }

QString header_detected(qsizetype count, const QString& names) {
  return QStringLiteral("部品表ヘッダーを検出 (%1列: %2)").arg(QString::number(count), names);
}

QString extraction_cleared() {
  return QStringLiteral("抽出結果を消去しました。範囲選択または自動検出からやり直してください");
}

QString no_dxf_found() { return QStringLiteral("DXFファイルが見つかりません"); }

QString batch_title() { return QStringLiteral("一括処理"); }

QString batch_not_ready(const QStringList& files) {
  QStringList lines = {
      QStringLiteral("一括処理は準備中です。選ばれた%1個のファイル:").arg(files.size())};
  for (const QString& file : files) lines.append(QDir::toNativeSeparators(file));
  return lines.join(QLatin1Char('\n'));
}

QString open_hint_title() { return QStringLiteral("ファイル選択のヒント"); }
QString open_hint_lead() { return QStringLiteral("ファイル選択は、1つでも複数でもできます。"); }

QStringList open_hint_points() {
  return {QStringLiteral("  ・Ctrl+クリック で追加選択"),
          QStringLiteral("  ・Shift+クリック で範囲選択"),
          QStringLiteral("  ・複数選択すると一括処理に入ります")};
}

QString open_hint_do_not_show() { return QStringLiteral("今後この説明を表示しない"); }
QString result_title() { return QStringLiteral("結果"); }

QString no_bom_in_range(const QString& error) {
  return QStringLiteral("選択範囲内に部品表が見つかりませんでした\n(%1)").arg(error);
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

QString proposed_csv_name(const QString& drawing_stem) {
  return drawing_stem + QStringLiteral("_bom.csv");
}

QString done_title() { return QStringLiteral("完了"); }
QString csv_saved(const QString& path) { return QStringLiteral("CSV保存が完了しました\n") + path; }
QString csv_saved_status(const QString& file_name) {
  return QStringLiteral("CSV保存完了: ") + file_name;
}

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

QString image_save_failed(const QString& path) {
  return QStringLiteral("画像を保存できませんでした:\n%1").arg(QDir::toNativeSeparators(path));
}

}  // namespace ostrel::ui_text
