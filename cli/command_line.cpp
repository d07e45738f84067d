/*
 * Turns the argument list into one CommandLine value. The Qt parser only splits the arguments into
 * options and texts; the functions here convert each text strictly and throw BadUsage with the
 * sentence to show when it does not fit. parseCommandLine catches that, so its caller learns of a
 * bad value from the action and the text, not from an exception. Help, version and the parameter
 * list are answered before any other option's value is converted. Otherwise the start options are
 * read first, then the headless ones, and the finished start is copied into the headless part
 * last.
 */
#include "cli/command_line.h"

#include "files/message_text.h"
#include "files/parameters_json.h"
#include "files/state_file.h"
#include "simulation/parameters.h"
#include "simulation/shell_generator.h"

#include <QCommandLineParser>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace cli {

namespace {

// Thrown by the readers below and caught in parseCommandLine, which appends " (see --help)", so
// `what` ends without a full stop or a hint of its own.
struct BadUsage {
  std::string what;
};

// The arguments reach the parser as Latin-1, one character per byte, so
// that a name's bytes come back unchanged whatever they are.
std::string bytesOf(const QString &argument) {
  // Undoes the fromLatin1 of argumentList: byte 0xC3 became the character U+00C3 and becomes 0xC3
  // again. A character above U+00FF would not survive, so the list must have been made that way.
  return argument.toLatin1().toStdString();
}

// Digits only: no sign, no spaces, no hex, nothing after them.
std::int64_t wholeNumber(const QCommandLineParser &parser, const char *name,
                         std::int64_t lowest, std::int64_t highest) {
  const std::string text =
      parser.value(QString::fromLatin1(name)).toStdString();
  std::int64_t value = 0;
  // from_chars skips no spaces and takes no plus sign, and it reports overflow through `ec`
  // instead of wrapping around.
  const auto result =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars does accept a minus sign for a signed type. The range test alone would let "-0"
  // through where `lowest` is 0, so the sign is refused here.
  const bool digitsOnly = !text.empty() && text.front() != '-';
  // The end pointer catches trailing text: for "12x" the number 12 is read without error, but
  // `ptr` stops at the x.
  if (!digitsOnly || result.ec != std::errc() ||
      result.ptr != text.data() + text.size() || value < lowest ||
      value > highest)
    throw BadUsage{"--" + std::string(name) + " takes a whole number from " +
                   std::to_string(lowest) + " to " + std::to_string(highest) +
                   ", not " + files::quote(text)};
  return value;
}

// H,K: two runs of digits and a comma, then a size that fits.
physik::ShellSize shellValue(const QCommandLineParser &parser) {
  const std::string text = parser.value(QStringLiteral("shell")).toStdString();
  // Reads one number and leaves `from` just behind it. `digits` has to be taken before `from`
  // moves, since afterwards *from would be the character that follows the number.
  const auto number = [&](const char *&from, const char *end, int &value) {
    const auto result = std::from_chars(from, end, value);
    const bool digits = from != end && *from != '-';
    from = result.ptr;
    return digits && result.ec == std::errc();
  };
  physik::ShellSize size;
  const char *at = text.data();
  const char *end = text.data() + text.size();
  // The && chain runs left to right, each part starting where the last one stopped. For "5,1" it
  // reads 5, steps over the comma, reads 1 and is at the end; "5" fails at the first end test,
  // before *at is read, and "5,1,2" fails at the last one.
  const bool read = number(at, end, size.h) && at != end && *at++ == ',' &&
                    number(at, end, size.k) && at == end;
  if (!read)
    throw BadUsage{"--shell takes a size H,K of two whole numbers (as 5,1), "
                   "not '" +
                   text + "'"};
  // Only the form has been checked so far. Whether such a shell can be built is for
  // shellSizeProblem to say, and its non-empty answer becomes the message as it stands.
  if (const std::string problem = physik::shellSizeProblem(size);
      !problem.empty())
    throw BadUsage{problem};
  return size;
}

// A whole number of digits only, from `from` on; moves `from` past it.
bool readWhole(const char *&from, const char *end, std::int64_t &value) {
  // The end is tested first so that an empty rest is never dereferenced. Asking for a digit also
  // rules out the minus sign from_chars would take.
  const bool digits = from != end && *from >= '0' && *from <= '9';
  const auto result = std::from_chars(from, end, value);
  from = result.ptr;
  return digits && result.ec == std::errc();
}

// A finite decimal number, from `from` on; moves `from` past it.
bool readReal(const char *&from, const char *end, float &value) {
  const auto result = std::from_chars(from, end, value);
  // from_chars also reads "inf" and "nan" as numbers, so success alone is not enough. A leading
  // minus is welcome here, since coordinates may be negative.
  const bool read = result.ec == std::errc() && std::isfinite(value);
  from = result.ptr;
  return read;
}

// I,J,...: particle numbers; every --pin adds its own.
std::vector<std::int32_t> pinValues(const QCommandLineParser &parser) {
  std::vector<std::int32_t> pins;
  // Without any --pin the parser returns an empty list, so the result is empty and the caller need
  // not ask isSet first.
  for (const QString &value : parser.values(QStringLiteral("pin"))) {
    const std::string text = bytesOf(value);
    const char *at = text.data();
    const char *end = text.data() + text.size();
    // Numbers, each after a comma but the first.
    bool read = true;
    // For "3,17,40" the first two passes find a comma and step over it, and the third finds the
    // end and stops. After "3," one more pass is still due; it finds no digit, so a trailing comma
    // is refused.
    for (bool more = true; more && read;) {
      std::int64_t number = 0;
      read = readWhole(at, end, number) && number >= 1 &&
             number <= physik::maxParticles;
      // The number is stored before `read` is looked at. A bad one goes no further, because the
      // throw after the loop discards the whole vector. A number given twice is stored twice.
      pins.push_back(static_cast<std::int32_t>(number));
      more = at != end && *at == ',';
      at += more ? 1 : 0;
    }
    // The end test catches a wrong separator: in "3;4" the 3 reads well and the loop ends, but
    // `at` still points to the semicolon.
    if (!read || at != end)
      throw BadUsage{"--pin takes particle numbers I,J,... (as 3,17,40), "
                     "each from 1 to " +
                     std::to_string(physik::maxParticles) + ", not " +
                     files::quote(text)};
  }
  return pins;
}

// I:X,Y,Z:FROM:TO: particle I pulled by an anchor that moves from it to
// the point (X, Y, Z) from step FROM to step TO of the run (see
// run/pull_script.h); every --pull adds one.
std::vector<run::ScriptedPull> pullValues(const QCommandLineParser &parser) {
  std::vector<run::ScriptedPull> pulls;
  for (const QString &value : parser.values(QStringLiteral("pull"))) {
    const std::string text = bytesOf(value);
    const char *at = text.data();
    const char *end = text.data() + text.size();
    // Steps over one character even if it is the wrong one. That does not matter, as the chain
    // below stops at the first false and the text is then refused as a whole.
    const auto next = [&](char separator) {
      return at != end && *at++ == separator;
    };
    run::ScriptedPull pull;
    std::int64_t particle = 0;
    // For "7:0,0,150:1:400" this gives particle 7, the target (0, 0, 150), `from` 1 and `to` 400.
    // Only the form and the particle's range are tested here; readOptions hands the collected
    // pulls, with the run's step count, to pullScriptProblem.
    const bool read = readWhole(at, end, particle) && particle >= 1 &&
                      particle <= physik::maxParticles && next(':') &&
                      readReal(at, end, pull.target.x) && next(',') &&
                      readReal(at, end, pull.target.y) && next(',') &&
                      readReal(at, end, pull.target.z) && next(':') &&
                      readWhole(at, end, pull.from) && next(':') &&
                      readWhole(at, end, pull.to) && at == end;
    if (!read)
      throw BadUsage{"--pull takes I:X,Y,Z:FROM:TO (as 7:0,0,150:1:400: "
                     "particle 7 pulled toward the point 0,0,150 from step "
                     "1 to step 400), I from 1 to " +
                     std::to_string(physik::maxParticles) + ", not " +
                     files::quote(text)};
    // The number is read as 64 bits and narrowed only now, when it is known to lie between 1 and
    // maxParticles.
    pull.particle = static_cast<std::int32_t>(particle);
    pulls.push_back(pull);
  }
  return pulls;
}

std::string fileValue(const QCommandLineParser &parser, const char *name) {
  const QString value = parser.value(QString::fromLatin1(name));
  // The parser accepts "--save=" as an option with an empty value, so the empty name has to be
  // refused here.
  if (value.isEmpty())
    throw BadUsage{"--" + std::string(name) + " takes a file name"};
  return bytesOf(value);
}

// NAME=VALUE, a parameter's name and a number in its own range; whether
// the whole set fits together is checked at the start, over the start's
// own parameters.
physik::ParameterValue setValue(const std::string &text) {
  // The first equals sign splits the text, so "a=b=c" has the name "a" and the number "b=c", which
  // then fails as a number.
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos)
    throw BadUsage{"--set takes NAME=VALUE (as attraction.depth=0.3), not " +
                   files::quote(text)};
  const std::string name = text.substr(0, equals);
  const std::string number = text.substr(equals + 1);
  const physik::Parameter *p = physik::findParameter(name);
  // The name is checked before the number, so a text wrong in both is reported for its unknown
  // name.
  if (p == nullptr)
    throw BadUsage{"--set: no parameter is called " + files::quote(name) +
                   " (--list-parameters names them)"};
  double value = 0;
  const auto result =
      std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || result.ec != std::errc() ||
      result.ptr != number.data() + number.size())
    throw BadUsage{"--set " + name + " takes a number, not " +
                   files::quote(number)};
  if (const auto invalid = physik::outOfOwnRange(*p, value))
    throw BadUsage{"--set " + invalid->message};
  return {p, value};
}

