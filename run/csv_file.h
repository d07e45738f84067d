// A text file a run writes line by line as it goes (the energies, the
// pull's log): created or emptied when opened, its first failure kept with
// the file's name and the system's reason.
//
// Every number in a row is finite: a row that would hold one beyond the
// range of a float (a state far out in that range can give energies or a
// pull beyond it) is not written at all, and the file keeps the rows before
// it, whole. The run that asked for the row is told so (Row::beyondFloat)
// and stops there; the headless run as at a step that would not be finite.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace run {

// What became of a row.
struct Row {
  enum Kind { written, beyondFloat, failed };
  Kind kind = written;
  // Empty when written; else the one line that says why.
  std::string message;
};

// The row of `subject` at `step` is not written: "the energies at step 3 are
// beyond the range of a float" (`verb` "are" or "is", as the subject takes).
Row beyondFloat(std::string_view subject, std::int64_t step,
                std::string_view verb);

class CsvFile {
public:
  // Returns an empty string or what went wrong, naming the file.
  std::string open(const std::string &path);
  bool isOpen() const { return out_.is_open(); }
  std::ostream &out() { return out_; }
  // Whether every write so far went well; notes the first failure. Call it
  // after each write (errno is cleared before).
  bool stillGood();
  // The same as the result of a row.
  Row rowWritten();
  void beginWrite();
  // Flushes and closes; returns an empty string or what went wrong.
  std::string close();
  // What went wrong first, naming the file and the system's reason.
  const std::string &error() const { return error_; }

private:
  std::ofstream out_;
  std::string path_;
  std::string error_;
};

} // namespace run
