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

  // The chosen files in the chooser's order; empty when cancelled. filters
  // holds one "name (*.ext)" entry per file type, in order.
  virtual QStringList choose_open_files(QWidget* parent, const QString& title,
                                        const QStringList& filters) = 0;
};

// Modal Qt dialogs.
class QtPrompts : public Prompts {
 public:
  void show_error(QWidget* parent, const QString& title, const QString& text) override;
  void show_warning(QWidget* parent, const QString& title, const QString& text) override;
  void show_info(QWidget* parent, const QString& title, const QString& text) override;
  QStringList choose_open_files(QWidget* parent, const QString& title,
                                const QStringList& filters) override;
};

}  // namespace ostrel