// Fills the list for the window and the headless run alike. The file's values come first, then
// those of --set in the order given. Nothing is merged: a parameter named twice stands in the list
// twice, the later one behind, so the order must be kept.
void readParameters(const QCommandLineParser &parser, CommandLine &line) {
  std::vector<physik::ParameterValue> &values = line.start.parameters;
  if (parser.isSet(QStringLiteral("parameters"))) {
    const std::string error =
        files::readParametersFile(fileValue(parser, "parameters"), values);
    if (!error.empty())
      throw BadUsage{"--parameters: " + error};
  }
  for (const QString &text : parser.values(QStringLiteral("set")))
    values.push_back(setValue(bytesOf(text)));
}

// "WxH", each a whole number of pixels.
void readSize(const std::string &text, CommandLine &line) {
  // Built before anything is read because two places below throw the same sentence.
  const BadUsage bad{"--size takes WIDTHxHEIGHT, each from " +
                     std::to_string(smallestPicture) + " to " +
                     std::to_string(largestPicture) + " pixels, not '" + text +
                     "'"};
  // Splits at the first x. "640x480x2" leaves "480x2" as the height, where from_chars stops at the
  // second x and the size is refused.
  const std::size_t x = text.find('x');
  if (x == std::string::npos)
    throw bad;
  std::int32_t size[2] = {0, 0};
  const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
  for (int k = 0; k < 2; ++k) {
    const std::string &part = parts[k];
    const auto result =
        std::from_chars(part.data(), part.data() + part.size(), size[k]);
    if (part.empty() || part.front() == '-' || part.front() == '+' ||
        result.ec != std::errc() || result.ptr != part.data() + part.size() ||
        size[k] < smallestPicture || size[k] > largestPicture)
      throw bad;
  }
  // Written only after both halves have passed, so a bad size leaves the line's default width and
  // height in place.
  line.pictureWidth = size[0];
  line.pictureHeight = size[1];
}

