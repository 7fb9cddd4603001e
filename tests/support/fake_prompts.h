// Prompts for tests: records every call and answers from a script.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "app/prompts.h"

namespace ostrel::testing {

struct PromptCall {
  QString kind;  // "error", "warning", "info", "question", "choice", "open_files", "save_file",
                 // "folder" (text: the start folder), "batch_confirm"
  QString title;
  QString text;  // the message, or the file type filters joined by ";;"
  // open_files: the start folder; save_file: "<proposed path> .<default suffix>"; choice: the
  // choices joined by "|"
  QString detail = {};
};

class FakePrompts : public Prompts {
 public:
  void show_error(QWidget*, const QString& title, const QString& text) override {
    calls.push_back({QStringLiteral("error"), title, text});
  }
  void show_warning(QWidget*, const QString& title, const QString& text) override {
    calls.push_back({QStringLiteral("warning"), title, text});
  }
  void show_info(QWidget*, const QString& title, const QString& text) override {
    calls.push_back({QStringLiteral("info"), title, text});
  }
  bool ask_yes_no(QWidget*, const QString& title, const QString& text) override {
    calls.push_back({QStringLiteral("question"), title, text});
    if (yes_no_answers.empty()) return false;
    const bool answer = yes_no_answers.front();
    yes_no_answers.pop_front();
    return answer;
  }
  int ask_choice(QWidget*, const QString& title, const QString& text,
                 const QStringList& choices) override {
    calls.push_back({QStringLiteral("choice"), title, text, choices.join(QLatin1Char('|'))});
    if (choice_answers.empty()) return -1;
    const int answer = choice_answers.front();
    choice_answers.pop_front();
    return answer;
  }
  QStringList choose_open_files(QWidget*, const QString& title, const QStringList& filters,
                                const QString& start_folder) override {
    calls.push_back(
        {QStringLiteral("open_files"), title, filters.join(QStringLiteral(";;")), start_folder});
    if (while_choosing) while_choosing();
    if (open_files_answers.empty()) return {};
    QStringList answer = open_files_answers.front();
    open_files_answers.pop_front();
    return answer;
  }
  QString choose_save_file(QWidget*, const QString& title, const QString& default_suffix,
                           const QStringList& filters, const QString& proposed_path) override {
    calls.push_back({QStringLiteral("save_file"), title, filters.join(QStringLiteral(";;")),
                     proposed_path + QStringLiteral(" .") + default_suffix});
    if (save_file_answers.empty()) return {};
    QString answer = save_file_answers.front();
    save_file_answers.pop_front();
    return answer;
  }

  QString choose_folder(QWidget*, const QString& title, const QString& start_folder) override {
    calls.push_back({QStringLiteral("folder"), title, start_folder});
    if (folder_answers.empty()) return {};
    QString answer = folder_answers.front();
    folder_answers.pop_front();
    return answer;
  }
  bool confirm_batch_file(QWidget*, const QString& text) override {
    calls.push_back({QStringLiteral("batch_confirm"), QString(), text});
    if (while_confirming) while_confirming();
    if (batch_confirm_answers.empty()) return false;
    const bool answer = batch_confirm_answers.front();
    batch_confirm_answers.pop_front();
    return answer;
  }

  std::vector<PromptCall> calls;
  std::deque<QStringList> open_files_answers;  // none left: cancelled
  std::deque<QString> save_file_answers;       // none left: cancelled
  std::deque<bool> yes_no_answers;             // none left: No
  std::deque<int> choice_answers;              // none left: the box closed (-1)
  std::deque<QString> folder_answers;          // none left: cancelled
  std::deque<bool> batch_confirm_answers;      // none left: No
  // Runs while the batch question is up.
  std::function<void()> while_confirming;
  // Runs while the open chooser is up, as the user would act beside it.
  std::function<void()> while_choosing;
};

}  // namespace ostrel::testing
