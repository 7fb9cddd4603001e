// Prompts for tests: records every call and answers from a script.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "app/prompts.h"

namespace ostrel::testing {

struct PromptCall {
  QString kind;  // "error", "warning", "info", "open_files"
  QString title;
  QString text;  // the message, or the file type filters joined by ";;"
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
  QStringList choose_open_files(QWidget*, const QString& title,
                                const QStringList& filters) override {
    calls.push_back({QStringLiteral("open_files"), title, filters.join(QStringLiteral(";;"))});
    if (open_files_answers.empty()) return {};
    QStringList answer = open_files_answers.front();
    open_files_answers.pop_front();
    return answer;
  }

  std::vector<PromptCall> calls;
  std::deque<QStringList> open_files_answers;
};

}  // namespace ostrel::testing
