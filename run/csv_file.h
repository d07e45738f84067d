// A text file a run writes line by line as it goes (the energies, the
// pull's log): created or emptied when opened, its first failure kept with
// the file's name and the system's reason.
#pragma once

#include <fstream>
#include <string>

namespace run {

class CsvFile {
public:
  // Returns an empty string or what went wrong, naming the file.
  std::string open(const std::string &path);
  bool isOpen() const { return out_.is_open(); }
  std::ostream &out() { return out_; }
  // Whether every write so far went well; notes the first failure. Call it
  // after each write (errno is cleared before).
  bool stillGood();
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
