// The program's messages: a modal box with an OK button only, after which
// work goes on. Tests record the messages instead (tests/support).
#pragma once

#include "simulation/host.h"

#include <string_view>

class QWidget;

class MessageBoxMessages final : public physik::Messages {
public:
  explicit MessageBoxMessages(QWidget *parent = nullptr) : parent_(parent) {}
  void setParent(QWidget *parent) { parent_ = parent; }
  void showMessage(std::string_view text) override;

private:
  QWidget *parent_;
};