// Goes from what every start can have to what only a headless run can. Any throw on the way leaves
// `line` partly filled, which parseCommandLine marks as bad usage.
void readOptions(const QCommandLineParser &parser, CommandLine &line) {
  const auto isSet = [&](const char *name) {
    return parser.isSet(QString::fromLatin1(name));
  };
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1)
    throw BadUsage{"one state file at most, not " +
                   std::to_string(files.size())};
  if (files.size() == 1) {
    // An empty stateFile means "none given" to the --shell test below, so an empty argument must
    // not be stored as a name.
    if (files.front().isEmpty())
      throw BadUsage{"the state file's name is empty"};
    line.start.stateFile = bytesOf(files.front());
  }
  if (isSet("shell")) {
    if (!line.start.stateFile.empty())
      throw BadUsage{"--shell and a state file cannot be given together"};
    line.start.shell = shellValue(parser);
  }
  // The limits make the cast exact: 4294967295 is the largest value 32 unsigned bits hold.
  if (isSet("seed"))
    line.start.seed = static_cast<std::uint32_t>(wholeNumber(
        parser, "seed", 0, std::numeric_limits<std::uint32_t>::max()));
  // The cast to the enumeration checks nothing itself; the range 0 to 2 does.
  if (isSet("mode"))
    line.start.mode =
        static_cast<physik::AttractionMode>(wholeNumber(parser, "mode", 0, 2));
  readParameters(parser, line);

  const bool headless = isSet("headless");
  // Options missing from this list (shell, seed, mode, parameters, set) also serve the window. A
  // new headless option must be added here as well, or without --headless it would be ignored in
  // silence.
  for (const char *name :
       {"steps", "kick-every", "save", "trajectory", "every", "screenshot",
        "energies", "palette", "quiet", "movie", "movie-every", "fps", "size",
        "pin", "pull", "pull-log"})
    if (!headless && isSet(name))
      throw BadUsage{"--" + std::string(name) + " needs --headless"};
  if (!headless) {
    line.action = Action::window;
    return;
  }
  line.action = Action::headless;
  if (!isSet("steps"))
    throw BadUsage{"--headless needs --steps N"};
  // The reference has the name of the namespace `run`. A name before :: is looked up among
  // namespaces, types and templates only, so run::pullScriptProblem below still finds the
  // namespace.
  run::HeadlessOptions &run = line.headless;
  // Counts of steps stay where the step count can go.
  const std::int64_t most = files::largestStepCount;
  run.plan.steps = wholeNumber(parser, "steps", 0, most);
  if (isSet("kick-every"))
    run.plan.kickEvery = wholeNumber(parser, "kick-every", 1, most);
  if (isSet("save"))
    run.saveFile = fileValue(parser, "save");
  if (isSet("every") && !isSet("trajectory"))
    throw BadUsage{"--every needs --trajectory FILE"};
  if (isSet("trajectory")) {
    run.trajectoryFile = fileValue(parser, "trajectory");
    if (isSet("every"))
      run.trajectoryEvery = wholeNumber(parser, "every", 1, most);
  }
  if (isSet("screenshot"))
    run.screenshotFile = fileValue(parser, "screenshot");
  if (isSet("energies"))
    run.energiesFile = fileValue(parser, "energies");
  run.pins = pinValues(parser);
  run.pulls = pullValues(parser);
  // Needs plan.steps, so --steps has to be read before this point.
  if (const std::string problem =
          run::pullScriptProblem(run.pulls, run.plan.steps);
      !problem.empty())
    throw BadUsage{problem};
  if (isSet("pull-log"))
    run.pullLogFile = fileValue(parser, "pull-log");
  run.quiet = isSet("quiet");
  // Without this test both options would be dropped unnoticed, since they are read only inside the
  // --movie branch.
  for (const char *name : {"movie-every", "fps"})
    if (isSet(name) && !isSet("movie"))
      throw BadUsage{"--" + std::string(name) + " needs --movie FILE"};
  if (isSet("movie")) {
    run.movieFile = fileValue(parser, "movie");
    if (isSet("movie-every"))
      run.movieEvery = wholeNumber(parser, "movie-every", 1,
                                   std::numeric_limits<std::int64_t>::max());
    if (isSet("fps"))
      run.movieFramesPerSecond =
          static_cast<std::int32_t>(wholeNumber(parser, "fps", 1, 240));
  }
  if (isSet("size"))
    readSize(parser.value(QStringLiteral("size")).toStdString(), line);
  if (isSet("palette")) {
    const std::string name =
        parser.value(QStringLiteral("palette")).toStdString();
    const std::optional<ogl::ColourScheme> scheme = ogl::schemeNamed(name);
    if (!scheme)
      throw BadUsage{"--palette takes default, viridis or cividis, not '" +
                     name + "'"};
    line.colourScheme = *scheme;
  }
}

