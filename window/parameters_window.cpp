#include "window/parameters_window.h"

#include "run/run.h"
#include "simulation/parameters.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace {

// Enough for every default to show exactly (the smallest, the attraction's
// curvature, needs five); the boxes show no trailing zeros.
constexpr int decimals = 6;
// The information panel names at most this many parameters.
constexpr int namedInInfo = 3;

QString text(std::string_view s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A box that shows its value in the shortest form and lets a number outside
// its range be typed: left with one, it hands the number to `refused`
// before it goes back to its value, so that the window can say why.
class ParameterBox final : public QDoubleSpinBox {
public:
  std::function<void(double)> refused;

  QString textFromValue(double value) const override {
    QString shown =
        locale().toString(value, 'f', QLocale::FloatingPointShortest);
    shown.remove(locale().groupSeparator());
    return shown;
  }

  QValidator::State validate(QString &input, int &pos) const override {
    const QValidator::State state = QDoubleSpinBox::validate(input, pos);
    // A sign alone may start a number outside the range.
    if (state == QValidator::Invalid &&
        (outside(input) || input == locale().negativeSign()))
      return QValidator::Intermediate;
    return state;
  }

  void fixup(QString &input) const override {
    if (outside(input) && refused)
      refused(locale().toDouble(input));
    QDoubleSpinBox::fixup(input);
  }

private:
  // A number, but outside the range.
  bool outside(const QString &input) const {
    bool number = false;
    const double value = locale().toDouble(input, &number);
    return number && (value < minimum() || value > maximum());
  }
};

QString toolTipOf(const physik::Parameter &p) {
  return QStringLiteral("%1\n%2 in %3; default %4")
      .arg(text(p.description), text(p.name),
           QString::fromStdString(physik::rangeText(p)),
           QString::fromStdString(p.text(physik::standardLaws)));
}

// A dimensionless parameter shows no unit.
QString unitOf(const physik::Parameter &p) {
  return p.unit == "1" ? QString() : text(p.unit);
}

} // namespace

ParametersWindow::ParametersWindow(QWidget *owner, run::Run &run)
    : QWidget(owner, Qt::Window), run_(run), status_(new QLabel),
      defaults_(new QPushButton(QStringLiteral("Defaults"))) {
  setObjectName(QStringLiteral("parametersWindow"));
  setWindowTitle(QStringLiteral("Parameters"));

  auto *groups = new QGridLayout;
  QGridLayout *rows = nullptr;
  std::string_view group;
  int groupCount = 0;
  const auto table = physik::parameters();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const physik::Parameter &p = table[i];
    if (rows == nullptr || p.group != group) {
      group = p.group;
      auto *box = new QGroupBox(text(group));
      box->setObjectName(text(group));
      rows = new QGridLayout(box);
      // Two columns of groups keep the window low.
      groups->addWidget(box, groupCount / 2, groupCount % 2, Qt::AlignTop);
      ++groupCount;
    }
    auto *box = new ParameterBox;
    box->setObjectName(text(p.name));
    box->setDecimals(decimals);
    box->setRange(p.minimum, p.maximum);
    box->setStepType(QAbstractSpinBox::AdaptiveDecimalStepType);
    // Committed when finished or stepped, not per keystroke.
    box->setKeyboardTracking(false);
    box->setAccelerated(true);
    const QString tip = toolTipOf(p);
    box->setToolTip(tip);
    box->refused = [this, i](double value) { refuse(i, value); };
    connect(box, &QDoubleSpinBox::valueChanged, this,
            [this, i](double value) { commit(i, value); });
    auto *label = new QLabel(text(p.label));
    label->setBuddy(box);
    label->setToolTip(tip);
    const int row = rows->rowCount();
    rows->addWidget(label, row, 0);
    rows->addWidget(box, row, 1);
    rows->addWidget(new QLabel(unitOf(p)), row, 2);
    boxes_.push_back(box);
  }

  // The boxes line up in both columns of groups.
  int widest = 0;
  for (const QDoubleSpinBox *box : boxes_)
    widest = std::max(widest, box->sizeHint().width());
  for (QDoubleSpinBox *box : boxes_)
    box->setMinimumWidth(widest);

  status_->setObjectName(QStringLiteral("parametersStatus"));
  status_->setWordWrap(true);
  // Room for a reason of two lines, so that the window keeps its layout.
  status_->setMinimumHeight(2 * status_->fontMetrics().lineSpacing());
  defaults_->setObjectName(QStringLiteral("parametersDefaults"));
  defaults_->setToolTip(
      QStringLiteral("Every parameter back to its default, as one action"));
  connect(defaults_, &QPushButton::clicked, this,
          [this] { apply(physik::standardLaws); });
  auto *bottom = new QHBoxLayout;
  bottom->addWidget(status_, 1);
  bottom->addWidget(defaults_);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addStretch();
  layout->addLayout(bottom);
  showLaws(run_.state().laws);
}

QDoubleSpinBox *ParametersWindow::box(std::string_view name) const {
  const auto table = physik::parameters();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].name == name)
      return boxes_[i];
  return nullptr;
}

void ParametersWindow::follow() {
  if (isVisible() && !(run_.state().laws == shown_))
    showLaws(run_.state().laws);
}

void ParametersWindow::showEvent(QShowEvent *event) {
  showLaws(run_.state().laws);
  QWidget::showEvent(event);
}

void ParametersWindow::showLaws(const physik::ForceLaws &laws) {
  const auto table = physik::parameters();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const QSignalBlocker quiet(boxes_[i]);
    boxes_[i]->setValue(table[i].get(laws));
  }
  shown_ = laws;
}

void ParametersWindow::commit(std::size_t parameter, double value) {
  physik::ForceLaws laws = run_.state().laws;
  physik::parameters()[parameter].set(laws, value);
  apply(laws);
}

void ParametersWindow::refuse(std::size_t parameter, double value) {
  physik::ForceLaws laws = run_.state().laws;
  const auto invalid =
      physik::setParameter(laws, physik::parameters()[parameter].name, value);
  if (invalid)
    status_->setText(QString::fromStdString(invalid->message));
}

void ParametersWindow::apply(const physik::ForceLaws &laws) {
  // A value that rounds to the field's value already is no change.
  if (!(laws == run_.state().laws)) {
    const std::string why = run_.setLaws(laws);
    status_->setText(QString::fromStdString(why));
    if (why.empty())
      emit lawsChanged();
  }
  // Refused, the box shows the run's value again.
  showLaws(run_.state().laws);
}

QStringList parameterInfoLines(const physik::ForceLaws &laws) {
  if (!physik::differsFromDefaults(laws))
    return {};
  QStringList names;
  for (const physik::Parameter &p : physik::parameters())
    if (p.get(laws) != physik::defaultValue(p))
      names << text(p.name);
  const qsizetype count = names.size();
  QString named = QStringList(names.mid(0, namedInInfo)).join(", ");
  if (count > namedInInfo)
    named += QStringLiteral(", \u2026");
  return {
      count == 1
          ? QStringLiteral("1 parameter differs from defaults: %1").arg(named)
          : QStringLiteral("%1 parameters differ from defaults: %2")
                .arg(count)
                .arg(named)};
}
