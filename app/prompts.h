// Every message box and file chooser of the application goes through this
// interface, so that workflows can run with scripted answers in tests.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace ostrel {

class Prompts {
 public:
  virtual ~Prompts() = default;

  virtual void show_error(QWidget* parent, const QString& title, const QString& text) = 0;
  virtual void show_warning(QWidget* parent, const QString& title, const QString& text) = 0;
  virtual void show_info(QWidget* parent, const QString& title, const QString& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) = 0;

  // A question answered with one of `choices` (button texts, the first the
  // default); the index of the chosen one, -1 when the box was closed.
  virtual int ask_choice(QWidget* parent, const QString& title, const QString& text,
                         const QStringList& choices) = 0;

  // The chosen files in the chooser's order; empty when cancelled. filters
  // holds one "name (*.ext)" entry per file type, in order; the chooser
  // starts in start_folder (its own default when empty).
  virtual QStringList choose_open_files(QWidget* parent, const QString& title,
                                        const QStringList& filters,
                                        const QString& start_folder) = 0;

  // The chosen path; empty when cancelled. The chooser starts in the folder
  // of proposed_path with its name filled in, and appends default_suffix
  // (without its dot) to a name typed without one.
  virtual QString choose_save_file(QWidget* parent, const QString& title,
                                   const QString& default_suffix, const QStringList& filters,
                                   const QString& proposed_path) = 0;

  // The chosen folder; empty when cancelled.
  virtual QString choose_folder(QWidget* parent, const QString& title,
                                const QString& start_folder) = 0;

  // The question of a confirming batch after OK, text above "この内容でOKですか？";
  // true for Yes.
  virtual bool confirm_batch_file(QWidget* main_window, const QString& text) = 0;
};

// Modal Qt dialogs.
class QtPrompts : public Prompts {
 public:
  void show_error(QWidget* parent, const QString& title, const QString& text) override;
  void show_warning(QWidget* parent, const QString& title, const QString& text) override;
  void show_info(QWidget* parent, const QString& title, const QString& text) override;
  bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;
  int ask_choice(QWidget* parent, const QString& title, const QString& text,
                 const QStringList& choices) override;
  // Only the parent window is blocked, so a hint window beside the chooser
  // still takes clicks.
  QStringList choose_open_files(QWidget* parent, const QString& title, const QStringList& filters,
                                const QString& start_folder) override;
  QString choose_save_file(QWidget* parent, const QString& title, const QString& default_suffix,
                           const QStringList& filters, const QString& proposed_path) override;
  QString choose_folder(QWidget* parent, const QString& title,
                        const QString& start_folder) override;
  bool confirm_batch_file(QWidget* main_window, const QString& text) override;
};

}  // namespace ostrel