// Declares the options; the names must match the strings readOptions asks for, as the parser knows
// an option only by its declared name.
void addOptions(QCommandLineParser &parser) {
  parser.setApplicationDescription(QStringLiteral(
      "A closed shell of spring-connected particles, simulated in real time."));
  parser.addPositionalArgument(QStringLiteral("file"),
                               QStringLiteral("A state file to open."),
                               QStringLiteral("[file]"));
  // The value name is what makes the parser demand a value after the option. Options without one,
  // such as --headless and --quiet, are plain switches and are added directly.
  const auto value = [&](const char *name, const char *valueName,
                         const char *description) {
    parser.addOption(QCommandLineOption(QString::fromLatin1(name),
                                        QString::fromUtf8(description),
                                        QString::fromLatin1(valueName)));
  };
  value("shell", "H,K",
        "Start from the icosahedral shell of size (h, k), with 30T + 2 "
        "particles for T = h*h + h*k + k*k (at most 1000: T up to 31), in "
        "place of the start-up assembly.");
  value("seed", "S", "Seed the random source with S (0 to 4294967295).");
  value("mode", "M", "Start in attraction mode M (0, 1 or 2).");
  value("parameters", "FILE",
        "Set the physical parameters a JSON file gives, as {\"NAME\": VALUE, "
        "...}, over the start's own (a state file's, else the defaults).");
  value("set", "NAME=VALUE",
        "Set the physical parameter NAME to VALUE, after --parameters; may be "
        "given more than once.");
  parser.addOption(QCommandLineOption(
      QStringLiteral("list-parameters"),
      QStringLiteral("List every physical parameter with its unit, default "
                     "and range, and exit.")));
  parser.addOption(QCommandLineOption(
      QStringLiteral("headless"),
      QStringLiteral("Run without a window: needs --steps; writes what is "
                     "asked and exits.")));
  value("steps", "N", "Headless: run N running steps.");
  value("kick-every", "K", "Headless: a kick before every K-th step.");
  value("save", "FILE", "Headless: save the state at the end to FILE.");
  value("trajectory", "FILE",
        "Headless: write an extended-XYZ trajectory to FILE.");
  value("every", "K",
        "Headless: a trajectory frame at the start and every K-th step "
        "(default 1).");
  value("screenshot", "FILE",
        "Headless: write the 3-D view at the end to FILE as PNG.");
  value("energies", "FILE",
        "Headless: write the energies at the start and after every step to "
        "FILE as CSV.");
  parser.addOption(QCommandLineOption(
      QStringLiteral("quiet"),
      QStringLiteral("Headless: no progress line on a terminal.")));
  value("movie", "FILE",
        "Headless: write a movie of the 3-D view to FILE (H.264 in MP4, by "
        "the ffmpeg command).");
  value("movie-every", "K",
        "Headless: a movie frame at the start and every K-th step (default "
        "1).");
  value("fps", "N", "Headless: the movie's frames per second (default 30).");
  value("size", "WxH",
        "Headless: the screenshot's and the movie's size in pixels (default "
        "1033x655, the window's view at its start-up size).");
  value("palette", "NAME",
        "Headless: colour the 3-D view with default, viridis or cividis.");
  value("pin", "I,J,...",
        "Headless: pin particles I, J, ... in place before the first step "
        "(they keep their positions; the forces on them are still formed).");
  value("pull", "I:X,Y,Z:FROM:TO",
        "Headless: pull particle I by a spring (of stiffness pull.stiffness) "
        "whose end moves at a steady pace from the particle to the point "
        "(X, Y, Z), from step FROM to step TO of the run, and let go after "
        "step TO; repeat it for more pulls, one at a time.");
  value("pull-log", "FILE",
        "Headless: write the pull as CSV to FILE: the step, the particle, "
        "the pulling force and the particle's displacement from where the "
        "pull began, when each pull begins and after every step it holds.");
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments) {
  QCommandLineParser parser;
  addOptions(parser);
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  CommandLine line;
  // parse() only reports an error, where process() would print it and end the program. That leaves
  // printing and the exit code to the caller.
  if (!parser.parse(arguments)) {
    line.action = Action::badUsage;
    // The error text can quote an argument, whose characters stand for single bytes, so it is
    // turned back into bytes first.
    line.text = files::printable(bytesOf(parser.errorText())) + " (see --help)";
    return line;
  }
  // --help-all (which the help lists) also tells Qt's own options; without
  // an application there are none, so it is --help.
  if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
    // Help wins over wrong values: "--help --steps x" prints the help, because no value has been
    // converted yet.
    line.action = Action::help;
    // Without a QCoreApplication the parser does not know the program's
    // name.
    line.text = parser.helpText()
                    .replace(QStringLiteral("<executable_name>"),
                             QStringLiteral("springshell"))
                    .toStdString();
    return line;
  }
  if (parser.isSet(version)) {
    // optionNames() counts --version itself, so more than one name means another option came with
    // it, as in "--version --seed 1".
    if (parser.optionNames().size() > 1 ||
        !parser.positionalArguments().isEmpty()) {
      line.action = Action::badUsage;
      line.text = "--version takes nothing else (see --help)";
      return line;
    }
    line.action = Action::version;
    line.text = std::string("springshell ") + SPRINGSHELL_VERSION + "\n";
    return line;
  }
  if (parser.isSet(QStringLiteral("list-parameters"))) {
    // Other options given beside this one are neither read nor reported, and the defaults listed
    // do not reflect any --set.
    line.action = Action::listParameters;
    line.text = parameterList();
    return line;
  }
  try {
    readOptions(parser, line);
  } catch (const BadUsage &bad) {
    line.action = Action::badUsage;
    line.text = bad.what + " (see --help)";
  }
  // Copied after the try block so that the headless part gets the complete start. Anything written
  // to headless.start earlier would be overwritten here.
  line.headless.start = line.start;
  return line;
}

