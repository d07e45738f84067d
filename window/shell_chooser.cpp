#include "window/shell_chooser.h"

#include "simulation/shell_generator.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// A chiral size has a mirror image of its own: h and k both non-zero and
// different.
bool chiral(physik::ShellSize size) {
  return size.h != 0 && size.k != 0 && size.h != size.k;
}

} // namespace

QString shellSizeLine(physik::ShellSize size) {
  // T to two places, so that the lines' columns align in a fixed font.
  QString line = QStringLiteral("T = %1   (%2, %3)   %4 particles")
                     .arg(physik::triangulationNumber(size), 2)
                     .arg(size.h)
                     .arg(size.k)
                     .arg(physik::shellParticleCount(size));
  if (chiral(size))
    line += QStringLiteral("   chiral");
  return line;
}

ShellChooser::ShellChooser(physik::ShellSize current, QWidget *parent)
    : QDialog(parent), list_(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("New run"));
  list_->setObjectName(QStringLiteral("shellSizes"));
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The start-up assembly has no size of its own; its springs are those of
  // the shell (1, 1), which is then the one chosen at first.
  const physik::ShellSize first = physik::shellSizeProblem(current).empty()
                                      ? current
                                      : physik::ShellSize{1, 1};
  int row = 0;
  for (const physik::ShellSize size : physik::shellSizesThatFit()) {
    auto *item = new QListWidgetItem(shellSizeLine(size), list_);
    item->setData(Qt::UserRole, QPoint(size.h, size.k));
    if (size == first)
      row = list_->count() - 1;
  }
  list_->setCurrentRow(row);

  auto *buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      QStringLiteral("A new run from a shell of the icosahedral family "
                     "(Ctrl+Z gives the run back):"),
      this));
  layout->addWidget(list_);
  layout->addWidget(buttons);
  // Every size on show at once, without scrolling.
  list_->setMinimumSize(list_->sizeHintForColumn(0) + 40,
                        list_->sizeHintForRow(0) * list_->count() +
                            2 * list_->frameWidth() + 4);
}

std::optional<physik::ShellSize> ShellChooser::chosenSize() const {
  const QListWidgetItem *item = list_->currentItem();
  if (item == nullptr)
    return std::nullopt;
  const QPoint hk = item->data(Qt::UserRole).toPoint();
  return physik::ShellSize{hk.x(), hk.y()};
}

std::optional<physik::ShellSize> askForShellSize(QWidget *parent,
                                                 physik::ShellSize current) {
  ShellChooser chooser(current, parent);
  if (chooser.exec() != QDialog::Accepted)
    return std::nullopt;
  return chooser.chosenSize();
}
