// The program's messages: a modal box with an OK button only, after which
// work goes on. Tests use the recording kind, which never blocks.
#pragma once

#include "simulation/host.h"

#include <string>
#include <string_view>
#include <vector>

class QWidget;

class MessageBoxMessages final : public physik::Messages {
public:
  explicit MessageBoxMessages(QWidget *parent = nullptr) : parent_(parent) {}
  void setParent(QWidget *parent) { parent_ = parent; }
  void showMessage(std::string_view text) override;

private:
  QWidget *parent_;
};

class RecordingMessages final : public physik::Messages {
public:
  void showMessage(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};