std::string parameterList() {
  // Keeps at least two spaces after the text, even when it fills its column: 27 characters in a
  // column of 28 give a cell of 29, which shifts the rest of that row instead of joining two
  // cells.
  const auto padded = [](std::string_view text, std::size_t width) {
    std::string cell(text);
    cell.resize(std::max(width, cell.size() + 2), ' ');
    return cell;
  };
  std::string text = padded("NAME", 28) + padded("UNIT", 16) +
                     padded("DEFAULT", 24) + "RANGE\n";
  std::string_view group;
  for (const physik::Parameter &p : physik::parameters()) {
    // A heading is printed whenever the group changes, so the parameters of one group must stand
    // together in parameters(), or its heading would appear again.
    if (p.group != group) {
      group = p.group;
      text += "\n";
      text += group;
      text += "\n";
    }
    text += padded(p.name, 28) + padded(p.unit, 16) +
            padded(p.text(physik::standardLaws), 24) + "[" +
            physik::valueText(p.minimum) + ", " + physik::valueText(p.maximum) +
            "]\n";
  }
  // These rules are plain text, not derived from the code that checks a set, so a change to that
  // check has to be repeated here.
  text += "\nA set must also fit together: repulsion.plateau < "
          "repulsion.onset <= attraction.inner_cut < attraction.range, the "
          "attraction's force below attraction.cap, and space.period more "
          "than twice the longest reach of the laws.\n";
  return text;
}

QStringList argumentList(int argc, const char *const *argv) {
  QStringList arguments;
  // One character per byte, whatever the locale's encoding, which is what lets bytesOf recover a
  // file name exactly.
  for (int k = 0; k < argc; ++k)
    arguments << QString::fromLatin1(argv[k]);
  return arguments;
}

} // namespace cli
